/*
 * Builds the HUD's node tree and decides what a tap or the back key does with it. init lays out
 * the frame first, then the windows, then loads the inventory row; later parts measure earlier
 * ones, so that order matters. A finished tap goes to the open windows, then to the HUD controls,
 * then to the inventory, and a pressed button acts after a short delay while the busy flag holds
 * off further input. Flask, task lists, journal, dialogs and inventory are worked by helpers that
 * get a reference to this layer, so its public fields are their shared state. The hint level
 * outlives the layer through the game manager.
 */
#include "game/hud/HXHUDLayer.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/actions/ProgressActions.h"
#include "engine/assets/SpriteFrame.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "engine/nodes/ColorQuad.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/NineSlice.h"
#include "engine/nodes/ProgressBar.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatch.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/NotificationCenter.h"
#include "engine/runtime/Touch.h"
#include "game/app/HXGlobals.h"
#include "game/app/HXPlatformHelper.h"
#include "game/hud/HXHUDNodes.h"
#include "game/hud/HXHintFlask.h"
#include "game/hud/HXTaskLists.h"
#include "game/scene/HXLayer.h"
#include "game/scene/ScriptText.h"
#include "game/state/HXGameManager.h"
#include "game/widgets/HXButton.h"

namespace {

using Placement = HXHUDNodes::Placement;

constexpr std::size_t kBatchCapacity = 29;
constexpr int kHudBatchZOrder = 0;
constexpr int kOverlayBatchZOrder = 20;
constexpr int kBehindZOrder = -10;
constexpr int kTalkBubbleZOrder = 0;
constexpr int kProfTextZOrder = 10;
constexpr int kControlZOrder = 10;
constexpr int kSimpleHogLabelZOrder = 25;
constexpr int kScreenTextZOrder = 27;
constexpr int kFlaskZOrder = 50;
constexpr int kFlaskStarZOrder = 51;
constexpr uint8_t kDimOpacity = 180;
constexpr uint8_t kScreenTextBackOpacity = 200;
constexpr float kWindowFadeSeconds = 0.1f;
constexpr float kProfFadeSeconds = 0.3f;
constexpr float kFadeAllSeconds = 0.5f;
constexpr float kScreenTextSeconds = 7;
constexpr float kPanelMoveSeconds = 0.5f;
constexpr float kPanelElasticPeriod = 1.1f;
constexpr float kDecorPanelHideDelay = 0.4f;
constexpr float kGlowTurnSeconds = 5;
constexpr float kGlowPulseHalfSeconds = 0.3f;
constexpr float kGlowPulseFactor = 1.1f;
// The largest signed 32-bit value: at 0.6 s for one pulse (two halves of 0.3 s) the glow would
// need about 40 years to run out.
constexpr unsigned kEndless = 2147483647;
constexpr float kFullFlask = 100;
// Longer than kButtonActionDelay (0.2 s), so a window button's action has run before its own busy
// period ends and the next tap is accepted.
constexpr float kButtonBusySeconds = 0.3f;
constexpr float kHintButtonBusySeconds = 0.2f;
constexpr float kDiaryBusySeconds = 0.1f;
constexpr float kMainMenuBusySeconds = 1.0f;
constexpr float kBackKeyBusySeconds = 0.2f;
constexpr int kLocationLayerTag = 1;
constexpr const char* kShowMenu = "ShowMenu";
constexpr const char* kShowHint = "ShowHint";
constexpr const char* kResumeScene = "ResumeScene";

// The talk bubble's centre rectangle in the picture at sprite scale 1.
constexpr float kBubbleInset = 30;
constexpr float kBubbleCentre = 206;

// Sets every child of a batch invisible; an empty batch is left alone.
void hideObjectsFromBatchNode(hx::Node* batch) {
    // Null is accepted, so the caller need not know whether the batch was built.
    if (batch == nullptr) {
        return;
    }
    for (hx::Node* child : batch->getChildren()) {
        child->setVisible(false);
    }
}

// Builds a new sequence at each call, since a running action belongs to one node; the text and its
// strip each get their own. With a hold of 7 s the whole run lasts 0.1 + 7 + 0.1 = 7.2 s.
hx::Sequence* fadeInHoldOut(uint8_t opacity, float holdSeconds) {
    return hx::Sequence::create(hx::FadeTo::create(kWindowFadeSeconds, opacity), hx::DelayTime::create(holdSeconds),
                                hx::FadeTo::create(kWindowFadeSeconds, 0));
}

// The HUD's glows turn and pulse forever around their base scale.
void animateGlow(hx::Sprite* glow) {
    // The scale is read once, so the glow must have its final scale before this call. A glow at
    // 0.5 then swings between 0.5 and 0.55 while it makes a full turn every 5 s.
    const float scale = glow->getScale();
    glow->runAction(hx::RepeatForever::create(hx::RotateBy::create(kGlowTurnSeconds, 360)));
    glow->runAction(
        hx::Repeat::create(hx::Sequence::create(hx::ScaleTo::create(kGlowPulseHalfSeconds, kGlowPulseFactor * scale),
                                                hx::ScaleTo::create(kGlowPulseHalfSeconds, scale)),
                           kEndless));
}

}  // namespace

// On a failed init the release drops the only reference and runs the destructor on a half-built
// layer, which is why the destructor tests its pointers. On success the layer is autoreleased, so
// the caller has to add it to a parent or retain it to keep it.
HXHUDLayer* HXHUDLayer::create() {
    auto* layer = new HXHUDLayer();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// Hands the flask level to the game manager, where the next HUD's addHUD picks it up. The shared
// manager is fetched anew because the gameManager field is still null if init failed early. The
// body runs before the base class destructor, so the child nodes can still be read here.
HXHUDLayer::~HXHUDLayer() {
    HXGameManager* manager = HXGameManager::sharedGameManager();
    if (flaskLevel != nullptr) {
        manager->hintStatus = flaskLevel->getPercentage();
    }
    // The saver and the observer registered in init both capture this, so both registrations have
    // to end with the layer.
    manager->clearInventorySaver(this);
    if (inventory.itemBatch != nullptr) {  // only a HUD that loaded the row saves it
        saveInventory();
    }
    hx::NotificationCenter::shared().removeObserver(this, kShowMenu);
}

bool HXHUDLayer::init() {
    if (!hx::Layer::init()) {
        return false;
    }
    gameManager = HXGameManager::sharedGameManager();
    hx::NotificationCenter::shared().addObserver(this, kShowMenu, [this](hx::Ref* object) { showMenu(object); });
    setTouchEnabled(true);
    setKeypadEnabled(true);
    winSize = hx::Director::shared().getWinSize();
    busy = false;
    // The layout below is worked out from winSize and gameManager, so both must be set before this
    // call.
    addHUD();
    addPunishment();
    addMenuTab();
    addOptionsTab();
    addExitTab();
    addJournal();
    addRateWindow();
    loadInventory();
    // Gives the manager a way to have the row saved while this HUD lives; set after loadInventory
    // so that a save cannot come before the row is loaded.
    gameManager->setInventorySaver(this, [this] { saveInventory(); });
    menuShown = false;
    optionsShown = false;
    journalShown = false;
    hudHidden = false;
    exitShown = false;
    hogLabels.clear();
    return true;
}

// --- layout ---

void HXHUDLayer::addHUD() {
    // The order of the parts is fixed by what they read: corner pieces and buttons go before
    // addOverlay, which measures impRight and menuButton, and addScreenText needs both
    // overlayBatch and the black screen's place in the setup only after that.
    hudBatch = hx::SpriteBatch::create(interfaceTextureName, kBatchCapacity);
    addChild(hudBatch, kHudBatchZOrder);
    profSprite = HXHUDNodes::addSprite(hudBatch, "prof_HUD.png",
                                       {.position = {0.3f * winSize.width, 0}, .anchor = {0.5f, 0}, .opacity = 0},
                                       kBehindZOrder);
    addCharacterText();
    addPanel();
    addCornerPieces();
    addButtons();
    addOverlay();
    addHintGlows();
    // addCornerPieces has already set the bar to this level. A flask left at 40 goes on filling
    // from 40, while one at exactly 100 needs no refill.
    if (gameManager->hintStatus != kFullFlask) {
        refillHint(gameManager->hintStatus);
    }
    addBlackScreen();
    addScreenText();
}

void HXHUDLayer::addCharacterText() {
    // The frame comes from the shared cache, so clearing its rotation flag affects other users of
    // the same frame too. It is done before the nine-slice is created from that frame.
    if (hx::SpriteFrame* frame = hx::SpriteFrameCache::shared().spriteFrameByName("talk_bubble.png")) {
        frame->setRotated(false);
    }
    const float ss = spriteScale;
    // The constants are for sprite scale 1, so they are divided by the current one: at scale 2 the
    // centre rectangle starts at 15, 15 and measures 103 by 103.
    talkBubble = hx::NineSlice::createWithSpriteFrameName(
        "talk_bubble.png", hx::Rect(kBubbleInset / ss, kBubbleInset / ss, kBubbleCentre / ss, kBubbleCentre / ss));
    talkBubble->setScale(HXHUDNodes::standardScale());
    const float k = talkBubble->getScale();
    // The content size is multiplied by the node's scale on screen, so dividing by k gives the
    // wanted size there. In a window 1000 wide with k at 0.5 the content is 1100 wide and shows as
    // 550.
    talkBubble->setContentSize({0.55f * winSize.width / k, 0.3f * winSize.height / k});
    talkBubble->setPosition(0.7f * winSize.width, 0.5f * winSize.height);
    talkBubble->setOpacity(0);
    addChild(talkBubble, kTalkBubbleZOrder);
    // Creates the first label, so profText is set before anything fades it; the bubble must exist
    // by now because its scale is read and its size changed.
    placeProfText("prof_second1");
}

void HXHUDLayer::addPanel() {
    panel =
        HXHUDNodes::addSprite(hudBatch, "panel.png", {.position = {0.5f * winSize.width, 0}, .anchor = {0.5f, 0}}, 0);
    simpleHogTotal = 0;
    simpleHogGoal.clear();
    simpleHogLabel = HXHUDNodes::label("0/0", 0, hx::TextAlignment::Left, 0.75f * scaleFactor);
    simpleHogLabel->setPosition(0.5f * winSize.width, 0.4f * panel->getBoundingBox().size.height);
    simpleHogLabel->setOpacity(0);
    addChild(simpleHogLabel, kSimpleHogLabelZOrder);
    // decorPanel is a child of the panel and is placed in the panel's own unscaled space, hence
    // the content size here and not the bounding box used for the label, which sits on the layer.
    // As a child it also moves along with the panel.
    const hx::Size content = panel->getContentSize();
    decorPanel = HXHUDNodes::sprite("decor-panel.png",
                                    {.position = {0.5f * content.width, 0.88f * content.height}, .opacity = 0}, 1);
    panel->addChild(decorPanel);
}

void HXHUDLayer::addCornerPieces() {
    const float w = winSize.width;
    impLeft = HXHUDNodes::addSprite(hudBatch, "imp-left.png", {.position = {0, 0}, .anchor = {0, 0}}, 10);
    // The bounding box includes the scale, and impLeft stands at the origin, so fractions of its
    // size are layer coordinates. A piece shown as 200 by 100 puts diaryClosed at 130, 40.
    const hx::Size l = impLeft->getBoundingBox().size;
    diaryClosed =
        HXHUDNodes::addSprite(hudBatch, "diary-closed.png", {.position = {0.65f * l.width, 0.4f * l.height}}, 15);
    diaryOpened1 = HXHUDNodes::addSprite(hudBatch, "diary-opened-1.png",
                                         {.position = {0.74f * l.width, 0.41f * l.height}, .opacity = 0}, 16);
    diaryGlow = HXHUDNodes::addSprite(hudBatch, "diary-glow-1.png",
                                      {.position = {0.77f * l.width, 0.45f * l.height}, .opacity = 0}, 16);
    diaryOpened2 = HXHUDNodes::addSprite(hudBatch, "diary-opened-2.png",
                                         {.position = {0.61f * l.width, 0.45f * l.height}, .opacity = 0}, 17);
    decorDiary = HXHUDNodes::addSprite(hudBatch, "decor-diary.png",
                                       {.position = {0.72f * l.width, 0}, .anchor = {0.5f, -0.05f}}, 20);

    impRight = HXHUDNodes::addSprite(hudBatch, "imp-right.png", {.position = {w, 0}, .anchor = {1, 0}}, 10);
    // The right piece is anchored at the window's right edge, so x is counted back from w: with w
    // at 1000 and the piece 200 wide, flaskBack lands at 880.
    const hx::Size r = impRight->getBoundingBox().size;
    flaskBack =
        HXHUDNodes::addSprite(hudBatch, "flask-back.png", {.position = {w - 0.6f * r.width, 0.43f * r.height}}, 15);
    flaskLevel = hx::ProgressBar::create(hx::Sprite::createWithSpriteFrameName("flask-1.png"));
    flaskLevel->setType(hx::ProgressBar::Type::Bar);
    // The midpoint at the bottom and a change rate of 0 across and 1 up make the level rise from
    // below at full width.
    flaskLevel->setMidpoint({0, 0});
    flaskLevel->setBarChangeRate({0, 1});
    flaskLevel->setPosition(w - 0.63f * r.width, 0.42f * r.height);
    flaskLevel->setScale(HXHUDNodes::standardScale());
    flaskLevel->setPercentage(gameManager->hintStatus);
    // The level is a child of the layer at z-order 10, which puts it above flaskBack in hudBatch
    // (0) and below the flask picture in overlayBatch (20).
    addChild(flaskLevel, kControlZOrder);
}

void HXHUDLayer::addButtons() {
    const auto makeButton = [this](const std::string& key) {
        HXButton* button = HXButton::create(HXButtonType::Standard, gameManager->stringByName(key), interfaceFontName);
        button->setScale(HXHUDNodes::standardScale());
        button->setLabelScale(0.4f / spriteScale);
        addChild(button, kControlZOrder);
        return button;
    };
    menuButton = makeButton("menu");
    // Measured after scaling, and used for both buttons. A box of 100 by 50 puts the menu button's
    // centre at 55, 30, which leaves a margin of 5, a tenth of the height, to the side and below;
    // the hint button mirrors it.
    const hx::Size b = menuButton->getBoundingBox().size;
    menuButton->setPosition(0.1f * b.height + 0.5f * b.width, 0.6f * b.height);
    hintButton = makeButton("hint");
    hintButton->setPosition(winSize.width - 0.1f * b.height - 0.5f * b.width, 0.6f * b.height);
}

void HXHUDLayer::addOverlay() {
    const float w = winSize.width;
    const float bh = menuButton->getBoundingBox().size.height;
    const float flaskX = w - 0.65f * impRight->getBoundingBox().size.width;
    // A second batch is needed because a batch draws as one layer: these pieces have to cover the
    // buttons and the flask level, which lie above hudBatch.
    overlayBatch = hx::SpriteBatch::create(interfaceTextureName, kBatchCapacity);
    addChild(overlayBatch, kOverlayBatchZOrder);
    decorImpLeft =
        HXHUDNodes::addSprite(overlayBatch, "decor-imp-left.png", {.position = {0.05f * bh, 0}, .anchor = {0, 0}}, 0);
    decorImpRight = HXHUDNodes::addSprite(overlayBatch, "decor-imp-right.png",
                                          {.position = {w - 0.05f * bh, 0}, .anchor = {1, 0}}, 0);
    flask =
        HXHUDNodes::addSprite(overlayBatch, "flask.png", {.position = {flaskX, 0}, .anchor = {0.5f, 0}}, kFlaskZOrder);
    const Placement star{.position = {flaskX, 0}, .anchor = {0.5f, 0}, .opacity = 0};
    flaskStar1 = HXHUDNodes::addSprite(overlayBatch, "flask-star-1.png", star, kFlaskStarZOrder);
    flaskStar2 = HXHUDNodes::addSprite(overlayBatch, "flask-star-2.png", star, kFlaskStarZOrder);
}

void HXHUDLayer::addHintGlows() {
    sceneHintGlow = HXHUDNodes::addSprite(hudBatch, "hint_glow.png", {.opacity = 0}, kBehindZOrder);
    itemHintGlow = HXHUDNodes::addSprite(hudBatch, "hint_glow.png", {.opacity = 0}, kBehindZOrder);
    // The motion starts now and goes on while the glow is transparent, so showing a glow does not
    // need to start it again.
    animateGlow(sceneHintGlow);
    animateGlow(itemHintGlow);
}

void HXHUDLayer::addBlackScreen() {
    // A plain colour quad of the window's size (whole points), so it is not scaled.
    blackScreen = hx::ColorQuad::create(hx::Color3B::black(), {std::trunc(winSize.width), std::trunc(winSize.height)});
    blackScreen->setOpacity(0);
    addChild(blackScreen, kBlackScreenZOrder);
}

void HXHUDLayer::addScreenText() {
    // With the anchor at 0.6 of its height on the window's top edge, the strip has its upper 40
    // percent outside the window and the lower 60 percent in view.
    screenTextBack =
        HXHUDNodes::sprite("text_back.png", {.position = {0, winSize.height}, .anchor = {0, 0.6f}, .opacity = 0}, 1);
    const float stripWidth = screenTextBack->getBoundingBox().size.width;
    // A picture without width would make the division below meaningless, so the strip then keeps
    // its scale. Only the horizontal scale changes; the strip's height, read below to place the
    // text, stays the same.
    if (stripWidth > 0) {
        screenTextBack->setScaleX(winSize.width / stripWidth);
    }
    overlayBatch->addChild(screenTextBack);

    const float scale = spriteScale == 2 ? 0.75f * scaleFactor : 0.5f * scaleFactor;
    screenText = HXHUDNodes::label(" ", 0.8f * winSize.width, hx::TextAlignment::Center, scale);
    screenText->setAnchorPoint({0.5f, 1});
    screenText->setPosition(0.5f * winSize.width, winSize.height - 0.1f * screenTextBack->getBoundingBox().size.height);
    screenText->setOpacity(0);
    addChild(screenText, kScreenTextZOrder);
}

// --- busy guard, black screen, fades ---

void HXHUDLayer::setBusy(float seconds) {
    // The pending clears are independent: setBusy(0.5) followed at once by setBusy(0.2) frees the
    // HUD after 0.2 s. The clear runs as an action of this layer, so stopping all the layer's
    // actions would leave the flag set.
    busy = true;
    runAction(hx::Sequence::create(hx::DelayTime::create(seconds), hx::CallFunc::create([this] { unsetBusy(); })));
}

void HXHUDLayer::unsetBusy() {
    busy = false;
}

void HXHUDLayer::showBlackScreen() {
    // fadeOutAll may have left the quad at z-order 100, where it would cover the window it is
    // meant to lie under, so its place is restored before each dim.
    reorderChild(blackScreen, kBlackScreenZOrder);
    HXHUDNodes::fadeTo(blackScreen, kWindowFadeSeconds, kDimOpacity);
}

void HXHUDLayer::hideBlackScreen() {
    // The dim lies under every open window: closing one of two keeps it.
    if (windowOpen()) {
        return;
    }
    // Reached only when no window flag is set, so a closing window has to clear its own flag
    // before it calls hideBlackScreen, or the dim stays.
    HXHUDNodes::fadeTo(blackScreen, kWindowFadeSeconds, 0);
}

void HXHUDLayer::fadeOutAll() {
    setBusy(kFadeAllSeconds);
    // Raised over the windows too. fadeInAll leaves the quad up here, where it does no harm to the
    // view once transparent; showBlackScreen brings it down again.
    reorderChild(blackScreen, kFadeAllZOrder);
    HXHUDNodes::fadeTo(blackScreen, kFadeAllSeconds, HXHUDNodes::kOpaque);
}

void HXHUDLayer::fadeInAll() {
    setBusy(kFadeAllSeconds);
    HXHUDNodes::fadeTo(blackScreen, kFadeAllSeconds, 0);
}

void HXHUDLayer::sendResumeNotification() {
    hx::NotificationCenter::shared().postNotification(kResumeScene);
}

// --- panel and hiding ---

void HXHUDLayer::showPanel() {
    // The move is relative, so showPanel and hidePanel have to alternate: two shows in a row would
    // lift the panel by its full height. For a panel 80 high each call moves it by 40.
    const float half = 0.5f * panel->getBoundingBox().size.height;
    panel->runAction(hx::EaseElasticIn::create(hx::MoveBy::create(kPanelMoveSeconds, {0, half}), kPanelElasticPeriod));
    HXHUDNodes::fadeTo(decorPanel, kWindowFadeSeconds, HXHUDNodes::kOpaque);
}

void HXHUDLayer::hidePanel() {
    const float half = 0.5f * panel->getBoundingBox().size.height;
    panel->runAction(
        hx::EaseElasticOut::create(hx::MoveBy::create(kPanelMoveSeconds, {0, -half}), kPanelElasticPeriod));
    // The wait of 0.4 s and the fade of 0.1 s add up to 0.5 s, so the decoration vanishes just as
    // the panel's move ends.
    decorPanel->runAction(
        hx::Sequence::create(hx::DelayTime::create(kDecorPanelHideDelay), hx::FadeTo::create(kWindowFadeSeconds, 0)));
}

void HXHUDLayer::hideHUD() {
    // The batches' sprites lose their visibility but keep their opacity, which the shown test for
    // taps goes by. This flag is therefore what keeps onTouchesEnded and ownsTap away from them.
    // The inventory row must have been loaded, since itemBatch is used directly.
    hudHidden = true;
    hideObjectsFromBatchNode(hudBatch);
    hideObjectsFromBatchNode(overlayBatch);
    menuButton->setInvisible();
    hintButton->setInvisible();
    flaskLevel->setVisible(false);
    inventory.itemBatch->setVisible(false);
}

// --- character and screen text ---

void HXHUDLayer::showProf() {
    HXHUDNodes::fadeTo(profSprite, kProfFadeSeconds, HXHUDNodes::kOpaque);
}

void HXHUDLayer::hideProf() {
    HXHUDNodes::fadeTo(profSprite, kProfFadeSeconds, 0);
}

void HXHUDLayer::showProfText(const std::string& key) {
    // The new label starts transparent, so the fade below has to come after it; the label of an
    // earlier text is gone at once, without fading.
    placeProfText(key);
    HXHUDNodes::fadeTo(talkBubble, kProfFadeSeconds, HXHUDNodes::kOpaque);
    HXHUDNodes::fadeTo(profText, kProfFadeSeconds, HXHUDNodes::kOpaque);
}

void HXHUDLayer::hideProfText() {
    HXHUDNodes::fadeTo(talkBubble, kProfFadeSeconds, 0);
    HXHUDNodes::fadeTo(profText, kProfFadeSeconds, 0);
}

void HXHUDLayer::placeProfText(const std::string& key) {
    const float k = talkBubble->getScale();
    if (profText != nullptr) {
        profText->removeFromParent(true);
    }
    profText = HXHUDNodes::label(replaceTabs(gameManager->stringByName(key)), 0.5f * winSize.width,
                                 hx::TextAlignment::Center, profTextScale());
    profText->setColor({0, 0, 0});
    // The bubble keeps its width and takes its height from the wrapped text plus a twentieth of
    // the window. With a window 600 high, text 90 high and k at 0.5 the content height is (30 +
    // 90) / 0.5 = 240, shown as 120.
    talkBubble->setContentSize(
        {0.55f * winSize.width / k, (0.05f * winSize.height + profText->getBoundingBox().size.height) / k});
    profText->setPosition(0.7f * winSize.width, 0.5f * winSize.height);
    profText->setOpacity(0);
    addChild(profText, kProfTextZOrder);
}

float HXHUDLayer::profTextScale() const {
    // Above a scale factor of 1 the text grows faster than the factor: factor 1 gives 0.5, factor
    // 2 gives 0.5 * 2 * 1.5 = 1.5.
    const float m = scaleFactor == 1 ? 1.0f : 1.5f;
    return 0.5f * scaleFactor * m;
}

void HXHUDLayer::showScreenText(const std::string& text) {
    screenText->setString(text);
    // The previous text's sequence may still be waiting to fade out; left running, it would take
    // the new text away too early.
    screenText->stopAllActions();
    screenTextBack->stopAllActions();
    screenText->runAction(fadeInHoldOut(HXHUDNodes::kOpaque, kScreenTextSeconds));
    screenTextBack->runAction(fadeInHoldOut(kScreenTextBackOpacity, kScreenTextSeconds));
}

void HXHUDLayer::hideScreenText() {
    // Drops the timed sequences first, as one still fading in would work against the fade to 0.
    screenText->stopAllActions();
    screenTextBack->stopAllActions();
    HXHUDNodes::fadeTo(screenText, kWindowFadeSeconds, 0);
    HXHUDNodes::fadeTo(screenTextBack, kWindowFadeSeconds, 0);
}

// --- inventory ---

void HXHUDLayer::addItem(const std::string& name) {
    inventory.addItem(name);
}

void HXHUDLayer::addItem(const std::string& name, hx::Vec2 from) {
    inventory.addItem(name, from);
}

void HXHUDLayer::removeItem(const std::string& name) {
    inventory.removeItem(name);
}

bool HXHUDLayer::checkSelectedItem(const std::string& name) const {
    return inventory.checkSelectedItem(name);
}

void HXHUDLayer::showInventory() {
    fadeInventoryTo(kWindowFadeSeconds, HXHUDNodes::kOpaque);
}

void HXHUDLayer::hideInventory() {
    fadeInventoryTo(kWindowFadeSeconds, 0);
}

// --- tap dispatch ---

void HXHUDLayer::onTouchesEnded(const std::vector<hx::Touch*>& touches) {
    if (touches.empty() || busy) {
        return;
    }
    const hx::Vec2 world = touches.front()->getLocation();
    // The order carries the rules: windows come first and still react when the HUD is hidden,
    // while hudHidden ends the tap before any control or item is tried.
    if (dispatchToWindows(world) || hudHidden || dispatchToControls(world)) {
        return;
    }
    // The windows and controls take the screen point, but the inventory expects HUD coordinates,
    // so the tap is converted here.
    inventory.selectItemAtTap(convertToNodeSpace(world));
}

bool HXHUDLayer::dispatchToWindows(hx::Vec2 world) {
    if (HXHUDNodes::isShown(rateWindow)) {
        // The answer is logged, and for yes and no recorded as rated, at the tap itself; the
        // window closes 0.2 s later. "Later" leaves rated as it was, and a tap that hits no button
        // is swallowed.
        pressHitButton(rateWindow, world,
                       {{rateYesButton, kButtonBusySeconds, [this] { rateAnswered("RateIt_Yes", true); },
                         [this] {
                             hideRatewindow();
                             gotoRate();
                         }},
                        {rateNoButton, kButtonBusySeconds, [this] { rateAnswered("RateIt_No", true); },
                         [this] { hideRatewindow(); }},
                        {rateLaterButton, kButtonBusySeconds, [this] { rateAnswered("RateIt_Later", false); },
                         [this] { hideRatewindow(); }}});
        return true;  // the rating window takes every tap
    }
    if (HXHUDNodes::isShown(journalWindow)) {
        pressHitButton(journalWindow, world, {{journalCloseButton, kButtonBusySeconds, {}, [this] { hideJournal(); }}});
        return true;
    }
    // The options and menu windows are built alike, so the OK button is tested in the menu's space.
    const hx::Node* optionsSpace = menuWindow != nullptr ? menuWindow : optionsWindow;
    if (HXHUDNodes::isShown(optionsWindow) && HXHUDNodes::containsInSpace(optionsSpace, optionsOkButton, world)) {
        // Read at the tap, before the delayed hideOptions can change any state. With the menu
        // still open under the options, the scene must stay paused, so no resume is posted.
        const bool resumeAfter = !menuShown;
        pressButton(optionsOkButton, kButtonBusySeconds, [this] { hideOptions(); });
        if (resumeAfter) {
            runAfterButtonDelay([this] { sendResumeNotification(); });
        }
        return true;
    }
    // The menu can stay open under the options window, so optionsShown has to be ruled out or the
    // menu's buttons would react beneath it.
    if (HXHUDNodes::isShown(menuWindow) && !optionsShown) {
        pressHitButton(menuWindow, world,
                       {{resumeButton, kButtonBusySeconds, {}, [this] { hideMenu(); }},
                        {optionsButton, kButtonBusySeconds, {}, [this] { showOptions(); }},
                        {mainMenuButton, kMainMenuBusySeconds, {}, [this] { gotoStartScene(); }}});
        return true;  // the menu is the top window
    }
    if (exitShown) {
        pressHitButton(exitWindow, world,
                       {{exitYesButton, kButtonBusySeconds, {}, [this] { exitGame(); }},
                        {exitNoButton, kButtonBusySeconds, {}, [this] { hideExitTab(); }}});
    }
    // A tap beside an open window's buttons, or on a window still fading in, reaches no control
    // under it.
    return windowOpen();
}

bool HXHUDLayer::dispatchToControls(hx::Vec2 world) {
    if (HXHUDNodes::containsWorldPoint(menuButton, world) && HXHUDNodes::isShown(menuButton)) {
        pressButton(menuButton, kButtonBusySeconds, [this] { showMenu(); });
        return true;
    }
    if (HXHUDNodes::containsWorldPoint(hintButton, world) && HXHUDNodes::isShown(hintButton)) {
        setBusy(kHintButtonBusySeconds);
        hintButton->push();
        // The button takes the tap and shows its press even when the flask is not full; only the
        // request for a hint depends on the level.
        if (flaskIsFull()) {
            hx::NotificationCenter::shared().postNotification(kShowHint);
        }
        return true;
    }
    // Unlike the button, a flask that is not full lets the tap go on to the journal button and the
    // inventory.
    if (HXHUDNodes::containsWorldPoint(flaskLevel, world) && flaskIsFull()) {
        hx::NotificationCenter::shared().postNotification(kShowHint);
        return true;
    }
    if (HXHUDNodes::containsWorldPoint(diaryClosed, world) && HXHUDNodes::isShown(diaryClosed)) {
        setBusy(kDiaryBusySeconds);
        // Any opacity above 0 counts, so a diary picture still fading is closed as well before the
        // journal opens.
        if (diaryOpened2->getOpacity() != 0) {
            closeDiary();
        }
        showJournal();
        return true;
    }
    return false;
}

bool HXHUDLayer::windowOpen() const {
    return menuShown || optionsShown || journalShown || exitShown || rateShown;
}

bool HXHUDLayer::ownsTap(hx::Vec2 world) const {
    if (windowOpen()) {
        return true;
    }
    if (hudHidden) {
        return false;
    }
    // Looser than the tap dispatch: any opacity above 0 is enough, so a tap on a control in
    // mid-fade is kept from the location although the HUD does not act on it.
    const auto seenAt = [world](const hx::Node* control) {
        return control != nullptr && control->isVisible() && control->getOpacity() > 0 &&
               HXHUDNodes::containsWorldPoint(control, world);
    };
    // These are the controls dispatchToControls tests. One added there has to be added here too,
    // or the location would act on the same tap.
    const std::initializer_list<const hx::Node*> controls = {menuButton, hintButton, flaskLevel, diaryClosed};
    return std::any_of(controls.begin(), controls.end(), seenAt) || inventory.itemSeenAt(world);
}

bool HXHUDLayer::pressHitButton(const hx::Node* window, hx::Vec2 world, std::initializer_list<ButtonAction> buttons) {
    for (const ButtonAction& entry : buttons) {
        // Where boxes overlap, the earlier entry of the list wins. An empty immediately is
        // skipped, but afterDelay is passed on untested, so every entry has to supply it.
        if (HXHUDNodes::containsInSpace(window, entry.button, world)) {
            if (entry.immediately) {
                entry.immediately();
            }
            pressButton(entry.button, entry.busySeconds, entry.afterDelay);
            return true;
        }
    }
    return false;
}

void HXHUDLayer::rateAnswered(const std::string& event, bool rated) {
    HXPlatformHelper::logEvent(event);
    if (rated) {
        gameManager->rated = true;
    }
}

void HXHUDLayer::pressButton(HXButton* button, float busySeconds, std::function<void()> action) {
    // For a usual window button the press shows at 0 s, the action runs at 0.2 s and taps count
    // again at 0.3 s.
    setBusy(busySeconds);
    button->push();
    runAfterButtonDelay(std::move(action));
}

void HXHUDLayer::runAfterButtonDelay(std::function<void()> action) {
    runAction(hx::Sequence::create(hx::DelayTime::create(kButtonActionDelay), hx::CallFunc::create(std::move(action))));
}

bool HXHUDLayer::flaskIsFull() const {
    // An exact comparison: 99.9 is not full. Without a bar the answer is false.
    return flaskLevel != nullptr && flaskLevel->getPercentage() == kFullFlask;
}

// --- back key ---

void HXHUDLayer::onBackKey() {
    if (busy) {
        return;
    }
    // Set even if the key ends up closing nothing, so a quick second press within 0.2 s cannot
    // close the next window as well.
    setBusy(kBackKeyBusySeconds);
    if (rateShown) {
        hideRatewindow();
        HXPlatformHelper::logEvent("RateItLater");
    } else if (optionsShown) {
        hideOptions();
        sendResumeNotification();
    } else if (menuShown) {
        hideMenu();
    } else if (journalShown) {
        hideJournal();
    } else if (exitShown) {
        hideExitTab();
    } else if (auto* location = getParent() != nullptr
                                    ? dynamic_cast<HXLayer*>(getParent()->getChildByTag(kLocationLayerTag))
                                    : nullptr) {
        // False means the location had no use for the key, so the menu opens. Without a parent, or
        // without an HXLayer under that tag, the key does nothing here.
        if (!location->onBackClicked()) {
            showMenu();
        }
    }
}

void HXHUDLayer::showMenu(hx::Ref* /*object*/) {
    // A window open when the game went to the background is still open on return; a menu over it
    // would lie under the taps the open window takes.
    if (windowOpen()) {
        return;
    }
    auto* location =
        getParent() != nullptr ? dynamic_cast<HXLayer*>(getParent()->getChildByTag(kLocationLayerTag)) : nullptr;
    // A missing parent or a tagged child of another type gives null, and then the notification is
    // ignored.
    if (location != nullptr && location->sceneType == HXLayer::SceneType::Plain) {
        showMenu();
    }
}

// --- hint flask and penalty (HXHintFlask) ---
void HXHUDLayer::refillHint(float start) {
    // The helper is made anew for each call and gone after it, so whatever has to last between
    // calls must be kept outside it, as in this layer's fields. The task list helper below is used
    // the same way.
    HXHintFlask(*this).refillHint(start);
}
void HXHUDLayer::useHint() {
    HXHintFlask(*this).useHint();
}
void HXHUDLayer::showHint() {
    HXHintFlask(*this).showHint();
}
void HXHUDLayer::showItemHint() {
    HXHintFlask(*this).showItemHint();
}
void HXHUDLayer::hideHint() {
    HXHintFlask(*this).hideHint();
}
void HXHUDLayer::addPunishment() {
    HXHintFlask(*this).addPunishment();
}
void HXHUDLayer::showPunishment() {
    HXHintFlask(*this).showPunishment();
}
void HXHUDLayer::hidePunishment() {
    HXHintFlask(*this).hidePunishment();
}

// --- hidden-object task lists (HXTaskLists) ---
void HXHUDLayer::initHogLabels() {
    HXTaskLists(*this).initHogLabels();
}
void HXHUDLayer::setLabelAtPosition(int position, const std::string& text, bool special) {
    HXTaskLists(*this).setLabelAtPosition(position, text, special);
}
void HXHUDLayer::changeLabelAtPosition(int position, const std::string& text, bool special) {
    HXTaskLists(*this).changeLabelAtPosition(position, text, special);
}
void HXHUDLayer::removeLabelAtPosition(int position) {
    HXTaskLists(*this).removeLabelAtPosition(position);
}
void HXHUDLayer::addSimpleHOG(const std::string& goal, int total) {
    HXTaskLists(*this).addSimpleHOG(goal, total);
}
void HXHUDLayer::showSimpleHOGTask() {
    HXTaskLists(*this).showSimpleHOGTask();
}
void HXHUDLayer::hideSimpleHOGTask() {
    HXTaskLists(*this).hideSimpleHOGTask();
}
void HXHUDLayer::updateSimpleHOG(int found) {
    HXTaskLists(*this).updateSimpleHOG(found);
}

// --- journal (HXJournalView) ---
void HXHUDLayer::addJournal() {
    // The journal and the dialogs, unlike the flask and task list helpers, are members and live as
    // long as the layer, so they can keep state between calls.
    journal.addJournal();
}
void HXHUDLayer::showJournal() {
    journal.showJournal();
}
void HXHUDLayer::hideJournal() {
    journal.hideJournal();
}
void HXHUDLayer::openDiary() {
    journal.openDiary();
}
void HXHUDLayer::closeDiary() {
    journal.closeDiary();
}

bool HXHUDLayer::addPage(int32_t page) {
    return journal.addPage(page);
}

void HXHUDLayer::onTouchesBegan(const std::vector<hx::Touch*>& touches) {
    // Only the first touch counts, as at touch end, but busy is not tested here before the journal
    // gets the point.
    if (!touches.empty()) {
        journal.touchBegan(touches.front()->getLocation());
    }
}

// --- menus and dialogs (HXHUDDialogs) ---
void HXHUDLayer::addMenuTab() {
    dialogs.addMenuTab();
}
void HXHUDLayer::addOptionsTab() {
    dialogs.addOptionsTab();
}
void HXHUDLayer::addExitTab() {
    dialogs.addExitTab();
}
void HXHUDLayer::addRateWindow() {
    dialogs.addRateWindow();
}
void HXHUDLayer::showMenu() {
    dialogs.showMenu();
}
void HXHUDLayer::hideMenu() {
    dialogs.hideMenu();
}
void HXHUDLayer::showOptions() {
    dialogs.showOptions();
}
void HXHUDLayer::hideOptions() {
    dialogs.hideOptions();
}
void HXHUDLayer::showRateWindow() {
    dialogs.showRateWindow();
}
void HXHUDLayer::hideRatewindow() {
    dialogs.hideRatewindow();
}
void HXHUDLayer::gotoRate() {
    HXPlatformHelper::gotoRate();
}
void HXHUDLayer::showExitTab() {
    dialogs.showExitTab();
}
void HXHUDLayer::hideExitTab() {
    dialogs.hideExitTab();
}
void HXHUDLayer::exitGame() {
    hx::Director::shared().end();
}
void HXHUDLayer::gotoStartScene() {
    // Called on the class and not on the dialogs member, so it has to be static and cannot use
    // this HUD's state.
    HXHUDDialogs::gotoStartScene();
}
