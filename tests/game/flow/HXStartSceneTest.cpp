/*
 * Runs the title screen without a device: a test prepares the screen and the saved state, builds
 * the title, taps nodes at their world positions and steps time in frames of 1/60 s. Results are
 * read from the nodes, from nextScene and the Director's pending scene, and from the calls noted
 * by the HUD and the platform host. The game manager, the Director and nextScene are shared state,
 * so order matters: screen, description and visit count must be set before the title is created,
 * because construction reads them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/nodes/Label.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/runtime/Director.h"
#include "game/app/HXPlatformHelper.h"
#include "game/app/HXRecordingPlatformHost.h"
#include "game/flow/HXStartScene.h"
#include "game/hud/HXHUDLayer.h"
#include "game/widgets/HXButton.h"
#include "tests/game/scene/SceneTestFixture.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The picture of the demo's title: a background and the statue the play button stands on.
const char* const kTitleDescription = R"(<scene type="start_scene"/>
<batch file="title">
	<sprite frame="title_background" x="0" y="0"/>
	<sprite frame="statue" x="130" y="250"/>
</batch>
)";

// A HUD that notes the rating offers instead of opening its window.
class RecordingHUD : public HXHUDLayer {
public:
    // The HUD is returned autoreleased, so it stays alive past the next drain only if a parent
    // such as the scene has taken it as a child.
    static RecordingHUD* create() {
        auto* hud = new RecordingHUD();
        hud->init();
        hud->autorelease();
        return hud;
    }
    void showRateWindow() override { ++rateOffers; }
    // Counts for one HUD; enterTitle makes a new one, so the count starts again at zero with each
    // entry.
    int rateOffers = 0;
};

}  // namespace

// The title in a running scene with a recording HUD, over in-memory atlases and logos whose
// sizes are known, and a recording host.
class StartSceneTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        hx::Director::resetShared();
        HXPlatformHelper::setHost(&host_);
        prepareScreen(1280, 800);
        writeScene("start_scene", kTitleDescription);
    }

    // The order matters: resetting the Director lets go of the running scene, the drain then frees
    // autoreleased nodes, and the host is unset last, so nodes that go away can still reach it.
    // The host pointer must be cleared because host_ dies with the fixture.
    void TearDown() override {
        hx::Director::resetShared();
        hx::AutoreleasePool::shared().drain();
        HXPlatformHelper::setHost(nullptr);
        SceneTest::TearDown();
    }

    // May be called again inside a test to change the screen. Titles built earlier keep their old
    // layout, so create a new one afterwards.
    void prepareScreen(float width, float height) {
        useScreen(width, height);
        hx::Director::shared().setWinSize({width, height});
        addAtlas("title", {{"title_background", 1280, 800}, {"statue", 200, 300}});
        addAtlas("interface", {{"button_play", 160, 80},
                               {"main", 640, 420},
                               {"button-1-1", 200, 64},
                               {"button-1-2", 180, 50},
                               {"button-5-1", 240, 60},
                               {"button-5-2", 220, 50}});
        addPicture("Localized/" + languageSuffix + "/logo_1.png", 400, 100);
        addPicture("Localized/" + languageSuffix + "/logo_2.png", 300, 40);
        writeStrings({{"play", "Play"},
                      {"new_game", "New game"},
                      {"options", "Options"},
                      {"subscribe", "Subscribe"},
                      {"new_game_confirmation", "Start again"},
                      {"yes", "Yes"},
                      {"no", "No"}});
    }

    // Builds the title as the loader does and puts its scene on the stage.
    HXStartScene* enterTitle() {
        // Drops the scene of an earlier entry, so a test can enter the title several times in a
        // loop.
        hx::Director::resetShared();
        nextScene = "start_scene";
        hx::Scene* scene = hx::Scene::create();
        hud_ = RecordingHUD::create();
        hud_->hideHUD();
        scene->addChild(hud_, HXLayer::kHudZOrder);
        HXStartScene* title = HXStartScene::create();
        scene->addChild(title, HXLayer::kZOrder, HXLayer::kTag);
        // Set before the scene runs, because the rating offer that follows entering goes to this
        // HUD.
        title->hud = hud_;
        hx::Director::shared().runWithScene(scene);
        return title;
    }

    static void run(float seconds) {
        // Adding 0.5 before the cast rounds to the nearest frame, so 0.45 s gives 27 frames even
        // if the product falls slightly below 27.
        const int frames = static_cast<int>(seconds * 60 + 0.5f);
        for (int i = 0; i < frames; ++i) {
            step(kFrame);
        }
    }

    // The bounding box is in the parent's coordinates, so the parent does the conversion and the
    // node must have one. For the yes and no buttons this takes in the position and scale of the
    // window they sit in.
    static hx::Vec2 centreOf(const hx::Node* node) {
        const hx::Rect box = node->getBoundingBox();
        const hx::Vec2 centre(box.origin.x + 0.5f * box.size.width, box.origin.y + 0.5f * box.size.height);
        return node->getParent()->convertToWorldSpace(centre);
    }

    // Calls the touch handler directly, so what a tap changes at once, such as busy, can be
    // checked before any frame is stepped.
    static void tapOn(HXStartScene* title, const hx::Node* node) { title->processTouch(centreOf(node)); }

    // Taps the new-game button and waits until the window has faded in.
    static void openWindow(HXStartScene* title) {
        tapOn(title, title->newGameButton);
        // Long enough for the fade and for busy to clear; a tap sent while the title is busy would
        // be ignored. A failed assertion below leaves this helper but not the calling test.
        run(0.6f);
        ASSERT_TRUE(title->isConfirmationWindowOpen());
    }

    static void expectPosition(const hx::Node* node, hx::Vec2 expected) {
        // The tolerance absorbs float rounding from scales such as 16/15, which have no exact
        // binary form.
        EXPECT_NEAR(node->getPosition().x, expected.x, 0.01f);
        EXPECT_NEAR(node->getPosition().y, expected.y, 0.01f);
    }

    // Method and arguments must both match exactly. With args left out, a call that was recorded
    // with arguments does not count.
    [[nodiscard]] bool hostWasAsked(const std::string& method, const std::vector<std::string>& args = {}) const {
        for (const HXRecordingPlatformHost::Call& call : host_.calls()) {
            if (call.method == method && call.args == args) {
                return true;
            }
        }
        return false;
    }

    static HXGameManager& manager() { return *HXGameManager::sharedGameManager(); }

    // Not owned: the scene keeps the HUD alive. It is null until enterTitle runs, so tests that
    // just create a title must not use it.
    RecordingHUD* hud_ = nullptr;

private:
    // Puts an opaque white texture, four bytes of 255 per pixel, into the cache under the file's
    // full path, so that a lookup by that path finds it without an image on disk.
    static void addPicture(const std::string& file, int width, int height) {
        hx::Texture2D* texture = hx::Texture2D::createWithPixels(
            width, height, std::vector<uint8_t>(static_cast<std::size_t>(width * height * 4), 255));
        hx::TextureCache::shared().addTexture(texture, hx::FileUtils::shared().fullPathForFilename(file));
    }

    // GoogleTest builds a new fixture for each test, so the recorded calls start empty every time.
    HXRecordingPlatformHost host_;
};

// --- rating offer ---

TEST(StartSceneRatingRule, OffersEveryFifthVisitUntilRatedOrWhenAsked) {
    struct Case {
        int32_t visits;
        bool rated;
        bool showRate;
        bool offered;
    };
    // Up to the first visit showRate alone decides, even for a rated game: {1, true, true} offers.
    // From the second visit on, a rated game gets no offer, as in {5, true, true}; an unrated one
    // gets it on multiples of five or when showRate is set, so 10 offers, 6 does not, and 6 with
    // showRate does.
    const Case cases[] = {
        {1, false, false, false}, {1, false, true, true},   {1, true, true, true},   {0, true, true, true},
        {2, false, false, false}, {4, false, false, false}, {5, false, false, true}, {6, false, false, false},
        {6, false, true, true},   {10, false, false, true}, {5, true, false, false}, {5, true, true, false},
        {7, true, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HXStartScene::shouldOfferRating(c.visits, c.rated, c.showRate), c.offered)
            << "visits " << c.visits << " rated " << c.rated << " showRate " << c.showRate;
    }
}

TEST_F(StartSceneTest, EachConstructionCountsOneVisit) {
    manager().timesStartSceneVisited = 3;
    // Neither title enters a running scene, so the count goes from 3 to 5 by construction alone.
    HXStartScene::create();
    HXStartScene::create();
    EXPECT_EQ(manager().timesStartSceneVisited, 5);
}

// The count is read from the common state, where any number may stand: at its limit it stays.
TEST_F(StartSceneTest, AVisitCountAtItsLimitStaysThere) {
    // This is the largest int32_t; adding one more would be signed overflow, which is undefined
    // behaviour.
    manager().timesStartSceneVisited = 2147483647;
    HXStartScene::create();
    EXPECT_EQ(manager().timesStartSceneVisited, 2147483647);
}

TEST_F(StartSceneTest, FifthVisitOffersRatingHalfASecondAfterEntering) {
    // Construction raises the count to 5, which makes the offer due. The two runs then bracket the
    // half second: 27 frames are 0.45 s, and 6 more make 0.55 s.
    manager().timesStartSceneVisited = 4;
    enterTitle();
    run(0.45f);
    EXPECT_EQ(hud_->rateOffers, 0);
    run(0.1f);
    EXPECT_EQ(hud_->rateOffers, 1);
    run(2);
    EXPECT_EQ(hud_->rateOffers, 1);
}

TEST_F(StartSceneTest, VisitsThatAreNotDueOfferNothing) {
    struct Case {
        int32_t visitsBefore;
        bool rated;
    };
    // Construction adds one, so the visits judged are 1, 6, 5 and 10. The first two are not
    // multiples of five; the last two are, but the game is already rated.
    for (const Case c : {Case{0, false}, Case{5, false}, Case{4, true}, Case{9, true}}) {
        manager().timesStartSceneVisited = c.visitsBefore;
        manager().rated = c.rated;
        enterTitle();
        run(1);
        EXPECT_EQ(hud_->rateOffers, 0) << "visit " << c.visitsBefore + 1 << " rated " << c.rated;
    }
}

TEST_F(StartSceneTest, FirstStartOffersRatingOnlyWhenAsked) {
    manager().showRate = true;
    enterTitle();
    run(0.6f);
    EXPECT_EQ(manager().timesStartSceneVisited, 1);
    EXPECT_EQ(hud_->rateOffers, 1);
}

// --- building and layout ---

TEST_F(StartSceneTest, LayoutFollowsLogosStatueAndScreen) {
    struct Case {
        float width;
        float height;
        hx::Vec2 logo1;
        hx::Vec2 logo2;
        hx::Vec2 play;
        float menuY[3];
        float buttonScale;
        float windowScale;
    };
    // 1280 x 800: s = 16/15, ss = 1. 480 x 320: s = 0.4, ss = 2 (the low-resolution set).
    const Case cases[] = {
        {1280, 800, {1056, 752}, {1056, 736}, {183.4667f, 360}, {640, 560, 480}, 16.0f / 15, 16.0f / 15},
        {480, 320, {396, 302}, {396, 296}, {101.6f, 70}, {260, 230, 200}, 0.8f, 1.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.width)) + "x" + std::to_string(static_cast<int>(c.height)));
        prepareScreen(c.width, c.height);
        HXStartScene* title = HXStartScene::create();
        expectPosition(title->logo1, c.logo1);
        expectPosition(title->logo2, c.logo2);
        expectPosition(title->playButton, c.play);
        EXPECT_FLOAT_EQ(title->playButton->getScale(), c.buttonScale);
        // Listed from top to bottom, in the order of menuY; the column shares its x with the first
        // logo.
        const HXButton* column[] = {title->newGameButton, title->optionsButton, title->subscribeButton};
        for (int row = 0; row < 3; ++row) {
            expectPosition(column[row], {c.logo1.x, c.menuY[row]});
            EXPECT_FLOAT_EQ(column[row]->getScale(), c.buttonScale);
            EXPECT_EQ(column[row]->getOpacity(), 255);
        }
        EXPECT_EQ(title->newGameButton->getString(), "New game");
        expectPosition(title->confirmWindow, {c.width / 2, c.height / 2});
        EXPECT_FLOAT_EQ(title->confirmWindow->getScale(), c.windowScale);
        EXPECT_EQ(title->blackScreen->getBoundingBox().size, hx::Size(c.width, c.height));
    }
}

TEST_F(StartSceneTest, WindowAndAnswersStartHidden) {
    HXStartScene* title = enterTitle();
    step(kFrame);
    EXPECT_FALSE(title->isConfirmationWindowOpen());
    EXPECT_EQ(title->confirmWindow->getOpacity(), 0);
    EXPECT_EQ(title->confirmText->getOpacity(), 0);
    EXPECT_EQ(title->confirmText->getString(), "Start again");
    EXPECT_EQ(title->yesButton->getOpacity(), 0);
    EXPECT_EQ(title->noButton->getOpacity(), 0);
    EXPECT_EQ(title->yesButton->getParent(), title->confirmWindow);
    EXPECT_EQ(title->blackScreen->getOpacity(), 0);
    // The buttons are children of the window, so these are places in its own unscaled 640 by 420
    // area: (192, 126) and (448, 126).
    expectPosition(title->yesButton, {0.3f * 640, 0.3f * 420});
    expectPosition(title->noButton, {0.7f * 640, 0.3f * 420});
}

TEST_F(StartSceneTest, PictureComesFromTheDescriptionAndTapsReachEveryBand) {
    HXStartScene* title = HXStartScene::create();
    EXPECT_NE(title->nodeByName("statue"), nullptr);
    EXPECT_NE(title->nodeByName("title_background"), nullptr);
    EXPECT_EQ(title->sceneType, HXLayer::SceneType::Plain);
    EXPECT_EQ(title->locationName, "start_scene");
    EXPECT_FALSE(title->filterHudTaps);
    EXPECT_FLOAT_EQ(title->maxScale(), 1.0f);
}

TEST_F(StartSceneTest, BatchesStackInStepsOfTen) {
    writeScene("start_scene", R"(<batch file="title"><sprite frame="title_background" x="0" y="0"/></batch>
<batch file="title"><sprite frame="statue" x="130" y="250"/></batch>)");
    HXStartScene* title = HXStartScene::create();
    // The order belongs to the batch, not to the sprite, so it is read from the sprite's parent.
    // The first batch in the description gets 0, the second 10.
    EXPECT_EQ(title->nodeByName("title_background")->getParent()->getLocalZOrder(), 0);
    EXPECT_EQ(title->nodeByName("statue")->getParent()->getLocalZOrder(), 10);
}

TEST_F(StartSceneTest, PictureWithoutStatueGetsPlayButtonAtFixedPoint) {
    writeScene("start_scene", R"(<batch file="title"><sprite frame="title_background" x="0" y="0"/></batch>)");
    HXStartScene* title = HXStartScene::create();
    // This is (320, 360). With the statue present the height is 360 as well, so it is x, 183.47
    // there, that tells the fallback apart.
    expectPosition(title->playButton, {0.25f * 1280, 0.45f * 800});
    EXPECT_TRUE(logHas("no sprite named statue"));
}

TEST_F(StartSceneTest, MissingDescriptionStillBuildsTheMenu) {
    // The tag is never closed, so the description yields no sprites. The menu and the window must
    // not depend on it, since the player needs them to go on.
    writeScene("start_scene", "<batch");
    HXStartScene* title = HXStartScene::create();
    EXPECT_TRUE(title->sprites.empty());
    ASSERT_NE(title->newGameButton, nullptr);
    ASSERT_NE(title->confirmWindow, nullptr);
}

TEST_F(StartSceneTest, TopLevelScriptRunsOnceWhileBuilding) {
    // The script stands outside the batches, and its variable is already set when create returns,
    // without the scene being entered.
    writeScene("start_scene", std::string(kTitleDescription) + "<script>\n\tset_variable(title_seen, 1);\n</script>");
    HXStartScene::create();
    EXPECT_EQ(manager().getVariable("title_seen"), 1);
}

// --- confirmation window ---

TEST_F(StartSceneTest, NewGameOpensWindowOverDimmedPicture) {
    HXStartScene* title = enterTitle();
    tapOn(title, title->newGameButton);
    // Busy is set by the tap itself, before any frame, which keeps a second tap from starting
    // another action during the fade.
    EXPECT_TRUE(title->busy);
    run(0.25f);
    // Fading in: not open yet.
    EXPECT_FALSE(title->isConfirmationWindowOpen());
    run(0.1f);
    EXPECT_TRUE(title->isConfirmationWindowOpen());
    EXPECT_EQ(title->confirmText->getOpacity(), 255);
    EXPECT_EQ(title->yesButton->getOpacity(), 255);
    EXPECT_EQ(title->noButton->getOpacity(), 255);
    EXPECT_EQ(title->blackScreen->getOpacity(), HXStartScene::kBlackScreenOpacity);
    // Now 0.55 s after the tap. The window already counted as open at 0.35 s, so being open does
    // not by itself mean that the title takes taps again.
    run(0.2f);
    EXPECT_FALSE(title->busy);
}

TEST_F(StartSceneTest, OpenWindowTakesTapsAwayFromTheMenuAndPlay) {
    HXStartScene* title = enterTitle();
    openWindow(title);
    // A marker that is no location name, so any write by the play button would show.
    nextScene = "unchanged";
    tapOn(title, title->playButton);
    tapOn(title, title->subscribeButton);
    EXPECT_FALSE(title->busy);
    // Play sets its scene within 0.25 s of a tap, so this wait is long enough for a tap that got
    // through to show its effect.
    run(1.5f);
    EXPECT_EQ(nextScene, "unchanged");
    EXPECT_FALSE(hx::Director::shared().hasPendingScene());
    EXPECT_FALSE(hostWasAsked("showSubscribe"));
    EXPECT_TRUE(title->isConfirmationWindowOpen());
}

TEST_F(StartSceneTest, NoClosesTheWindowAndKeepsTheProfile) {
    // A saved location that must survive the answer no; answering yes below wipes the same kind of
    // entry.
    manager().saveCurrentSceneName("river");
    HXStartScene* title = enterTitle();
    openWindow(title);
    tapOn(title, title->noButton);
    run(0.5f);
    EXPECT_FALSE(title->isConfirmationWindowOpen());
    EXPECT_EQ(title->confirmWindow->getOpacity(), 0);
    EXPECT_EQ(title->blackScreen->getOpacity(), 0);
    EXPECT_EQ(title->noButton->getOpacity(), 0);
    EXPECT_EQ(manager().loadCurrentSceneName(), "river");
    EXPECT_FALSE(hx::Director::shared().hasPendingScene());
}

TEST_F(StartSceneTest, YesEmptiesTheProfileAndStartsAtTheFirstLocation) {
    manager().saveCurrentSceneName("river");
    manager().setVariable("door_open", "1");
    HXStartScene* title = enterTitle();
    openWindow(title);
    tapOn(title, title->yesButton);
    // The profile is emptied by the tap itself, and a variable that is gone reads as 0. The scene
    // change follows later, once the button's press has played.
    EXPECT_EQ(manager().getVariable("door_open"), 0);
    EXPECT_FALSE(hx::Director::shared().hasPendingScene());
    run(0.25f);
    EXPECT_EQ(nextScene, "greenhouse");
    EXPECT_TRUE(hx::Director::shared().hasPendingScene());
}

TEST_F(StartSceneTest, TapBesideTheAnswersDoesNothing) {
    HXStartScene* title = enterTitle();
    openWindow(title);
    // The middle of the screen, where the window is placed; the answers sit lower, at 0.3 of the
    // window's height.
    title->processTouch({640, 400});
    EXPECT_FALSE(title->busy);
    run(0.5f);
    EXPECT_TRUE(title->isConfirmationWindowOpen());
}

// --- back key ---

TEST_F(StartSceneTest, BackKeyClosesTheOpenWindow) {
    HXStartScene* title = enterTitle();
    openWindow(title);
    EXPECT_TRUE(title->onBackClicked());
    run(0.2f);
    EXPECT_FALSE(title->isConfirmationWindowOpen());
    EXPECT_EQ(title->blackScreen->getOpacity(), 0);
    // One press does one thing: closing the window must not also bring up the offer to leave the
    // game.
    EXPECT_FALSE(hud_->exitShown);
}

TEST_F(StartSceneTest, BackKeyWithoutWindowOffersToLeaveTheGame) {
    HXStartScene* title = enterTitle();
    EXPECT_TRUE(title->onBackClicked());
    EXPECT_TRUE(hud_->exitShown);
    // Gives a fade time to show, so that the window is not found closed just because it was looked
    // at too early.
    run(0.2f);
    EXPECT_FALSE(title->isConfirmationWindowOpen());
    EXPECT_EQ(title->confirmWindow->getOpacity(), 0);
}

// --- play and the menu ---

TEST_F(StartSceneTest, PlayResumesTheSavedLocationAfterItsPress) {
    writeScene("river", "<scene/>");
    manager().saveCurrentSceneName("river");
    HXStartScene* title = enterTitle();
    // Kept for comparison because the resting scale depends on the screen, 16/15 here, and the
    // press must return to it rather than to 1.
    const float scale = title->playButton->getScale();
    tapOn(title, title->playButton);
    EXPECT_TRUE(title->busy);
    // In the middle of the press: the button is smaller and darker, and the scene change has not
    // been asked for. At 0.25 s in all, the change is pending and the button looks as before.
    run(0.1f);
    EXPECT_LT(title->playButton->getScale(), scale);
    EXPECT_EQ(title->playButton->getColor(), (hx::Color3B{150, 150, 150}));
    EXPECT_FALSE(hx::Director::shared().hasPendingScene());
    run(0.15f);
    EXPECT_EQ(nextScene, "river");
    EXPECT_TRUE(hx::Director::shared().hasPendingScene());
    EXPECT_FLOAT_EQ(title->playButton->getScale(), scale);
    EXPECT_EQ(title->playButton->getColor(), hx::Color3B::white());
}

TEST_F(StartSceneTest, PlayAfterTheStoryEndStartsAFreshProfile) {
    manager().saveCurrentSceneName("river");
    manager().setVariable("door_open", "1");
    manager().profileClearPending = true;
    HXStartScene* title = enterTitle();
    tapOn(title, title->playButton);
    // Checked before any frame runs: the tap clears the profile at once, so the location chosen
    // after the press is the first one and not the saved "river".
    EXPECT_FALSE(manager().profileClearPending);
    EXPECT_EQ(manager().getVariable("door_open"), 0);
    run(0.25f);
    EXPECT_EQ(nextScene, "greenhouse");
}

TEST_F(StartSceneTest, BusyTitleIgnoresTaps) {
    HXStartScene* title = enterTitle();
    tapOn(title, title->subscribeButton);
    // The first tap has made the title busy, so this one is dropped rather than queued. The 0.4 s
    // below would be enough for play to set a pending scene.
    tapOn(title, title->playButton);
    run(0.4f);
    EXPECT_TRUE(hostWasAsked("showSubscribe"));
    EXPECT_TRUE(hostWasAsked("logEvent", {"Subscribe_Tap"}));
    EXPECT_FALSE(hx::Director::shared().hasPendingScene());
}

TEST_F(StartSceneTest, OptionsPauseTheTitle) {
    HXStartScene* title = enterTitle();
    tapOn(title, title->optionsButton);
    run(0.1f);
    // The pause comes with the end of the button's press, between 0.1 s and 0.25 s after the tap,
    // and not with the tap itself.
    EXPECT_FALSE(hx::Scheduler::shared().isTargetPaused(title));
    run(0.15f);
    EXPECT_TRUE(hx::Scheduler::shared().isTargetPaused(title));
    EXPECT_TRUE(hud_->optionsShown);
    // Closing the options posts "ResumeScene".
    hx::NotificationCenter::shared().postNotification("ResumeScene");
    EXPECT_FALSE(hx::Scheduler::shared().isTargetPaused(title));
}

TEST_F(StartSceneTest, TapsDoNotPassThroughAnOpenHudWindow) {
    HXStartScene* title = enterTitle();
    // Setting the flag stands in for an open rating window; the title must refuse the tap
    // outright, so busy stays false.
    hud_->rateShown = true;
    tapOn(title, title->newGameButton);
    EXPECT_FALSE(title->busy);
    run(0.5f);
    EXPECT_FALSE(title->isConfirmationWindowOpen());
}

TEST_F(StartSceneTest, SceneHoldsHiddenHudAndTitle) {
    // The scene is not run by the Director here, so the RefPtr holds it during the checks. Tag and
    // z-orders are the ones enterTitle uses, which keeps the fixture's hand-built scene in line
    // with this factory.
    hx::RefPtr<hx::Scene> scene(HXStartScene::scene());
    auto* title = dynamic_cast<HXStartScene*>(scene->getChildByTag(HXLayer::kTag));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getLocalZOrder(), HXLayer::kZOrder);
    ASSERT_NE(title->hud, nullptr);
    EXPECT_EQ(title->hud->getParent(), scene.get());
    EXPECT_EQ(title->hud->getLocalZOrder(), HXLayer::kHudZOrder);
    EXPECT_TRUE(title->hud->hudHidden);
}
