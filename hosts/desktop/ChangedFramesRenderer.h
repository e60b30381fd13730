#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "engine/assets/Texture2D.h"
#include "engine/backends/render/Renderer.h"
#include "engine/base/RefPtr.h"

struct SDL_Window;

namespace hx::desktop {

// Stands in front of the window's renderer and hands it a frame only when the frame differs from
// the one on screen: the same clear colour, draw calls, textures (and their pixels) and quads
// are the same picture. An idle game (a settled title, a player reading a close-up) then costs
// the frame loop's logic and its wait for the next frame, not a full redraw and present sixty
// times a second. A window the system uncovered or resized is drawn again whatever the frame.
class ChangedFramesRenderer : public Renderer {
public:
    // `window`: the window whose exposure forces a redraw; null for none.
    ChangedFramesRenderer(std::unique_ptr<Renderer> inner, SDL_Window* window);
    ~ChangedFramesRenderer() override;
    ChangedFramesRenderer(const ChangedFramesRenderer&) = delete;
    ChangedFramesRenderer& operator=(const ChangedFramesRenderer&) = delete;

    void beginFrame(Size viewSizeInPoints, Color4B clearColor) override;
    void drawQuads(Texture2D* texture, const TexturedQuad* quads, std::size_t count, BlendFunc blend) override;
    void endFrame() override;
    [[nodiscard]] Image captureFrame() override { return inner_->captureFrame(); }

    // The next frame is drawn even when it is the one on screen.
    void redrawNextFrame() { redraw_ = true; }
    // Frames handed to the window's renderer, and frames that were the picture on screen already.
    [[nodiscard]] std::size_t framesDrawn() const { return framesDrawn_; }
    [[nodiscard]] std::size_t framesSkipped() const { return framesSkipped_; }

private:
    struct Call {
        RefPtr<Texture2D> texture;
        uint64_t pixelsVersion = 0;
        std::size_t firstQuad = 0;
        std::size_t quadCount = 0;
        BlendFunc blend;
    };
    struct Frame {
        Size viewSize;
        Color4B clearColor;
        std::vector<Call> calls;
        std::vector<TexturedQuad> quads;
    };

    [[nodiscard]] static bool samePicture(const Frame& a, const Frame& b);
    void draw(const Frame& frame);

    std::unique_ptr<Renderer> inner_;
    SDL_Window* window_;
    Frame shown_;
    Frame next_;
    bool anyShown_ = false;
    std::atomic<bool> redraw_ = false;
    std::size_t framesDrawn_ = 0;
    std::size_t framesSkipped_ = 0;
};

}  // namespace hx::desktop
