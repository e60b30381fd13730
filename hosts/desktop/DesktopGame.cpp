#include "hosts/desktop/DesktopGame.h"

#include "engine/assets/TextureCache.h"
#include "engine/runtime/Scheduler.h"
#include "game/flow/HXLoader.h"
#include "game/scene/HXScriptInterpreter.h"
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
    HXScriptInterpreter::setLoaderSceneFactory(nullptr);
}

void DesktopGame::launch(const PlayerOptions& options) {
    // goto_scene and the exit arrows open the next location through the loading screen.
    HXScriptInterpreter::setLoaderSceneFactory([] { return HXLoader::scene(); });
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
