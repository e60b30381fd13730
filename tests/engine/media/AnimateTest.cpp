/*
 * Plays frame animations on a sprite and checks which frame shows at chosen times. The fixture
 * registers four "gear" frames and one "still" frame in the shared cache, and run() advances the
 * shared ActionManager in steps of 1/60 s, so no real time passes. The tests cover order, looping,
 * restoring the first picture, reversing inside a Repeat, and animations without frames or without
 * a sprite to act on.
 */
#include <gtest/gtest.h>

#include "MediaFixture.h"
#include "engine/actions/ActionManager.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/Repeat.h"
#include "engine/assets/SpriteFrame.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Sprite.h"

namespace hx {
namespace {

constexpr float kFrame = 1.0f / 60;

class AnimateTest : public MediaFixture {
protected:
    void SetUp() override {
        // The base class resets the shared caches, so it has to run before anything is registered
        // in them.
        MediaFixture::SetUp();
        Texture2D* texture = TextureCache::shared().addImage(writePng("gears.png", 40, 10, Color4B{}));
        // The gears are 10 x 10 tiles at x = 0, 10, 20 and 30 of one strip. "still.png" is the
        // whole 40 x 10 strip, so its size tells it apart from a gear.
        for (int i = 0; i < 4; ++i) {
            SpriteFrameCache::shared().addSpriteFrame(
                SpriteFrame::create(texture, Rect(static_cast<float>(i * 10), 0, 10, 10)), frameName(i));
        }
        SpriteFrameCache::shared().addSpriteFrame(SpriteFrame::create(texture, Rect(0, 0, 40, 10)), "still.png");
        sprite_ = Sprite::createWithSpriteFrameName("still.png");
        sprite_->onEnter();  // actions run on nodes on the stage
    }
    static std::string frameName(int i) { return "gear-" + std::to_string(i) + ".png"; }
    // Four frames of 0.1 s.
    Animation* gears(unsigned loops = 1) {
        return Animation::createWithSpriteFrameNames({frameName(0), frameName(1), frameName(2), frameName(3)}, 0.1f,
                                                     loops);
    }
    // Runs whole frames of 1/60 s for `seconds`.
    void run(float seconds) {
        // Adding 0.5 rounds to the nearest step, so a product just below a whole number does not
        // lose one: 0.1 s gives 6 steps and 0.45 s gives 27.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) {
            ActionManager::shared().update(kFrame);
        }
    }

    RefPtr<Sprite> sprite_;
};

TEST_F(AnimateTest, ShowsEachFrameInTurn) {
    sprite_->runAction(Animate::create(gears()));
    // The first entry runs a single step, which puts the later checks 1/60 s behind each frame
    // change, at about 0.117, 0.217 and 0.317 s, and not on the change itself.
    const std::pair<float, std::string> steps[] = {
        {kFrame, frameName(0)},
        {0.1f, frameName(1)},
        {0.1f, frameName(2)},
        {0.1f, frameName(3)},
    };
    for (const auto& [seconds, expected] : steps) {
        run(seconds);
        EXPECT_EQ(sprite_->getSpriteFrameName(), expected);
    }
    run(0.1f);
    EXPECT_EQ(sprite_->getSpriteFrameName(), frameName(3));  // the last frame stays
    EXPECT_EQ(sprite_->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimateTest, LoopsRestartTheFrames) {
    RefPtr<Animate> animate = Animate::create(gears(2));
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.8f);
    sprite_->runAction(animate.get());
    // 0.45 s is 0.05 s into the second loop, so the first frame shows again; the next run ends at
    // 0.8 s, the full duration.
    run(0.45f);
    EXPECT_EQ(sprite_->getSpriteFrameName(), frameName(0));
    run(0.35f);
    EXPECT_EQ(sprite_->getSpriteFrameName(), frameName(3));
}

TEST_F(AnimateTest, RestoresTheOriginalFrameWhenAskedTo) {
    Animation* animation = gears();
    animation->setRestoreOriginalFrame(true);
    sprite_->runAction(Animate::create(animation));
    run(0.15f);
    EXPECT_EQ(sprite_->getSpriteFrameName(), frameName(1));
    run(0.5f);
    EXPECT_EQ(sprite_->getSpriteFrameName(), "still.png");
    // A gear is 10 x 10, so this shows that the size comes back together with the frame.
    EXPECT_EQ(sprite_->getContentSize(), Size(40, 10));
}

TEST_F(AnimateTest, RepeatsAndReversesFrameByFrame) {
    sprite_->runAction(Repeat::create(Animate::create(gears())->reverse(), 2));
    run(kFrame);
    EXPECT_EQ(sprite_->getSpriteFrameName(), frameName(3));
    // Now at about 0.417 s: the first reversed round ended at 0.4 s and the second has begun with
    // the last gear. The next run passes 0.8 s and leaves the first gear showing.
    run(0.4f);
    EXPECT_EQ(sprite_->getSpriteFrameName(), frameName(3));  // the second time round
    run(0.4f);
    EXPECT_EQ(sprite_->getSpriteFrameName(), frameName(0));
}

TEST_F(AnimateTest, UnknownFramesAndNonSpriteTargetsAreHarmless) {
    Animation* animation = Animation::createWithSpriteFrameNames({"missing.png"}, 0.1f);
    EXPECT_TRUE(animation->getFrames().empty());
    EXPECT_TRUE(logContains("missing.png"));
    sprite_->runAction(Animate::create(animation));
    run(0.2f);
    EXPECT_EQ(sprite_->getSpriteFrameName(), "still.png");

    RefPtr<Node> node = Node::create();
    node->onEnter();
    // Clearing the log makes sure that the line looked for below comes from running the action on
    // a plain node.
    Log::clearRecentLines();
    node->runAction(Animate::create(gears()));
    run(0.5f);
    EXPECT_TRUE(logContains("not a sprite"));
    EXPECT_EQ(Animate::create(nullptr), nullptr);
}

}  // namespace
}  // namespace hx
