/*
 * Drives the Director frame by frame on a virtual clock and checks when scenes enter, exit and are
 * destroyed, and how frames and game time are counted. Recording scenes write each lifecycle step
 * to one event log, so a test can compare the exact order. Most tests start with runScene(), which
 * leaves a running scene, one counted frame and an empty log. Requests made during a frame, such
 * as replacing the scene or ending, are expected to take effect only once that frame's updates are
 * over.
 */
#include <gmock/gmock.h>

#include "RuntimeTestSupport.h"
#include "engine/runtime/Director.h"

namespace hx::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class DirectorTest : public RuntimeTest {
protected:
    RecordingScene* makeScene(const std::string& name) { return RecordingScene::create(name, events); }
    // The single frame also drains the autorelease pool, so from here on the pool no longer keeps
    // the scene alive. Tests that count frames or time must allow for this frame.
    void runScene(const std::string& name) {
        Director::shared().runWithScene(makeScene(name));
        runFrames(1);
        events.clear();
    }

    // Scenes keep a reference to this log and write to it when destroyed. The base TearDown()
    // releases them while the log still exists.
    EventLog events;
};

TEST_F(DirectorTest, ScenesAndLayersFillTheWindowAndArePlacedByTheirCorner) {
    Director::shared().setWinSize({1024, 768});
    for (Node* node : std::initializer_list<Node*>{Scene::create(), Layer::create()}) {
        EXPECT_EQ(node->getContentSize().width, 1024);
        EXPECT_EQ(node->getContentSize().height, 768);
        EXPECT_EQ(node->getAnchorPoint(), Vec2(0.5f, 0.5f));
        // The box starts at 0, 0 although the anchor is the centre, so the position applies to the
        // corner. Placed by its anchor, the box would start at -512, -384.
        EXPECT_EQ(node->getBoundingBox(), Rect(0, 0, 1024, 768));
    }
}

TEST_F(DirectorTest, RunWithSceneEntersAtOnceAndStartsTheAnimation) {
    Director& director = Director::shared();
    EXPECT_FALSE(director.isAnimating());
    director.runWithScene(makeScene("first"));
    EXPECT_TRUE(director.isAnimating());
    EXPECT_EQ(director.getRunningScene()->getChildrenCount(), 0u);
    // No frame has run yet, so all three lines were logged inside runWithScene().
    EXPECT_THAT(events.lines(), ElementsAre("first.created", "first.onEnter", "first.onEnterTransitionDidFinish"));
}

TEST_F(DirectorTest, DirectReplacementHappensAfterTheFramesUpdates) {
    runScene("old");
    Director& director = Director::shared();
    // Valid only until the next frame, in which the replacement destroys this scene.
    Scene* old = director.getRunningScene();
    // Asked for from the old scene's own timer, as game code does.
    old->scheduleOnce([&](float) { director.replaceScene(makeScene("new")); }, "switch", 0);
    runFrames(1);
    // The new scene is created first because the timer callback builds it. The old one is then
    // taken down completely before the new one enters. Swapping inside the callback would destroy
    // the scene whose timer is still running.
    EXPECT_THAT(events.lines(), ElementsAre("new.created", "old.onExitTransitionDidStart", "old.onExit",
                                            "old.destroyed", "new.onEnter", "new.onEnterTransitionDidFinish"));
    EXPECT_FALSE(director.isTransitioning());
}

TEST_F(DirectorTest, LaterReplacementBeforeTheFrameEndsWins) {
    runScene("old");
    Director::shared().replaceScene(makeScene("discarded"));
    // Takes the place of the pending scene, which is destroyed within the frame without ever being
    // entered.
    Director::shared().replaceScene(makeScene("kept"));
    runFrames(1);
    EXPECT_THAT(events.lines(), ::testing::Contains("discarded.destroyed"));
    EXPECT_THAT(events.lines(), ::testing::Not(::testing::Contains("discarded.onEnter")));
    EXPECT_THAT(events.lines(), ::testing::Contains("kept.onEnter"));
}

TEST_F(DirectorTest, ReplacingWithTheRunningSceneOrNothingIsIgnored) {
    runScene("only");
    Director& director = Director::shared();
    director.replaceScene(director.getRunningScene());
    director.replaceScene(nullptr);
    director.replaceSceneWithFade(1.0f, nullptr);
    runFrames(3);
    // Any replacement that was accepted would have logged an exit of the running scene during the
    // three frames.
    EXPECT_THAT(events.lines(), IsEmpty());
    EXPECT_TRUE(director.getRunningScene()->isRunning());
}

TEST_F(DirectorTest, CountsFramesAndGameTimeOnTheVirtualClock) {
    runScene("timed");
    Director& director = Director::shared();
    int ticks = 0;
    director.getRunningScene()->schedule([&](float) { ++ticks; }, "tick", 0.5f);
    const uint64_t framesBefore = director.getTotalFrames();
    const double clockBefore = Clock::shared().monotonicSeconds();

    runFrames(120);
    EXPECT_EQ(director.getTotalFrames() - framesBefore, 120u);
    // Game time includes the frame from runScene(): 1 + 120 frames make 121 / 60 seconds. The
    // clock difference covers only the 120 frames, 2 seconds, which also gives the half-second
    // timer its 4 ticks.
    EXPECT_NEAR(director.getGameTime(), 121.0 / 60.0, 1e-5);
    EXPECT_NEAR(Clock::shared().monotonicSeconds() - clockBefore, 2.0, 1e-5);
    EXPECT_FLOAT_EQ(director.getDeltaTime(), kFrame);
    EXPECT_EQ(ticks, 4);
}

TEST_F(DirectorTest, StoppedAnimationRunsNoFrames) {
    runScene("paused");
    Director& director = Director::shared();
    int updates = 0;
    director.getRunningScene()->schedule([&](float) { ++updates; }, "count");
    const uint64_t frames = director.getTotalFrames();

    director.stopAnimation();
    // The main loop is still called five times, but while stopped it neither counts a frame nor
    // updates the timers.
    runFrames(5);
    EXPECT_EQ(director.getTotalFrames(), frames);
    EXPECT_EQ(updates, 0);

    director.startAnimation();
    runFrames(5);
    EXPECT_EQ(director.getTotalFrames(), frames + 5);
    EXPECT_EQ(updates, 5);
}

TEST_F(DirectorTest, AnimationIntervalDefaultsToSixtyFramesASecond) {
    Director& director = Director::shared();
    EXPECT_DOUBLE_EQ(director.getAnimationInterval(), 1.0 / 60.0);
    // Moves off the default first, so that ignoring a bad value (still 1/30) can be told from
    // falling back to the default (1/60).
    director.setAnimationInterval(1.0 / 30.0);
    EXPECT_DOUBLE_EQ(director.getAnimationInterval(), 1.0 / 30.0);
    for (double invalid : {0.0, -1.0, std::nan("")}) {
        director.setAnimationInterval(invalid);
    }
    EXPECT_DOUBLE_EQ(director.getAnimationInterval(), 1.0 / 30.0);
}

TEST_F(DirectorTest, BadDeltasCountAsNoTime) {
    runScene("steady");
    const double time = Director::shared().getGameTime();
    for (float bad : {-1.0f, std::nanf(""), std::numeric_limits<float>::infinity()}) {
        Director::shared().mainLoop(bad);
    }
    EXPECT_EQ(Director::shared().getGameTime(), time);
    // A frame with a bad delta still counts: one from runScene() and three from the loop make 4.
    EXPECT_EQ(Director::shared().getTotalFrames(), 4u);
}

TEST_F(DirectorTest, DrawsThroughTheRendererWhenThereIsOne) {
    runScene("drawn");
    runFrames(2);  // no renderer: nothing to draw, nothing breaks
    RecordingRenderer renderer;
    Director::shared().setRenderer(&renderer);
    // Only frames after setRenderer() reach the renderer, so it counts 3 and not the 2 before.
    runFrames(3);
    EXPECT_EQ(renderer.frames, 3);
}

TEST_F(DirectorTest, DrainsTheAutoreleasePoolEveryFrame) {
    runScene("pool");
    bool destroyed = false;
    struct Flagged : Ref {
        explicit Flagged(bool& flag) : destroyed(flag) {}
        ~Flagged() override { destroyed = true; }
        bool& destroyed;
    };
    // Nobody retains the object, so the pool holds its only reference and the drain in that same
    // frame destroys it.
    Director::shared().getRunningScene()->scheduleOnce([&](float) { makeAutoreleased<Flagged>(destroyed); }, "make", 0);
    runFrames(1);
    EXPECT_TRUE(destroyed);
}

TEST_F(DirectorTest, EndDuringAFrameWaitsForItsEnd) {
    runScene("ending");
    Director& director = Director::shared();
    director.getRunningScene()->scheduleOnce(
        [&](float) {
            // Only records the wish to end. The scene whose callback is running has to survive
            // until the frame is over.
            director.end();
            EXPECT_FALSE(director.hasEnded());
        },
        "end", 0);
    runFrames(1);
    EXPECT_TRUE(director.hasEnded());
    EXPECT_FALSE(director.isAnimating());
    EXPECT_EQ(director.getRunningScene(), nullptr);
    EXPECT_THAT(events.lines(), ElementsAre("ending.onExitTransitionDidStart", "ending.onExit", "ending.destroyed"));

    const uint64_t frames = director.getTotalFrames();
    // Once ended, starting the animation again has no effect, and the frame count stays where it
    // was.
    director.startAnimation();
    runFrames(2);
    EXPECT_EQ(director.getTotalFrames(), frames);
}

TEST_F(DirectorTest, ResetSharedReleasesTheScenes) {
    runScene("dropped");
    Director::resetShared();
    // The old scene is torn down within the reset itself, with the usual exit steps before its
    // destruction.
    EXPECT_THAT(events.lines(), ElementsAre("dropped.onExitTransitionDidStart", "dropped.onExit", "dropped.destroyed"));
    EXPECT_EQ(Director::shared().getRunningScene(), nullptr);
    EXPECT_EQ(Director::shared().getTotalFrames(), 0u);
}

}  // namespace
}  // namespace hx::test

namespace hx::test {
namespace {

TEST_F(DirectorTest, GameTimeOfWholeSecondsOfFramesIsExact) {
    runScene("steady");
    const double before = Director::shared().getGameTime();
    // Runs 36000 frames, ten minutes of game time. EXPECT_DOUBLE_EQ allows only four units in the
    // last place, so rounding errors must not pile up from frame to frame. The delta is a double
    // here, whereas runFrames() passes a float.
    for (int frame = 0; frame < 60 * 600; ++frame) {
        Director::shared().mainLoop(1.0 / 60.0);
    }
    EXPECT_DOUBLE_EQ(Director::shared().getGameTime() - before, 600.0);
}

}  // namespace
}  // namespace hx::test
