#pragma once

#include "hosts/desktop/Player.h"
#include "hosts/desktop/PlayerOptions.h"

struct SDL_Window;

namespace hx::desktop {

// Makes the renderer the options ask for: nothing drawn (null), the window's SDL renderer, an
// off-screen SDL frame of the window's size when headless, or (headless) an OpenGL ES 2.0
// renderer on an EGL context of its own. In a window, gles2 is not offered and the SDL renderer
// draws. A renderer that cannot be made is logged and replaced by the null one.
class RendererFactory {
public:
    // `window` is null when headless.
    [[nodiscard]] static PlayerBackends create(const PlayerOptions& options, SDL_Window* window);
};

}  // namespace hx::desktop
