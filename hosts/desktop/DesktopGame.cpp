/*
 * Connects the player's launch and lifecycle events to the game's application object for as long
 * as a DesktopGame exists. The installed callbacks capture this, so the destructor resets them
 * before application_ is destroyed.
 */
#include "hosts/desktop/DesktopGame.h"

#include "hosts/desktop/GameStartup.h"

namespace hx::desktop {

DesktopGame::DesktopGame() {
    GameStartup::install({
        .launch = [this](const PlayerOptions& options) { launch(options); },
        .enterBackground = [this] { application_.applicationDidEnterBackground(); },
        .enterForeground = [this] { application_.applicationWillEnterForeground(); },
        .videoFinished = {},  // the player's own: post "VideoPlaybackFinished"
    });
}

DesktopGame::~DesktopGame() {
    GameStartup::reset();
}

void DesktopGame::launch(const PlayerOptions& options) {
    // Set before launching, so that the application starts with it; an empty option selects the
    // default location.
    application_.setFirstLocation(options.startLocation.empty() ? HXAppDelegate::kFirstLocation
                                                                : options.startLocation);
    application_.applicationDidFinishLaunching();
}

}  // namespace hx::desktop
