/*
 * Takes the game from one location to the next while a picture is on screen. `init` reads the
 * description of the global `nextScene` and starts the sound fade; no atlas is requested until the
 * "LayerDestroyed" notification arrives, which drops the old atlases and asks for the new ones.
 * `loadingCallBack` counts arrivals up to `texturesExpected`, and the last one runs
 * `finishLoading`, which steps through building and entering the scene by scheduled calls. The
 * shared atlas names and `texturesLoaded` outlive the loader, so that the next one knows what is
 * cached and what to drop.
 */
#include "game/flow/HXLoader.h"

#include <new>

#include "engine/actions/Repeat.h"
#include "engine/actions/RotateBy.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/Texture2D.h"
#include "engine/base/Log.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/NotificationCenter.h"
#include "game/app/HXGlobals.h"
#include "game/flow/HXMinigameRegistry.h"
#include "game/flow/HXStartScene.h"
#include "game/hud/HXHUDLayer.h"
#include "game/scene/HXLayer.h"
#include "game/scene/HXSceneBuilder.h"
#include "game/state/HXGameManager.h"
#include "game/state/HXLocationName.h"

namespace {

constexpr unsigned kEndless = 2147483647;
constexpr float kSoundFadeOutSeconds = 1.5f;
constexpr float kSoundFadeInSeconds = 5.0f;
constexpr float kStartSceneMusicSeconds = 0.01f;
constexpr const char* kLayerDestroyed = "LayerDestroyed";
constexpr const char* kSplashPicture = "SplashScreens/1280x800.png";
constexpr const char* kBuildKey = "HXLoader.buildNextScene";
constexpr const char* kEnterKey = "HXLoader.enterNextScene";

struct GearPlacement {
    const char* frame;
    float dx;  // offsets from the window centre, in widths of the first gear
    float dy;
    float seconds;
    float degrees;
};

// With a first gear 200 wide on screen, the second stands at 0.2197 * 200 = 43.9 in x and -79.5 in
// y from the centre. The sign of the degrees sets the direction, so the first gear turns against
// the other two.
constexpr GearPlacement kGears[] = {
    {"gear-1.png", -0.3241f, 0.1483f, HXLoader::kGearTurnSeconds, 360.0f},
    {"gear-2.png", 0.2197f, -0.3977f, HXLoader::kGearTurnSeconds, -360.0f},
    {"gear-3.png", 0.2472f, 0.3626f, HXLoader::kSmallGearTurnSeconds, -360.0f},
};

// The list must not be empty, since `back()` on an empty vector is undefined; the callers loop
// while it has entries, which hands the elements out last to first.
template <typename Element>
Element takeLast(std::vector<Element>& list) {
    Element last = std::move(list.back());
    list.pop_back();
    return last;
}

}  // namespace

hx::Scene* HXLoader::scene() {
    hx::Scene* scene = hx::Scene::create();
    if (HXLoader* loader = create()) {
        scene->addChild(loader);
    }
    return scene;
}

// The loader goes to the autorelease pool only after `init` succeeds, so a failed one can be
// deleted here directly.
HXLoader* HXLoader::create() {
    auto* loader = new (std::nothrow) HXLoader();
    if (loader == nullptr) {
        return nullptr;
    }
    if (!loader->init()) {
        delete loader;
        return nullptr;
    }
    loader->autorelease();
    return loader;
}

bool HXLoader::leadsToTitle(const std::string& locationName, bool startScene) {
    return startScene && !HXMinigameRegistry::shared().createsLayerFor(locationName);
}

hx::Scene* HXLoader::sceneForLocation(const std::string& locationName, bool startScene) {
    if (leadsToTitle(locationName, startScene)) {
        return HXStartScene::scene();
    }
    return HXLayer::sceneWith([&locationName] { return createLocationLayer(locationName); });
}

HXLayer* HXLoader::createLocationLayer(const std::string& locationName) {
    if (HXLayer* minigame = HXMinigameRegistry::shared().createLayer(locationName)) {
        return minigame;
    }
    return HXLayer::createWithName(locationName);
}

std::string HXLoader::atlasBaseName(const std::string& atlas) {
    return "Textures/" + textureSuffix + "/" + atlas + "-" + textureSuffix;
}

// The observer and the pending loads hold a bare `this`, so they have to go before the loader
// does; otherwise a late notification or texture would call into a deleted object.
HXLoader::~HXLoader() {
    hx::NotificationCenter::shared().removeAllObservers(this);
    for (const hx::TextureCache::RequestId id : requests_) {
        hx::TextureCache::shared().cancelAsync(id);
    }
}

bool HXLoader::init() {
    if (!hx::Layer::init()) {
        return false;
    }
    layerDestroyedSeen = false;
    hx::NotificationCenter::shared().addObserver(this, kLayerDestroyed,
                                                 [this](hx::Ref* sender) { layerDestructorCallBack(sender); });
    readDescription();
    handOverSoundOut();
    for (const pugi::xml_node loop : sceneDocument.children("loop")) {
        const std::string name = loop.attribute("name").as_string();
        HXGameManager::sharedGameManager()->preloadEffect(name);
        loopEffects.push_back(name);
    }
    addLoadingPicture();
    return true;
}

// A location that is not in the data (a saved name that no longer exists, a refused one) would be
// a black screen that Play leads back to every time: the first location is built instead, and
// becomes the location to resume.
void HXLoader::replaceUnknownLocation() {
    const std::string known = HXLocationName::knownOrFirst(nextScene);
    if (known == nextScene) {
        return;
    }
    HXGameManager* manager = HXGameManager::sharedGameManager();
    // Only a save that holds the same unknown name is rewritten; a save naming another location
    // stays as it is.
    if (manager->loadCurrentSceneName() == nextScene) {
        manager->saveCurrentSceneName(known);
    }
    nextScene = known;
}

void HXLoader::readDescription() {
    // The name is settled before the description is read by it. In pugixml a missing node or
    // attribute reads as empty text, so a description without a track leaves `nextTrack` empty.
    replaceUnknownLocation();
    HXSceneBuilder::readDescription(nextScene, sceneDocument);
    isStartScene = std::string(sceneDocument.child("scene").attribute("type").as_string()) == "start_scene";
    nextTrack = sceneDocument.child("track").attribute("name").as_string();
}

// Music fades out only when the next location brings another track; effects always fade out.
void HXLoader::handOverSoundOut() {
    HXGameManager* manager = HXGameManager::sharedGameManager();
    if (nextTrack != manager->getCurrentTrack()) {
        manager->musicChanged = true;
    }
    if (manager->musicChanged) {
        manager->fadeMusic(-1, kSoundFadeOutSeconds);
    }
    manager->fadeEffects(-1, kSoundFadeOutSeconds);
}

// The gears once the interface atlas is in memory; on the first load of a run, the splash picture.
void HXLoader::addLoadingPicture() {
    if (hx::TextureCache::shared().textureForKey(interfaceTextureName) != nullptr) {
        addGears();
    } else {
        addSplash();
    }
}

void HXLoader::addGears() {
    const hx::Size window = hx::Director::shared().getWinSize();
    const hx::Vec2 centre(window.width / 2, window.height / 2);
    const float scale = scaleFactor * spriteScale;
    float width = 0;
    bool first = true;
    for (const GearPlacement& gear : kGears) {
        hx::Sprite* sprite = hx::Sprite::createWithSpriteFrameName(gear.frame);
        if (sprite == nullptr) {
            hx::logWarning("Loader: no frame %s", gear.frame);
            first = false;
            continue;
        }
        // Scaled before it is measured, because the offsets count in the first gear's width on
        // screen.
        sprite->setScale(scale);
        if (first) {
            width = sprite->getBoundingBox().size.width;
            first = false;
        }
        sprite->setPosition(hx::Vec2(centre.x + gear.dx * width, centre.y + gear.dy * width));
        sprite->runAction(hx::Repeat::create(hx::RotateBy::create(gear.seconds, gear.degrees), kEndless));
        addChild(sprite);
    }
}

// Decoded on the texture cache's worker: the first frames show the clear colour until it arrives.
void HXLoader::addSplash() {
    hx::Sprite* splash = hx::Sprite::createWithFileAsync(kSplashPicture);
    if (splash == nullptr) {
        hx::logWarning("Loader: no splash picture %s", kSplashPicture);
        return;
    }
    splash->setScale(scaleFactor);
    splash->setPosition(hx::Vec2(screenSize.width / 2, screenSize.height / 2));
    addChild(splash);
}

void HXLoader::layerDestructorCallBack(hx::Ref* /*sender*/) {
    // A second notification would drop and request the atlases again, so only the first is acted
    // on.
    if (layerDestroyedSeen) {
        return;
    }
    hx::log("CallBack received");
    layerDestroyedSeen = true;
    hx::NotificationCenter::shared().removeObserver(this, kLayerDestroyed);
    removeOldTextures();
}

// The old atlases leave the caches before the new ones are asked for, so an atlas used by both
// locations is dropped and loaded again.
void HXLoader::removeOldTextures() {
    while (!texturesLoaded.empty()) {
        const std::string base = takeLast(texturesLoaded);
        hx::TextureCache::shared().removeTextureForKey(base + ".png");
        hx::SpriteFrameCache::shared().removeSpriteFramesFromFile(base + ".plist");
    }
    loadNewTextures();
}

// Three batches on a first load give 3, plus interface, items and font, so 6 arrivals are awaited;
// on a later load with the shared ones cached it is 3. The batches are requested before the
// counters are set, so this relies on no call-back running inside `requestTexture`.
void HXLoader::loadNewTextures() {
    loadTexturesFromNode(sceneDocument);
    for (const pugi::xml_node closeup : sceneDocument.children("closeup")) {
        loadTexturesFromNode(closeup);
    }
    texturesExpected = static_cast<int32_t>(pendingAtlases.size());
    texturesArrived = 0;
    interfaceAtlasCached =
        requestSharedAtlas("interface", interfaceTextureName, interfaceTexturePlist, "Adding interface");
    itemsAtlasCached = requestSharedAtlas("items", itemsTextureName, itemsTexturePlist, "Adding items");
    if (hx::TextureCache::shared().textureForKey(interfaceFontPngName) == nullptr) {
        ++texturesExpected;
        requestTexture(interfaceFontPngName);
        hx::log("Adding font");
    }
    // Nothing to wait for (no batches, shared atlases and font cached): no call-back would come.
    if (texturesExpected == 0) {
        hx::log("Loader: no textures to load");
        finishLoading();
    }
}

// Each batch makes one entry in `pendingAtlases` and one request, which is why the list's size can
// serve as the expected count; a file named twice counts twice.
void HXLoader::loadTexturesFromNode(const pugi::xml_node& node) {
    for (const pugi::xml_node batch : node.children("batch")) {
        const std::string base = atlasBaseName(batch.attribute("file").as_string());
        hx::log("%s", base.c_str());
        pendingAtlases.push_back(base);
        hx::SpriteFrameCache::shared().prepareSheetAsync(base + ".plist");
        requestTexture(base + ".png");
    }
}

bool HXLoader::requestSharedAtlas(const std::string& atlas, std::string& textureName, std::string& plistName,
                                  const char* logLine) {
    // Holds the bare name first, so that the plist name can be taken from it before ".png" is
    // added: "items" with suffix "hd" becomes "Textures/hd/items-hd.plist" and
    // "Textures/hd/items-hd.png".
    textureName = atlasBaseName(atlas);
    plistName = textureName + ".plist";
    textureName += ".png";
    if (hx::TextureCache::shared().textureForKey(textureName) != nullptr) {
        return true;
    }
    ++texturesExpected;
    hx::SpriteFrameCache::shared().prepareSheetAsync(plistName);
    requestTexture(textureName);
    hx::log("%s", logLine);
    return false;
}

void HXLoader::requestTexture(const std::string& picture) {
    requests_.push_back(hx::TextureCache::shared().addImageAsync(
        picture, [this](hx::Texture2D* texture) { loadingCallBack(texture); }));
}

void HXLoader::loadingCallBack(hx::Ref* /*sender*/) {
    hx::log("Texture loading callback");
    // The texture itself is not looked at, so a call-back that brings nullptr still counts as an
    // arrival and loading goes on.
    ++texturesArrived;
    if (texturesArrived != texturesExpected) {
        return;
    }
    finishLoading();
}

// The HUD now, the location on the next frame and its fade-in on the one after: each is a large
// piece of work, and one frame that did all three would stall the loading screen.
void HXLoader::finishLoading() {
    if (finished_) {
        return;
    }
    finished_ = true;
    requests_.clear();
    handOverSoundIn();
    // Frames must be registered before the next scene is built, since sprites such as the title's
    // play button are looked up by frame name.
    addLoadedSpriteFrames();
    hx::TextureCache::shared().dumpCachedTextureInfo();
    if (!leadsToTitle(nextScene, isStartScene)) {
        stagedHud_ = HXHUDLayer::create();
    }
    scheduleOnce([this](float) { buildNextScene(); }, kBuildKey, 0);
}

void HXLoader::buildNextScene() {
    // The staged HUD doubles as the record of the choice made in `finishLoading`: set for a
    // minigame or a plain location, empty for the title.
    if (stagedHud_) {
        stagedScene_ = HXLayer::sceneWith([] { return createLocationLayer(nextScene); }, stagedHud_.get());
        stagedHud_ = nullptr;
    } else {
        stagedScene_ = HXStartScene::scene();
    }
    scheduleOnce([this](float) { enterNextScene(); }, kEnterKey, 0);
}

void HXLoader::enterNextScene() {
    hx::Director::shared().replaceSceneWithFade(kFadeSeconds, stagedScene_.get());
    stagedScene_ = nullptr;
}

// `musicChanged` was settled in `handOverSoundOut`: when it is set the old track is stopped and
// the next one started, otherwise the track plays on. The title's branch fades in almost at once
// and leaves the flag as it is, so only another location clears it here.
void HXLoader::handOverSoundIn() {
    HXGameManager* manager = HXGameManager::sharedGameManager();
    if (manager->musicChanged) {
        manager->stopTrack();
        manager->playTrack(nextTrack);
    }
    manager->stopAllEffects();
    while (!loopEffects.empty()) {
        manager->playLoopedEffect(takeLast(loopEffects));
    }
    if (isStartScene) {
        manager->fadeMusic(1, kStartSceneMusicSeconds);
    } else if (manager->musicChanged) {
        manager->fadeMusic(1, kSoundFadeInSeconds);
        manager->musicChanged = false;
    }
    manager->fadeEffects(1, kSoundFadeInSeconds);
}

// The location's atlases become the ones to unload next time; the shared atlases stay for good.
void HXLoader::addLoadedSpriteFrames() {
    while (!pendingAtlases.empty()) {
        const std::string base = takeLast(pendingAtlases);
        texturesLoaded.push_back(base);
        hx::SpriteFrameCache::shared().addSpriteFramesWithFile(base + ".plist");
    }
    // A cached atlas had its frames registered by the load that brought it in, so they are added
    // only for one fetched now.
    if (!interfaceAtlasCached) {
        hx::SpriteFrameCache::shared().addSpriteFramesWithFile(interfaceTexturePlist);
    }
    if (!itemsAtlasCached) {
        hx::SpriteFrameCache::shared().addSpriteFramesWithFile(itemsTexturePlist);
    }
}
