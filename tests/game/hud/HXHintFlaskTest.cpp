/*
 * Checks the hint flask of the HUD: how long it refills, when its stars twinkle, how scene and
 * item hints glow, and how the penalty branches are laid out and pulse. Apart from the check of
 * the refill formula, the tests build a HUD with a saved fill level, act on it and step time with
 * run, often stopping just before and just after an expected change. The saved level lives in the
 * shared game manager, so it has to be set before the HUD is built. The last test follows it
 * through a destroyed HUD into the next one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

#include "engine/nodes/ProgressBar.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatch.h"
#include "game/hud/HXHintFlask.h"
#include "tests/game/hud/HUDTestFixture.h"

namespace {

// A HUD whose atlas also has the penalty branches, made with a chosen saved flask level.
class HintFlaskTest : public HUDTest {
protected:
    void SetUp() override {
        // The base set-up comes first, because addPenaltyFrames looks up a texture that has to be
        // in the cache already.
        HUDTest::SetUp();
        addPenaltyFrames();
        writeStrings({{"prof_second1", "Hello"}, {"menu", "Menu"}, {"hint", "Hint"}});
    }

    HXHUDLayer* makeHUDAtLevel(float level) {
        // Written before makeHUD, since a new HUD starts its flask from this saved level.
        HXGameManager::sharedGameManager()->hintStatus = level;
        hud = makeHUD();
        return hud;
    }

    static void addPenaltyFrames() {
        const std::string key = hx::FileUtils::shared().fullPathForFilename(interfaceTextureName);
        // The branch frames are cut from the interface texture, so the branches share an atlas
        // with the other HUD sprites and can sit in hudBatch.
        hx::Texture2D* texture = hx::TextureCache::shared().textureForKey(key);
        for (const auto& [name, width, height] :
             {FrameSpec{"barb_1.png", 400, 100}, FrameSpec{"barb_2.png", 200, 300},
              FrameSpec{"barb_1_glow.png", 420, 120}, FrameSpec{"barb_2_glow.png", 220, 320}}) {
            // The rects all start at the origin and overlap; the tests read sizes and frame names,
            // not pixels.
            hx::SpriteFrameCache::shared().addSpriteFrame(
                hx::SpriteFrame::create(texture, hx::Rect(0, 0, width, height)), name);
        }
    }

    [[nodiscard]] float level() const { return hud->flaskLevel->getPercentage(); }

    static int effectPlays(const std::string& ending) {
        // Matching by ending keeps the folder a sound was played from out of the count.
        const auto played = hx::AudioEngine::shared().snapshot().played;
        return static_cast<int>(std::count_if(played.begin(), played.end(),
                                              [&](const std::string& file) { return file.ends_with(ending); }));
    }

    HXHUDLayer* hud = nullptr;
};

TEST_F(HintFlaskTest, RefillTakesTheShareOfFortyFiveSecondsStillToFill) {
    EXPECT_FLOAT_EQ(HXHintFlask::refillSeconds(0), 45);
    // The time is 45 s times the missing share: at level 55 that is 0.45 * 45 = 20.25 s.
    EXPECT_FLOAT_EQ(HXHintFlask::refillSeconds(55), 20.25f);
    EXPECT_FLOAT_EQ(HXHintFlask::refillSeconds(100), 0);
    // A damaged saved level reads as the nearest sensible one.
    EXPECT_FLOAT_EQ(HXHintFlask::refillSeconds(-30), 45);
    EXPECT_FLOAT_EQ(HXHintFlask::refillSeconds(250), 0);
    // NaN fails every ordered comparison, so a plain clamp could let it through; it has to count
    // as an empty flask.
    EXPECT_FLOAT_EQ(HXHintFlask::refillSeconds(std::numeric_limits<float>::quiet_NaN()), 45);
}

TEST_F(HintFlaskTest, FullFlaskStartsWithoutRefillOrTwinkle) {
    makeHUDAtLevel(100);
    EXPECT_EQ(level(), 100);
    EXPECT_EQ(hud->flaskLevel->getNumberOfRunningActions(), 0u);
    // The twinkle marks the end of a refill, so a HUD that starts full must not show it, not even
    // a second later.
    EXPECT_EQ(hud->flaskStar1->getNumberOfRunningActions(), 0u);
    run(1);
    EXPECT_EQ(hud->flaskStar1->getOpacity(), 0);
}

TEST_F(HintFlaskTest, PartlyFilledFlaskResumesWithTheRemainingTime) {
    makeHUDAtLevel(40);
    run(0.5f);
    // From 40 the refill lasts 0.6 * 45 = 27 s and rises evenly, so half a second brings it to
    // about 41.1.
    EXPECT_NEAR(level(), 40 + 60 * 0.5f / 27, 0.01);
    run(26.4f);
    EXPECT_LT(level(), 100);
    // 26.9 s have passed here; the last 0.1 s and two spare frames carry the refill past its end.
    run(0.1f + 2 * kFrame);
    EXPECT_EQ(level(), 100);
    EXPECT_EQ(hud->flaskLevel->getOpacity(), 255);
}

TEST_F(HintFlaskTest, StarsTwinkleOnceAQuarterSecondApartWhenFull) {
    makeHUDAtLevel(100);
    hud->refillHint(55);
    // Stops 0.05 s before the refill ends, when no star may show yet.
    run(20.25f - 0.05f);
    EXPECT_EQ(hud->flaskStar1->getOpacity(), 0);
    run(0.05f + 0.5f);
    // Half a second into the twinkle the first star is at its peak of 96. The second began 0.25 s
    // later, so it is halfway up, at 48.
    EXPECT_NEAR(hud->flaskStar1->getOpacity(), 96, 2);
    EXPECT_NEAR(hud->flaskStar2->getOpacity(), 96 / 2, 2);
    run(0.25f);
    EXPECT_NEAR(hud->flaskStar2->getOpacity(), 96, 2);
    run(1);
    EXPECT_EQ(hud->flaskStar1->getOpacity(), 0);
    EXPECT_EQ(hud->flaskStar2->getOpacity(), 0);
}

TEST_F(HintFlaskTest, RefillFromFullHasNoDurationAndTwinklesAtOnce) {
    makeHUDAtLevel(100);
    // Level 100 gives a refill of 0 s, so this call leads straight to the twinkle, which creation
    // at 100 does not start by itself.
    hud->refillHint(100);
    run(kFrame);
    EXPECT_EQ(level(), 100);
    run(0.5f);
    EXPECT_NEAR(hud->flaskStar1->getOpacity(), 96, 5);
}

TEST_F(HintFlaskTest, UsedFlaskIsFullAgainFortyFiveAndAHalfSecondsLater) {
    makeHUDAtLevel(100);
    hud->useHint();
    hud->refillHint(0);  // the location's order after a hint
    run(kFrame);
    EXPECT_LT(level(), 1);
    EXPECT_EQ(hud->flaskLevel->getOpacity(), 255);  // the fade-out was stopped at once
    // The checks from here on fall 45 s, one frame short of 45.5 s, and 45.5 s after the use: the
    // wait is refillSeconds(0) plus half a second, and the level must not reach 100 a frame early.
    run(45 - kFrame);
    EXPECT_LT(level(), 100);
    run(0.5f - kFrame);
    EXPECT_LT(level(), 100);
    run(kFrame);
    EXPECT_EQ(level(), 100);
}

TEST_F(HintFlaskTest, HintRequestIsRefusedUntilTheFlaskIsFull) {
    makeHUDAtLevel(100);
    int* hints = countPosts("ShowHint");
    hud->useHint();
    // The flask is full 45.5 s after the use, so the first tap comes too early and the second, at
    // 45.6 s, is the one that posts. The direct useHint call posts nothing, or the count would not
    // still be 0.
    run(45);
    tap(hud, centreOf(hud->flaskLevel));
    EXPECT_EQ(*hints, 0);
    run(0.6f);
    tap(hud, centreOf(hud->flaskLevel));
    EXPECT_EQ(*hints, 1);
}

TEST_F(HintFlaskTest, UseStopsTheStarsTwinkle) {
    makeHUDAtLevel(100);
    hud->refillHint(100);
    // The first star is rising at 0.3 s and the second has just begun.
    run(0.3f);
    ASSERT_GT(hud->flaskStar1->getOpacity(), 0);
    hud->useHint();
    // Left alone, the twinkle would still be going at this moment, so zero opacity shows that
    // useHint cut it short.
    run(0.12f);
    EXPECT_EQ(hud->flaskStar1->getOpacity(), 0);
    EXPECT_EQ(hud->flaskStar2->getOpacity(), 0);
}

TEST_F(HintFlaskTest, SceneGlowShowsAtItsPlaceWithTheSoundForTwoSeconds) {
    makeHUDAtLevel(100);
    hud->sceneHintPosition = {300, 400};
    hud->showHint();
    EXPECT_EQ(effectPlays("hog_effect.wav"), 1);
    run(0.25f);
    EXPECT_EQ(hud->sceneHintGlow->getOpacity(), 255);
    EXPECT_EQ(hud->sceneHintGlow->getPosition(), hx::Vec2(300, 400));
    run(1.75f + kFrame);
    EXPECT_EQ(hud->sceneHintGlow->getOpacity(), 0);
}

TEST_F(HintFlaskTest, ItemGlowIsSilent) {
    makeHUDAtLevel(100);
    hud->itemHintPosition = {500, 60};
    hud->showItemHint();
    run(0.3f);
    EXPECT_EQ(effectPlays("hog_effect.wav"), 0);
    EXPECT_EQ(hud->itemHintGlow->getOpacity(), 255);
    EXPECT_EQ(hud->itemHintGlow->getPosition(), hx::Vec2(500, 60));
}

TEST_F(HintFlaskTest, HideHintFadesShowingGlowsAndKeepsThemTurning) {
    makeHUDAtLevel(100);
    hud->showHint();
    run(0.5f);
    // Counted before hideHint, to prove that a glow which is not showing gets no fade-out action.
    const std::size_t turning = hud->itemHintGlow->getNumberOfRunningActions();
    hud->hideHint();
    run(0.1f + kFrame);
    EXPECT_EQ(hud->sceneHintGlow->getOpacity(), 0);
    // The tag sets the show action apart from the turn and the pulse, so hideHint can end that one
    // alone.
    EXPECT_EQ(hud->sceneHintGlow->getActionByTag(HXHUDLayer::kHintGlowActionTag), nullptr);
    EXPECT_EQ(hud->sceneHintGlow->getNumberOfRunningActions(), 2u);      // the turn and the pulse
    EXPECT_EQ(hud->itemHintGlow->getNumberOfRunningActions(), turning);  // transparent: left alone
}

TEST_F(HintFlaskTest, PenaltyBranchesFollowTheirTable) {
    makeHUDAtLevel(100);
    struct Expected {
        hx::Vec2 position;  // fractions of W and H
        hx::Vec2 anchor;
        bool flipped;
        float rotation;
        std::string glowFrame;
    };
    // Order matters: row i is compared with punishmentSprites[i]. The first row means x = -0.05 *
    // 1280 = -64 and y = 0.7 * 800 = 560, a branch whose left edge lies outside the screen.
    const Expected table[] = {
        {{-0.05f, 0.7f}, {0, 0.5f}, false, 0, "barb_1_glow.png"},
        {{0.7f, 1.05f}, {1, 0.5f}, true, -90, "barb_1_glow.png"},
        {{0.5f, 0}, {1, 0.5f}, true, 110, "barb_1_glow.png"},
        {{0.2f, 1.05f}, {0, 0.5f}, false, 20, "barb_1_glow.png"},
        {{0.85f, 0}, {0.5f, 0}, false, 0, "barb_2_glow.png"},
        {{0, 0}, {0.5f, 0}, true, 60, "barb_2_glow.png"},
    };
    ASSERT_EQ(hud->punishmentSprites.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const hx::Sprite* branch = hud->punishmentSprites[i];
        const Expected& expected = table[i];
        EXPECT_EQ(branch->getParent(), hud->hudBatch);
        EXPECT_EQ(branch->getLocalZOrder(), -10);
        EXPECT_EQ(branch->getOpacity(), 0);
        EXPECT_FLOAT_EQ(branch->getScale(), HXHUDNodes::standardScale());
        EXPECT_NEAR(branch->getPositionX(), expected.position.x * 1280, 1e-3);
        EXPECT_NEAR(branch->getPositionY(), expected.position.y * 800, 1e-3);
        EXPECT_EQ(branch->getAnchorPoint(), expected.anchor);
        EXPECT_EQ(branch->isFlipX(), expected.flipped);
        EXPECT_FLOAT_EQ(branch->getRotation(), expected.rotation);

        // The glow is the branch's child with tag 0. It sits at half the branch's content size and
        // shares its flip, so that the two pictures match.
        const auto* glow = dynamic_cast<const hx::Sprite*>(branch->getChildByTag(0));
        ASSERT_NE(glow, nullptr);
        EXPECT_EQ(glow->getSpriteFrameName(), expected.glowFrame);
        EXPECT_EQ(glow->getPosition(),
                  hx::Vec2(0.5f * branch->getContentSize().width, 0.5f * branch->getContentSize().height));
        EXPECT_EQ(glow->isFlipX(), expected.flipped);
        EXPECT_EQ(glow->getOpacity(), 0);
        EXPECT_EQ(glow->getLocalZOrder(), -10);
    }
}

TEST_F(HintFlaskTest, PenaltyGrowsInStaggeredPulsesAndHides) {
    makeHUDAtLevel(100);
    const float scale = HXHUDNodes::standardScale();
    hud->showPunishment();
    // At 0.2 s the first branch is at the peak of its growth, while the sixth has not started.
    run(0.2f);
    EXPECT_NEAR(hud->punishmentSprites[0]->getScale(), 1.2f * scale, 0.01);
    EXPECT_FLOAT_EQ(hud->punishmentSprites[5]->getScale(), scale);  // 0.25 s later than the first
    EXPECT_EQ(hud->punishmentSprites[5]->getOpacity(), 0);
    run(0.5f);
    // By 0.7 s the last branch has finished too, and all are opaque at their standard scale.
    for (const auto& branch : hud->punishmentSprites) {
        EXPECT_EQ(branch->getOpacity(), 255);
        EXPECT_FLOAT_EQ(branch->getScale(), scale);
    }
    const hx::Node* glow = hud->punishmentSprites[0]->getChildByTag(0);
    run(0.8f);  // 1.5 s after the show: the glow's first fade reached 64
    EXPECT_NEAR(glow->getOpacity(), 64, 2);
    run(1);
    // The glow swings between 64 and 128, one second each way: 64 at 1.5 s, 128 at 2.5 s and 64
    // again at 3.5 s.
    EXPECT_NEAR(glow->getOpacity(), 128, 2);
    run(1);
    EXPECT_NEAR(glow->getOpacity(), 64, 2);

    hud->hidePunishment();
    run(0.3f + 2 * kFrame);
    for (const auto& branch : hud->punishmentSprites) {
        EXPECT_EQ(branch->getOpacity(), 0);
        EXPECT_EQ(branch->getChildByTag(0)->getOpacity(), 0);
        // Hiding has to stop the pulse as well; left running, it would raise the opacity again
        // after the fade.
        EXPECT_EQ(branch->getChildByTag(0)->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(HintFlaskTest, SecondPenaltyRunsTwoGlowPulsesUntilHidden) {
    makeHUDAtLevel(100);
    hud->showPunishment();
    run(1);
    // A second show adds its pulse to the first one instead of replacing it, so hidePunishment has
    // to stop both.
    hud->showPunishment();
    const hx::Node* glow = hud->punishmentSprites[2]->getChildByTag(0);
    EXPECT_EQ(glow->getNumberOfRunningActions(), 2u);
    hud->hidePunishment();
    EXPECT_EQ(glow->getNumberOfRunningActions(), 1u);  // only the fade-out
}

TEST_F(HintFlaskTest, DestroyedHUDKeepsTheChargeForTheNextLocation) {
    makeHUDAtLevel(100);
    hud->useHint();
    run(10);
    // Read before destroyScene, after which hud points to no live HUD until makeHUD is called
    // again.
    const float reached = level();
    destroyScene();
    EXPECT_EQ(HXGameManager::sharedGameManager()->hintStatus, reached);
    hud = makeHUD();
    EXPECT_EQ(level(), reached);
    // The new HUD refills only the share still missing, not the whole 45 s.
    run(HXHintFlask::refillSeconds(reached) + kFrame);
    EXPECT_EQ(level(), 100);
}

}  // namespace
