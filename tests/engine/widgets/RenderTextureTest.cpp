/*
 * Checks a render target by reading its texture's pixels back on the CPU, and by recording the
 * draw calls it makes when visited. Each test creates its target through the fixture's fresh
 * engine state, clears it, and compares whole pictures with one expected RGBA value. Sizes that
 * cannot give a picture are expected to leave a target without a texture and a line in the log.
 */
#include <gtest/gtest.h>

#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "tests/engine/widgets/WidgetTestSupport.h"

namespace hx::test {
namespace {

class RenderTextureTest : public WidgetTest {};

// Steps through the pixels four bytes at a time, in the order red, green, blue, alpha. An empty
// buffer gives false, so a texture without pixels cannot pass for a cleared one.
bool allPixelsAre(const Texture2D& texture, std::array<uint8_t, 4> rgba) {
    const std::vector<uint8_t>& pixels = texture.getPixels();
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        if (pixels[i] != rgba[0] || pixels[i + 1] != rgba[1] || pixels[i + 2] != rgba[2] || pixels[i + 3] != rgba[3]) {
            return false;
        }
    }
    return !pixels.empty();
}

TEST_F(RenderTextureTest, ClearsToAColourWithPremultipliedAlpha) {
    RenderTexture* target = RenderTexture::create(4, 2);
    ASSERT_NE(target->getTexture(), nullptr);
    EXPECT_EQ(target->getContentSize(), Size(4, 2));
    EXPECT_TRUE(allPixelsAre(*target->getTexture(), {0, 0, 0, 0}));

    // Taken before the clear, so that the later comparison shows the clear marked the pixels as
    // changed.
    const uint64_t version = target->getTexture()->getPixelsVersion();
    target->clear(0, 0, 0, 1);
    EXPECT_TRUE(allPixelsAre(*target->getTexture(), {0, 0, 0, 255}));
    EXPECT_GT(target->getTexture()->getPixelsVersion(), version);

    // Blue 2 is limited to 1 before the alpha is applied: 1 x 0.5 x 255 rounds to 128, as for red.
    // Green gives 0.5 x 0.5 x 255 = 63.75, stored as 64.
    target->clear(Color4F{1, 0.5f, 2, 0.5f});
    EXPECT_TRUE(allPixelsAre(*target->getTexture(), {128, 64, 128, 128}));
}

// The clear copies blocks that double in size; sizes that are no power of two end in a part block.
TEST_F(RenderTextureTest, ClearReachesEveryPixelWhateverTheSize) {
    for (const auto& [width, height] : {std::pair{1, 1}, std::pair{3, 1}, std::pair{7, 5}, std::pair{33, 17}}) {
        RenderTexture* target = RenderTexture::create(width, height);
        target->clear(1, 1, 1, 1);
        EXPECT_TRUE(allPixelsAre(*target->getTexture(), {255, 255, 255, 255})) << width << " x " << height;
    }
}

TEST_F(RenderTextureTest, ItsTextureShowsInASpriteAndItDrawsItself) {
    RenderTexture* target = RenderTexture::create(1280, 800);
    target->clear(0, 0, 0, 1);
    Sprite* screen = Sprite::createWithTexture(target->getTexture());
    EXPECT_EQ(screen->getContentSize(), Size(1280, 800));

    // Half of 1280 x 800, so the centred picture covers the rectangle from (0, 0).
    target->setPosition({640, 400});
    CapturingRenderer renderer;
    target->visit(renderer, AffineTransform::identity());
    ASSERT_EQ(renderer.calls.size(), 1u);
    EXPECT_EQ(renderer.calls[0].texture, target->getTexture());
    expectRectNear(quadBounds(renderer.calls[0].quads[0]), Rect(0, 0, 1280, 800));
}

TEST_F(RenderTextureTest, ImpossibleSizesAreLoggedAndGiveNoTexture) {
    for (const auto& [width, height] :
         {std::pair{0, 10}, std::pair{10, -1}, std::pair{RenderTexture::kMaxSide + 1, 1}}) {
        RenderTexture* target = RenderTexture::create(width, height);
        EXPECT_EQ(target->getTexture(), nullptr);
        // A target without a texture must still accept a clear and do nothing.
        target->clear(1, 1, 1, 1);
    }
    EXPECT_TRUE(logContains("RenderTexture: cannot make a picture of 0 x 10"));
}

}  // namespace
}  // namespace hx::test
