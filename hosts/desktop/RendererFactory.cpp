/*
 * Turns the options and an optional window into the renderer the player draws with. The kind is
 * settled first, then the matching maker is tried; a maker returns null when its backend cannot be
 * set up. create() then falls back to a NullRenderer, so its result holds a renderer in each case,
 * and `keepsFrames` tells whether a real one was made.
 */
#include "hosts/desktop/RendererFactory.h"

#include <cmath>

#include "engine/backends/gles2/EglOffscreenContext.h"
#include "engine/backends/gles2/Gles2Renderer.h"
#include "engine/backends/render/NullRenderer.h"
#include "engine/backends/sdl/SdlRenderer.h"
#include "engine/base/Log.h"
#include "hosts/desktop/ChangedFramesRenderer.h"
#include "hosts/desktop/InspectorRenderer.h"

namespace hx::desktop {

namespace {

struct PixelSize {
    int width;
    int height;
};

// Headless frames hold the inspector's panel beside the game when it is on.
PixelSize headlessFrameSize(const PlayerOptions& options) {
    const Size size = InspectorRenderer::frameSize(options.size, options.inspect);
    // Rounds to the nearest pixel, where a plain cast would cut off the fraction: 799.6 becomes
    // 800, not 799.
    return {static_cast<int>(std::lround(size.width)), static_cast<int>(std::lround(size.height))};
}

std::unique_ptr<Renderer> makeSdlRenderer(const PlayerOptions& options, SDL_Window* window) {
    if (window != nullptr) {
        std::unique_ptr<Renderer> renderer = SdlRenderer::createForWindow(window);
        // Null is passed on unwrapped; a wrapper around nothing would look like a working renderer
        // to create().
        if (!renderer) {
            return nullptr;
        }
        // A window draws a frame only when it differs from the one on screen.
        return std::make_unique<ChangedFramesRenderer>(std::move(renderer), window);
    }
    const PixelSize size = headlessFrameSize(options);
    return SdlRenderer::createOffscreen(size.width, size.height);
}

std::unique_ptr<Renderer> makeGles2Renderer(const PlayerOptions& options) {
    const PixelSize size = headlessFrameSize(options);
    auto context = EglOffscreenContext::create(size.width, size.height);
    if (!context) {
        return nullptr;
    }
    // The renderer takes over the context, which was made with the same pixel size.
    return Gles2Renderer::createOwningContext(std::move(context), size.width, size.height);
}

// What will draw: gles2 has no window of its own, so a window keeps the sdl renderer.
RendererKind kindToMake(const PlayerOptions& options, SDL_Window* window) {
    // The null kind passes through unchanged, so a window can also run without drawing.
    if (options.renderer == RendererKind::gles2 && window != nullptr) {
        hx::logWarning(
            "hxplay: the gles2 renderer draws off-screen only (with --headless); the window uses the sdl one");
        return RendererKind::sdl;
    }
    return options.renderer;
}

}  // namespace

PlayerBackends RendererFactory::create(const PlayerOptions& options, SDL_Window* window) {
    PlayerBackends backends;
    const RendererKind kind = kindToMake(options, window);
    if (kind != RendererKind::null) {
        backends.renderer = kind == RendererKind::gles2 ? makeGles2Renderer(options) : makeSdlRenderer(options, window);
        if (backends.renderer) {
            backends.keepsFrames = true;
            return backends;
        }
        hx::logWarning("hxplay: the %s renderer is not available here; drawing nothing",
                       kind == RendererKind::gles2 ? "gles2" : "sdl");
    }
    // Reached when null was asked for, without a warning, or when the maker failed. `keepsFrames`
    // stays false, so Player::canWriteScreenshot() is false although a renderer exists.
    backends.renderer = std::make_unique<NullRenderer>();
    return backends;
}

}  // namespace hx::desktop
