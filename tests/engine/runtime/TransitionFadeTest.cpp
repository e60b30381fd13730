/*
 * Steps the shared Director frame by frame through fades and checks the order of scene events and
 * what was drawn. While a fade lasts, the TransitionFade itself is the running scene and holds the
 * outgoing and incoming scenes; afterwards the incoming scene takes its place. A replacement is
 * only noted when asked for and starts at the end of the next frame, so tests run one frame before
 * they count the fade's own time, at 60 frames to the second.
 */
#include <gmock/gmock.h>

#include "RuntimeTestSupport.h"
#include "engine/runtime/TransitionFade.h"

namespace hx::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Draws one quad whose red channel names it, so a frame shows which scene was drawn.
class MarkerNode : public Node {
public:
    explicit MarkerNode(uint8_t marker) : marker_(marker) {}
    void draw(Renderer& renderer, const AffineTransform& /*nodeToWorld*/) override {
        TexturedQuad quad{};
        // The full alpha matters: drawnMarkers() takes a call whose first corner has alpha 255 for
        // a marker.
        std::fill(std::begin(quad.color), std::end(quad.color), Color4B{marker_, 0, 0, 255});
        renderer.drawQuads(nullptr, &quad, 1, BlendFunc{});
    }

private:
    uint8_t marker_;
};

class TransitionFadeTest : public RuntimeTest {
protected:
    // The scene logs its creation right here, so that line lands in the log before anything the
    // Director does with it.
    RecordingScene* makeScene(const std::string& name, uint8_t marker) {
        RecordingScene* scene = RecordingScene::create(name, events);
        scene->addChild(makeAutoreleased<MarkerNode>(marker));
        return scene;
    }
    // Starts "old" as the running scene and forgets the events so far.
    void runOldScene() {
        Director::shared().runWithScene(makeScene("old", kOldMarker));
        runFrames(1);
        events.clear();
    }
    // Red channels of the quads drawn in the last frame, and the overlay's alpha when there is one.
    [[nodiscard]] std::vector<int> drawnMarkers() const {
        std::vector<int> markers;
        for (const RecordingRenderer::Call& call : renderer.calls) {
            // Looks at the first corner of each call's first quad. The overlay shows as -1 because
            // its alpha is below 255, so use this for frames where it is absent or partly
            // transparent.
            markers.push_back(call.quads[0].color[0].a == 255 ? call.quads[0].color[0].r : -1);
        }
        return markers;
    }

    static constexpr uint8_t kOldMarker = 10;
    static constexpr uint8_t kNewMarker = 20;
    EventLog events;
    // Not installed by the fixture: a test that looks at the drawing has to pass it to the
    // Director first.
    RecordingRenderer renderer;
};

// Both scenes are on the stage during the fade: the incoming one enters at its start and the
// outgoing one exits only at its end. The old scene is released last, after the new one has been
// told that the transition is over.
TEST_F(TransitionFadeTest, OrderOfConstructionEnterExitAndRelease) {
    runOldScene();
    Director& director = Director::shared();

    director.replaceScene(TransitionFade::create(1.0f, makeScene("new", kNewMarker)));
    EXPECT_THAT(events.lines(), ElementsAre("new.created"));
    EXPECT_FALSE(director.isTransitioning());

    runFrames(1);  // the transition starts at the end of this frame's updates
    EXPECT_TRUE(director.isTransitioning());
    EXPECT_THAT(events.lines(), ElementsAre("new.created", "old.onExitTransitionDidStart", "new.onEnter"));
    events.clear();

    // The fade now stands at 59/60 of a second, just short of its duration.
    runFrames(59);
    EXPECT_TRUE(director.isTransitioning());
    EXPECT_THAT(events.lines(), IsEmpty());

    runFrames(1);  // one second after the start
    EXPECT_FALSE(director.isTransitioning());
    EXPECT_THAT(events.lines(), ElementsAre("old.onExit", "new.onEnterTransitionDidFinish", "old.destroyed"));
    // The running scene is the incoming scene itself with its single marker node, so nothing of
    // the fade is left in it.
    EXPECT_EQ(director.getRunningScene()->getChildrenCount(), 1u);
}

TEST_F(TransitionFadeTest, OutgoingSceneHeldElsewhereSurvivesTheTransition) {
    runOldScene();
    const RefPtr<Scene> kept = Director::shared().getRunningScene();
    Director::shared().replaceSceneWithFade(0.5f, makeScene("new", kNewMarker));
    // One frame starts the fade and 30 complete it, so 40 are well past the end. The old scene has
    // left the stage by then but lives on through "kept".
    runFrames(40);
    EXPECT_THAT(events.lines(), ::testing::Not(::testing::Contains("old.destroyed")));
    EXPECT_FALSE(kept->isRunning());
}

TEST_F(TransitionFadeTest, FadesTheOldSceneToBlackThenTheNewSceneIn) {
    runOldScene();
    Director& director = Director::shared();
    director.setRenderer(&renderer);
    director.replaceSceneWithFade(1.0f, makeScene("new", kNewMarker));
    runFrames(1);

    // The overlay rises for 30 frames and falls for 30, at 8.5 a frame: 10 * 8.5 = 85 and 28 * 8.5
    // = 238 on the way up, 255 - 10 * 8.5 = 170 and 255 - 28 * 8.5 = 17 on the way down. The
    // scenes swap at frame 30, when the overlay is opaque and hides the change.
    struct Case {
        int framesAfterStart;
        int expectedScene;
        int expectedOverlay;
    };
    // Each frame of a one-second fade moves the overlay by 255 / 30.
    const Case cases[] = {{0, kOldMarker, 0},    {10, kOldMarker, 85},  {20, kOldMarker, 170}, {28, kOldMarker, 238},
                          {30, kNewMarker, 255}, {40, kNewMarker, 170}, {58, kNewMarker, 17}};
    int elapsedFrames = 0;
    for (const Case& c : cases) {
        // Runs only the frames since the previous row, so the rows have to stay in ascending
        // order.
        runFrames(c.framesAfterStart - elapsedFrames);
        elapsedFrames = c.framesAfterStart;
        SCOPED_TRACE(c.framesAfterStart);
        // The cast succeeds only while the fade is the running scene.
        auto* transition = dynamic_cast<TransitionFade*>(director.getRunningScene());
        ASSERT_NE(transition, nullptr);
        EXPECT_EQ(transition->getOverlayOpacity(), c.expectedOverlay);
        ASSERT_FALSE(renderer.calls.empty());
        EXPECT_EQ(renderer.calls[0].quads[0].color[0].r, c.expectedScene);
        if (c.expectedOverlay > 0) {
            ASSERT_EQ(renderer.calls.size(), 2u);
            const RecordingRenderer::Call& overlay = renderer.calls[1];
            EXPECT_EQ(overlay.texture, nullptr);
            EXPECT_EQ(overlay.quads[0].color[0], (Color4B{0, 0, 0, static_cast<uint8_t>(c.expectedOverlay)}));
            EXPECT_EQ(overlay.quads[0].position[3], Vec2(1280, 800));
        }
    }
    runFrames(60 - elapsedFrames);  // the frame that ends it draws the new scene alone
    EXPECT_FALSE(director.isTransitioning());
    EXPECT_EQ(drawnMarkers(), std::vector<int>{kNewMarker});
}

TEST_F(TransitionFadeTest, NonPositiveDurationFinishesOnTheFirstFrame) {
    // NaN is in the list because each ordered comparison with it is false: a plain test for
    // "duration <= 0" would let it through.
    for (float duration : {0.0f, -1.0f, std::nanf("")}) {
        SCOPED_TRACE(duration);
        runOldScene();
        Director::shared().replaceSceneWithFade(duration, makeScene("new", kNewMarker));
        runFrames(1);
        EXPECT_TRUE(Director::shared().isTransitioning());
        runFrames(1);
        EXPECT_FALSE(Director::shared().isTransitioning());
        EXPECT_THAT(events.lines(), ::testing::Contains("old.destroyed"));
        // Gives each duration a fresh Director, since runOldScene() starts its scene as the first
        // one.
        Director::resetShared();
    }
}

TEST_F(TransitionFadeTest, FirstSceneMayFadeInFromBlack) {
    Director::shared().setRenderer(&renderer);
    Director::shared().runWithScene(TransitionFade::create(1.0f, makeScene("first", kNewMarker)));
    // Running a first scene takes effect at once, without waiting for a frame. That is why 10 + 50
    // frames complete this one-second fade, where a replacement needs one more.
    EXPECT_TRUE(Director::shared().isTransitioning());
    runFrames(10);
    EXPECT_EQ(drawnMarkers(), std::vector<int>{-1});  // only the overlay: no outgoing scene
    runFrames(50);
    EXPECT_FALSE(Director::shared().isTransitioning());
    EXPECT_THAT(events.lines(), ElementsAre("first.created", "first.onEnter", "first.onEnterTransitionDidFinish"));
}

TEST_F(TransitionFadeTest, ReplacementAskedForDuringATransitionWaitsForItsEnd) {
    runOldScene();
    Director& director = Director::shared();
    director.replaceSceneWithFade(0.5f, makeScene("middle", kNewMarker));
    // One of these frames starts the fade, so 9 count towards it; the next 10 bring it to 19,
    // still short of the 30 that half a second takes.
    runFrames(10);
    director.replaceScene(makeScene("last", kNewMarker));
    runFrames(10);
    EXPECT_TRUE(director.isTransitioning());
    EXPECT_THAT(events.lines(), ::testing::Not(::testing::Contains("last.onEnter")));
    events.clear();

    runFrames(11);  // 30 frames after the start
    EXPECT_FALSE(director.isTransitioning());
    // The waiting replacement follows in the very frame that ends the fade. "middle" is told that
    // it has fully entered before it is told to leave, and "last" enters without a fade.
    EXPECT_THAT(events.lines(), ElementsAre("old.onExit", "middle.onEnterTransitionDidFinish", "old.destroyed",
                                            "middle.onExitTransitionDidStart", "middle.onExit", "middle.destroyed",
                                            "last.onEnter", "last.onEnterTransitionDidFinish"));
}

TEST_F(TransitionFadeTest, TransitionRunsOnlyOnce) {
    runOldScene();
    Director& director = Director::shared();
    // The reference keeps the transition, and through it the incoming scene, alive after the
    // Director has moved on.
    const RefPtr<TransitionFade> transition = TransitionFade::create(0.1f, makeScene("new", kNewMarker));
    director.replaceScene(transition.get());
    runFrames(10);
    director.replaceScene(makeScene("last", kNewMarker));
    runFrames(1);
    // Handing over a finished transition neither starts a fade nor puts its incoming scene back on
    // the stage.
    director.replaceScene(transition.get());
    runFrames(10);
    EXPECT_FALSE(director.isTransitioning());
    EXPECT_THAT(events.lines(), ::testing::Contains("last.onEnter"));
    EXPECT_TRUE(director.getRunningScene()->isRunning());
    EXPECT_FALSE(transition->getInScene()->isRunning());
}

TEST_F(TransitionFadeTest, PurgeDuringATransitionTakesBothScenesOffTheStage) {
    runOldScene();
    Director::shared().replaceSceneWithFade(1.0f, makeScene("new", kNewMarker));
    runFrames(10);
    events.clear();
    Director::shared().purge();
    // Both scenes are running in mid-fade, so both must exit, the outgoing one first. The new
    // scene gets no onEnterTransitionDidFinish, as its transition never finished.
    EXPECT_THAT(events.lines(), ElementsAre("old.onExit", "new.onExit", "old.destroyed", "new.destroyed"));
    EXPECT_EQ(Director::shared().getRunningScene(), nullptr);
}

}  // namespace
}  // namespace hx::test
