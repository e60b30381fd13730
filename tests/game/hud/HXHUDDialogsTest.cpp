/*
 * Checks the HUD's menu, options, rating and exit windows: their layout, how they open and close,
 * the dim behind them and what the back key does. Each test opens a window by a direct call, a tap
 * or a notification, steps the scheduler for a fraction of a second and reads the HUD's flags and
 * opacities. Flags change at once while fades need frames, which is why run stands between an
 * action and a check of what is visible. Effects outside the HUD are seen through the recording
 * platform host and through counted notifications.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/nodes/ProgressBar.h"
#include "engine/nodes/Slider.h"
#include "game/app/HXPlatformHelper.h"
#include "game/app/HXRecordingPlatformHost.h"
#include "game/hud/HXHUDDialogs.h"
#include "game/scene/HXLayer.h"
#include "game/widgets/HXButton.h"
#include "tests/game/hud/HUDTestFixture.h"
#include "tests/game/hud/HUDWindowFrames.h"

namespace {

// A location layer that answers the back key as told and counts the questions.
class BackKeyLayer : public HXLayer {
public:
    bool onBackClicked() override {
        // Counted before the answer is given, so a refused question counts too.
        ++asked;
        return handles;
    }
    // False passes the back key on to the HUD, which then opens its menu.
    bool handles = false;
    int asked = 0;
};

// A HUD with every window built, in a scene with a plain location layer under it.
class HUDDialogsTest : public HUDTest {
protected:
    void SetUp() override {
        HUDTest::SetUp();
        // The host is in place before makeHUD, so calls made while the HUD is built are recorded
        // too.
        HXPlatformHelper::setHost(&host);
        // The frames and strings have to exist before makeHUD, because the windows are built from
        // them there. addWindowFrames in turn needs the atlas texture that the base SetUp
        // registered.
        addWindowFrames();
        writeStrings({{"resume", "Resume"},
                      {"options", "Options"},
                      {"mainmenu", "Main menu"},
                      {"sfxlevel", "Sounds"},
                      {"musiclevel", "Music"},
                      {"ok", "OK"},
                      {"rate_text", "Rate us"},
                      {"yes", "Yes"},
                      {"no", "No"},
                      {"later", "Later"},
                      {"quitconfirm", "Quit now"}});
        hud = makeHUD();
        location = new BackKeyLayer();
        location->init();
        // The parent added below keeps the layer alive after the pool lets go, so the fixture
        // holds a plain pointer that is valid just as long as this scene.
        location->autorelease();
        // Order 10 puts the location under the HUD, which makeHUD adds to the same scene at 20.
        hud->getParent()->addChild(location, 10, 1);
        run(kFrame);  // the invisible buttons' instant fades are done
        // Counting begins here, so posts made during construction are left out. The fixture's
        // counter list owns the int.
        resumeScene = countPosts("ResumeScene");
    }

    void TearDown() override {
        // The host is a member of this fixture, so the global pointer to it is cleared before the
        // fixture goes away.
        HXPlatformHelper::setHost(nullptr);
        HUDTest::TearDown();
    }

    // Taps the button and lets its action run.
    void press(const hx::Node* button) const {
        // The centre is worked out at the time of the tap, from the button's box in its parent.
        // The tap goes to the HUD's own touch handler, so the HUD decides whether the button may
        // react.
        tap(hud, centreOf(button));
        // 0.35 s is 21 frames, enough for the button's delayed action and for the fade that
        // follows it.
        run(0.35f);
    }

    void back() const {
        hud->onBackKey();
        run(0.25f);
    }

    [[nodiscard]] int hostCalls(const std::string& method, const std::string& arg = "") const {
        int count = 0;
        for (const auto& call : host.calls()) {
            // An empty arg counts every call of the method. Otherwise the first argument must be
            // equal, and a call without arguments does not match; the emptiness check also keeps
            // front() from being used on an empty list.
            if (call.method == method && (arg.empty() || (!call.args.empty() && call.args.front() == arg))) {
                ++count;
            }
        }
        return count;
    }

    // The opacity of the layer that darkens the scene: the tests expect 180 of 255 while a window
    // is open and 0 once none is.
    [[nodiscard]] int dim() const { return hud->blackScreen->getOpacity(); }

    HXRecordingPlatformHost host;
    HXHUDLayer* hud = nullptr;
    BackKeyLayer* location = nullptr;
    int* resumeScene = nullptr;
};

// --- construction ---

TEST_F(HUDDialogsTest, WindowsAreCentredTransparentAndStacked) {
    const struct {
        const char* name;
        const hx::Sprite* window;
        int z;
    } windows[] = {{"menu", hud->menuWindow, 60},
                   {"options", hud->optionsWindow, 70},
                   {"rate", hud->rateWindow, 40},
                   {"exit", hud->exitWindow, 60}};
    // Closed windows exist all the time and are hidden by opacity 0. Options has order 70 against
    // the menu's 60, so it covers the menu when both are open. The centre of the 1280 x 800 screen
    // is (640, 400).
    for (const auto& entry : windows) {
        SCOPED_TRACE(entry.name);
        ASSERT_NE(entry.window, nullptr);
        EXPECT_EQ(entry.window->getParent(), hud);
        EXPECT_EQ(entry.window->getLocalZOrder(), entry.z);
        EXPECT_EQ(entry.window->getOpacity(), 0);
        EXPECT_FLOAT_EQ(entry.window->getScale(), HXHUDNodes::windowScale());
        EXPECT_EQ(entry.window->getPosition(), hx::Vec2(640, 400));
    }
    EXPECT_FALSE(hud->rateShown);
}

TEST_F(HUDDialogsTest, ButtonsSitAtTheirFractionsWithTheirCaptions) {
    const struct {
        const char* caption;
        const HXButton* button;
        const hx::Node* window;
        hx::Vec2 fraction;
        float labelScale;
        int z;
    } buttons[] = {
        {"Resume", hud->resumeButton, hud->menuWindow, {0.5f, 0.75f}, 0.5f, 10},
        {"Options", hud->optionsButton, hud->menuWindow, {0.5f, 0.5f}, 0.5f, 10},
        {"Main menu", hud->mainMenuButton, hud->menuWindow, {0.5f, 0.25f}, 0.5f, 10},
        {"OK", hud->optionsOkButton, hud->optionsWindow, {0.5f, 0.15f}, 0.5f, 10},
        {"Yes", hud->rateYesButton, hud->rateWindow, {0.3f, 0.4f}, 0.5f, 0},
        {"No", hud->rateNoButton, hud->rateWindow, {0.7f, 0.4f}, 0.5f, 0},
        {"Later", hud->rateLaterButton, hud->rateWindow, {0.5f, 0.2f}, 0.35f, 0},
        {"Yes", hud->exitYesButton, hud->exitWindow, {0.3f, 0.33f}, 0.5f, 10},
        {"No", hud->exitNoButton, hud->exitWindow, {0.7f, 0.33f}, 0.5f, 10},
    };
    for (const auto& entry : buttons) {
        SCOPED_TRACE(entry.caption);
        ASSERT_NE(entry.button, nullptr);
        // Positions are fractions of the window's unscaled content size: in a window of 600 x 500,
        // the fraction (0.5, 0.75) is the point (300, 375).
        const hx::Size size = entry.window->getContentSize();
        EXPECT_EQ(entry.button->getParent(), entry.window);
        EXPECT_EQ(entry.button->getString(), entry.caption);
        EXPECT_EQ(entry.button->getPosition(), hx::Vec2(entry.fraction.x * size.width, entry.fraction.y * size.height));
        // The division by spriteScale cancels the display's sprite scale, so the table can hold
        // screen-independent values.
        EXPECT_FLOAT_EQ(entry.button->getLabelScale(), entry.labelScale / spriteScale);
        EXPECT_EQ(entry.button->getLocalZOrder(), entry.z);
        EXPECT_EQ(entry.button->getOpacity(), 0);
    }
}

TEST_F(HUDDialogsTest, TextsAndSlidersOfTheWindows) {
    const struct {
        const char* text;
        const hx::Label* label;
        const hx::Node* window;
        hx::Vec2 fraction;
        float widthFraction;
        hx::Vec2 anchor;
    } labels[] = {
        {"Sounds", hud->soundLabel, hud->optionsWindow, {0.5f, 0.75f}, 0, {0.5f, 0.5f}},
        {"Music", hud->musicLabel, hud->optionsWindow, {0.5f, 0.45f}, 0, {0.5f, 0.5f}},
        {"Rate us", hud->rateText, hud->rateWindow, {0.5f, 0.8f}, 0.7f, {0.5f, 1}},
        {"Quit now", hud->exitText, hud->exitWindow, {0.5f, 0.62f}, 0.75f, {0.5f, 0.5f}},
    };
    for (const auto& entry : labels) {
        SCOPED_TRACE(entry.text);
        const hx::Size size = entry.window->getContentSize();
        EXPECT_EQ(entry.label->getParent(), entry.window);
        EXPECT_EQ(entry.label->getString(), entry.text);
        EXPECT_EQ(entry.label->getPosition(), hx::Vec2(entry.fraction.x * size.width, entry.fraction.y * size.height));
        // A fraction of 0 expects a label width of 0, as the two slider captions have; the rating
        // and exit texts get a share of their window's width.
        EXPECT_FLOAT_EQ(entry.label->getWidth(), entry.widthFraction * size.width);
        EXPECT_EQ(entry.label->getAnchorPoint(), entry.anchor);
        EXPECT_FLOAT_EQ(entry.label->getScale(), 0.5f / spriteScale);
        EXPECT_EQ(entry.label->getOpacity(), 0);
    }

    const struct {
        const hx::Slider* slider;
        int tag;
        float y;
    } sliders[] = {{hud->musicSlider, 1, 0.35f}, {hud->soundSlider, 2, 0.65f}};
    for (const auto& entry : sliders) {
        SCOPED_TRACE(entry.tag);
        const hx::Size size = hud->optionsWindow->getContentSize();
        EXPECT_EQ(entry.slider->getTag(), entry.tag);
        EXPECT_EQ(entry.slider->getPosition(), hx::Vec2(0.5f * size.width, entry.y * size.height));
        EXPECT_FLOAT_EQ(entry.slider->getMinimumValue(), 0);
        EXPECT_FLOAT_EQ(entry.slider->getMaximumValue(), 1);
        // The range ends at 1 but the thumb may go no further than 0.98.
        EXPECT_FLOAT_EQ(entry.slider->getMaximumAllowedValue(), 0.98f);
        // A slider handles its own touches, so while its window is closed it must be switched off;
        // being transparent is not enough.
        EXPECT_FALSE(entry.slider->isTouchEnabled());
        EXPECT_EQ(entry.slider->getOpacity(), 0);
    }
}

TEST_F(HUDDialogsTest, SlidersStartAtTheSavedVolumes) {
    hud->gameManager->setMusicVolume(0.25f);
    hud->gameManager->setSoundVolume(0.75f);
    // The sliders read the volumes when they are built, hence a second HUD. makeHUD ends the
    // earlier scene, so location must not be used after this.
    hud = makeHUD();
    EXPECT_FLOAT_EQ(hud->musicSlider->getValue(), 0.25f);
    EXPECT_FLOAT_EQ(hud->soundSlider->getValue(), 0.75f);
}

// --- menu and options ---

TEST_F(HUDDialogsTest, MenuOpensDimmedWithAnAdvertAndCloses) {
    hud->showMenu();
    EXPECT_TRUE(hud->menuShown);
    // The advert is requested by showMenu itself, before any frame has run.
    EXPECT_EQ(hostCalls("showInterstitial", "Menu"), 1);
    run(0.15f);
    EXPECT_TRUE(HXHUDNodes::isShown(hud->menuWindow));
    EXPECT_TRUE(HXHUDNodes::isShown(hud->resumeButton));
    EXPECT_EQ(dim(), 180);

    press(hud->resumeButton);
    EXPECT_FALSE(hud->menuShown);
    EXPECT_EQ(hud->menuWindow->getOpacity(), 0);
    // The button's opacity is checked apart from the window's, as each node is faded by itself.
    EXPECT_EQ(hud->resumeButton->getOpacity(), 0);
    EXPECT_EQ(dim(), 0);
}

TEST_F(HUDDialogsTest, MenuButtonOpensTheMenu) {
    press(hud->menuButton);
    EXPECT_TRUE(hud->menuShown);
    EXPECT_TRUE(HXHUDNodes::isShown(hud->menuWindow));
}

TEST_F(HUDDialogsTest, OptionsOverTheMenuCloseWithoutResumingAndKeepTheDim) {
    hud->showMenu();
    run(0.15f);
    press(hud->optionsButton);
    EXPECT_TRUE(hud->optionsShown);
    EXPECT_TRUE(HXHUDNodes::isShown(hud->optionsWindow));
    EXPECT_TRUE(hud->musicSlider->isTouchEnabled());

    press(hud->optionsOkButton);
    EXPECT_FALSE(hud->optionsShown);
    EXPECT_EQ(hud->optionsWindow->getOpacity(), 0);
    EXPECT_EQ(hud->soundSlider->getOpacity(), 0);
    EXPECT_FALSE(hud->soundSlider->isTouchEnabled());
    EXPECT_TRUE(HXHUDNodes::isShown(hud->menuWindow));
    EXPECT_EQ(dim(), 180);
    // With the menu still open underneath, OK must not resume the scene; compare the next test,
    // where options stands alone.
    EXPECT_EQ(*resumeScene, 0);
}

TEST_F(HUDDialogsTest, OptionsWithoutTheMenuDimThemselvesAndResumeTheScene) {
    hud->showOptions();
    run(0.15f);
    EXPECT_EQ(dim(), 180);
    // The casts give the braced list a single element type, which a range-for needs to deduce it.
    for (const hx::Node* node :
         {static_cast<const hx::Node*>(hud->soundLabel), static_cast<const hx::Node*>(hud->musicLabel),
          static_cast<const hx::Node*>(hud->soundSlider), static_cast<const hx::Node*>(hud->musicSlider),
          static_cast<const hx::Node*>(hud->optionsOkButton)}) {
        EXPECT_TRUE(HXHUDNodes::isShown(node));
    }

    tap(hud, centreOf(hud->optionsOkButton));
    run(0.15f);
    // The post is delayed: nine frames after the tap it has not happened, and after fifteen it has
    // happened once.
    EXPECT_EQ(*resumeScene, 0);
    run(0.1f);
    EXPECT_EQ(*resumeScene, 1);
    run(0.1f);
    EXPECT_FALSE(hud->optionsShown);
    EXPECT_EQ(dim(), 0);
}

TEST_F(HUDDialogsTest, SliderAtItsRightEndGivesTheMaximumAllowedVolumeAndItIsSaved) {
    hud->showOptions();
    run(0.15f);
    const hx::Rect track = hud->musicSlider->getBoundingBox();
    // The slider's box is in the options window's coordinates, so that window converts the point
    // to the screen.
    const hx::Vec2 rightEnd =
        hud->optionsWindow->convertToWorldSpace({track.origin.x + track.size.width, track.origin.y});
    // Half the track's height is added so that the touch lies on the middle of the track's right
    // edge.
    hx::Touch* touch = hx::makeAutoreleased<hx::Touch>(1, rightEnd + hx::Vec2(0, 0.5f * track.size.height));
    hud->musicSlider->onTouchesBegan({touch});
    hud->musicSlider->onTouchesEnded({touch});
    // The right edge stands for 1, which the allowed maximum cuts to 0.98; the saved volume and
    // the audio engine must get the cut value.
    EXPECT_FLOAT_EQ(hud->musicSlider->getValue(), 0.98f);
    EXPECT_FLOAT_EQ(hud->gameManager->getMusicVolume(), 0.98f);
    EXPECT_FLOAT_EQ(hx::AudioEngine::shared().getBackgroundMusicVolume(), 0.98f);

    hud->soundSlider->setValue(0.3f);
    EXPECT_FLOAT_EQ(hud->gameManager->getSoundVolume(), 0.3f);

    press(hud->optionsOkButton);
    // Dropping the manager removes the volumes held in memory, so the values read next can come
    // just from what was saved. The HUD's own gameManager pointer must not be used from here on.
    HXGameManager::resetShared();
    HXGameManager::sharedGameManager()->loadCommonState();
    EXPECT_FLOAT_EQ(HXGameManager::sharedGameManager()->getMusicVolume(), 0.98f);
    EXPECT_FLOAT_EQ(HXGameManager::sharedGameManager()->getSoundVolume(), 0.3f);
}

TEST_F(HUDDialogsTest, MainMenuBlocksInputAndLeavesForTheTitle) {
    // The title needs a scene description on disk before it can be loaded.
    writeData("Scenes/start_scene.xml", "<scene type=\"start_scene\"/>");
    hud->showMenu();
    run(0.15f);
    tap(hud, centreOf(hud->mainMenuButton));
    run(0.25f);
    EXPECT_EQ(nextScene, "start_scene");
    EXPECT_TRUE(hx::Director::shared().hasPendingScene());
    // The HUD is still busy 0.95 s after the tap and free at 1.05 s, so input is blocked for about
    // one second. run steps the scheduler and not the director's main loop, and the HUD is still
    // there to be read.
    run(0.7f);
    EXPECT_TRUE(hud->busy);
    run(0.1f);
    EXPECT_FALSE(hud->busy);
}

// --- rating and exit ---

TEST_F(HUDDialogsTest, RatingYesSetsRatedClosesAndOpensTheStorePage) {
    hud->showRateWindow();
    EXPECT_TRUE(hud->rateShown);
    run(0.15f);
    EXPECT_TRUE(HXHUDNodes::isShown(hud->rateText));
    EXPECT_EQ(dim(), 180);
    tap(hud, centreOf(hud->rateYesButton));
    // The answer is stored on the tap itself, while the store page waits until the window has
    // begun to close.
    EXPECT_TRUE(hud->gameManager->rated);
    EXPECT_EQ(hostCalls("gotoRate"), 0);
    run(0.25f);
    EXPECT_FALSE(hud->rateShown);
    EXPECT_EQ(hostCalls("logEvent", "RateIt_Yes"), 1);
    EXPECT_EQ(hostCalls("gotoRate"), 1);
    run(0.1f);
    EXPECT_EQ(hud->rateWindow->getOpacity(), 0);
    EXPECT_EQ(dim(), 0);
}

TEST_F(HUDDialogsTest, RatingLaterAndNo) {
    const struct {
        const char* event;
        bool rated;
    } answers[] = {{"RateIt_Later", false}, {"RateIt_No", true}};
    for (const auto& answer : answers) {
        SCOPED_TRACE(answer.event);
        // Set back for each round, since the "No" answer sets it.
        hud->gameManager->rated = false;
        hud->showRateWindow();
        run(0.15f);
        press(answer.rated ? hud->rateNoButton : hud->rateLaterButton);
        EXPECT_EQ(hud->gameManager->rated, answer.rated);
        // The calls add up over both rounds, but each event belongs to one answer, so one is right
        // each time.
        EXPECT_EQ(hostCalls("logEvent", answer.event), 1);
        EXPECT_FALSE(hud->rateShown);
        EXPECT_EQ(hostCalls("gotoRate"), 0);
    }
}

TEST_F(HUDDialogsTest, ExitNoClosesAndYesEndsTheDirector) {
    hud->showExitTab();
    EXPECT_TRUE(hud->exitShown);
    run(0.15f);
    EXPECT_TRUE(HXHUDNodes::isShown(hud->exitText));
    press(hud->exitNoButton);
    EXPECT_FALSE(hud->exitShown);
    EXPECT_EQ(hud->exitWindow->getOpacity(), 0);
    EXPECT_FALSE(hx::Director::shared().hasEnded());

    hud->showExitTab();
    run(0.15f);
    // "Yes" ends the director; the "No" above only closed the window.
    press(hud->exitYesButton);
    EXPECT_TRUE(hx::Director::shared().hasEnded());
}

// --- back key ---

TEST_F(HUDDialogsTest, BackKeyClosesOptionsWithResumeThenTheMenu) {
    hud->showMenu();
    hud->showOptions();
    run(0.15f);
    back();
    EXPECT_FALSE(hud->optionsShown);
    EXPECT_TRUE(hud->menuShown);
    // Unlike the OK button, the back key posts ResumeScene even with the menu open under the
    // options.
    EXPECT_EQ(*resumeScene, 1);
    back();
    EXPECT_FALSE(hud->menuShown);
    EXPECT_EQ(hud->menuWindow->getOpacity(), 0);
    // While a window is open the HUD uses up the key and the location is never asked.
    EXPECT_EQ(location->asked, 0);
}

TEST_F(HUDDialogsTest, BackKeyOrderOverTheOtherWindows) {
    // Pointers to members let one loop open each window by its own method and read its own flag.
    const struct {
        const char* name;
        void (HXHUDLayer::*open)();
        bool HXHUDLayer::*flag;
    } windows[] = {{"rate", &HXHUDLayer::showRateWindow, &HXHUDLayer::rateShown},
                   {"journal", &HXHUDLayer::showJournal, &HXHUDLayer::journalShown},
                   {"exit", &HXHUDLayer::showExitTab, &HXHUDLayer::exitShown}};
    for (const auto& window : windows) {
        SCOPED_TRACE(window.name);
        (hud->*window.open)();
        run(0.15f);
        back();
        EXPECT_FALSE(hud->*window.flag);
        // One key press does one thing: after closing the window it must not go on to open the
        // menu.
        EXPECT_FALSE(hud->menuShown);
    }
    // The back key logs "RateItLater", spelled without the underscore of the button's
    // "RateIt_Later". Only the rating round logs it, so the total is one.
    EXPECT_EQ(hostCalls("logEvent", "RateItLater"), 1);
    EXPECT_EQ(location->asked, 0);
}

TEST_F(HUDDialogsTest, BackKeyWithNothingOpenAsksTheLocationFirst) {
    location->handles = true;
    back();
    EXPECT_EQ(location->asked, 1);
    // An answer of true ends the matter; the menu opens just when the location declines.
    EXPECT_FALSE(hud->menuShown);

    location->handles = false;
    back();
    EXPECT_EQ(location->asked, 2);
    EXPECT_TRUE(hud->menuShown);
}

TEST_F(HUDDialogsTest, ShowMenuNotificationOpensTheMenuOnlyInPlainLocations) {
    location->sceneType = HXLayer::SceneType::Hog;
    hx::NotificationCenter::shared().postNotification("ShowMenu");
    // The flag is read straight after the post, with no frames run, because the menu is opened
    // while the notification is delivered.
    EXPECT_FALSE(hud->menuShown);
    location->sceneType = HXLayer::SceneType::Plain;
    hx::NotificationCenter::shared().postNotification("ShowMenu");
    EXPECT_TRUE(hud->menuShown);
}

// Options opened from the menu: the HUD's own controls lie under both windows and stay dead, so
// neither the flask nor the journal can be reached past them, and the options' OK still works.
TEST_F(HUDDialogsTest, OptionsOverTheMenuLeaveTheControlsUnderThemDead) {
    const int* showHint = countPosts("ShowHint");
    // A running refill would change the percentage by itself and blur the check below that no tap
    // emptied the flask.
    hud->flaskLevel->stopAllActions();  // no refill running: the flask is full
    hud->flaskLevel->setPercentage(100);
    press(hud->menuButton);
    press(hud->optionsButton);
    ASSERT_TRUE(hud->optionsShown);
    for (const hx::Node* control :
         std::initializer_list<const hx::Node*>{hud->hintButton, hud->flaskLevel, hud->diaryClosed, hud->menuButton}) {
        // Each control is tapped at its real place on the screen, so the tap fails because of the
        // open windows and not because it missed.
        press(control);
    }
    EXPECT_EQ(*showHint, 0);
    EXPECT_FALSE(hud->journalShown);
    EXPECT_FLOAT_EQ(hud->flaskLevel->getPercentage(), 100);

    press(hud->optionsOkButton);
    EXPECT_FALSE(hud->optionsShown);
    EXPECT_TRUE(hud->menuShown);
    EXPECT_EQ(dim(), 180);
}

// Coming back from the background with the journal open: the journal stays the one open window,
// with its dim, rather than a menu opening over it whose buttons the journal's taps would hide.
TEST_F(HUDDialogsTest, ShowMenuNotificationLeavesAnOpenWindowAlone) {
    hud->showJournal();
    run(0.15f);
    hx::NotificationCenter::shared().postNotification("ShowMenu");
    // These frames give a wrongly opened menu time to fade in, so the opacity check below means
    // something.
    run(0.15f);
    EXPECT_FALSE(hud->menuShown);
    EXPECT_EQ(hud->menuWindow->getOpacity(), 0);
    back();
    EXPECT_FALSE(hud->journalShown);
    EXPECT_EQ(dim(), 0);
}

// Two windows open at once (a rating asked for while the menu is open): closing the one leaves
// the other on its dim.
TEST_F(HUDDialogsTest, ClosingOneOfTwoOpenWindowsKeepsTheDim) {
    hud->showMenu();
    hud->showRateWindow();
    run(0.15f);
    press(hud->rateLaterButton);
    EXPECT_FALSE(hud->rateShown);
    EXPECT_TRUE(hud->menuShown);
    // The rating window has gone but menuShown is still set, so the shared dim must stay until
    // Resume closes the menu.
    EXPECT_EQ(dim(), 180);
    press(hud->resumeButton);
    EXPECT_EQ(dim(), 0);
}

TEST_F(HUDDialogsTest, HiddenHudStillServesTheTitleScenesDialogs) {
    // Hiding the HUD must not switch off the taps on its windows: both OK and "No" still have to
    // work.
    hud->hideHUD();
    hud->showOptions();
    run(0.15f);
    press(hud->optionsOkButton);
    EXPECT_FALSE(hud->optionsShown);
    hud->showExitTab();
    run(0.15f);
    press(hud->exitNoButton);
    EXPECT_FALSE(hud->exitShown);
}

}  // namespace
