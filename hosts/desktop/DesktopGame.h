#pragma once

#include "game/app/HXAppDelegate.h"
#include "hosts/desktop/PlayerOptions.h"

namespace hx::desktop {

// The game as hxplay runs it: while it exists, the player's launch and lifecycle events go to the
// game's application object (GameStartup). `--start LOCATION` makes the loader build that location
// first instead of the title scene.
class DesktopGame {
public:
    DesktopGame();
    ~DesktopGame();
    DesktopGame(const DesktopGame&) = delete;
    DesktopGame& operator=(const DesktopGame&) = delete;

    [[nodiscard]] HXAppDelegate& application() { return application_; }

private:
    void launch(const PlayerOptions& options);
    // Headless runs: every texture load asked for in a frame completes by the next frame, so that
    // a script sees the same frames on every run however fast the worker thread is.
    void completeTextureLoadsEachFrame();

    HXAppDelegate application_;
};

}  // namespace hx::desktop
