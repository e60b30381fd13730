/*
 * Checks packRects, which places rectangles in one atlas or returns an empty optional when they
 * cannot fit. The table of cases runs through one test that compares sizes and order with the
 * input and then hands the layout to expectPaddedAndApart for the geometry. Separate tests cover
 * repeatable layouts, the limit on the side, tight atlases and refusals. Options are written as
 * padding, power of two, largest side.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/support/TestNames.h"
#include "tools/hxbake/RectPacker.h"

namespace hx::bake {
namespace {

struct PackCase {
    const char* name;
    std::vector<PackSize> sizes;
    PackOptions options;
};

// gtest finds this by its name and uses it to print a case in messages; without it the struct
// would appear as raw bytes.
void PrintTo(const PackCase& c, std::ostream* out) {
    *out << c.name;
}

bool isPowerOfTwo(int value) {
    // value & (value - 1) clears the lowest set bit, so it is 0 for a single bit: 64 & 63 is 0,
    // but 96 & 95 is 64. Zero would pass that test as well, hence the check before it.
    return value > 0 && (value & (value - 1)) == 0;
}

// Rectangles grown by the padding on every side must not overlap and must stay inside the atlas.
void expectPaddedAndApart(const PackResult& result, const PackOptions& options) {
    const int pad = options.padding;
    for (size_t i = 0; i < result.rects.size(); ++i) {
        const PackedRect& a = result.rects[i];
        EXPECT_GE(a.x, pad);
        EXPECT_GE(a.y, pad);
        EXPECT_LE(a.x + a.width + pad, result.atlasWidth);
        EXPECT_LE(a.y + a.height + pad, result.atlasHeight);
        // Starting at i + 1 compares each pair once and never a rectangle with itself.
        for (size_t j = i + 1; j < result.rects.size(); ++j) {
            const PackedRect& b = result.rects[j];
            // A gap along one axis is enough. Both neighbours bring their own padding, so it
            // counts twice: with padding 2, a rectangle 100 wide at x = 2 lets the next one beside
            // it start at 2 + 100 + 4 = 106.
            const bool apart = a.x + a.width + 2 * pad <= b.x || b.x + b.width + 2 * pad <= a.x ||
                               a.y + a.height + 2 * pad <= b.y || b.y + b.height + 2 * pad <= a.y;
            EXPECT_TRUE(apart) << "rects " << i << " and " << j << " are closer than twice the padding";
        }
    }
}

class RectPackerCases : public testing::TestWithParam<PackCase> {};

TEST_P(RectPackerCases, PacksWithoutOverlapKeepingSizesAndOrder) {
    const PackCase& c = GetParam();
    const auto result = packRects(c.sizes, c.options);
    ASSERT_TRUE(result.has_value());
    ASSERT_EQ(result->rects.size(), c.sizes.size());
    // Result i must belong to size i, whatever order the packer places them in, because callers
    // have no other key to match them by.
    for (size_t i = 0; i < c.sizes.size(); ++i) {
        EXPECT_EQ(result->rects[i].width, c.sizes[i].width);
        EXPECT_EQ(result->rects[i].height, c.sizes[i].height);
    }
    expectPaddedAndApart(*result, c.options);
    if (c.options.powerOfTwo) {
        EXPECT_TRUE(isPowerOfTwo(result->atlasWidth)) << result->atlasWidth;
        EXPECT_TRUE(isPowerOfTwo(result->atlasHeight)) << result->atlasHeight;
    }
    EXPECT_LE(result->atlasWidth, c.options.maxSide);
    EXPECT_LE(result->atlasHeight, c.options.maxSide);
}

// A fixed formula in place of random numbers keeps failures repeatable. Widths run within 10 to
// 159 and heights within 8 to 127; the first two sizes are 10 x 8 and 47 x 61.
std::vector<PackSize> manyMixedSizes() {
    std::vector<PackSize> sizes;
    for (int i = 0; i < 60; ++i) {
        sizes.push_back({10 + (i * 37) % 150, 8 + (i * 53) % 120});
    }
    return sizes;
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, RectPackerCases,
    testing::Values(PackCase{"single", {{100, 50}}, {2, true, 4096}},
                    PackCase{"equal_squares", std::vector<PackSize>(16, {64, 64}), {2, true, 4096}},
                    PackCase{"mixed_npot", manyMixedSizes(), {3, false, 4096}},
                    PackCase{"mixed_pot", manyMixedSizes(), {1, true, 4096}},
                    PackCase{"no_padding", {{30, 200}, {200, 30}, {30, 30}, {1, 1}}, {0, true, 4096}},
                    PackCase{"wide_and_tall", {{1000, 20}, {20, 600}, {500, 500}}, {2, false, 2048}}),
    hx::test::CaseName());

TEST(RectPacker, GivesTheSameLayoutEveryTime) {
    const auto first = packRects(manyMixedSizes(), {2, true, 4096});
    const auto second = packRects(manyMixedSizes(), {2, true, 4096});
    ASSERT_TRUE(first && second);
    for (size_t i = 0; i < first->rects.size(); ++i) {
        EXPECT_EQ(first->rects[i].x, second->rects[i].x);
        EXPECT_EQ(first->rects[i].y, second->rects[i].y);
    }
}

// Many GLES2 devices take no texture over 2048 pixels a side: that is the default limit, and a
// larger one is asked for on purpose.
TEST(RectPacker, KeepsAtlasesWithinTheDeviceLimitUnlessAskedForMore) {
    EXPECT_EQ(PackOptions().maxSide, 2048);
    for (const bool powerOfTwo : {true, false}) {
        SCOPED_TRACE(powerOfTwo ? "power of two" : "any size");
        EXPECT_FALSE(packRects({{2100, 10}}, {2, powerOfTwo, PackOptions().maxSide}).has_value());
        // With its padding a square takes 1004, so two fit along 2048 (2008) and a third does not
        // (3012). Four squares fit, the fifth has no place.
        EXPECT_FALSE(packRects(std::vector<PackSize>(5, {1000, 1000}), {2, powerOfTwo, 2048}).has_value());
        const auto larger = packRects(std::vector<PackSize>(5, {1000, 1000}), {2, powerOfTwo, 4096});
        ASSERT_TRUE(larger.has_value());
        EXPECT_GT(std::max(larger->atlasWidth, larger->atlasHeight), 2048);
    }
}

// An atlas of any size is as small as the rectangles allow: nine equal squares make a 3 x 3 block.
TEST(RectPacker, AnAtlasOfAnySizeHugsItsRectangles) {
    const auto result = packRects(std::vector<PackSize>(9, {96, 96}), {2, false, 2048});
    ASSERT_TRUE(result.has_value());
    // Each square takes 96 + 2 * 2 = 100 with its padding, and three of them make 300.
    EXPECT_EQ(result->atlasWidth, 300);
    EXPECT_EQ(result->atlasHeight, 300);
}

TEST(RectPacker, RefusesWhatDoesNotFit) {
    EXPECT_FALSE(packRects({{300, 10}}, {2, true, 256}).has_value());
    // Two squares of 100 fit along 256, so four of the twenty have room. The line below refuses a
    // rectangle for its zero width, although space is not lacking.
    EXPECT_FALSE(packRects(std::vector<PackSize>(20, {100, 100}), {0, false, 256}).has_value());
    EXPECT_FALSE(packRects({{0, 10}}, {2, true, 256}).has_value());
}

}  // namespace
}  // namespace hx::bake
