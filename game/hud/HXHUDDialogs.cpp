/*
 * Builds the HUD's modal windows and switches them between shown and hidden. The add methods store
 * the nodes they create in fields of `hud_`, and the show and hide methods pass those fields to
 * HXHUDNodes::showWindowParts, so a window can appear only once its add method has run. The open
 * flags and the black screen are HUD state too, shared by the windows here. A moved slider reports
 * through a callback to the game manager, and closing the options saves the result.
 */
#include "game/hud/HXHUDDialogs.h"

#include "engine/nodes/Label.h"
#include "engine/nodes/Slider.h"
#include "engine/nodes/Sprite.h"
#include "engine/runtime/Director.h"
#include "game/app/HXGlobals.h"
#include "game/app/HXPlatformHelper.h"
#include "game/flow/HXLoader.h"
#include "game/hud/HXHUDLayer.h"
#include "game/hud/HXHUDNodes.h"
#include "game/state/HXGameManager.h"
#include "game/widgets/HXButton.h"

namespace {

// The options lie above the menu, 70 over 60, because they can be opened while the menu is still
// showing.
constexpr int kMenuZOrder = 60;
constexpr int kOptionsZOrder = 70;
constexpr int kRateZOrder = 40;
constexpr int kExitZOrder = 60;
constexpr int kButtonZOrder = 10;
constexpr float kCaptionScale = 0.5f;        // divided by the sprite scale
constexpr float kLaterCaptionScale = 0.35f;  // divided by the sprite scale
constexpr float kGotoStartSceneFadeSeconds = 1.0f;
constexpr const char* kWindowFrame = "menu.png";
constexpr const char* kExitFrame = "exit.png";
constexpr const char* kStartScene = "start_scene";
constexpr const char* kMenuPlacement = "Menu";

// If `spriteScale` were 2, the usual 0.5 would come out as 0.25. The division happens on each
// call, so `spriteScale` must be non-zero and final before the windows are built.
float captionScale(float scale = kCaptionScale) {
    return scale / spriteScale;
}

}  // namespace

// --- building ---

void HXHUDDialogs::addMenuTab() {
    hx::Sprite* window = HXHUDNodes::addWindow(&hud_, kWindowFrame, hud_.winSize, kMenuZOrder);
    hud_.menuWindow = window;
    // The y values are fractions of the window, so 0.75, 0.5 and 0.25 place the buttons a quarter
    // of it apart on the centre line.
    const auto add = [window](const char* key, float y) {
        return HXHUDNodes::addWindowButton(window, HXButtonType::Menu, key, captionScale(), {0.5f, y}, kButtonZOrder);
    };
    hud_.resumeButton = add("resume", 0.75f);
    hud_.optionsButton = add("options", 0.5f);
    hud_.mainMenuButton = add("mainmenu", 0.25f);
}

void HXHUDDialogs::addOptionsTab() {
    hx::Sprite* window = HXHUDNodes::addWindow(&hud_, kWindowFrame, hud_.winSize, kOptionsZOrder);
    // Has to be set before the sliders are made: addVolumeSlider reads the window from this field,
    // both to work out the position and as the parent.
    hud_.optionsWindow = window;
    HXGameManager* manager = hud_.gameManager;
    hud_.soundLabel =
        HXHUDNodes::addWindowLabel(window, manager->stringByName("sfxlevel"), {.fraction = {0.5f, 0.75f}});
    hud_.soundSlider = addVolumeSlider(0.65f, kSoundSliderTag, manager->getSoundVolume());
    hud_.musicLabel =
        HXHUDNodes::addWindowLabel(window, manager->stringByName("musiclevel"), {.fraction = {0.5f, 0.45f}});
    hud_.musicSlider = addVolumeSlider(0.35f, kMusicSliderTag, manager->getMusicVolume());
    hud_.optionsOkButton =
        HXHUDNodes::addWindowButton(window, HXButtonType::Standard, "ok", captionScale(), {0.5f, 0.15f}, kButtonZOrder);
}

hx::Slider* HXHUDDialogs::addVolumeSlider(float fractionY, int tag, float volume) {
    hx::Slider* slider = hx::Slider::create("sliderTrack.png", "sliderProgress.png", "sliderThumb.png");
    slider->setMinimumValue(0);
    slider->setMaximumValue(1);
    slider->setMaximumAllowedValue(kMaximumAllowedVolume);
    slider->setOpacity(0);
    slider->setTouchEnabled(false);
    slider->setTag(tag);
    // Set before the callback is attached, so giving the slider its starting volume does not run
    // valueChanged. The limits come earlier still, so the value is placed in the 0 to 1 range.
    slider->setValue(volume);
    slider->setValueChangedCallback([this](hx::Slider* sender) { valueChanged(sender); });
    slider->setPosition(HXHUDNodes::pointInContent(hud_.optionsWindow, {0.5f, fractionY}));
    hud_.optionsWindow->addChild(slider);
    return slider;
}

void HXHUDDialogs::addExitTab() {
    hx::Sprite* window = HXHUDNodes::addWindow(&hud_, kExitFrame, hud_.winSize, kExitZOrder);
    hud_.exitWindow = window;
    hud_.exitText = HXHUDNodes::addWindowLabel(window, hud_.gameManager->stringByName("quitconfirm"),
                                               {.widthFraction = 0.75f, .fraction = {0.5f, 0.62f}});
    const auto add = [window](const char* key, float x) {
        return HXHUDNodes::addWindowButton(window, HXButtonType::Standard, key, captionScale(), {x, 0.33f},
                                           kButtonZOrder);
    };
    hud_.exitYesButton = add("yes", 0.3f);
    hud_.exitNoButton = add("no", 0.7f);
}

void HXHUDDialogs::addRateWindow() {
    hx::Sprite* window = HXHUDNodes::addWindow(&hud_, kWindowFrame, hud_.winSize, kRateZOrder);
    hud_.rateWindow = window;
    // Anchored at its top edge, the text hangs from 0.8 of the height, and a longer translation
    // grows down towards the buttons at 0.4.
    hud_.rateText = HXHUDNodes::addWindowLabel(window, hud_.gameManager->stringByName("rate_text"),
                                               {.widthFraction = 0.7f, .fraction = {0.5f, 0.8f}, .anchor = {0.5f, 1}});
    const auto add = [window](const char* key, float scale, hx::Vec2 at) {
        return HXHUDNodes::addWindowButton(window, HXButtonType::Standard, key, captionScale(scale), at, 0);
    };
    hud_.rateYesButton = add("yes", kCaptionScale, {0.3f, 0.4f});
    hud_.rateNoButton = add("no", kCaptionScale, {0.7f, 0.4f});
    hud_.rateLaterButton = add("later", kLaterCaptionScale, {0.5f, 0.2f});
    hud_.rateShown = false;
}

// --- menu ---

void HXHUDDialogs::showMenu() {
    hud_.menuShown = true;
    HXHUDNodes::showWindowParts({hud_.menuWindow}, {hud_.resumeButton, hud_.optionsButton, hud_.mainMenuButton}, true);
    hud_.showBlackScreen();
    HXPlatformHelper::showInterstitial(kMenuPlacement);
}

void HXHUDDialogs::hideMenu() {
    hud_.menuShown = false;
    HXHUDNodes::showWindowParts({hud_.menuWindow}, {hud_.resumeButton, hud_.optionsButton, hud_.mainMenuButton}, false);
    // The options are not checked here: were they still open, they would be left without dimming,
    // so they have to be closed first.
    hud_.hideBlackScreen();
}

// --- options ---

void HXHUDDialogs::showOptions() {
    hud_.optionsShown = true;
    HXHUDNodes::showWindowParts(
        {hud_.optionsWindow, hud_.soundLabel, hud_.soundSlider, hud_.musicLabel, hud_.musicSlider},
        {hud_.optionsOkButton}, true);
    setSlidersTouchEnabled(true);
    if (menuIsClosed()) {
        hud_.showBlackScreen();
    }
}

void HXHUDDialogs::hideOptions() {
    hud_.optionsShown = false;
    HXHUDNodes::showWindowParts(
        {hud_.optionsWindow, hud_.soundLabel, hud_.soundSlider, hud_.musicLabel, hud_.musicSlider},
        {hud_.optionsOkButton}, false);
    // Touch is switched apart from opacity; otherwise a hidden slider could still be dragged and
    // change a volume unseen.
    setSlidersTouchEnabled(false);
    if (menuIsClosed()) {
        hud_.hideBlackScreen();
    }
    // valueChanged only hands the volumes to the manager, so the saving is done once here instead
    // of at each step of a drag.
    hud_.gameManager->saveCommonState();
}

void HXHUDDialogs::valueChanged(const hx::Slider* sender) {
    if (sender == nullptr) {
        return;
    }
    if (sender->getTag() == kMusicSliderTag) {
        hud_.gameManager->setMusicVolume(sender->getValue());
    } else if (sender->getTag() == kSoundSliderTag) {
        hud_.gameManager->setSoundVolume(sender->getValue());
    }
}

void HXHUDDialogs::setSlidersTouchEnabled(bool enabled) const {
    for (hx::Slider* slider : {hud_.soundSlider, hud_.musicSlider}) {
        if (slider != nullptr) {
            slider->setTouchEnabled(enabled);
        }
    }
}

bool HXHUDDialogs::menuIsClosed() const {
    // Goes by opacity and not by `menuShown`: a menu half faded out, say at 120, still counts as
    // open, and one that was never built counts as closed. With the menu at 255 under the options,
    // closing them leaves the screen dark until hideMenu.
    return hud_.menuWindow == nullptr || hud_.menuWindow->getOpacity() == 0;
}

// --- rating and exit ---

void HXHUDDialogs::showRateWindow() {
    HXHUDNodes::showWindowParts({hud_.rateWindow, hud_.rateText},
                                {hud_.rateYesButton, hud_.rateNoButton, hud_.rateLaterButton}, true);
    // The rating and exit windows dim and undim without asking menuIsClosed, so they expect no
    // other window to need the dimming at that moment.
    hud_.showBlackScreen();
    hud_.rateShown = true;
}

void HXHUDDialogs::hideRatewindow() {
    HXHUDNodes::showWindowParts({hud_.rateWindow, hud_.rateText},
                                {hud_.rateYesButton, hud_.rateNoButton, hud_.rateLaterButton}, false);
    hud_.rateShown = false;
    hud_.hideBlackScreen();
}

void HXHUDDialogs::showExitTab() {
    hud_.exitShown = true;
    HXHUDNodes::showWindowParts({hud_.exitWindow, hud_.exitText}, {hud_.exitYesButton, hud_.exitNoButton}, true);
    hud_.showBlackScreen();
}

void HXHUDDialogs::hideExitTab() {
    hud_.exitShown = false;
    HXHUDNodes::showWindowParts({hud_.exitWindow, hud_.exitText}, {hud_.exitYesButton, hud_.exitNoButton}, false);
    hud_.hideBlackScreen();
}

void HXHUDDialogs::gotoStartScene() {
    // Set before HXLoader::scene() is called, since the loader learns its destination from this
    // global.
    nextScene = kStartScene;
    hx::Director::shared().replaceSceneWithFade(kGotoStartSceneFadeSeconds, HXLoader::scene());
}
