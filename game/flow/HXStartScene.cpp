/*
 * Shows the title picture with its menu and turns taps into a started game, a new profile, the
 * options or the subscription page. `init` builds the nodes, placing some of them by others
 * already built. `processTouch` drops taps while the title is busy or a HUD window is shown, and
 * otherwise sends them to the open confirmation window or to the menu. A press sets the busy time
 * at once and runs its action after a delay. Starting the game puts the saved location into
 * `nextScene` and fades to the loader.
 */
#include "game/flow/HXStartScene.h"

#include <cmath>
#include <limits>
#include <utility>

#include "engine/actions/FadeTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/actions/TintTo.h"
#include "engine/base/Log.h"
#include "engine/nodes/ColorQuad.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatch.h"
#include "engine/runtime/Director.h"
#include "game/app/HXGlobals.h"
#include "game/app/HXPlatformHelper.h"
#include "game/flow/HXLoader.h"
#include "game/hud/HXHUDLayer.h"
#include "game/scene/HXSceneBuilder.h"
#include "game/scene/ScriptText.h"
#include "game/state/HXGameManager.h"
#include "game/widgets/HXButton.h"

namespace {

constexpr const char* kLocationName = "start_scene";
constexpr const char* kStatueName = "statue";
constexpr std::size_t kBatchCapacity = 29;
// Batches take z-orders 0, 10, 20 and so on, and the values below slot between them: the play
// button lies over the first batch and under the second, the logos over the second, the menu over
// the third. The black screen covers the menu and stays under the confirmation window.
constexpr int kBatchZOrderStep = 10;
constexpr int kPlayButtonZOrder = 5;
constexpr int kLogoZOrder = 15;
constexpr int kMenuButtonZOrder = 25;
constexpr int kBlackScreenZOrder = 30;
constexpr int kConfirmWindowZOrder = 40;
constexpr float kLogoScale = 0.75f;
constexpr float kMenuRowStep = 75;
constexpr uint8_t kPlayCaptionOpacity = 196;
constexpr float kWindowBusySeconds = 0.3f;
constexpr float kPlayBusySeconds = 1.0f;
constexpr float kMenuBusySeconds = 0.5f;
constexpr int kRateOfferEvery = 5;

// The texts of the string table the title shows.
std::string text(const char* key) {
    return HXGameManager::sharedGameManager()->stringByName(key);
}

bool boxHolds(const hx::Node* node, const hx::Vec2& local) {
    return node != nullptr && node->getBoundingBox().containsPoint(local);
}

// The tap in the space of the node's parent, where its bounding box lies.
bool hitInParent(const hx::Node* node, const hx::Vec2& screenPoint) {
    return node != nullptr && node->getParent() != nullptr &&
           boxHolds(node, node->getParent()->convertToNodeSpace(screenPoint));
}

void fadeTo(hx::Node* node, uint8_t opacity) {
    if (node != nullptr) {
        node->runAction(hx::FadeTo::create(HXStartScene::kFadeSeconds, opacity));
    }
}

}  // namespace

hx::Scene* HXStartScene::scene() {
    hx::Scene* scene = hx::Scene::create();
    HXHUDLayer* hudLayer = HXHUDLayer::create();
    hudLayer->hideHUD();
    scene->addChild(hudLayer, kHudZOrder);
    HXStartScene* title = create();
    scene->addChild(title, kZOrder, kTag);
    // Set only now: `create()` has already run `init`, so nothing built there can use the HUD.
    title->hud = hudLayer;
    return scene;
}

HXStartScene* HXStartScene::create() {
    auto* title = new HXStartScene();
    title->init();
    title->autorelease();
    return title;
}

// Visits 5, 10 and 15 are due, and `showRate` makes any visit due. A player who has rated is left
// alone from the second visit on: visit 10 with `rated` gives false even with `showRate`, while
// visit 1 with both gives true.
bool HXStartScene::shouldOfferRating(int32_t timesVisited, bool rated, bool showRate) {
    const bool stillAsking = timesVisited <= 1 || !rated;
    const bool due = (timesVisited > 1 && timesVisited % kRateOfferEvery == 0) || showRate;
    return stillAsking && due;
}

HXStartScene::~HXStartScene() = default;

bool HXStartScene::init() {
    HXLayer::init();
    // The title is never a location to save or resume, whatever `nextScene` says.
    locationName = kLocationName;
    setMaxScale(1.0f);
    filterHudTaps = false;
    // The count comes from a saved file and may already be at its limit: it stays there.
    if (gameManager->timesStartSceneVisited < std::numeric_limits<int32_t>::max()) {
        ++gameManager->timesStartSceneVisited;
    }

    pugi::xml_document description;
    HXSceneBuilder::readDescription(kLocationName, description);
    sceneType = std::string(description.child("scene").attribute("type").as_string()) == "hog" ? SceneType::Hog
                                                                                               : SceneType::Plain;
    // The order counts: the play button looks for the statue among the batches' sprites, the menu
    // rows hang below the second logo, and the script comes last, when all the nodes exist.
    addBatches(description);
    addBlackScreen();
    addLogos();
    addPlayButton();
    addMenuButtons();
    addConfirmationWindow();
    runStartScript(description);
    return true;
}

void HXStartScene::addBatches(const pugi::xml_document& description) {
    int zOrder = 0;
    for (const pugi::xml_node& element : description.children("batch")) {
        hx::SpriteBatch* batch = hx::SpriteBatch::create(
            HXSceneBuilder::atlasPicture(element.attribute("file").as_string()), kBatchCapacity);
        addChild(batch, zOrder);
        zOrder += kBatchZOrderStep;
        addSpritesFromXMLNode(element, batch, scaleFactor, screenSize.width / 2, screenSize.height / 2, kDesignWidth,
                              kDesignHeight, touchableSprites, SceneType::Plain, nullptr, CoordType::Design);
    }
}

void HXStartScene::addBlackScreen() {
    blackScreen =
        hx::ColorQuad::create(hx::Color3B::black(), {std::trunc(screenSize.width), std::trunc(screenSize.height)});
    blackScreen->setOpacity(0);
    addChild(blackScreen, kBlackScreenZOrder);
}

void HXStartScene::addLogos() {
    const float w = screenSize.width;
    const float h = screenSize.height;
    const std::string folder = "Localized/" + languageSuffix + "/";
    // Sized from their files at once, shown when the worker has decoded them.
    logo1 = hx::Sprite::createWithFileAsync(folder + "logo_1.png");
    logo1->setScale(kLogoScale * scaleFactor);
    const hx::Size box1 = logo1->getBoundingBox().size;
    // Offsets count in the first logo's scaled box: on a screen 1280 wide with a box 400 wide, x
    // is 1280 - 280 = 1000. The second logo uses the same x and the same box height, so the pair
    // moves together.
    logo1->setPosition(w - 0.7f * box1.width, h - 0.6f * box1.height);
    addChild(logo1, kLogoZOrder);

    logo2 = hx::Sprite::createWithFileAsync(folder + "logo_2.png");
    logo2->setScale(kLogoScale * scaleFactor);
    logo2->setPosition(logo1->getPosition().x, h - 0.8f * box1.height);
    addChild(logo2, kLogoZOrder);
}

void HXStartScene::addPlayButton() {
    playButton = hx::Sprite::createWithSpriteFrameName("button_play.png");
    playButton->setScale(scaleFactor * spriteScale);
    playButton->setPosition(playButtonPosition());
    addChild(playButton, kPlayButtonZOrder);

    hx::Label* caption = hx::Label::create(text("play"), interfaceFontName);
    // The caption is a child of the button and inherits its scale, so dividing by `spriteScale`
    // cancels that factor: with `spriteScale` 2 it is 0.375 * 2, still 0.75 times `scaleFactor`.
    // Its position is in the button's unscaled content size.
    caption->setScale(0.75f / spriteScale);
    const hx::Size size = playButton->getContentSize();
    caption->setPosition(0.5f * size.width, 0.45f * size.height);
    caption->setOpacity(kPlayCaptionOpacity);
    playButton->addChild(caption);
}

// On the statue of the picture; a picture without one gets the button at a fixed point.
hx::Vec2 HXStartScene::playButtonPosition() const {
    const hx::Node* statue = nodeByName(kStatueName);
    if (statue == nullptr) {
        hx::logWarning("start_scene: no sprite named %s, the play button stands at a fixed point", kStatueName);
        return {kPlayButtonFallbackX * screenSize.width, kPlayButtonFallbackY * screenSize.height};
    }
    const hx::Size box = statue->getBoundingBox().size;
    return {statue->getPosition().x - 0.09f * box.width, statue->getPosition().y - 0.125f * box.height};
}

// Each row is cut to a whole number and stands one step below the last. With `scaleFactor` 1, a
// second logo 100 high at y 500 gives 500 - 50 - 75 = 375, then 300 and 225.
void HXStartScene::addMenuButtons() {
    const float rowStep = kMenuRowStep * scaleFactor;
    const float y1 = std::trunc(logo2->getPosition().y - 0.5f * logo2->getBoundingBox().size.height - rowStep);
    const float y2 = std::trunc(y1 - rowStep);
    const float y3 = std::trunc(y2 - rowStep);
    newGameButton = addMenuButton("new_game", y1);
    optionsButton = addMenuButton("options", y2);
    subscribeButton = addMenuButton("subscribe", y3);
}

HXButton* HXStartScene::addMenuButton(const char* key, float y) {
    HXButton* button = HXButton::create(HXButtonType::Menu, text(key), interfaceFontName);
    button->setScale(scaleFactor * spriteScale);
    button->setLabelScale(0.5f / spriteScale);
    button->setPosition(logo1->getPosition().x, y);
    addChild(button, kMenuButtonZOrder);
    return button;
}

void HXStartScene::addConfirmationWindow() {
    confirmWindow = hx::Sprite::createWithSpriteFrameName("main.png");
    // A `spriteScale` of 1 gives plain `scaleFactor`; any other gets half as much again, so 2
    // gives 3 times `scaleFactor`.
    confirmWindow->setScale(spriteScale == 1.0f ? scaleFactor : spriteScale * scaleFactor * 1.5f);
    confirmWindow->setPosition(screenSize.width / 2, screenSize.height / 2);
    confirmWindow->setOpacity(0);
    addChild(confirmWindow, kConfirmWindowZOrder);
    const hx::Size size = confirmWindow->getContentSize();

    confirmText = hx::Label::create(text("new_game_confirmation"), interfaceFontName, 0.7f * size.width,
                                    hx::TextAlignment::Center, 0.5f / spriteScale);
    confirmText->setOpacity(0);
    // Anchored at its top edge, so a longer translation grows downwards from 0.8 of the window's
    // height.
    confirmText->setAnchorPoint({0.5f, 1.0f});
    confirmText->setPosition(0.5f * size.width, 0.8f * size.height);
    confirmWindow->addChild(confirmText);

    const float captionScale = 0.5f / spriteScale;
    // The buttons are children of the window, so their places are parts of its unscaled size and
    // `pressWindowAnswer` tests them in its space.
    yesButton = HXButton::createInvisible(HXButtonType::Standard, text("yes"), captionScale);
    yesButton->setPosition(0.3f * size.width, 0.3f * size.height);
    confirmWindow->addChild(yesButton);
    noButton = HXButton::createInvisible(HXButtonType::Standard, text("no"), captionScale);
    noButton->setPosition(0.7f * size.width, 0.3f * size.height);
    confirmWindow->addChild(noButton);
}

void HXStartScene::runStartScript(const pugi::xml_document& description) {
    const pugi::xml_node element = description.child("script");
    const std::string script = removeTabs(element.text().as_string());
    if (!script.empty()) {
        const std::string name = element.attribute("name").as_string();
        runScript(script, name.empty() ? std::string("the title's script") : HXScriptOrigin::named(name));
    }
}

void HXStartScene::onEnter() {
    // The title is no location: it pans and zooms, but none of a location's entry steps apply.
    PanZoomLayer::onEnter();  // NOLINT(bugprone-parent-virtual-call)
    if (shouldOfferRating(gameManager->timesStartSceneVisited, gameManager->rated, gameManager->showRate)) {
        runAfterDelay(kRateOfferDelay, [this] {
            if (hud != nullptr) {
                hud->showRateWindow();
            }
        });
    }
}

void HXStartScene::processTouch(const hx::Vec2& point) {
    // Taps anywhere reach the title, but not through a HUD dialog open over it.
    if (busy || hudWindowShown()) {
        return;
    }
    // An open window takes every tap: one beside both answers does nothing and does not fall
    // through to the menu.
    if (isConfirmationWindowOpen()) {
        pressWindowAnswer(point);
        return;
    }
    pressMenuButton(point);
}

bool HXStartScene::pressWindowAnswer(const hx::Vec2& point) {
    const hx::Vec2 local = confirmWindow->convertToNodeSpace(point);
    if (boxHolds(yesButton, local)) {
        pressButton(yesButton, kWindowBusySeconds, [this] {
            hideConfirmationWindow();
            startGame();
        });
        // Done at once, before the delayed action, so that `startGame` finds the cleared profile
        // when it reads the location to load.
        startNewGame();
        return true;
    }
    if (boxHolds(noButton, local)) {
        pressButton(noButton, kWindowBusySeconds, [this] { hideConfirmationWindow(); });
        return true;
    }
    return false;
}

// The first button whose box holds the tap wins, so where boxes overlap the options come before
// play, then new game, then subscribe. The result tells whether one was hit.
bool HXStartScene::pressMenuButton(const hx::Vec2& point) {
    if (hitInParent(optionsButton, point)) {
        pressButton(optionsButton, kWindowBusySeconds, [this] {
            pauseScene();
            if (hud != nullptr) {
                hud->showOptions();
            }
        });
        return true;
    }
    if (hitInParent(playButton, point)) {
        pressPlayButton();
        return true;
    }
    if (hitInParent(newGameButton, point)) {
        pressButton(newGameButton, kMenuBusySeconds, [this] { showConfirmationWindow(); });
        return true;
    }
    if (hitInParent(subscribeButton, point)) {
        pressButton(subscribeButton, kMenuBusySeconds, [this] { showSubscribe(); });
        return true;
    }
    return false;
}

void HXStartScene::pressPlayButton() {
    setBusy(kPlayBusySeconds);
    // A clear that was left pending is carried out once, before `startGame` reads the saved
    // location.
    if (gameManager->profileClearPending) {
        gameManager->profileClearPending = false;
        startNewGame();
    }
    gameManager->playEffect("matches_hit");
    const float scale = playButton->getScale();
    // Tint and scale run side by side, each going out and back in two steps of `kFadeSeconds`; the
    // end scale is the one read above, so the button returns to its own size.
    playButton->runAction(hx::Spawn::create(hx::Sequence::create(hx::TintTo::create(kFadeSeconds, 150, 150, 150),
                                                                 hx::TintTo::create(kFadeSeconds, 255, 255, 255)),
                                            hx::Sequence::create(hx::ScaleTo::create(kFadeSeconds, 0.98f * scale),
                                                                 hx::ScaleTo::create(kFadeSeconds, scale))));
    runAfterDelay(kButtonActionDelay, [this] { startGame(); });
}

// Busy is set before anything else, so a second tap in that time is dropped by `processTouch` and
// cannot queue the action twice.
void HXStartScene::pressButton(HXButton* button, float busySeconds, std::function<void()> action) {
    setBusy(busySeconds);
    button->push();
    runAfterDelay(kButtonActionDelay, std::move(action));
}

// A fresh profile and an empty inventory: the game starts again at its first location.
void HXStartScene::startNewGame() {
    gameManager->clearProfile();
    if (hud != nullptr) {
        hud->clearInventory();
    }
}

// Back closes an open confirmation as No does, leaving the profile alone; otherwise it asks the
// HUD for its exit tab. The press counts as handled either way, even with no HUD.
bool HXStartScene::onBackClicked() {
    if (isConfirmationWindowOpen()) {
        hideConfirmationWindow();
    } else if (hud != nullptr) {
        hud->showExitTab();
    }
    return true;
}

void HXStartScene::startGame() {
    // Has to be set before the loader is created, because `HXLoader::init` reads the description
    // of that location.
    nextScene = gameManager->loadCurrentSceneName();
    hx::Director::shared().replaceSceneWithFade(kStartGameFadeSeconds, HXLoader::scene());
}

// Open means fully faded in: at any opacity below 255, as in the middle of a fade, this gives
// false, so the answers take taps only once the window is complete.
bool HXStartScene::isConfirmationWindowOpen() const {
    return confirmWindow != nullptr && confirmWindow->getOpacity() == 255;
}

void HXStartScene::showConfirmationWindow() {
    fadeTo(confirmWindow, 255);
    fadeTo(confirmText, 255);
    yesButton->appear();
    noButton->appear();
    showBlackScreen();
}

void HXStartScene::hideConfirmationWindow() {
    fadeTo(confirmWindow, 0);
    fadeTo(confirmText, 0);
    yesButton->disappear();
    noButton->disappear();
    hideBlackScreen();
}

void HXStartScene::showBlackScreen() {
    reorderChild(blackScreen, kBlackScreenZOrder);
    fadeTo(blackScreen, kBlackScreenOpacity);
}

void HXStartScene::hideBlackScreen() {
    fadeTo(blackScreen, 0);
}

// Both calls go to the installed host; without one, neither has an effect.
void HXStartScene::showSubscribe() {
    HXPlatformHelper::showSubscribe();
    HXPlatformHelper::logEvent("Subscribe_Tap");
}
