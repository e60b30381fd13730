#include "game/app/HXAppDelegate.h"

#include "engine/assets/SavedFileWriter.h"
#include "engine/backends/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/nodes/Scene.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/NotificationCenter.h"
#include "engine/runtime/TransitionFade.h"
#include "game/app/HXGlobals.h"
#include "game/app/HXPlatformHelper.h"
#include "game/flow/HXLoader.h"
#include "game/hud/HXHUDLayer.h"
#include "game/scene/HXLayer.h"
#include "game/scene/HXScriptInterpreter.h"
#include "game/state/HXGameManager.h"

void initCommonVariables() {
    const std::string language = HXPlatformHelper::getPreferredLanguage();
    hx::Random::shared().seed(hx::Clock::shared().wallSeconds());
    computeDisplayGlobals(hx::Director::shared().getWinSize(), language);
    HXGameManager* manager = HXGameManager::sharedGameManager();
    manager->loadCommonState();
    manager->musicChanged = false;
}

HXAppDelegate::~HXAppDelegate() {
    hx::AudioEngine::shared().stopAllEffects();
    hx::AudioEngine::shared().stopBackgroundMusic();
    hx::AudioEngine::resetShared();
    HXScriptInterpreter::setLoaderSceneFactory(nullptr);
    hx::SavedFileWriter::shared().flush();
}

bool HXAppDelegate::applicationDidFinishLaunching() {
    // goto_scene and the exit arrows open the next location through the loading screen.
    HXScriptInterpreter::setLoaderSceneFactory([] { return HXLoader::scene(); });
    HXPlatformHelper::initMarketingModules();
    initCommonVariables();
    HXGameManager::sharedGameManager()->fillNeighboursMap();

    hx::Director& director = hx::Director::shared();
    director.setDisplayStats(false);
    director.setAnimationInterval(1.0 / 60);
    director.setProjection(hx::Director::Projection::TwoD);

    nextScene = firstLocation_;
    hx::Scene* loading = HXLoader::scene();
    HXPlatformHelper::showInterstitial("Game Start");
    director.runWithScene(loading);
    // There is no previous location whose destruction would start the loader.
    hx::NotificationCenter::shared().postNotification("LayerDestroyed");
    return true;
}

void HXAppDelegate::applicationDidEnterBackground() {
    hx::Director::shared().stopAnimation();
    hx::AudioEngine::shared().pauseBackgroundMusic();
    hx::AudioEngine::shared().pauseAllEffects();
    saveLocationLayer();
    HXGameManager* manager = HXGameManager::sharedGameManager();
    manager->saveCommonState();
    manager->saveCurrentProfile();
    // The system may end a process in the background without warning: the saves are on the disk
    // before the host's pause call returns.
    hx::SavedFileWriter::shared().flush();
    hx::NotificationCenter::shared().postNotification("ShowMenu");
}

void HXAppDelegate::applicationWillEnterForeground() {
    hx::Director::shared().startAnimation();
    hx::AudioEngine::shared().resumeBackgroundMusic();
    hx::AudioEngine::shared().resumeAllEffects();
}

// The location layer (tag 1) of every scene on stage and its HUD's inventory; the loading screen
// has none. During a fade the outgoing location is saved as well: it would otherwise only save
// itself when the fade ends, which a process killed in the background never reaches.
void HXAppDelegate::saveLocationLayer() {
    hx::Scene* running = hx::Director::shared().getRunningScene();
    if (const auto* fade = dynamic_cast<const hx::TransitionFade*>(running)) {
        saveLocationLayerOf(fade->getOutScene());
        saveLocationLayerOf(fade->getInScene());
        return;
    }
    saveLocationLayerOf(running);
}

void HXAppDelegate::saveLocationLayerOf(hx::Scene* scene) {
    if (scene == nullptr) {
        return;
    }
    auto* layer = dynamic_cast<HXLayer*>(scene->getChildByTag(HXLayer::kTag));
    if (layer == nullptr) {
        return;
    }
    layer->saveScene();
    if (layer->hud != nullptr) {
        layer->hud->saveInventory();
    }
}
