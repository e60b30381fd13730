#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Image.h"
#include "engine/backends/render/Renderer.h"
#include "engine/base/RefPtr.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace hx {

// Renders through SDL2: on a window, or off-screen into memory with SDL's software renderer
// (works with SDL_VIDEODRIVER=dummy, needs no display). Points (y up) map onto the output's
// pixels (y down), scaled from the view size given to beginFrame. Textures upload on first use
// and again when their pixels change; they are uploaded with straight alpha so that SDL's
// blend modes compose them exactly as premultiplied blending would.
//
// Off-screen, a frame is only recorded (with its textures held) and rasterised when its pixels
// are asked for, so headless runs pay for pictures only when they take a screenshot (a texture
// whose pixels change in between shows its new pixels).
class SdlRenderer : public Renderer {
public:
    // nullptr (logged) when SDL cannot make a renderer for the window.
    static std::unique_ptr<SdlRenderer> createForWindow(SDL_Window* window);
    // An off-screen frame of `width` x `height` pixels; nullptr (logged) on failure.
    static std::unique_ptr<SdlRenderer> createOffscreen(int width, int height);

    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void beginFrame(Size viewSizeInPoints, Color4B clearColor) override;
    void drawQuads(Texture2D* texture, const TexturedQuad* quads, std::size_t count, BlendFunc blend) override;
    void endFrame() override;

    // Rasterises the recorded off-screen frame now, if not done yet (captureFrame does it too).
    void rasteriseRecordedFrame();
    // Rasterises the recorded off-screen frame again, for measurements; with
    // `withoutTransparentQuads` it leaves out the quads whose corners all have alpha 0 (which add
    // nothing under the blends the engine uses), to compare with the frame as recorded.
    void rasteriseRecordedFrameAgain(bool withoutTransparentQuads);
    // The last frame's pixels (opaque RGBA, top row first); empty before the first frame.
    [[nodiscard]] Image captureFrame() override;
    [[nodiscard]] int outputWidth() const { return outputWidth_; }
    [[nodiscard]] int outputHeight() const { return outputHeight_; }
    [[nodiscard]] bool isOffscreen() const { return surface_ != nullptr; }

    // Shared with the texture handles, which must not destroy their SDL textures once the
    // renderer (and with it every texture it made) is gone.
    struct Context {
        SDL_Renderer* renderer = nullptr;
    };

private:
    struct RecordedCall {
        RefPtr<Texture2D> texture;
        std::size_t firstQuad = 0;
        std::size_t quadCount = 0;
        BlendFunc blend;
    };

    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface);
    void clearOutput(Color4B color);
    void rasterise(Texture2D* texture, const TexturedQuad* quads, std::size_t count, BlendFunc blend);
    void rasteriseRecordedCalls(bool withoutTransparentQuads);

    // The SDL texture of `texture`, uploaded if new or changed; nullptr when it cannot be made.
    SDL_Texture* textureFor(Texture2D& texture);
    void updateOutputSize();
    // Draws into the frame texture of a window renderer, so the last frame can be read back.
    void bindFrameTarget();

    std::shared_ptr<Context> context_;
    SDL_Surface* surface_ = nullptr;      // off-screen only
    SDL_Texture* frameTarget_ = nullptr;  // window only, when render targets are supported
    int outputWidth_ = 0;
    int outputHeight_ = 0;
    float scaleX_ = 1;
    float scaleY_ = 1;
    bool framesDrawn_ = false;
    // The off-screen frame as recorded.
    Color4B recordedClear_;
    std::vector<RecordedCall> recordedCalls_;
    std::vector<TexturedQuad> recordedQuads_;
    bool recordedFrameRasterised_ = true;
    std::vector<float> vertexXY_;
    std::vector<Color4B> colors_;
    std::vector<float> vertexUV_;
    std::vector<int> indices_;
    std::vector<TexturedQuad> shownQuads_;
};

}  // namespace hx
