/*
 * Draws a ColorQuad into a recording renderer and checks the position, colour and alpha of the one
 * quad that comes out, and that an invisible one makes no draw call.
 */
#include <gtest/gtest.h>

#include "engine/nodes/ColorQuad.h"
#include "tests/engine/media/RecordingRenderer.h"
#include "tests/engine/widgets/WidgetTestSupport.h"

namespace hx::test {
namespace {

class ColorQuadTest : public WidgetTest {};

TEST_F(ColorQuadTest, FillsItsPlacedContentWithItsColourAtItsOpacityWithoutATexture) {
    RefPtr<ColorQuad> quad = ColorQuad::create(Color3B{10, 20, 30}, Size(40, 20));
    EXPECT_EQ(quad->getAnchorPoint(), Vec2());
    quad->setPosition(5, 7);
    quad->setScale(2);
    quad->setOpacity(180);
    RecordingRenderer renderer;
    renderer.drawFrame(*quad);
    ASSERT_EQ(renderer.calls.size(), 1u);
    const RecordingRenderer::Call& call = renderer.calls[0];
    EXPECT_EQ(call.texture, nullptr);
    ASSERT_EQ(call.quads.size(), 1u);
    EXPECT_EQ(call.quads[0].position[0], Vec2(5, 7));
    // The anchor is (0, 0), so the position is the first corner, and the far one is (5 + 40 * 2, 7
    // + 20 * 2) = (85, 47).
    EXPECT_EQ(call.quads[0].position[3], Vec2(85, 47));
    for (const Color4B& corner : call.quads[0].color) {
        // Opacity goes into alpha alone; the colour channels are not multiplied by it.
        EXPECT_EQ(corner, (Color4B{10, 20, 30, 180}));
    }
}

TEST_F(ColorQuadTest, DrawsNothingTransparentOrEmpty) {
    RefPtr<ColorQuad> transparent = ColorQuad::create(Color3B::black(), Size(40, 20));
    transparent->setOpacity(0);
    // One zero side is enough to make the area empty, even with full opacity.
    RefPtr<ColorQuad> empty = ColorQuad::create(Color3B::black(), Size(0, 20));
    RecordingRenderer renderer;
    for (ColorQuad* quad : {transparent.get(), empty.get()}) {
        renderer.drawFrame(*quad);
        EXPECT_TRUE(renderer.calls.empty());
    }
}

}  // namespace
}  // namespace hx::test
