/*
 * Draws small frames through the GLES2 renderer on an off-screen context and compares single
 * pixels read back from them. Every frame follows the same order: beginFrame() clears to the
 * background, drawQuads() adds quads, endFrame() closes the frame and captureFrame() returns its
 * pixels. Quads are given in points with y up, and at() counts rows from the bottom to match. The
 * fixture makes a new renderer for each test and skips the test where EGL gives no context; the
 * final test does without the fixture because it needs no context to be current.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backends/sdl/SdlRenderer.h"
#include "tests/engine/backends/gles2/Gles2RendererFixture.h"

namespace hx::test {
namespace {

using Gles2RendererTest = Gles2RendererFixture;

// One draw over the whole frame and the pixel it must leave. When `textured` is false the draw
// gets a null texture and `texel` is not used.
struct BlendCase {
    const char* what;
    bool textured;
    Color4B texel;  // premultiplied
    Color4B color;  // straight: tint and opacity
    BlendFunc blend;
    Pixel expected;  // over kBackground (40, 80, 120)
};

// The SDL renderer's picture of the same frame: the look the GLES2 one must keep.
Image sdlFrame(Texture2D* texture, const TexturedQuad& drawn, BlendFunc blend, Color4B background) {
    auto sdl = SdlRenderer::createOffscreen(Gles2RendererFixture::kWidth, Gles2RendererFixture::kHeight);
    // An empty image tells the caller that there is no SDL renderer; its ASSERT on isEmpty() then
    // ends the test.
    if (!sdl) {
        return {};
    }
    sdl->beginFrame(Size(Gles2RendererFixture::kWidth, Gles2RendererFixture::kHeight), background);
    sdl->drawQuads(texture, &drawn, 1, blend);
    sdl->endFrame();
    return sdl->captureFrame();
}

TEST_F(Gles2RendererTest, ComposesTintOpacityAndBlendModesAsTheSdlRendererDoes) {
    constexpr Color4B white{255, 255, 255, 255};
    // With the default blend the result is source + background * (1 - alpha), the source being
    // premultiplied. The half-transparent texel gives 128 + 40 * 127/255, about 148, in red. A
    // straight tint of {255, 0, 0, 128} on white first becomes {128, 0, 0, 128}, which gives 148,
    // 40, 60. Additive cases keep the whole background: 128 + 40 = 168. In the source alpha case,
    // multiplying the premultiplied texel by its alpha again would give about 84 in red instead of
    // 148.
    const std::vector<BlendCase> cases = {
        {"opaque texel", true, {255, 0, 0, 255}, white, BlendFunc(), {255, 0, 0}},
        {"half-transparent texel", true, {128, 128, 128, 128}, white, BlendFunc(), {148, 168, 188}},
        {"tint and opacity", true, white, {255, 0, 0, 128}, BlendFunc(), {148, 40, 60}},
        {"tint keeps the texel's alpha", true, {0, 128, 0, 128}, {255, 255, 0, 255}, BlendFunc(), {20, 168, 60}},
        {"additive particles", true, {128, 0, 0, 128}, white, BlendFunc::additive(), {168, 80, 120}},
        {"additive with opacity",
         true,
         {255, 255, 255, 255},
         {255, 255, 255, 64},
         BlendFunc::additive(),
         {104, 144, 184}},
        {"source alpha on premultiplied texels counts the alpha once",
         true,
         {128, 128, 128, 128},
         white,
         BlendFunc::alphaNonPremultiplied(),
         {148, 168, 188}},
        {"colour alone", false, {}, {0, 255, 0, 255}, BlendFunc(), {0, 255, 0}},
        {"colour alone, straight alpha", false, {}, {255, 255, 255, 128}, BlendFunc(), {148, 168, 188}},
        {"the fade's black veil", false, {}, {0, 0, 0, 128}, BlendFunc::alphaNonPremultiplied(), {20, 40, 60}},
        {"fully transparent draws nothing", true, {0, 0, 0, 0}, white, BlendFunc(), {40, 80, 120}},
    };
    for (const BlendCase& c : cases) {
        RefPtr<Texture2D> texture = c.textured ? solidTexture(c.texel) : nullptr;
        const TexturedQuad drawn = wholeFrame(c.color);
        // Each case starts from a cleared frame, so no case shows through in the next.
        const Image frame = drawOne(texture.get(), drawn, c.blend);
        ASSERT_FALSE(frame.isEmpty()) << c.what;
        EXPECT_TRUE(near(at(frame, 10, 10), c.expected)) << c.what;
        const Image reference = sdlFrame(texture.get(), drawn, c.blend, kBackground);
        ASSERT_FALSE(reference.isEmpty()) << c.what;
        // The expected numbers and the SDL picture are checked separately, so a failure tells
        // whether the arithmetic or only the match between the renderers is off.
        EXPECT_TRUE(near(at(frame, 10, 10), at(reference, 10, 10))) << c.what << ", against the sdl renderer";
    }
}

TEST_F(Gles2RendererTest, PointsAreYUpAndScaleFromTheViewSize) {
    RefPtr<Texture2D> red = solidTexture({255, 0, 0, 255});
    // A view of half the surface's size: every point is two pixels.
    const TexturedQuad corner = quad(Rect(0, 0, 8, 4), {255, 255, 255, 255});
    renderer->beginFrame(Size(kWidth / 2.0f, kHeight / 2.0f), kBackground);
    renderer->drawQuads(red.get(), &corner, 1, BlendFunc());
    renderer->endFrame();
    const Image frame = renderer->captureFrame();
    ASSERT_EQ(frame.getWidth(), kWidth);
    ASSERT_EQ(frame.getHeight(), kHeight);
    EXPECT_TRUE(near(at(frame, 1, 1), {255, 0, 0}));
    EXPECT_TRUE(near(at(frame, 15, 7), {255, 0, 0}));    // (8, 4) points end at (16, 8) pixels
    EXPECT_TRUE(near(at(frame, 17, 1), {40, 80, 120}));  // right of it
    EXPECT_TRUE(near(at(frame, 1, 9), {40, 80, 120}));   // above it
    // A renderer with y pointing down would put the quad here, at the top of the frame.
    EXPECT_TRUE(near(at(frame, 1, kHeight - 2), {40, 80, 120}));
}

TEST_F(Gles2RendererTest, ASmallerSurfaceIsFilledByTheView) {
    // The host's surface shrank to the bottom-left quarter of the pbuffer.
    renderer->setSurfaceSize(kWidth / 2, kHeight / 2);
    renderer->setSurfaceSize(0, 5);  // ignored
    // The quad is placed in the view's 64 x 32 points, not in surface pixels. On a surface 32
    // pixels wide its left edge at point 32 lands on pixel 16, so pixel 4 stays background and
    // pixel 28 is red.
    const TexturedQuad rightHalf = quad(Rect(kWidth / 2.0f, 0, kWidth / 2.0f, kHeight), {255, 0, 0, 255});
    const Image frame = drawOne(nullptr, rightHalf);
    ASSERT_EQ(frame.getWidth(), kWidth / 2);
    ASSERT_EQ(frame.getHeight(), kHeight / 2);
    EXPECT_TRUE(near(at(frame, 4, 4), {40, 80, 120}));
    EXPECT_TRUE(near(at(frame, kWidth / 2 - 4, 4), {255, 0, 0}));
}

TEST_F(Gles2RendererTest, QuadsPartlyOutsideTheFrameAreClippedAtItsEdges) {
    RefPtr<Texture2D> green = solidTexture({0, 255, 0, 255});
    const std::vector<TexturedQuad> quads = {
        quad(Rect(-20, -20, 30, 30), {255, 255, 255, 255}),                   // over the bottom-left corner
        quad(Rect(kWidth - 5, kHeight - 5, 100, 100), {255, 255, 255, 255}),  // over the top-right corner
    };
    renderer->beginFrame(Size(kWidth, kHeight), kBackground);
    renderer->drawQuads(green.get(), quads.data(), quads.size(), BlendFunc());
    renderer->endFrame();
    const Image frame = renderer->captureFrame();
    EXPECT_TRUE(near(at(frame, 0, 0), {0, 255, 0}));
    // The first quad runs from -20 to 10 on both axes, so pixel 9 is the last one it covers.
    EXPECT_TRUE(near(at(frame, 9, 9), {0, 255, 0}));
    EXPECT_TRUE(near(at(frame, 11, 11), {40, 80, 120}));
    EXPECT_TRUE(near(at(frame, kWidth - 1, kHeight - 1), {0, 255, 0}));
    // The second quad starts at x = 59, two pixels to the right of this one.
    EXPECT_TRUE(near(at(frame, kWidth - 7, kHeight - 1), {40, 80, 120}));
    // Nothing wraps round to the opposite edges.
    EXPECT_TRUE(near(at(frame, kWidth - 1, 0), {40, 80, 120}));
    EXPECT_TRUE(near(at(frame, 0, kHeight - 1), {40, 80, 120}));
}

TEST_F(Gles2RendererTest, TextureCoordinatesPickASubRectangleWithVDown) {
    // 4 x 4 texels in quadrants, rows from the top: red | green over blue | white.
    std::vector<uint8_t> pixels;
    // Rows are filled from the top because v = 0 is the top row of the texture.
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const bool left = x < 2;
            const bool upper = y < 2;
            const Color4B c = upper ? (left ? Color4B{255, 0, 0, 255} : Color4B{0, 255, 0, 255})
                                    : (left ? Color4B{0, 0, 255, 255} : Color4B{255, 255, 255, 255});
            pixels.insert(pixels.end(), {c.r, c.g, c.b, c.a});
        }
    }
    RefPtr<Texture2D> quadrants(Texture2D::createWithPixels(4, 4, std::move(pixels)));
    struct SubRect {
        Rect uv;
        Pixel centre;
    };
    const std::vector<SubRect> cases = {
        {Rect(0, 0, 0.5f, 0.5f), {255, 0, 0}},
        {Rect(0.5f, 0, 0.5f, 0.5f), {0, 255, 0}},
        {Rect(0, 0.5f, 0.5f, 0.5f), {0, 0, 255}},
        {Rect(0.5f, 0.5f, 0.5f, 0.5f), {255, 255, 255}},
    };
    for (const SubRect& c : cases) {
        // The middle of the frame shows the middle of the chosen quadrant. Each quadrant is 2 x 2
        // texels of one colour, so filtering between neighbours there cannot change the result.
        const Image frame = drawOne(quadrants.get(), quad(Rect(0, 0, kWidth, kHeight), {255, 255, 255, 255}, c.uv));
        EXPECT_TRUE(near(at(frame, kWidth / 2, kHeight / 2), c.centre))
            << "uv from (" << c.uv.origin.x << ", " << c.uv.origin.y << ")";
    }
    // The whole texture: its top row (v = 0) at the top of the frame.
    const Image whole = drawOne(quadrants.get(), wholeFrame({255, 255, 255, 255}));
    EXPECT_TRUE(near(at(whole, 2, kHeight - 3), {255, 0, 0}));
    EXPECT_TRUE(near(at(whole, 2, 2), {0, 0, 255}));
}

TEST_F(Gles2RendererTest, CountsOneDrawCallPerDrawQuadsEvenWhenItIsSplit) {
    // More quads than 16-bit indices reach in one glDrawElements: the last one must still show.
    const std::size_t count = Gles2Renderer::kMaxQuadsPerDraw + 10;
    // All quads but the last cover the same corner. The last one lies past kMaxQuadsPerDraw and
    // has its own place and colour, so it shows only if the part after the split is drawn from the
    // right vertices.
    std::vector<TexturedQuad> quads(count, quad(Rect(0, 0, 4, 4), {255, 0, 0, 255}));
    quads.back() = quad(Rect(40, 20, 4, 4), {0, 0, 255, 255});
    renderer->beginFrame(Size(kWidth, kHeight), kBackground);
    renderer->drawQuads(nullptr, quads.data(), quads.size(), BlendFunc());
    renderer->drawQuads(nullptr, quads.data(), 1, BlendFunc());
    renderer->drawQuads(nullptr, quads.data(), 0, BlendFunc());  // nothing: not a draw call
    renderer->endFrame();
    // The split call counts once, the single quad once and the empty call not at all. The quad
    // total is therefore `count` from the first call plus 1 from the second.
    EXPECT_EQ(renderer->drawCallsLastFrame(), 2u);
    EXPECT_EQ(renderer->quadsLastFrame(), count + 1);
    const Image frame = renderer->captureFrame();
    EXPECT_TRUE(near(at(frame, 2, 2), {255, 0, 0}));
    EXPECT_TRUE(near(at(frame, 42, 22), {0, 0, 255}));
}

TEST_F(Gles2RendererTest, WritesTheFrameAsPng) {
    drawOne(nullptr, quad(Rect(0, 0, 8, 8), {255, 0, 0, 255}));
    const std::string path = ::testing::TempDir() + "gles2-renderer-frame.png";
    // The file is read back through Image, so this covers the row order as well: the red square
    // must still be at the bottom left, with background above it.
    ASSERT_TRUE(renderer->writePng(path));
    Image png;
    ASSERT_TRUE(png.initWithImageFile(path));
    EXPECT_EQ(png.getWidth(), kWidth);
    EXPECT_TRUE(near(at(png, 2, 2), {255, 0, 0}));
    EXPECT_TRUE(near(at(png, 2, 20), {40, 80, 120}));
    EXPECT_EQ(png.getData()[3], 255);  // a screen is opaque
}

// A plain TEST, since the fixture's renderer would hold a context of its own.
TEST(Gles2RendererWithoutContextTest, IsNotMadeWhereNoContextIsCurrent) {
    Log::setEcho(false);
    {
        // Made current, then gone with its destructor: nothing is current afterwards.
        auto context = EglOffscreenContext::create(8, 8);
        if (!context) {
            GTEST_SKIP() << "EGL gives no OpenGL ES 2.0 context here";
        }
    }
    // With no current context the factory must return null instead of a renderer that cannot draw.
    EXPECT_EQ(Gles2Renderer::createForCurrentContext(8, 8), nullptr);
    // A surface without width is refused in the same way.
    EXPECT_EQ(EglOffscreenContext::create(0, 8), nullptr);
}

}  // namespace
}  // namespace hx::test
