#include "hosts/desktop/DesktopGame.h"

#include "engine/assets/TextureCache.h"
#include "engine/runtime/Scheduler.h"
#include "hosts/desktop/GameStartup.h"

namespace hx::desktop {

namespace {
constexpr const char* kTextureLoadsKey = "hxplay.completeTextureLoads";
}

DesktopGame::DesktopGame() {
    GameStartup::install({
        .launch = [this](const PlayerOptions& options) { launch(options); },
        .enterBackground = [this] { application_.applicationDidEnterBackground(); },
        .enterForeground = [this] { application_.applicationWillEnterForeground(); },
        .videoFinished = {},  // the player's own: post "VideoPlaybackFinished"
    });
}

DesktopGame::~DesktopGame() {
    Scheduler::shared().unschedule(kTextureLoadsKey, this);
    GameStartup::reset();
}

void DesktopGame::launch(const PlayerOptions& options) {
    application_.setFirstLocation(options.startLocation.empty() ? HXAppDelegate::kFirstLocation
                                                                : options.startLocation);
    if (options.headless) {
        completeTextureLoadsEachFrame();
    }
    application_.applicationDidFinishLaunching();
}

void DesktopGame::completeTextureLoadsEachFrame() {
    Scheduler::shared().schedule(
        [](float) {
            if (TextureCache::shared().pendingAsyncRequests() > 0) {
                TextureCache::shared().waitForAsyncLoads();
            }
        },
        this, kTextureLoadsKey, 0, Scheduler::kRepeatForever, 0, false);
}

}  // namespace hx::desktop
