/*
 * Checks progress bars in layers: first the static functions that compute the uncovered shape in a
 * unit square, then the textured quads a bar makes from that shape and its sprite, and last the
 * actions that change the percentage over time. The shape tests need no texture or stage. The
 * action tests put the bar on the stage and run frames, since that is what moves an action on.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/actions/ProgressActions.h"
#include "engine/nodes/ProgressBar.h"
#include "engine/nodes/QuadGeometry.h"
#include "engine/nodes/Sprite.h"
#include "tests/engine/widgets/WidgetTestSupport.h"

namespace hx::test {
namespace {

// The rate picks the axes that follow the percentage; an axis with rate 0 keeps its full length.
// On an axis with rate 1 the midpoint is the place that stays covered as the bar shrinks: with
// midpoint 1 and 25 % the length is 0.25 and the start is 1 - 0.25 = 0.75.
struct BarCase {
    Vec2 midpoint;
    Vec2 rate;
    float percentage;
    Rect expected;
};

class ProgressBarGeometryTest : public ::testing::TestWithParam<BarCase> {};

TEST_P(ProgressBarGeometryTest, UncoversThePartOfTheUnitSquare) {
    const BarCase& bar = GetParam();
    expectRectNear(ProgressBar::barRect(bar.midpoint, bar.rate, bar.percentage), bar.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProgressBarGeometryTest,
                         ::testing::Values(  // vertical from the bottom (the flask)
                             BarCase{{0, 0}, {0, 1}, 0, {0, 0, 1, 0}}, BarCase{{0, 0}, {0, 1}, 50, {0, 0, 1, 0.5f}},
                             BarCase{{0, 0}, {0, 1}, 100, {0, 0, 1, 1}},
                             // vertical from the top
                             BarCase{{0, 1}, {0, 1}, 25, {0, 0.75f, 1, 0.25f}},
                             // horizontal: left to right, right to left, from the middle out
                             BarCase{{0, 0.5f}, {1, 0}, 50, {0, 0, 0.5f, 1}},
                             BarCase{{1, 0.5f}, {1, 0}, 25, {0.75f, 0, 0.25f, 1}},
                             BarCase{{0.5f, 0.5f}, {1, 0}, 50, {0.25f, 0, 0.5f, 1}},
                             // both directions, out of range percentages clamped
                             BarCase{{0.5f, 0.5f}, {1, 1}, 50, {0.25f, 0.25f, 0.5f, 0.5f}},
                             BarCase{{0, 0}, {1, 0}, 150, {0, 0, 1, 1}}, BarCase{{0, 0}, {1, 0}, -5, {0, 0, 0, 1}}));

// The area of a fan of triangles around its first point.
float fanArea(const std::vector<Vec2>& outline) {
    // Sums half the cross product of each triangle, which is negative for clockwise points, so a
    // sweep in the wrong direction fails by its sign. For (0.5, 0.5), (0.5, 1), (1, 1) it is (0 *
    // 0.5 - 0.5 * 0.5) / 2 = -0.125, returned as 0.125. Fewer than three points give 0.
    float area = 0;
    for (std::size_t i = 2; i < outline.size(); ++i) {
        const Vec2 a = outline[i - 1] - outline[0];
        const Vec2 b = outline[i] - outline[0];
        area += (a.x * b.y - a.y * b.x) / 2;
    }
    return -area;  // clockwise
}

// The percentage is a share of the full turn, not of the area. From the centre the two agree at
// the multiples of 12.5 used here, but 6.25 % is 22.5 degrees and covers only about 0.052. A new
// case needs its area worked out.
struct RadialCase {
    Vec2 midpoint;
    float percentage;
    float area;
};

class ProgressBarRadialTest : public ::testing::TestWithParam<RadialCase> {};

TEST_P(ProgressBarRadialTest, SweepsClockwiseFromTwelve) {
    const RadialCase& sweep = GetParam();
    EXPECT_NEAR(fanArea(ProgressBar::radialOutline(sweep.midpoint, sweep.percentage)), sweep.area, 1e-5);
}

// With the midpoint in the bottom left corner, 12.5 % points along the diagonal and covers half
// the square, and 25 % covers all of it. The rest of the turn passes outside, so 60 % still gives
// 1.
INSTANTIATE_TEST_SUITE_P(Cases, ProgressBarRadialTest,
                         ::testing::Values(RadialCase{{0.5f, 0.5f}, 0, 0}, RadialCase{{0.5f, 0.5f}, 12.5f, 0.125f},
                                           RadialCase{{0.5f, 0.5f}, 25, 0.25f}, RadialCase{{0.5f, 0.5f}, 50, 0.5f},
                                           RadialCase{{0.5f, 0.5f}, 87.5f, 0.875f}, RadialCase{{0.5f, 0.5f}, 100, 1},
                                           RadialCase{{0, 0}, 12.5f, 0.5f}, RadialCase{{0, 0}, 25, 1},
                                           RadialCase{{0, 0}, 60, 1}));

// The corner has to be a point of its own. Going straight from (0.5, 1) to (1, 0.5) would cut it
// off and cover 0.125 instead of 0.25.
TEST(ProgressBarRadialOutlineTest, QuarterSweepFromTheCentre) {
    const std::vector<Vec2> outline = ProgressBar::radialOutline({0.5f, 0.5f}, 25);
    ASSERT_EQ(outline.size(), 4u);
    EXPECT_EQ(outline[1], Vec2(0.5f, 1));
    EXPECT_EQ(outline[2], Vec2(1, 1));
    EXPECT_NEAR(outline[3].x, 1, 1e-6);
    EXPECT_NEAR(outline[3].y, 0.5f, 1e-6);
}

class ProgressBarTest : public WidgetTest {
protected:
    // A bar over a 40 x 80 picture, filling from the bottom.
    ProgressBar* makeFlask() {
        ProgressBar* bar = ProgressBar::create(Sprite::createWithTexture(makeTexture(40, 80)));
        bar->setMidpoint({0, 0});
        bar->setBarChangeRate({0, 1});
        return bar;
    }
};

TEST_F(ProgressBarTest, FillsTheSpriteFromTheBottom) {
    ProgressBar* bar = makeFlask();
    EXPECT_EQ(bar->getContentSize(), Size(40, 80));
    EXPECT_EQ(bar->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_TRUE(bar->getQuads().empty());  // 0 % at the start

    bar->setPercentage(50);
    ASSERT_EQ(bar->getQuads().size(), 1u);
    // This reference is used only until the next setPercentage(), after which the quads are
    // fetched again.
    const TexturedQuad& quad = bar->getQuads()[0];
    expectRectNear(quadBounds(quad), Rect(0, 0, 40, 40));
    // The bottom half of the picture: texture rows run downwards.
    EXPECT_NEAR(quad.texCoord[kBottomLeft].y, 1, 1e-6);
    EXPECT_NEAR(quad.texCoord[kTopLeft].y, 0.5f, 1e-6);

    bar->setPercentage(100);
    expectRectNear(quadBounds(bar->getQuads()[0]), Rect(0, 0, 40, 80));
    bar->setPercentage(250);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 100);
    // NaN compares false with every number, so a plain clamp to 0 and 100 can let it through; the
    // bar has to turn it into 0 separately.
    bar->setPercentage(std::nanf(""));
    EXPECT_FLOAT_EQ(bar->getPercentage(), 0);
}

TEST_F(ProgressBarTest, OpacityAndColourTintTheBarAndItDrawsOneQuad) {
    ProgressBar* bar = makeFlask();
    bar->setPercentage(30);
    bar->setOpacity(90);
    bar->setColor({1, 2, 3});
    EXPECT_EQ(bar->getSprite()->getOpacity(), 90);
    EXPECT_EQ(bar->getQuads()[0].color[kTopRight], (Color4B{1, 2, 3, 90}));

    CapturingRenderer renderer;
    bar->setPosition({100, 100});
    bar->visit(renderer, AffineTransform::identity());
    ASSERT_EQ(renderer.calls.size(), 1u);
    EXPECT_EQ(renderer.calls[0].texture, bar->getSprite()->getTexture());
    // The anchor is the middle, so the 40 x 80 bar at (100, 100) starts at (80, 60), and 30 % of
    // 80 is 24. The quads reach the renderer already moved to their place.
    expectRectNear(quadBounds(renderer.calls[0].quads[0]), Rect(80, 60, 40, 24));
}

// In a rotated frame the picture's up direction runs sideways in the texture. A slice therefore
// has to blend between the corners of the quad; cutting a rectangle in texture space would take
// the wrong part.
TEST_F(ProgressBarTest, SlicesOfARotatedFrameFollowItsTextureCorners) {
    Sprite* sprite = Sprite::createWithTexture(makeTexture(100, 100), Rect(10, 20, 30, 40), true);
    const TexturedQuad& whole = sprite->getQuad();
    const TexturedQuad lowerHalf = sliceQuad(whole, Rect(0, 0, 1, 0.5f));
    EXPECT_EQ(lowerHalf.texCoord[kBottomLeft], whole.texCoord[kBottomLeft]);
    EXPECT_EQ(lowerHalf.texCoord[kBottomRight], whole.texCoord[kBottomRight]);
    const Vec2 leftMiddle = (whole.texCoord[kBottomLeft] + whole.texCoord[kTopLeft]) * 0.5f;
    EXPECT_NEAR(lowerHalf.texCoord[kTopLeft].x, leftMiddle.x, 1e-6);
    EXPECT_NEAR(lowerHalf.texCoord[kTopLeft].y, leftMiddle.y, 1e-6);
    expectRectNear(quadBounds(lowerHalf), Rect(0, 0, 30, 20));
}

TEST_F(ProgressBarTest, RadialSweepDrawsOneTrianglePerFanStep) {
    ProgressBar* bar = ProgressBar::create(Sprite::createWithTexture(makeTexture(40, 80)));
    bar->setType(ProgressBar::Type::Radial);
    bar->setPercentage(25);
    const auto& quads = bar->getQuads();
    // An outline of four points makes a fan of two triangles. Each is sent as a quad with two
    // corners on the centre, which leaves just the area of the triangle.
    ASSERT_EQ(quads.size(), 2u);
    // The first triangle: centre, top middle, top right corner, in points.
    EXPECT_EQ(quads[0].position[kBottomLeft], Vec2(20, 40));
    EXPECT_EQ(quads[0].position[kTopLeft], Vec2(20, 40));
    EXPECT_EQ(quads[0].position[kBottomRight], Vec2(20, 80));
    EXPECT_EQ(quads[0].position[kTopRight], Vec2(40, 80));
    EXPECT_NEAR(quads[0].texCoord[kTopRight].x, 1, 1e-6);
    EXPECT_NEAR(quads[0].texCoord[kTopRight].y, 0, 1e-6);
}

// The action takes its start from the bar, so half way through the value is 20 + 60 * 0.5 = 50. At
// the end it removes itself.
TEST_F(ProgressBarTest, ProgressToStartsFromTheCurrentPercentage) {
    ProgressBar* bar = makeFlask();
    stage()->addChild(bar);
    bar->setPercentage(20);
    bar->runAction(ProgressTo::create(1, 80));
    runFrames(1, 0.5f);
    EXPECT_NEAR(bar->getPercentage(), 50, 1e-3);
    runFrames(1, 0.5f);
    EXPECT_NEAR(bar->getPercentage(), 80, 1e-3);
    EXPECT_EQ(bar->getNumberOfRunningActions(), 0u);
}

// Starting at 100 would leave nothing to sweep, so a full bar starts again from 0: a quarter of
// the 2 s gives 25.
TEST_F(ProgressBarTest, ProgressToFromAFullBarSweepsFromZero) {
    ProgressBar* bar = makeFlask();
    stage()->addChild(bar);
    bar->setPercentage(100);
    bar->runAction(ProgressTo::create(2, 100));
    runFrames(1, 0.5f);
    EXPECT_NEAR(bar->getPercentage(), 25, 1e-3);
}

// The first frame has to land on the end value, without dividing by the duration and without
// leaving the bar at the 0 from which a full bar starts.
TEST_F(ProgressBarTest, ZeroDurationProgressSetsTheEndAtOnce) {
    ProgressBar* bar = makeFlask();
    stage()->addChild(bar);
    bar->setPercentage(100);
    bar->runAction(ProgressTo::create(0, 100));
    runFrames(1, 1.0f / 60);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 100);
}

TEST_F(ProgressBarTest, ProgressFromToAndItsReverse) {
    ProgressBar* bar = makeFlask();
    stage()->addChild(bar);
    bar->setPercentage(70);
    // The RefPtr keeps the action alive past stopAllActions(), since reverse() and clone() are
    // called on it afterwards.
    RefPtr<ProgressFromTo> sweep = ProgressFromTo::create(2, 10, 90);
    bar->runAction(sweep.get());
    runFrames(1, 0.5f);
    // The bar's own 70 is ignored: 10 + 80 * 0.25 = 30. The reverse runs from 90 to 10 and gives
    // 90 - 20 = 70 after the same time.
    EXPECT_NEAR(bar->getPercentage(), 30, 1e-3);

    bar->stopAllActions();
    bar->runAction(sweep->reverse());
    runFrames(1, 0.5f);
    EXPECT_NEAR(bar->getPercentage(), 70, 1e-3);
    // ProgressTo knows only its end, as its start depends on the bar it runs on, so it has no
    // reverse and callers must expect null.
    EXPECT_EQ(ProgressTo::create(1, 5)->reverse(), nullptr);
    EXPECT_NEAR(sweep->clone()->getDuration(), 2, 1e-6);
}

TEST_F(ProgressBarTest, ProgressOnAnotherNodeIsLoggedAndHarmless) {
    Node* plain = Node::create();
    stage()->addChild(plain);
    plain->runAction(ProgressTo::create(1, 50));
    plain->runAction(ProgressFromTo::create(1, 0, 50));
    // 1.5 s is longer than both actions, so they must also finish and be removed on a node they
    // cannot change.
    runFrames(3, 0.5f);
    EXPECT_TRUE(logContains("ProgressTo: the target is not a progress bar"));
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);
}

// A null sprite still gives a bar, and setting a percentage or visiting it must cope with having
// no texture or size to work from.
TEST_F(ProgressBarTest, BarWithoutASpriteDrawsNothing) {
    ProgressBar* bar = ProgressBar::create(nullptr);
    bar->setPercentage(50);
    EXPECT_TRUE(bar->getQuads().empty());
    CapturingRenderer renderer;
    bar->visit(renderer, AffineTransform::identity());
    EXPECT_TRUE(renderer.calls.empty());
}

}  // namespace
}  // namespace hx::test
