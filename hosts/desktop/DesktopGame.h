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

    HXAppDelegate application_;
};

}  // namespace hx::desktop
