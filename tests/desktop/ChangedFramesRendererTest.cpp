// The window draws a frame only when it differs from the one on screen.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Image.h"
#include "engine/assets/Texture2D.h"
#include "engine/base/RefPtr.h"
#include "hosts/desktop/ChangedFramesRenderer.h"

namespace hx::desktop::test {
namespace {

// The window's renderer as the filter sees it: it counts the frames it is handed.
class CountingRenderer : public Renderer {
public:
    // The count goes into a variable of the test's own, since the filter takes ownership of this
    // renderer and the test keeps no pointer to it.
    explicit CountingRenderer(int& frames) : frames_(frames) {}
    void beginFrame(Size /*view*/, Color4B /*clear*/) override {}
    void drawQuads(Texture2D* /*texture*/, const TexturedQuad* /*quads*/, std::size_t /*count*/,
                   BlendFunc /*blend*/) override {}
    // A frame counts once it is complete, so a frame the filter holds back leaves the count as it
    // was.
    void endFrame() override { ++frames_; }

private:
    int& frames_;
};

TexturedQuad quadAt(float x) {
    TexturedQuad quad{};
    // The corners run along x first, then y: for x = 10 they are (10, 0), (11, 0), (10, 1) and
    // (11, 1).
    for (int corner = 0; corner < 4; ++corner) {
        quad.position[corner] = {x + static_cast<float>(corner % 2), static_cast<float>(corner / 2)};
        quad.color[corner] = {255, 255, 255, 255};
    }
    return quad;
}

RefPtr<Texture2D> tinyTexture() {
    Image image;
    // 2 x 2 pixels of 4 bytes make the 16 bytes, all 255. Two calls give separate textures with
    // equal pixels.
    image.initWithRawData(2, 2, std::vector<uint8_t>(16, 255));
    return RefPtr<Texture2D>(Texture2D::createWithImage(image));
}

class ChangedFramesRendererTest : public ::testing::Test {
protected:
    // One frame: the clear colour, then a quad at `x` of `picture`.
    void frame(float x, Texture2D* picture, Color4B clear = {0, 0, 0, 255}, BlendFunc blend = {}) {
        const TexturedQuad quad = quadAt(x);
        renderer.beginFrame({100, 100}, clear);
        renderer.drawQuads(picture, &quad, 1, blend);
        renderer.endFrame();
    }

    // Declared before the renderer that counts into it, so it is set to 0 first and outlives that
    // renderer.
    int drawn = 0;
    ChangedFramesRenderer renderer{std::make_unique<CountingRenderer>(drawn), nullptr};
    RefPtr<Texture2D> texture = tinyTexture();
};

TEST_F(ChangedFramesRendererTest, TheSamePictureIsDrawnOnceAndCountedEveryFrame) {
    for (int i = 0; i < 5; ++i) {
        frame(10, texture.get());
    }
    EXPECT_EQ(drawn, 1);
    // Of five equal frames the first is drawn and the other four are skipped. The draw call and
    // quad numbers below still describe the picture, although the last frame never reached the
    // inner renderer.
    EXPECT_EQ(renderer.framesSkipped(), 4U);
    EXPECT_EQ(renderer.drawCallsLastFrame(), 1U);
    EXPECT_EQ(renderer.quadsLastFrame(), 1U);
}

TEST_F(ChangedFramesRendererTest, AnyChangeOfThePictureIsDrawn) {
    RefPtr<Texture2D> other = tinyTexture();
    // The order matters: each entry keeps what the previous ones changed and alters one thing
    // more, so one difference alone must cause the drawing. The second, for example, stays at x =
    // 11 and swaps only the texture.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"a quad moved", [&] { frame(11, texture.get()); }},
        {"another texture", [&] { frame(11, other.get()); }},
        {"new pixels in the texture",
         [&] {
             // Texture, quad, clear colour and blend equal those of the frame before, so this mark
             // is the only sign of a change.
             other->markPixelsChanged();
             frame(11, other.get());
         }},
        {"another clear colour",
         [&] {
             frame(11, other.get(), {9, 0, 0, 255});
         }},
        {"another blend",
         [&] {
             frame(11, other.get(), {9, 0, 0, 255}, BlendFunc::additive());
         }},
        {"no texture",
         [&] {
             frame(11, nullptr, {9, 0, 0, 255}, BlendFunc::additive());
         }},
    };
    // Puts a first picture on screen, so that the move from 10 to 11 is compared with a known
    // frame.
    frame(10, texture.get());
    for (const auto& [what, change] : changes) {
        // Comparing with the count just before the step keeps one failed step from failing those
        // after it.
        const int before = drawn;
        change();
        EXPECT_EQ(drawn, before + 1) << what;
    }
}

TEST_F(ChangedFramesRendererTest, AFrameAskedForIsDrawnEvenWhenUnchanged) {
    frame(10, texture.get());
    renderer.redrawNextFrame();
    frame(10, texture.get());
    frame(10, texture.get());
    // The first frame and the requested one are drawn. The third is skipped, as the request holds
    // for one frame only.
    EXPECT_EQ(drawn, 2);
}

}  // namespace
}  // namespace hx::desktop::test
