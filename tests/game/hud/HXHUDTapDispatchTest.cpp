/*
 * Follows a tap, or the back key, through the HUD to whatever reacts to it. A busy HUD drops taps;
 * otherwise an open window takes them, hit or miss, and only with no window open do the menu,
 * hint, flask and journal controls get their turn. The fixture adds the windows to the HUD's own
 * fields, and tests open them by setting opacity, the shown flag or both. Results are read from
 * button feedback, the busy flag, posted notifications and the events recorded by the platform
 * host.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "engine/nodes/ProgressBar.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatch.h"
#include "game/app/HXPlatformHelper.h"
#include "game/app/HXRecordingPlatformHost.h"
#include "game/widgets/HXButton.h"
#include "tests/game/hud/HUDTestFixture.h"

namespace {

// A HUD with every dialog window of the dispatch built (all closed), on a 1280 x 800 screen.
class HUDTapDispatchTest : public HUDTest {
protected:
    void SetUp() override {
        HUDTest::SetUp();
        // The helper keeps a pointer to this member, so TearDown has to clear it before the
        // fixture, and the host with it, is destroyed.
        HXPlatformHelper::setHost(&host);
        hud = makeHUD();
        addWindows();
        run(kFrame);  // the invisible buttons' instant fades are done
        showHint = countPosts("ShowHint");
        resumeScene = countPosts("ResumeScene");
    }

    void TearDown() override {
        HXPlatformHelper::setHost(nullptr);
        HUDTest::TearDown();
    }

    // Stores the nodes in the HUD's own fields, which is where the dispatch looks for them. The
    // windows start closed, and a test opens the one it needs.
    void addWindows() {
        const hx::Size size = hud->winSize;
        hud->menuWindow = HXHUDNodes::addWindow(hud, "menu.png", size, 60);
        hud->resumeButton = button(hud->menuWindow, HXButtonType::Menu, {0.5f, 0.75f});
        hud->optionsButton = button(hud->menuWindow, HXButtonType::Menu, {0.5f, 0.5f});
        hud->mainMenuButton = button(hud->menuWindow, HXButtonType::Menu, {0.5f, 0.25f});
        // Above the menu's 60, because the options can be opened while the menu is still showing.
        hud->optionsWindow = HXHUDNodes::addWindow(hud, "menu.png", size, 70);
        hud->optionsOkButton = button(hud->optionsWindow, HXButtonType::Standard, {0.5f, 0.15f});
        hud->rateWindow = HXHUDNodes::addWindow(hud, "menu.png", size, 40);
        hud->rateYesButton = button(hud->rateWindow, HXButtonType::Standard, {0.3f, 0.4f});
        hud->rateNoButton = button(hud->rateWindow, HXButtonType::Standard, {0.7f, 0.4f});
        hud->rateLaterButton = button(hud->rateWindow, HXButtonType::Standard, {0.5f, 0.2f});
        hud->exitWindow = HXHUDNodes::addWindow(hud, "menu.png", size, 60);
        hud->exitYesButton = button(hud->exitWindow, HXButtonType::Standard, {0.3f, 0.33f});
        hud->exitNoButton = button(hud->exitWindow, HXButtonType::Standard, {0.7f, 0.33f});
        hud->journalWindow = HXHUDNodes::addWindow(hud, "menu.png", size, 40);
        hud->journalCloseButton = button(hud->journalWindow, HXButtonType::Standard, {0.9f, 0.9f});
    }

    static HXButton* button(hx::Node* window, HXButtonType type, hx::Vec2 at) {
        return HXHUDNodes::addWindowButton(window, type, "caption", 0.5f, at, 10);
    }

    // The button's press feedback is running.
    static bool pressed(const HXButton* button) { return button->getButtonFace()->getNumberOfRunningActions() > 0; }

    // Aims at the centre of the node, which may also lie inside a neighbouring control; tests
    // about overlapping boxes compute their own point.
    void tapOn(const hx::Node* node) const { tap(hud, centreOf(node)); }

    // Looks for an event whose first argument equals the name exactly, so RateIt_Later and
    // RateItLater count as different events.
    [[nodiscard]] bool logged(const std::string& event) const {
        for (const auto& call : host.calls()) {
            if (call.method == "logEvent" && !call.args.empty() && call.args.front() == event) {
                return true;
            }
        }
        return false;
    }

    HXRecordingPlatformHost host;
    HXHUDLayer* hud = nullptr;
    int* showHint = nullptr;
    int* resumeScene = nullptr;
};

TEST_F(HUDTapDispatchTest, BusyDropsEveryTap) {
    hud->setBusy(1);
    tapOn(hud->menuButton);
    EXPECT_FALSE(pressed(hud->menuButton));
    run(1.1f);
    tapOn(hud->menuButton);
    EXPECT_TRUE(pressed(hud->menuButton));
    // The accepted tap has started a busy period of its own; the one set by hand ended at 1 s.
    EXPECT_TRUE(hud->busy);
}

TEST_F(HUDTapDispatchTest, SecondTapWithinTheMenuButtonsBusyPeriodIsDropped) {
    tapOn(hud->menuButton);
    // At this point only the busy flag can stop the second tap, so the missing feedback shows that
    // the tap was dropped and not that it merged with the first press.
    run(0.25f);  // the press feedback is over, the busy period is not
    EXPECT_FALSE(pressed(hud->menuButton));
    tapOn(hud->menuButton);
    EXPECT_FALSE(pressed(hud->menuButton));
    run(0.1f);
    // 0.35 s after the first tap the HUD is free, so the dropped tap did not prolong the period.
    EXPECT_FALSE(hud->busy);
}

TEST_F(HUDTapDispatchTest, RatingWindowTakesEveryTapAndIgnoresMisses) {
    // Opacity alone makes the window take taps here; its shown flag stays unset.
    hud->rateWindow->setOpacity(255);
    tapOn(hud->menuButton);
    EXPECT_FALSE(pressed(hud->menuButton));
    // A miss costs nothing: no busy period starts, so the very next tap can hit a button.
    EXPECT_FALSE(hud->busy);

    tapOn(hud->rateYesButton);
    EXPECT_TRUE(pressed(hud->rateYesButton));
    EXPECT_TRUE(HXGameManager::sharedGameManager()->rated);
    EXPECT_TRUE(logged("RateIt_Yes"));
}

TEST_F(HUDTapDispatchTest, RatingLaterLeavesTheRatedFlag) {
    hud->rateWindow->setOpacity(255);
    tapOn(hud->rateLaterButton);
    EXPECT_TRUE(pressed(hud->rateLaterButton));
    // Unlike the Yes button, this one leaves rated unset.
    EXPECT_FALSE(HXGameManager::sharedGameManager()->rated);
    EXPECT_TRUE(logged("RateIt_Later"));
}

TEST_F(HUDTapDispatchTest, OpenJournalServesOnlyItsCloseButton) {
    hud->journalWindow->setOpacity(255);
    tapOn(hud->hintButton);
    EXPECT_FALSE(pressed(hud->hintButton));
    tapOn(hud->journalCloseButton);
    EXPECT_TRUE(pressed(hud->journalCloseButton));
}

TEST_F(HUDTapDispatchTest, OptionsOkWithoutTheMenuResumesTheSceneAfterTheButtonDelay) {
    hud->optionsWindow->setOpacity(255);
    hud->optionsShown = true;
    tapOn(hud->optionsOkButton);
    EXPECT_TRUE(pressed(hud->optionsOkButton));
    // The post waits for the press feedback, so the count is still zero right after the tap and
    // reaches one within 0.25 s.
    EXPECT_EQ(*resumeScene, 0);
    run(0.25f);
    EXPECT_EQ(*resumeScene, 1);
}

TEST_F(HUDTapDispatchTest, OptionsOkOverTheMenuDoesNotResume) {
    hud->menuWindow->setOpacity(255);
    hud->menuShown = true;
    hud->optionsWindow->setOpacity(255);
    hud->optionsShown = true;
    tapOn(hud->optionsOkButton);
    EXPECT_TRUE(pressed(hud->optionsOkButton));
    // Waits as long as the test without the menu does, so a zero count means that no post was made
    // and not that one is still pending.
    run(0.25f);
    EXPECT_EQ(*resumeScene, 0);
}

TEST_F(HUDTapDispatchTest, MenuWindowIgnoresMissesButNotWhileOptionsAreOpen) {
    hud->menuWindow->setOpacity(255);
    hud->menuShown = true;
    tapOn(hud->hintButton);
    EXPECT_FALSE(pressed(hud->hintButton));
    tapOn(hud->resumeButton);
    EXPECT_TRUE(pressed(hud->resumeButton));

    // Lets the feedback and busy period of the resume tap run out; otherwise they would affect the
    // checks that follow.
    run(0.5f);
    hud->optionsShown = true;  // options above the menu, still fading in
    hud->optionsWindow->setOpacity(128);
    tapOn(hud->resumeButton);
    EXPECT_FALSE(pressed(hud->resumeButton));
    tapOn(hud->hintButton);
    EXPECT_FALSE(pressed(hud->hintButton));
}

// While any window is open (even one still fading in, before its buttons count as shown), no
// control of the HUD under it reacts to a tap.
TEST_F(HUDTapDispatchTest, AnOpenWindowLeavesEveryControlUnderItDead) {
    // With a full flask, a tap that slipped through to the flask or the hint button would post
    // ShowHint. A partly filled one would hide such a leak.
    hud->flaskLevel->setPercentage(100);
    const struct {
        const char* name;
        // A pointer to member, so one loop can set and clear the flag of each window through
        // hud->*entry.flag.
        bool HXHUDLayer::*flag;
        hx::Sprite* window;
    } windows[] = {{"menu", &HXHUDLayer::menuShown, hud->menuWindow},
                   {"options", &HXHUDLayer::optionsShown, hud->optionsWindow},
                   {"journal", &HXHUDLayer::journalShown, hud->journalWindow},
                   {"exit", &HXHUDLayer::exitShown, hud->exitWindow},
                   {"rating", &HXHUDLayer::rateShown, hud->rateWindow}};
    for (const auto& entry : windows) {
        // 128 is a window halfway through its fade and 255 a fully open one; five windows at two
        // opacities make ten rounds.
        for (const uint8_t opacity : {uint8_t{128}, uint8_t{255}}) {
            SCOPED_TRACE(std::string(entry.name) + " at opacity " + std::to_string(opacity));
            hud->*entry.flag = true;
            entry.window->setOpacity(opacity);
            for (const hx::Node* control : std::initializer_list<const hx::Node*>{hud->menuButton, hud->hintButton,
                                                                                  hud->flaskLevel, hud->diaryClosed}) {
                tapOn(control);
                // The HUD still claims the tap although no control reacts to it.
                EXPECT_TRUE(hud->ownsTap(centreOf(control)));
            }
            EXPECT_FALSE(pressed(hud->menuButton));
            EXPECT_FALSE(pressed(hud->hintButton));
            EXPECT_EQ(*showHint, 0);
            // Covers the journal button, which has no press feedback to look at: an accepted tap
            // on it would have started a busy period.
            EXPECT_FALSE(hud->busy);
            // Closes the window again before the next round, so that a failure belongs to the one
            // window named in the trace.
            hud->*entry.flag = false;
            entry.window->setOpacity(0);
        }
    }
}

// With no window open the HUD owns exactly the taps on its visible controls and items.
TEST_F(HUDTapDispatchTest, TheHudOwnsTapsOnItsVisibleControlsOnly) {
    // Replaces the fixture's HUD with one that holds an item; addWindows is not called for it, so
    // no test window can claim a tap.
    hud = makeHUD("key");
    run(kFrame);
    const hx::Node* key = hud->inventory.items[0];
    for (const hx::Node* control : std::initializer_list<const hx::Node*>{hud->menuButton, hud->hintButton,
                                                                          hud->flaskLevel, hud->diaryClosed, key}) {
        EXPECT_TRUE(hud->ownsTap(centreOf(control)));
    }
    // Not full, busy or pressed a moment ago: the flask's box is still the HUD's.
    hud->flaskLevel->setPercentage(40);
    hud->setBusy(1);
    EXPECT_TRUE(hud->ownsTap(centreOf(hud->flaskLevel)));
    // Halfway across the 1280 wide screen and far above the panel, where the HUD has no visible
    // control.
    EXPECT_FALSE(hud->ownsTap({640, 600}));

    hud->hideInventory();
    // Gives the inventory time to disappear; an item that can no longer be seen gives up its tap
    // area.
    run(0.2f);
    EXPECT_FALSE(hud->ownsTap(centreOf(key)));
    hud->hideHUD();
    run(kFrame);
    EXPECT_FALSE(hud->ownsTap(centreOf(hud->flaskLevel)));
    EXPECT_FALSE(hud->ownsTap(centreOf(hud->menuButton)));
}

TEST_F(HUDTapDispatchTest, MainMenuKeepsTheHudBusyForOneSecond) {
    hud->menuWindow->setOpacity(255);
    tapOn(hud->mainMenuButton);
    EXPECT_TRUE(pressed(hud->mainMenuButton));
    // At 0.9 s the HUD is still busy and at 1.05 s it is free, which brackets the one second.
    run(0.9f);
    EXPECT_TRUE(hud->busy);
    run(0.15f);
    EXPECT_FALSE(hud->busy);
}

TEST_F(HUDTapDispatchTest, ExitWindowTakesMissesUntilItCloses) {
    hud->exitWindow->setOpacity(255);
    hud->exitShown = true;
    tapOn(hud->menuButton);
    EXPECT_FALSE(pressed(hud->menuButton));
    tapOn(hud->exitNoButton);
    EXPECT_TRUE(pressed(hud->exitNoButton));
    // The No button closes the window within this time, and its busy period ends as well, so the
    // menu button is reachable again.
    run(0.5f);
    tapOn(hud->menuButton);
    EXPECT_TRUE(pressed(hud->menuButton));
}

TEST_F(HUDTapDispatchTest, HiddenHudStillServesOpenWindows) {
    hud->hideHUD();
    run(kFrame);
    hud->exitWindow->setOpacity(255);
    hud->exitShown = true;
    // Full on purpose, so that the zero ShowHint count shows the hidden controls ignoring the tap
    // and not an empty flask.
    hud->flaskLevel->setPercentage(100);

    for (const hx::Node* control :
         {static_cast<const hx::Node*>(hud->menuButton), static_cast<const hx::Node*>(hud->hintButton),
          static_cast<const hx::Node*>(hud->flaskLevel), static_cast<const hx::Node*>(hud->diaryClosed)}) {
        tapOn(control);
    }
    EXPECT_FALSE(hud->busy);
    EXPECT_EQ(*showHint, 0);

    tapOn(hud->exitYesButton);
    EXPECT_TRUE(pressed(hud->exitYesButton));
}

TEST_F(HUDTapDispatchTest, HideHudMakesTheControlsInvisible) {
    hud->hideHUD();
    run(kFrame);
    EXPECT_TRUE(hud->hudHidden);
    EXPECT_FALSE(hud->panel->isVisible());
    EXPECT_FALSE(hud->flask->isVisible());
    EXPECT_FALSE(hud->flaskLevel->isVisible());
    EXPECT_FALSE(hud->inventory.itemBatch->isVisible());
    // The two buttons are hidden through their opacity, whereas the panel, flask and item batch
    // are hidden through their visible flag.
    EXPECT_EQ(hud->menuButton->getOpacity(), 0);
    EXPECT_EQ(hud->hintButton->getOpacity(), 0);
}

TEST_F(HUDTapDispatchTest, HintButtonPostsOnlyWithAFullFlask) {
    // Just below the limit: the button still gives its feedback and makes the HUD busy, but posts
    // nothing.
    hud->flaskLevel->setPercentage(99.9f);
    tapOn(hud->hintButton);
    EXPECT_TRUE(pressed(hud->hintButton));
    EXPECT_TRUE(hud->busy);
    EXPECT_EQ(*showHint, 0);

    // The first tap's busy period has to end here, or the second tap would be dropped whatever the
    // flask holds.
    run(0.3f);
    hud->flaskLevel->setPercentage(100);
    tapOn(hud->hintButton);
    EXPECT_EQ(*showHint, 1);
}

TEST_F(HUDTapDispatchTest, FullFlaskPostsWithoutAButtonPress) {
    const hx::Rect box = hud->flaskLevel->getBoundingBox();
    // Tapped near the top to stay clear of the hint button. By the layout, that button reaches up
    // to 0.6 * 80 * s + 40 * s = 88 * s, and the flask's centre is already at 0.42 * 220 * s =
    // 92.4 * s.
    const hx::Vec2 top(box.origin.x + 0.5f * box.size.width, box.origin.y + 0.9f * box.size.height);
    hud->flaskLevel->setPercentage(99.9f);
    tap(hud, top);
    EXPECT_EQ(*showHint, 0);
    hud->flaskLevel->setPercentage(100);
    tap(hud, top);
    EXPECT_EQ(*showHint, 1);
    EXPECT_FALSE(pressed(hud->hintButton));
    // A tap on the flask starts no busy period, unlike one on the hint button.
    EXPECT_FALSE(hud->busy);
}

TEST_F(HUDTapDispatchTest, MenuButtonWinsWhereItOverlapsTheJournalButton) {
    const hx::Rect diary = hud->diaryClosed->getBoundingBox();
    const hx::Rect menu = hud->menuButton->getBoundingBox();
    // By the layout this is (156 * s, 80 * s): the menu button spans 8 * s to 88 * s in height,
    // and nine tenths of that is 80 * s, which is also the height of the diary's centre.
    const hx::Vec2 both(diary.origin.x + 0.5f * diary.size.width, menu.origin.y + 0.9f * menu.size.height);
    // Guards the premise: if the layout moved the two apart, a pressed menu button would prove
    // nothing about priority.
    ASSERT_TRUE(diary.containsPoint(both));
    tap(hud, both);
    EXPECT_TRUE(pressed(hud->menuButton));
}

TEST_F(HUDTapDispatchTest, JournalButtonKeepsTheHudBusyBriefly) {
    const hx::Rect diary = hud->diaryClosed->getBoundingBox();
    // Close to the diary's upper edge, above the menu button, which would otherwise win the tap.
    tap(hud, {diary.origin.x + 0.5f * diary.size.width, diary.origin.y + 0.95f * diary.size.height});
    EXPECT_FALSE(pressed(hud->menuButton));
    EXPECT_TRUE(hud->busy);
    run(0.12f);
    EXPECT_FALSE(hud->busy);
}

TEST_F(HUDTapDispatchTest, FadingButtonFallsThrough) {
    // One step below full opacity is enough to make the button ignore taps; only 255 counts as
    // shown.
    hud->menuButton->setOpacity(254);
    tapOn(hud->menuButton);
    EXPECT_FALSE(pressed(hud->menuButton));
    EXPECT_FALSE(hud->busy);
}

}  // namespace

namespace {

// The back key closes the top window first: rating, then options (resuming the scene), then the rest.
TEST_F(HUDTapDispatchTest, BackKeyClosesTheRatingWindowBeforeTheOptions) {
    // Only the flags are set and the windows stay transparent, so the back key goes by the flags
    // and not by opacity.
    hud->rateShown = true;
    hud->optionsShown = true;
    hud->onBackKey();
    EXPECT_TRUE(logged("RateItLater"));
    // The back key logs its own event name, which keeps it apart from a tap on the Later button.
    EXPECT_FALSE(logged("RateIt_Later"));
    // One press closes one window: the options below stay as they are, so nothing is resumed yet.
    EXPECT_EQ(*resumeScene, 0);
    EXPECT_TRUE(hud->busy);
}

TEST_F(HUDTapDispatchTest, BackKeyOnTheOptionsResumesEvenOverTheMenu) {
    hud->optionsShown = true;
    hud->menuShown = true;
    hud->onBackKey();
    // Posted at once, with no button delay to wait for, and also while the menu is flagged as
    // shown, which would hold the post back for the OK button.
    EXPECT_EQ(*resumeScene, 1);
    hud->onBackKey();  // within the 0.2 s busy period: dropped
    EXPECT_EQ(*resumeScene, 1);
    run(0.25f);
    EXPECT_FALSE(hud->busy);
}

}  // namespace
