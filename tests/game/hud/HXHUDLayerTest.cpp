/*
 * Checks the timed behaviour of the HUD layer: the busy flag, fades, character and screen texts,
 * the panel, and what is left behind on destruction. Each test calls a method, advances the clock
 * with run(), and compares opacity, position or flags just before and after the moment a change is
 * due. The waits add up within a test, so altering one shifts every later check.
 */
#include <gtest/gtest.h>

#include "engine/nodes/Label.h"
#include "engine/nodes/NineSlice.h"
#include "engine/nodes/ProgressBar.h"
#include "engine/nodes/Sprite.h"
#include "tests/game/hud/HUDTestFixture.h"

namespace {

class HUDLayerTest : public HUDTest {
protected:
    void SetUp() override {
        HUDTest::SetUp();
        // Written before makeHUD, since the HUD reads its first character text, prof_second1,
        // while it is being built.
        writeStrings({{"prof_second1", "Hello"}, {"first", "One"}, {"second", "A longer second text to say"}});
        hud = makeHUD();
    }

    HXHUDLayer* hud = nullptr;
};

TEST_F(HUDLayerTest, EarlierEndingBusyCallWins) {
    hud->setBusy(1.0f);
    run(0.1f);
    // Made at 0.1 s, so it ends at 0.4 s. The checks fall at 0.38 s, still busy, and at 0.42 s,
    // free again.
    hud->setBusy(0.3f);
    run(0.28f);
    EXPECT_TRUE(hud->busy);
    run(0.04f);
    EXPECT_FALSE(hud->busy);  // 0.4 s after the first call, not 1.0 s
    // Starts at 0.42 s and ends at 0.62 s; the check at 1.04 s lies beyond both this end and the
    // first call's.
    hud->setBusy(0.2f);
    run(0.62f);  // the first call's pending clear fires at 1.0 s
    EXPECT_FALSE(hud->busy);
}

TEST_F(HUDLayerTest, FadeOutAllCoversEverythingUntilFadeInAll) {
    hud->fadeOutAll();
    EXPECT_TRUE(hud->busy);
    EXPECT_EQ(hud->blackScreen->getLocalZOrder(), HXHUDLayer::kFadeAllZOrder);
    run(0.52f);
    EXPECT_EQ(hud->blackScreen->getOpacity(), 255);
    EXPECT_FALSE(hud->busy);

    hud->fadeInAll();
    run(0.52f);
    EXPECT_EQ(hud->blackScreen->getOpacity(), 0);
    // Fading in does not lower the black screen again; showBlackScreen moves it back to its
    // ordinary z-order.
    EXPECT_EQ(hud->blackScreen->getLocalZOrder(), HXHUDLayer::kFadeAllZOrder);

    hud->showBlackScreen();
    run(0.12f);
    EXPECT_EQ(hud->blackScreen->getLocalZOrder(), HXHUDLayer::kBlackScreenZOrder);
    // The ordinary black screen only dims what is below it, stopping at 180, while fadeOutAll goes
    // to a full 255.
    EXPECT_EQ(hud->blackScreen->getOpacity(), 180);
    hud->hideBlackScreen();
    run(0.12f);
    EXPECT_EQ(hud->blackScreen->getOpacity(), 0);
}

TEST_F(HUDLayerTest, SecondCharacterTextReplacesTheFirst) {
    hud->showProfText("first");
    // Called with no frame in between, so the first text is replaced while its own fade has not
    // yet begun to run.
    hud->showProfText("second");
    run(0.35f);
    // Counts the labels at z-order 10 among the direct children: a leftover label of the first
    // text would make it two.
    int labels = 0;
    for (const hx::Node* child : hud->getChildren()) {
        if (const auto* label = dynamic_cast<const hx::Label*>(child);
            label != nullptr && label->getLocalZOrder() == 10) {
            ++labels;
            EXPECT_EQ(label->getString(), "A longer second text to say");
        }
    }
    EXPECT_EQ(labels, 1);
    EXPECT_EQ(hud->profText->getOpacity(), 255);
    EXPECT_EQ(hud->talkBubble->getOpacity(), 255);
    // The bubble grows with its text: 5% of the 800 high screen, which is 40, plus the height of
    // the wrapped label.
    EXPECT_NEAR(hud->talkBubble->getBoundingBox().size.height,
                0.05f * 800 + hud->profText->getBoundingBox().size.height, 1e-3f);

    hud->hideProfText();
    run(0.35f);
    EXPECT_EQ(hud->profText->getOpacity(), 0);
    EXPECT_EQ(hud->talkBubble->getOpacity(), 0);
}

TEST_F(HUDLayerTest, PortraitFadesInAndOut) {
    hud->showProf();
    run(0.32f);
    EXPECT_EQ(hud->profSprite->getOpacity(), 255);
    hud->hideProf();
    run(0.32f);
    EXPECT_EQ(hud->profSprite->getOpacity(), 0);
}

TEST_F(HUDLayerTest, ScreenTextShowsForSevenSecondsAndRestartsWithNewText) {
    hud->showScreenText("first");
    run(0.12f);
    EXPECT_EQ(hud->screenText->getOpacity(), 255);
    EXPECT_EQ(hud->screenTextBack->getOpacity(), 200);
    run(5);
    // Shown at 5.12 s, so its seven seconds end after 12.12 s. Had the first text's timer
    // survived, it would have hidden the label long before the check at 11.62 s.
    hud->showScreenText("second");
    run(6.5f);  // 11.6 s after the first text: the second one still shows
    EXPECT_EQ(hud->screenText->getString(), "second");
    EXPECT_EQ(hud->screenText->getOpacity(), 255);
    // Brings the second text to 7.25 s, which covers its display time and the fade at the end.
    run(0.75f);
    EXPECT_EQ(hud->screenText->getOpacity(), 0);
    EXPECT_EQ(hud->screenTextBack->getOpacity(), 0);
}

TEST_F(HUDLayerTest, HideScreenTextCutsThePeriodShort) {
    hud->showScreenText("text");
    run(1);
    hud->hideScreenText();
    run(0.12f);
    EXPECT_EQ(hud->screenText->getOpacity(), 0);
    // No action may remain, or the hide scheduled by showScreenText could still fire and cut a
    // later text short.
    EXPECT_EQ(hud->screenText->getNumberOfRunningActions(), 0u);
}

TEST_F(HUDLayerTest, PanelMovesByHalfItsHeight) {
    const float start = hud->panel->getPositionY();
    // Taken from the bounding box, so it is half the height on screen, after scaling.
    const float half = 0.5f * hud->panel->getBoundingBox().size.height;
    hud->showPanel();
    run(0.52f);
    EXPECT_NEAR(hud->panel->getPositionY(), start + half, 1e-3f);
    EXPECT_EQ(hud->decorPanel->getOpacity(), 255);
    hud->hidePanel();
    // The decoration is still opaque 0.38 s into the move and gone by 0.53 s, so it fades only
    // near the end of the slide.
    run(0.38f);
    EXPECT_EQ(hud->decorPanel->getOpacity(), 255);
    run(0.15f);
    EXPECT_NEAR(hud->panel->getPositionY(), start, 1e-3f);
    EXPECT_EQ(hud->decorPanel->getOpacity(), 0);
}

TEST_F(HUDLayerTest, ResumeNotificationIsPosted) {
    // The returned pointer leads to a counter that goes up with each post, so it has to be
    // requested before the call under test.
    int* posts = countPosts("ResumeScene");
    hud->sendResumeNotification();
    EXPECT_EQ(*posts, 1);
}

TEST_F(HUDLayerTest, DestructionCarriesTheFlaskChargeAndStopsObserving) {
    hud->flaskLevel->setPercentage(42);
    // Without this precondition the last check would also pass for a HUD that had never
    // registered.
    ASSERT_TRUE(hx::NotificationCenter::shared().hasObserver(hud, "ShowMenu"));
    // Kept because the HUD is gone after destroyScene; from then on the address serves only as a
    // lookup key and is not dereferenced.
    const void* address = hud;
    destroyScene();
    EXPECT_FLOAT_EQ(HXGameManager::sharedGameManager()->hintStatus, 42);
    EXPECT_FALSE(hx::NotificationCenter::shared().hasObserver(address, "ShowMenu"));
}

}  // namespace
