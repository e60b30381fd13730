#include <gtest/gtest.h>

#include "engine/assets/SpriteFrame.h"
#include "engine/nodes/NineSlice.h"
#include "tests/engine/widgets/WidgetTestSupport.h"

namespace hx::test {
namespace {

// A 60 x 60 picture at the top left of a 100 x 100 texture, with borders of 20 left and right,
// 10 at the top and 20 at the bottom.
class NineSliceTest : public WidgetTest {
protected:
    NineSlice* makeSlice() {
        SpriteFrame* frame = SpriteFrame::create(makeTexture(100, 100), Rect(0, 0, 60, 60));
        return NineSlice::create(frame, Rect(20, 10, 20, 30));
    }
};

TEST_F(NineSliceTest, StartsAtThePictureSize) {
    NineSlice* slice = makeSlice();
    EXPECT_EQ(slice->getContentSize(), Size(60, 60));
    EXPECT_EQ(slice->getAnchorPoint(), Vec2(0.5f, 0.5f));
    ASSERT_EQ(slice->getQuads().size(), 9u);
    expectRectNear(quadBounds(slice->getQuads()[4]), Rect(20, 20, 20, 30));
}

TEST_F(NineSliceTest, StretchingMovesOnlyTheCentre) {
    NineSlice* slice = makeSlice();
    slice->setContentSize({200, 100});
    const auto& quads = slice->getQuads();
    ASSERT_EQ(quads.size(), 9u);
    expectRectNear(quadBounds(quads[0]), Rect(0, 0, 20, 20));     // bottom left corner
    expectRectNear(quadBounds(quads[4]), Rect(20, 20, 160, 70));  // centre
    expectRectNear(quadBounds(quads[8]), Rect(180, 90, 20, 10));  // top right corner
    expectRectNear(quadBounds(quads[5]), Rect(180, 20, 20, 70));  // right edge

    // The bottom left corner shows the picture's bottom left 20 x 20 (texture rows run down).
    EXPECT_NEAR(quads[0].texCoord[kBottomLeft].x, 0, 1e-6);
    EXPECT_NEAR(quads[0].texCoord[kBottomLeft].y, 0.6f, 1e-6);
    EXPECT_NEAR(quads[0].texCoord[kTopRight].x, 0.2f, 1e-6);
    EXPECT_NEAR(quads[0].texCoord[kTopRight].y, 0.4f, 1e-6);
    // The top right corner: the picture's top 10 rows, right 20 columns.
    EXPECT_NEAR(quads[8].texCoord[kTopRight].x, 0.6f, 1e-6);
    EXPECT_NEAR(quads[8].texCoord[kTopRight].y, 0, 1e-6);
    EXPECT_NEAR(quads[8].texCoord[kBottomLeft].y, 0.1f, 1e-6);
}

TEST_F(NineSliceTest, TooSmallASizeShrinksTheBorders) {
    NineSlice* slice = makeSlice();
    slice->setContentSize({20, 60});
    const auto& quads = slice->getQuads();
    ASSERT_EQ(quads.size(), 6u);  // the centre column has no width left
    expectRectNear(quadBounds(quads[0]), Rect(0, 0, 10, 20));
    expectRectNear(quadBounds(quads[1]), Rect(10, 0, 10, 20));
    slice->setContentSize({-5, -5});
    EXPECT_TRUE(slice->getQuads().empty());
}

TEST_F(NineSliceTest, CentreOutsideThePictureIsClamped) {
    NineSlice* slice = makeSlice();
    slice->setCentre(Rect(50, -10, 100, 200));
    EXPECT_EQ(slice->getCentre(), Rect(50, 0, 10, 60));
    slice->setContentSize({100, 100});
    EXPECT_FALSE(slice->getQuads().empty());
}

TEST_F(NineSliceTest, DrawsAllPartsInOneCallWithItsTint) {
    NineSlice* slice = makeSlice();
    slice->setOpacity(40);
    slice->setColor({9, 8, 7});
    CapturingRenderer renderer;
    slice->visit(renderer, AffineTransform::identity());
    ASSERT_EQ(renderer.calls.size(), 1u);
    EXPECT_EQ(renderer.calls[0].quads.size(), 9u);
    EXPECT_EQ(renderer.calls[0].quads[3].color[kTopLeft], (Color4B{9, 8, 7, 40}));
}

TEST_F(NineSliceTest, UnknownFrameDrawsNothing) {
    NineSlice* slice = NineSlice::createWithSpriteFrameName("none.png", Rect(1, 1, 1, 1));
    slice->setContentSize({50, 50});
    EXPECT_TRUE(slice->getQuads().empty());
    CapturingRenderer renderer;
    slice->visit(renderer, AffineTransform::identity());
    EXPECT_TRUE(renderer.calls.empty());
}

}  // namespace
}  // namespace hx::test
