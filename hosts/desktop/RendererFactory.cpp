#include "hosts/desktop/RendererFactory.h"

#include <cmath>

#include "engine/backends/render/NullRenderer.h"
#include "engine/backends/sdl/SdlRenderer.h"
#include "engine/base/Log.h"

namespace hx::desktop {

namespace {

std::unique_ptr<SdlRenderer> makeSdlRenderer(const PlayerOptions& options, SDL_Window* window) {
    if (window != nullptr) {
        return SdlRenderer::createForWindow(window);
    }
    return SdlRenderer::createOffscreen(static_cast<int>(std::lround(options.size.width)),
                                        static_cast<int>(std::lround(options.size.height)));
}

}  // namespace

PlayerBackends RendererFactory::create(const PlayerOptions& options, SDL_Window* window) {
    PlayerBackends backends;
    if (options.renderer == RendererKind::sdl) {
        if (auto sdl = makeSdlRenderer(options, window)) {
            backends.renderer = std::move(sdl);
            backends.keepsFrames = true;
            return backends;
        }
        hx::log("hxplay: the sdl renderer is not available here; drawing nothing");
    }
    backends.renderer = std::make_unique<NullRenderer>();
    return backends;
}

}  // namespace hx::desktop
