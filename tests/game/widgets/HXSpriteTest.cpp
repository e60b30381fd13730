/*
 * Checks the flags a scene sprite starts with, what setInitialState clears and what it keeps, and
 * how overlapping busy periods end. Time passes just when runFor steps the shared scheduler.
 */
#include <gtest/gtest.h>

#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/runtime/Scheduler.h"
#include "game/widgets/HXSprite.h"

namespace {

class SceneSprite : public ::testing::Test {
protected:
    void SetUp() override {
        hx::Log::setEcho(false);
        hx::ActionManager::resetShared();
        hx::Scheduler::resetShared();
    }
    void TearDown() override {
        if (sprite) {
            sprite->onExit();
        }
        // The reference is given up before the pool is drained, so the fixture no longer keeps the
        // sprite alive at that point.
        sprite = nullptr;
        hx::AutoreleasePool::shared().drain();
        hx::Log::setEcho(true);
    }
    void runFor(float seconds) {
        // Adding a half rounds to the nearest frame; plain truncation could turn 0.45 s into 26
        // frames instead of 27.
        for (int frame = 0; frame < static_cast<int>(seconds * 60 + 0.5f); ++frame) {
            hx::Scheduler::shared().update(1.0f / 60);
        }
    }

    hx::RefPtr<HXSprite> sprite;
};

TEST_F(SceneSprite, StartsShownInactiveAndIdle) {
    sprite = HXSprite::createWithSpriteFrameName("no_such_frame.png");
    EXPECT_TRUE(sprite->shown);
    EXPECT_FALSE(sprite->active);
    EXPECT_FALSE(sprite->busy);
    EXPECT_FALSE(sprite->selectable);
    EXPECT_FALSE(sprite->inCloseup);
    EXPECT_TRUE(sprite->script.empty());
}

TEST_F(SceneSprite, InitialStateKeepsTheName) {
    sprite = HXSprite::createWithSpriteFrameName("x.png");
    sprite->objectName = "rose";
    sprite->script = "show(rose)";
    sprite->active = true;
    sprite->setInitialState();
    EXPECT_EQ(sprite->objectName, "rose");
    EXPECT_TRUE(sprite->script.empty());
    EXPECT_FALSE(sprite->active);
}

TEST_F(SceneSprite, BusyTimersDoNotNest) {
    sprite = HXSprite::createWithSpriteFrameName("x.png");
    sprite->onEnter();
    sprite->setBusy(1.0f);
    runFor(0.5f);
    sprite->setBusy(1.0f);
    // This is frame 57 since the first call. Three more make 60, one second, whereas a restarted
    // timer would run until frame 90.
    runFor(0.45f);
    EXPECT_TRUE(sprite->busy);
    runFor(0.05f);
    EXPECT_FALSE(sprite->busy) << "the first timer clears busy one second after the first call";
}

}  // namespace
