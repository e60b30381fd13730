/*
 * Sends each start-up or lifecycle event to the game's hook if one is installed, and otherwise to
 * a fallback on the engine's shared objects. The hooks live in one static set, tested at the
 * moment of the call, so a hook has to be installed before its event comes.
 */
#include "hosts/desktop/GameStartup.h"

#include "engine/backends/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/nodes/Scene.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/NotificationCenter.h"

namespace hx::desktop {

GameStartup::Hooks& GameStartup::hooks() {
    // Built on first use, so installing works however early it is called.
    static Hooks installed;
    return installed;
}

void GameStartup::install(Hooks hooks) {
    // The qualified name is needed because the parameter hides the method. The whole set is
    // replaced: a hook left empty falls back again.
    GameStartup::hooks() = std::move(hooks);
}

void GameStartup::reset() {
    hooks() = Hooks{};
}

bool GameStartup::hasLaunch() {
    return static_cast<bool>(hooks().launch);
}

void GameStartup::launch(const PlayerOptions& options) {
    if (hooks().launch) {
        hooks().launch(options);
        return;
    }
    hx::logWarning("hxplay: no game installed; running an empty scene");
    Director::shared().runWithScene(Scene::create());
}

void GameStartup::enterBackground() {
    // With a hook installed nothing here touches the audio, so pausing it is up to the hook.
    if (hooks().enterBackground) {
        hooks().enterBackground();
        return;
    }
    Director::shared().stopAnimation();
    AudioEngine::shared().pauseBackgroundMusic();
    AudioEngine::shared().pauseAllEffects();
}

void GameStartup::enterForeground() {
    if (hooks().enterForeground) {
        hooks().enterForeground();
        return;
    }
    Director::shared().startAnimation();
    AudioEngine::shared().resumeBackgroundMusic();
    AudioEngine::shared().resumeAllEffects();
}

void GameStartup::videoFinished() {
    if (hooks().videoFinished) {
        hooks().videoFinished();
        return;
    }
    NotificationCenter::shared().postNotification("VideoPlaybackFinished");
}

}  // namespace hx::desktop
