/*
 * Drives the shared TouchDispatcher by hand and checks which layers hear each touch and back key
 * event, and in what order. The fixture puts two recording layers under a running scene; both
 * write to one log, so a test compares the whole interleaved sequence rather than single calls. A
 * layer's hook changes the stage or a flag in the middle of a dispatch, which is how the tests
 * reach the cases where the set of listeners changes while it is being walked.
 */
#include <gmock/gmock.h>

#include <functional>

#include "RuntimeTestSupport.h"
#include "engine/runtime/Touch.h"
#include "engine/runtime/TouchDispatcher.h"
#include "engine/runtime/TransitionFade.h"

namespace hx::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A layer that logs what it hears as "name.phase:id,id" and can run a hook on each event.
class RecordingLayer : public Layer {
public:
    // Touch is switched on before the layer is on any stage, so registration with the dispatcher
    // has to follow from entering the stage, not from this call.
    RecordingLayer(std::string name, EventLog& events) : name_(std::move(name)), events_(events) {
        setTouchEnabled(true);
    }
    static RecordingLayer* create(const std::string& name, EventLog& events) {
        return makeAutoreleased<RecordingLayer>(name, events);
    }

    void onTouchesBegan(const std::vector<Touch*>& touches) override { record("began", touches); }
    void onTouchesMoved(const std::vector<Touch*>& touches) override { record("moved", touches); }
    void onTouchesEnded(const std::vector<Touch*>& touches) override { record("ended", touches); }
    void onTouchesCancelled(const std::vector<Touch*>& touches) override { record("cancelled", touches); }
    void onBackKey() override {
        events_.add(name_ + ".back");
        runHook();
    }

    // Runs after its event is logged and serves one event only, so a test that wants it again has
    // to set it again.
    std::function<void()> hook;
    // Holds references, so a test can still read the touches once the dispatch that carried them
    // is over. Each event replaces the list.
    std::vector<RefPtr<Touch>> lastTouches;

private:
    void record(const std::string& phase, const std::vector<Touch*>& touches) {
        std::string line = name_ + "." + phase + ":";
        for (std::size_t i = 0; i < touches.size(); ++i) {
            if (i > 0) {
                line += ',';
            }
            line += std::to_string(touches[i]->getId());
        }
        events_.add(line);
        lastTouches.assign(touches.begin(), touches.end());
        runHook();
    }
    void runHook() {
        if (hook) {
            // The member is emptied before the call, so a hook that triggers another event on this
            // layer does not run itself again.
            std::exchange(hook, nullptr)();  // once
        }
    }

    std::string name_;
    EventLog& events_;
};

class TouchDispatcherTest : public RuntimeTest {
protected:
    // A running scene with layers "bottom" (z 10) and "top" (z 20), added top first.
    void SetUp() override {
        RuntimeTest::SetUp();
        scene = Scene::create();
        top = RecordingLayer::create("top", events);
        bottom = RecordingLayer::create("bottom", events);
        // Adding the higher layer first makes insertion order and z order disagree, so "bottom"
        // before "top" in the log can only come from the z order.
        scene->addChild(top, 20);
        scene->addChild(bottom, 10);
        Director::shared().runWithScene(scene);
        runFrames(1);
    }

    TouchDispatcher& dispatcher = TouchDispatcher::shared();
    EventLog events;
    // These pointers own nothing. A test that takes a layer off the stage and goes on using it
    // must hold a RefPtr of its own, as LayerLeavingTheStageUnregisters does.
    Scene* scene = nullptr;
    RecordingLayer* top = nullptr;
    RecordingLayer* bottom = nullptr;
};

// No layer swallows a touch: both hear a phase before the next one starts. Ending and cancelling
// each drop the finger, which is why the count is back at 0.
TEST_F(TouchDispatcherTest, EveryLayerHearsEachPhaseInStageOrder) {
    dispatcher.touchBegan(1, {10, 20});
    dispatcher.touchMoved(1, {15, 25});
    dispatcher.touchEnded(1, {15, 25});
    dispatcher.touchBegan(2, {0, 0});
    dispatcher.touchCancelled(2, {0, 0});
    EXPECT_THAT(events.lines(),
                ElementsAre("bottom.began:1", "top.began:1", "bottom.moved:1", "top.moved:1", "bottom.ended:1",
                            "top.ended:1", "bottom.began:2", "top.began:2", "bottom.cancelled:2", "top.cancelled:2"));
    EXPECT_EQ(dispatcher.activeTouchCount(), 0u);
}

// Two moves are needed to tell the three locations apart. After the second, the start is still
// (10, 20), the previous location is where the first move left it, and the delta is (35, 50) -
// (30, 40) = (5, 10).
TEST_F(TouchDispatcherTest, TouchKeepsItsStartAndPreviousLocations) {
    dispatcher.touchBegan(7, {10, 20});
    dispatcher.touchMoved(7, {30, 40});
    dispatcher.touchMoved(7, {35, 50});
    const Touch& touch = *top->lastTouches.at(0);
    EXPECT_EQ(touch.getId(), 7);
    EXPECT_EQ(touch.getStartLocation(), Vec2(10, 20));
    EXPECT_EQ(touch.getPreviousLocation(), Vec2(30, 40));
    EXPECT_EQ(touch.getLocation(), Vec2(35, 50));
    EXPECT_EQ(touch.getDelta(), Vec2(5, 10));
}

// A batch reaches each layer as one event with the ids in batch order. An unknown id is dropped
// from the batch without spoiling the rest, and ending 1 leaves finger 2 down, hence the count of
// 1.
TEST_F(TouchDispatcherTest, MultiTouchEventsCarryOnlyTheirOwnFingers) {
    dispatcher.touchesBegan({{1, {0, 0}}, {2, {5, 5}}});
    dispatcher.touchesMoved({{2, {6, 6}}, {9, {1, 1}}});  // 9 never began
    dispatcher.touchEnded(1, {0, 0});
    EXPECT_THAT(events.lines(), ElementsAre("bottom.began:1,2", "top.began:1,2", "bottom.moved:2", "top.moved:2",
                                            "bottom.ended:1", "top.ended:1"));
    EXPECT_EQ(dispatcher.activeTouchCount(), 1u);
}

// A second began for an id that is still down closes the old contact first, so layers see it end
// before it starts anew. The new contact takes its own start, (50, 50), not the old (0, 0).
TEST_F(TouchDispatcherTest, FingerDownAgainCancelsItsLostContactFirst) {
    dispatcher.touchBegan(1, {0, 0});
    events.clear();
    dispatcher.touchBegan(1, {50, 50});
    EXPECT_THAT(events.lines(), ElementsAre("bottom.cancelled:1", "top.cancelled:1", "bottom.began:1", "top.began:1"));
    EXPECT_EQ(top->lastTouches.at(0)->getStartLocation(), Vec2(50, 50));
}

TEST_F(TouchDispatcherTest, LayerRemovedDuringADispatchIsNotCalledAgain) {
    // "bottom" hears first, so "top" is removed while it still waits for its turn in the same
    // dispatch.
    bottom->hook = [this] { top->removeFromParent(); };
    dispatcher.touchBegan(1, {0, 0});
    dispatcher.touchEnded(1, {0, 0});
    EXPECT_THAT(events.lines(), ElementsAre("bottom.began:1", "bottom.ended:1"));
}

TEST_F(TouchDispatcherTest, LayerRemovingItselfDuringADispatchSurvivesIt) {
    // Destroyed as it leaves: only the dispatch still holds it.
    bottom->hook = [this] { bottom->removeFromParent(); };
    dispatcher.touchBegan(1, {0, 0});
    // "top" still gets its turn: the removal of the layer being called must neither stop the walk
    // nor skip the next layer.
    EXPECT_THAT(events.lines(), ElementsAre("bottom.began:1", "top.began:1"));
    EXPECT_FALSE(dispatcher.isTouchLayer(bottom));
}

TEST_F(TouchDispatcherTest, LayerAddedDuringADispatchHearsTheNextEvent) {
    RecordingLayer* late = RecordingLayer::create("late", events);
    // At z 30 the new layer would come after both others, yet the event under way passes it by. It
    // then hears the end of a touch whose start it never heard.
    bottom->hook = [&] { scene->addChild(late, 30); };
    dispatcher.touchBegan(1, {0, 0});
    dispatcher.touchEnded(1, {0, 0});
    EXPECT_THAT(events.lines(),
                ElementsAre("bottom.began:1", "top.began:1", "bottom.ended:1", "top.ended:1", "late.ended:1"));
}

// The flag counts at the moment of each event, so "top" hears an end without a start. "offStage"
// has touch enabled as well, but that alone does not register it.
TEST_F(TouchDispatcherTest, OnlyEnabledLayersOnTheStageHear) {
    top->setTouchEnabled(false);
    RecordingLayer* offStage = RecordingLayer::create("offStage", events);
    dispatcher.touchBegan(1, {0, 0});
    top->setTouchEnabled(true);
    dispatcher.touchEnded(1, {0, 0});
    EXPECT_THAT(events.lines(), ElementsAre("bottom.began:1", "bottom.ended:1", "top.ended:1"));
    EXPECT_FALSE(dispatcher.isTouchLayer(offStage));
}

TEST_F(TouchDispatcherTest, BackKeyGoesToTheLayersThatAskedForIt) {
    top->setKeypadEnabled(true);
    dispatcher.backKeyPressed();
    bottom->setKeypadEnabled(true);
    // "bottom" never logs the second press, which shows two things: the back key goes from the top
    // layer down, opposite to touches, and a layer that is switched off before its turn is passed
    // over.
    top->hook = [this] { bottom->setKeypadEnabled(false); };
    dispatcher.backKeyPressed();
    dispatcher.backKeyPressed();
    EXPECT_THAT(events.lines(), ElementsAre("top.back", "top.back", "top.back"));
}

TEST_F(TouchDispatcherTest, NothingIsDispatchedWhileATransitionRuns) {
    Scene* next = Scene::create();
    RecordingLayer* incoming = RecordingLayer::create("incoming", events);
    incoming->setKeypadEnabled(true);
    next->addChild(incoming);
    // Finger 1 stays tracked across the fade although its move is swallowed, so its end reaches
    // the incoming layer, which never heard it start.
    dispatcher.touchBegan(1, {0, 0});  // down before the transition
    Director::shared().replaceSceneWithFade(0.5f, next);
    runFrames(1);
    ASSERT_TRUE(Director::shared().isTransitioning());
    events.clear();

    dispatcher.touchBegan(2, {1, 1});
    dispatcher.touchMoved(1, {2, 2});
    dispatcher.backKeyPressed();
    // Thirty frames of a sixtieth of a second make up the half second of the fade.
    runFrames(30);
    ASSERT_FALSE(Director::shared().isTransitioning());
    dispatcher.touchEnded(2, {1, 1});  // went down during the transition: ignored to its end
    dispatcher.touchEnded(1, {3, 3});
    dispatcher.backKeyPressed();
    EXPECT_THAT(events.lines(), ElementsAre("incoming.ended:1", "incoming.back"));
    EXPECT_EQ(dispatcher.activeTouchCount(), 0u);
}

TEST_F(TouchDispatcherTest, CancelAllTouchesCancelsEveryFingerDown) {
    dispatcher.touchesBegan({{3, {0, 0}}, {4, {1, 1}}});
    events.clear();
    dispatcher.cancelAllTouches();
    // With no finger left down, the second call sends nothing, not even an event with an empty
    // list.
    dispatcher.cancelAllTouches();
    EXPECT_THAT(events.lines(), ElementsAre("bottom.cancelled:3,4", "top.cancelled:3,4"));
}

TEST_F(TouchDispatcherTest, LayerLeavingTheStageUnregisters) {
    top->setKeypadEnabled(true);
    // The scene may hold the only other reference, so this one keeps the layer alive until it is
    // added again.
    RefPtr<Layer> kept(top);
    top->removeFromParent();
    EXPECT_FALSE(dispatcher.isTouchLayer(top));
    EXPECT_FALSE(dispatcher.isBackKeyLayer(top));
    // Both flags outlive the time off the stage: coming back registers the layer again without a
    // new call to the setters.
    scene->addChild(top);
    EXPECT_TRUE(dispatcher.isTouchLayer(top));
    EXPECT_TRUE(dispatcher.isBackKeyLayer(top));
}

}  // namespace
}  // namespace hx::test
