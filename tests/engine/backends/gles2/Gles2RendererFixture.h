#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/assets/Image.h"
#include "engine/assets/Texture2D.h"
#include "engine/backends/gles2/EglOffscreenContext.h"
#include "engine/backends/gles2/Gles2Renderer.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"

namespace hx::test {

struct Pixel {
    int r, g, b;
};

// A Gles2Renderer on an off-screen EGL context of kWidth x kHeight pixels. Where EGL gives no
// context (no Mesa driver on the machine) the test is skipped, saying so.
class Gles2RendererFixture : public ::testing::Test {
public:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 32;
    static constexpr Color4B kBackground{40, 80, 120, 255};

protected:
    void SetUp() override {
        Log::setEcho(false);
        renderer = makeRenderer();
        if (!renderer) {
            GTEST_SKIP() << "EGL gives no OpenGL ES 2.0 context here (is Mesa's libegl-mesa0 installed?)";
        }
    }
    void TearDown() override {
        renderer.reset();
        AutoreleasePool::shared().drain();
    }

    static std::unique_ptr<Gles2Renderer> makeRenderer() {
        auto context = EglOffscreenContext::create(kWidth, kHeight);
        if (!context) {
            return nullptr;
        }
        return Gles2Renderer::createOwningContext(std::move(context), kWidth, kHeight);
    }

    // A texture of `width` x `height` texels of one premultiplied colour.
    static RefPtr<Texture2D> solidTexture(Color4B premultiplied, int width = 4, int height = 4) {
        // Filled by index: GCC 12 at -O3 reports a false overflow (-Wstringop-overflow) in
        // repeated inserts at the end.
        std::vector<uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
        for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
            pixels[i] = premultiplied.r;
            pixels[i + 1] = premultiplied.g;
            pixels[i + 2] = premultiplied.b;
            pixels[i + 3] = premultiplied.a;
        }
        return RefPtr<Texture2D>(Texture2D::createWithPixels(width, height, std::move(pixels)));
    }

    // The rectangle `where` (points, y up) showing the texture rectangle `uv` (v down).
    static TexturedQuad quad(Rect where, Color4B color, Rect uv = Rect(0, 0, 1, 1)) {
        const float left = where.origin.x;
        const float right = left + where.size.width;
        const float bottom = where.origin.y;
        const float top = bottom + where.size.height;
        const float u0 = uv.origin.x;
        const float u1 = u0 + uv.size.width;
        const float v0 = uv.origin.y;
        const float v1 = v0 + uv.size.height;
        return {{Vec2(left, bottom), Vec2(right, bottom), Vec2(left, top), Vec2(right, top)},
                {Vec2(u0, v1), Vec2(u1, v1), Vec2(u0, v0), Vec2(u1, v0)},
                {color, color, color, color}};
    }

    static TexturedQuad wholeFrame(Color4B color) { return quad(Rect(0, 0, kWidth, kHeight), color); }

    // One frame on the background colour with one draw call; its pixels afterwards.
    Image drawOne(Texture2D* texture, const TexturedQuad& drawn, BlendFunc blend = BlendFunc()) {
        renderer->beginFrame(Size(kWidth, kHeight), kBackground);
        renderer->drawQuads(texture, &drawn, 1, blend);
        renderer->endFrame();
        return renderer->captureFrame();
    }

    // The pixel at (x, y) in frame pixels counted from the bottom left, as the engine counts.
    static Pixel at(const Image& image, int x, int yFromBottom) {
        const int row = image.getHeight() - 1 - yFromBottom;
        const std::size_t i =
            (static_cast<std::size_t>(row) * static_cast<std::size_t>(image.getWidth()) + static_cast<std::size_t>(x)) *
            4;
        return {image.getData()[i], image.getData()[i + 1], image.getData()[i + 2]};
    }

    std::unique_ptr<Gles2Renderer> renderer;
};

// Channels within `tolerance` of each other (rounding differs between rasterisers).
inline ::testing::AssertionResult near(Pixel actual, Pixel expected, int tolerance = 2) {
    if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << actual.r << ", " << actual.g << ", " << actual.b << ") is not ("
                                         << expected.r << ", " << expected.g << ", " << expected.b << ")";
}

}  // namespace hx::test
