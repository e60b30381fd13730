#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/engine/backends/gles2/Gles2RendererFixture.h"

namespace hx::test {
namespace {

using Gles2TextureUploadTest = Gles2RendererFixture;

constexpr Color4B kWhite{255, 255, 255, 255};

void paint(Texture2D& texture, Color4B premultiplied) {
    std::vector<uint8_t>& pixels = texture.getMutablePixels();
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
        pixels[i] = premultiplied.r;
        pixels[i + 1] = premultiplied.g;
        pixels[i + 2] = premultiplied.b;
        pixels[i + 3] = premultiplied.a;
    }
    texture.markPixelsChanged();
}

TEST_F(Gles2TextureUploadTest, ChangedPixelsUploadAgain) {
    RefPtr<Texture2D> texture = solidTexture({255, 0, 0, 255});
    EXPECT_TRUE(near(at(drawOne(texture.get(), wholeFrame(kWhite)), 5, 5), {255, 0, 0}));
    paint(*texture, {0, 0, 255, 255});
    EXPECT_TRUE(near(at(drawOne(texture.get(), wholeFrame(kWhite)), 5, 5), {0, 0, 255}));
}

TEST_F(Gles2TextureUploadTest, PixelsThatChangeSizeUploadAtTheNewSize) {
    RefPtr<Texture2D> texture = solidTexture({255, 0, 0, 255}, 2, 2);
    drawOne(texture.get(), wholeFrame(kWhite));
    // The same texture object grows to 8 x 1 texels: left half green, right half blue.
    std::vector<uint8_t> wide;
    for (int x = 0; x < 8; ++x) {
        const Color4B c = x < 4 ? Color4B{0, 255, 0, 255} : Color4B{0, 0, 255, 255};
        wide.insert(wide.end(), {c.r, c.g, c.b, c.a});
    }
    ASSERT_TRUE(texture->initWithPixels(8, 1, std::move(wide)));
    texture->markPixelsChanged();
    const Image frame = drawOne(texture.get(), wholeFrame(kWhite));
    EXPECT_TRUE(near(at(frame, 4, 5), {0, 255, 0}));
    EXPECT_TRUE(near(at(frame, kWidth - 4, 5), {0, 0, 255}));
}

TEST_F(Gles2TextureUploadTest, ALostContextUploadsTheTexturesAgain) {
    RefPtr<Texture2D> texture = solidTexture({0, 255, 0, 255});
    drawOne(texture.get(), wholeFrame(kWhite));
    // As after a recreated surface on the device: every GL name of the renderer means nothing now.
    renderer->forgetGlObjects();
    EXPECT_TRUE(renderer->captureFrame().isEmpty());  // the old surface's pixels are gone
    EXPECT_TRUE(near(at(drawOne(texture.get(), wholeFrame(kWhite)), 5, 5), {0, 255, 0}));
}

TEST_F(Gles2TextureUploadTest, ATextureMovesToANewRenderer) {
    RefPtr<Texture2D> texture = solidTexture({255, 0, 0, 255});
    drawOne(texture.get(), wholeFrame(kWhite));
    // The host replaces its renderer (its surface was recreated); the texture lives on.
    renderer = makeRenderer();
    ASSERT_NE(renderer, nullptr);
    paint(*texture, {255, 255, 0, 255});
    EXPECT_TRUE(near(at(drawOne(texture.get(), wholeFrame(kWhite)), 5, 5), {255, 255, 0}));
}

TEST_F(Gles2TextureUploadTest, TexturesMayDieBeforeOrAfterTheRenderer) {
    RefPtr<Texture2D> early = solidTexture({255, 0, 0, 255});
    RefPtr<Texture2D> late = solidTexture({0, 0, 255, 255});
    drawOne(early.get(), wholeFrame(kWhite));
    drawOne(late.get(), wholeFrame(kWhite));
    early = nullptr;
    AutoreleasePool::shared().drain();
    // The dead texture's GL name is deleted with the next frame, which still draws.
    EXPECT_TRUE(near(at(drawOne(late.get(), wholeFrame(kWhite)), 5, 5), {0, 0, 255}));
    renderer.reset();
    late = nullptr;  // its handle outlived the renderer and must not touch it
    AutoreleasePool::shared().drain();
}

// A texture the GL cannot hold (an atlas over a device's GL_MAX_TEXTURE_SIZE) draws nothing, and
// the log says which one and why, once rather than every frame.
TEST_F(Gles2TextureUploadTest, ATextureBeyondTheLimitIsSkippedLoggedAndTheFrameGoesOn) {
    GLint limit = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
    ASSERT_GT(limit, 0);
    RefPtr<Texture2D> huge = solidTexture({255, 0, 0, 255}, limit + 1, 1);
    Log::clearRecentLines();
    RefPtr<Texture2D> green = solidTexture({0, 255, 0, 255});
    const TexturedQuad left = quad(Rect(0, 0, 16, kHeight), kWhite);
    const TexturedQuad right = quad(Rect(32, 0, 16, kHeight), kWhite);
    for (int frame = 0; frame < 2; ++frame) {
        renderer->beginFrame(Size(kWidth, kHeight), kBackground);
        renderer->drawQuads(huge.get(), &left, 1, BlendFunc());
        renderer->drawQuads(green.get(), &right, 1, BlendFunc());
        renderer->endFrame();
    }
    const Image frame = renderer->captureFrame();
    EXPECT_TRUE(near(at(frame, 5, 5), {40, 80, 120}));
    EXPECT_TRUE(near(at(frame, 40, 5), {0, 255, 0}));
    EXPECT_EQ(renderer->drawCallsLastFrame(), 2u);  // asked for, though one drew nothing
    const std::string expected = "a texture made in memory is " + std::to_string(limit + 1) +
                                 " x 1 pixels; this GL takes textures up to " + std::to_string(limit);
    const auto lines = Log::recentLines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [&](const std::string& line) { return line.find(expected) != std::string::npos; }),
              1);
}

}  // namespace
}  // namespace hx::test
