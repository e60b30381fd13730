/*
 * Runs one location as a layer that can be panned and zoomed, paired in a scene with its HUD.
 * Creation sets defaults, fits the pan bounds, builds the objects from a description and then
 * loads saved state; entering runs the start script and puts up the hidden-object task. Touches,
 * scripts, close-ups, task work and hints go to helpers built on the spot around this layer, so
 * what they share is the layer's own tables and fields. On destruction the state is saved before
 * those tables are emptied.
 */
#include "game/scene/HXLayer.h"

#include <cctype>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/runtime/NotificationCenter.h"
#include "game/actions/HXActionManager.h"
#include "game/app/HXGlobals.h"
#include "game/app/HXPlatformHelper.h"
#include "game/hud/HXHUDLayer.h"
#include "game/scene/HXCloseups.h"
#include "game/scene/HXHiddenObjectTask.h"
#include "game/scene/HXHintResolver.h"
#include "game/scene/HXSceneBuilder.h"
#include "game/scene/HXSceneState.h"
#include "game/scene/HXScriptInterpreter.h"
#include "game/scene/HXScriptVocabulary.h"
#include "game/scene/HXTapResolver.h"
#include "game/state/HXGameManager.h"
#include "game/widgets/HXObject.h"

namespace {

constexpr int kSmokeZOrder = 45;
constexpr float kSmokeScale = 1.5f;
constexpr float kSmokeGrowSeconds = 0.5f;
constexpr float kSmokeFadeSeconds = 0.25f;
// Equal to the script delay below, so the HUD is held busy until the video script is due; change
// them together.
constexpr float kVideoBusySeconds = 0.5f;
constexpr float kVideoScriptDelay = 0.5f;
constexpr float kMusicFadeInSeconds = 1.0f;

// The advert placement of a finished location: "Level Greenhouse Finished".
std::string finishedPlacement(std::string name) {
    // The check guards name[0] on an empty name. The cast to unsigned char is needed because
    // toupper is undefined for negative char values. Only the first letter changes: "old_mill"
    // gives "Level Old_mill Finished".
    if (!name.empty()) {
        name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    }
    return "Level " + name + " Finished";
}

}  // namespace

hx::Scene* HXLayer::sceneWithName(const std::string& name) {
    return sceneWith([&name] { return createWithName(name); });
}

hx::Scene* HXLayer::sceneWith(const std::function<HXLayer*()>& createLocation) {
    return sceneWith(createLocation, HXHUDLayer::create());
}

// The location receives its HUD only after it has been created and added. init() sets hud to null,
// so code that runs while the location is built and loaded cannot count on a HUD.
hx::Scene* HXLayer::sceneWith(const std::function<HXLayer*()>& createLocation, HXHUDLayer* hudLayer) {
    hx::Scene* scene = hx::Scene::create();
    scene->addChild(hudLayer, kHudZOrder);
    HXLayer* location = createLocation();
    location->setTag(kTag);
    scene->addChild(location, kZOrder, kTag);
    location->hud = hudLayer;
    return scene;
}

HXLayer* HXLayer::createWithName(const std::string& name) {
    HXPlatformHelper::logEvent("Level_" + name + "_Start");
    auto* layer = new HXLayer();
    layer->initWithName(name);
    layer->autorelease();
    return layer;
}

HXLayer::HXLayer() = default;

// Leaving the location: an advert, its state kept in the profile, and the loader hears that it is gone.
HXLayer::~HXLayer() {
    // The start scene is left without an advert.
    if (locationName != "start_scene") {
        HXPlatformHelper::showInterstitial(finishedPlacement(locationName));
    }
    // Saving has to come before releaseTables(), which would leave nothing in the tables to save.
    // The qualified call names this class's version, the one a call from this destructor would
    // reach anyway, since derived parts are already gone.
    HXLayer::saveScene();
    releaseTables();
    // The observers capture this layer, so they must be removed before it is gone, or a later
    // notification would call into a destroyed object.
    hx::NotificationCenter::shared().removeAllObservers(this);
    hx::NotificationCenter::shared().postNotification("LayerDestroyed");
}

// allObjects holds counted references, so clearing it can destroy nodes that nothing else keeps.
// Nothing may look up objects by name after this.
void HXLayer::releaseTables() {
    allObjects.clear();
    touchableSprites.clear();
    savedSprites.clear();
    hogSprites.clear();
    sprites.clear();
    closeupSprites.clear();
    closeupNodes.clear();
    closeupButtons.clear();
    linkedSprites.clear();
}

bool HXLayer::init() {
    locationName = nextScene;
    hud = nullptr;
    PanZoomLayer::init();
    const float w = screenSize.width;
    const float h = screenSize.height;
    // A rectangle of screen size centred on the origin: 1024 by 768 gives origin (-512, -384).
    // applyDesignBounds() adjusts it afterwards.
    panBoundsRect = hx::Rect(-w / 2, -h / 2, w, h);
    setMinScale(1.0f);
    setMaxScale(1.5f);
    // The distance a touch may move and still be a click grows with the screen: 51.2 on a width of
    // 1024.
    setmaxTouchDistanceToClick(0.05f * w);
    initCommandTypeByName();
    actionManager = HXActionManager::sharedActionManager();
    gameManager = HXGameManager::sharedGameManager();
    setTouchEnabled(true);
    touchableSprites.clear();
    savedSprites.clear();
    allObjects.clear();
    closeupOpen = false;
    currentCloseup = "none";
    minigameComplete = false;
    selectedSprite = "none";
    observeNotifications();
    resetTapIntervals();
    return true;
}

// Each handler captures this layer and is registered under it, which lets the destructor remove
// them all with one call.
void HXLayer::observeNotifications() {
    auto& centre = hx::NotificationCenter::shared();
    centre.addObserver(this, "ResumeScene", [this](hx::Ref*) { resumeScene(); });
    centre.addObserver(this, "ShowHint", [this](hx::Ref*) { showHint(); });
    centre.addObserver(this, "VideoPlaybackFinished", [this](hx::Ref*) { onVideoPlaybackFinished(); });
}

// Starts from the current time, so the first interval measured from lastTapTime runs from the
// layer's setup and not from an unset value.
void HXLayer::resetTapIntervals() {
    clearTimeStamps();
    lastTapTime = hx::Clock::shared().wallSeconds();
}

// The description is read for `name`, while init() and loadScene() go by nextScene, so both must
// name the same location or layout and saved state would not match. State is loaded last, when the
// objects have been built.
bool HXLayer::initWithName(const std::string& name) {
    init();
    applyDesignBounds();
    pugi::xml_document description;
    HXSceneBuilder::readDescription(name, description);
    HXSceneBuilder(*this).build(description);
    loadScene();
    return true;
}

// Moves each side of the bounds by half the difference between the scaled 1280 by 800 design and
// the screen. With scaleFactor 1 and a 1024 by 768 screen, a is 128 and b is 16, so origin (-512,
// -384) becomes (-384, -368) and the size becomes 768 by 736. A screen matching the design leaves
// the bounds as they are.
void HXLayer::applyDesignBounds() {
    const float w = screenSize.width;
    const float h = screenSize.height;
    const float a = (1280 * scaleFactor - w) / 2;
    const float b = (800 * scaleFactor - h) / 2;
    hx::log("bounds rect %d %d %d %d", static_cast<int>(a), static_cast<int>(a), static_cast<int>(w),
            static_cast<int>(h));
    const hx::Rect initial = panBoundsRect;
    setPanBoundsRect(
        hx::Rect(initial.origin.x + a, initial.origin.y + b, initial.size.width - 2 * a, initial.size.height - 2 * b));
}

// Runs on every entry, not just the first, with the start script handed over before the task goes
// up.
void HXLayer::onEnter() {
    PanZoomLayer::onEnter();
    runNamedScript("start");
    HXHiddenObjectTask(*this).enter();
}

void HXLayer::processTouch(const hx::Vec2& point) {
    HXTapResolver(*this).processTouch(point);
}
void HXLayer::saveScene() {
    HXSceneState::save(*this);
}
void HXLayer::saveMinigame(pugi::xml_node& /*node*/) {}
void HXLayer::loadScene() {
    HXSceneState::load(*this, nextScene);
}
void HXLayer::loadMinigame(pugi::xml_node& /*node*/) {}
bool HXLayer::onBackClicked() {
    return HXCloseups(*this).onBackClicked();
}
// These do nothing in a plain location. The hint resolver still calls completeMinigame() for a
// close-up item that carries the minigame mark.
void HXLayer::startMinigame() {}
void HXLayer::completeMinigame() {}
void HXLayer::processMinigame(const std::string& /*name*/) {}
void HXLayer::processMinigameWithTouch(const hx::Vec2& /*point*/) {}

void HXLayer::addSpritesFromXMLNode(const pugi::xml_node& node, hx::Node* parent, float scale, float originX,
                                    float originY, float width, float height, hx::RefVector<hx::Node>& touchableList,
                                    SceneType type, hx::RefVector<hx::Node>* closeupNodeList, CoordType coordType) {
    HXSceneBuilder(*this).addSprites(node, parent, scale, {originX, originY}, {width, height}, touchableList, type,
                                     closeupNodeList, coordType);
}

void HXLayer::addBorderSprites(hx::RefVector<hx::Node>& closeupNodeList, float scale, float centreX, float centreY,
                               float width, float height, int closeupType) {
    HXSceneBuilder(*this).addBorders(closeupNodeList, scale, {centreX, centreY}, {width, height}, closeupType);
}

// The table is emptied first, so calling this again rebuilds it without leaving old words behind.
void HXLayer::initCommandTypeByName() {
    commandTypes.clear();
    for (const HXScriptVocabulary::Word& entry : HXScriptVocabulary::words()) {
        commandTypes.emplace(entry.word, entry.type);
    }
}

void HXLayer::runScript(const std::string& script, const std::string& origin) {
    HXScriptInterpreter(*this).runScript(script, origin);
}
void HXLayer::runNamedScript(const std::string& name) {
    runScript(scriptNamed(name), HXScriptOrigin::named(name));
}
void HXLayer::runCommand(const std::string& command) {
    HXScriptInterpreter(*this).runCommand(command);
}
bool HXLayer::evaluate(const std::string& condition) {
    return HXScriptInterpreter(*this).evaluate(condition);
}
void HXLayer::runEndScript() {
    runNamedScript("end");
}
void HXLayer::runVideoScript() {
    runNamedScript("video");
}

// An unknown name gives an empty script, not an error, so a location may leave out "start", "end"
// or "video".
std::string HXLayer::scriptNamed(const std::string& name) const {
    auto found = scripts.find(name);
    return found == scripts.end() ? std::string() : found->second;
}

hx::Node* HXLayer::getTouchedSprite(const hx::RefVector<hx::Node>& array, const hx::Vec2& point) const {
    return HXTapResolver::getTouchedSprite(array, point);
}
void HXLayer::selectSprite(hx::Node* sprite) {
    HXTapResolver(*this).selectSprite(sprite);
}
void HXLayer::deselectSprite() {
    HXTapResolver(*this).deselectSprite();
}
bool HXLayer::checkClicks() {
    return HXHiddenObjectTask(*this).checkClicks();
}
void HXLayer::clearTimeStamps() {
    HXHiddenObjectTask(*this).clearTimeStamps();
}

void HXLayer::showCloseUp() {
    HXCloseups(*this).showCloseUp();
}
void HXLayer::hideCloseUp() {
    HXCloseups(*this).hideCloseUp();
}

void HXLayer::itemFound(const hx::Vec2& pos) {
    HXHiddenObjectTask(*this).itemFound(pos);
}
void HXLayer::checkHog() {
    HXHiddenObjectTask(*this).checkHog();
}
void HXLayer::changeHOGString() {
    HXHiddenObjectTask(*this).changeHOGString();
}
void HXLayer::setNextHOGString() {
    HXHiddenObjectTask(*this).setNextHOGString();
}

// `point` is in layer coordinates, as the puff becomes a child of the layer. touchSmoke remembers
// just the latest puff; an earlier one still running removes itself through the pointer its own
// callback holds.
void HXLayer::showTouchSmoke(const hx::Vec2& point) {
    hx::Sprite* smoke = hx::Sprite::createWithSpriteFrameName("touch_smoke.png");
    touchSmoke = smoke;
    addChild(smoke, kSmokeZOrder);
    smoke->setScale(0);
    smoke->setOpacity(0);
    smoke->setPosition(point);
    // The puff keeps its size on screen whatever the zoom.
    const float zoom = getScale() > 0 ? getScale() : 1.0f;
    // Growing takes 0.5 seconds and the two fades 0.25 each, so the puff turns transparent just as
    // it reaches full size and is then removed. Dividing by the zoom cancels the layer's scale: at
    // zoom 1.5 the factor kSmokeScale of 1.5 becomes 1. A zoom of zero or less is taken as 1 to
    // avoid a division by zero.
    smoke->runAction(hx::Sequence::create(
        hx::Spawn::create(
            hx::ScaleTo::create(kSmokeGrowSeconds, scaleFactor * kSmokeScale * spriteScale / zoom),
            hx::Sequence::create(hx::FadeTo::create(kSmokeFadeSeconds, 255), hx::FadeTo::create(kSmokeFadeSeconds, 0))),
        hx::CallFunc::create([this, smoke] { removeNode(smoke); })));
}

void HXLayer::removeNode(hx::Node* node) {
    if (node == nullptr) {
        return;
    }
    // Cleared before the removal, which may destroy the node, so touchSmoke is not left dangling.
    // A newer puff is not affected when an older one ends.
    if (node == touchSmoke) {
        touchSmoke = nullptr;
    }
    node->stopAllActions();
    removeChild(node, true);
}

void HXLayer::makeInvisible(hx::Node* node) {
    if (node != nullptr) {
        node->setVisible(false);
    }
}

// The wait is an action of the layer itself, so a callback that captures the layer hangs on that
// same layer and not on a separate timer.
void HXLayer::runAfterDelay(float seconds, std::function<void()> action) {
    runAction(hx::Sequence::create(hx::DelayTime::create(seconds), hx::CallFunc::create(std::move(action))));
}

void HXLayer::playVideo() {
    // The volume is set before playback begins, so the video starts at the player's music setting.
    HXPlatformHelper::setVideoVolume(gameManager->getMusicVolume());
    HXPlatformHelper::playVideo(videoPath, videoExtension);
}

void HXLayer::fadeMusicIn() {
    gameManager->fadeMusic(1, kMusicFadeInSeconds);
    gameManager->fadeEffects(1, kMusicFadeInSeconds);
}

// A node that is both a direct child and listed in allObjects is visited twice, so `visit` must
// give the same result when repeated, as pause and resume are used here.
void HXLayer::forEachPausableNode(const std::function<void(hx::Node*)>& visit) {
    visit(this);
    // A copy: pausing must not depend on the children staying put.
    const std::vector<hx::Node*> children = getChildren();
    for (hx::Node* child : children) {
        visit(child);
    }
    // Sprites inside batches are not direct children.
    for (const hx::RefPtr<hx::Node>& objectEntry : allObjects) {
        hx::Node* object = objectEntry.get();
        visit(object);
    }
}

void HXLayer::pauseScene(hx::Ref* /*object*/) {
    forEachPausableNode([](hx::Node* node) { node->pause(); });
}

void HXLayer::resumeScene(hx::Ref* /*object*/) {
    forEachPausableNode([](hx::Node* node) { node->resume(); });
}

void HXLayer::showHint() {
    HXHintResolver(*this).showHint();
}

void HXLayer::onVideoPlaybackFinished(hx::Ref* /*object*/) {
    // The music and the video script go ahead even without a HUD; only its busy time and fade-in
    // are skipped.
    if (hud != nullptr) {
        hud->setBusy(kVideoBusySeconds);
        hud->fadeInAll();
    }
    fadeMusicIn();
    runAfterDelay(kVideoScriptDelay, [this] { runVideoScript(); });
}

hx::Node* HXLayer::nodeByName(const std::string& name) const {
    auto found = sprites.find(name);
    return found == sprites.end() ? nullptr : found->second;
}

// Null both for an unknown name and for a node that is not an HXObject; callers cannot tell the
// two apart.
HXObject* HXLayer::objectByName(const std::string& name) const {
    return objectOf(nodeByName(name));
}

// A dynamic_cast of null is null, so the result of a failed lookup can be passed straight in.
HXObject* HXLayer::objectOf(hx::Node* node) {
    return dynamic_cast<HXObject*>(node);
}

const HXObject* HXLayer::objectOf(const hx::Node* node) {
    return dynamic_cast<const HXObject*>(node);
}

// A node's position is relative to its parent, so for a direct child it is already in layer
// coordinates. A nested one goes through world space and back, which cancels the layer's pan and
// zoom. At (10, 5) in an unscaled, unrotated parent whose own origin lies at (100, 200) in the
// layer, the result is (110, 205). A node without a parent gives its position unchanged.
hx::Vec2 HXLayer::positionInLayer(const hx::Node& node) const {
    const hx::Node* parent = node.getParent();
    if (parent == nullptr || parent == this) {
        return node.getPosition();
    }
    return convertToNodeSpace(parent->convertToWorldSpace(node.getPosition()));
}
