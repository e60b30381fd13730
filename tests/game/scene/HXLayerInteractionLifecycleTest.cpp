/*
 * Checks what happens to a location around play: pausing and resuming, returning from a video,
 * starting one, and being destroyed. Tests drive the layer by direct calls or by posting
 * notifications, then let virtual time pass and read node rotations, script variables, recorded
 * HUD calls or the calls the platform host received. The video script doubles as a probe for
 * delayed steps, since it increments a variable when it runs.
 */
#include <string>
#include <vector>

#include "engine/actions/RotateBy.h"
#include "engine/nodes/SpriteBatch.h"
#include "engine/runtime/NotificationCenter.h"
#include "tests/game/scene/HXLayerInteractionFixture.h"

namespace {

// The wheel sits inside the frame sprite, so it is not a direct child of the layer.
constexpr const char* kWorkshop = R"(<scene/>
    <batch file="shop">
        <sprite frame="frame" x="100" y="100"><sprite frame="wheel" x="10" y="10"/></sprite>
    </batch>
    <script name="video">increase_variable(after_video)</script>)";

class LayerLifecycleTest : public LayerInteractionTest {
protected:
    void SetUp() override {
        LayerInteractionTest::SetUp();
        addAtlas("shop", {{"frame", 60, 60}, {"wheel", 20, 20}});
    }

    // Starts a slow turn on the node and returns how far it has turned after `seconds`.
    static float turnAfter(hx::Node& target, float seconds) {
        // The caller must already have started the rotation. Time advances for the whole scene, so
        // calls in a row add up.
        const float before = target.getRotation();
        advance(seconds);
        return target.getRotation() - before;
    }
};

TEST_F(LayerLifecycleTest, PausingStopsTheLayerItsChildrenAndNestedObjectsUntilResumed) {
    enter(kWorkshop);
    std::vector<hx::Node*> nodes = {layer_, layer_->auxBatch, &node(*layer_, "frame"), &node(*layer_, "wheel")};
    for (hx::Node* target : nodes) {
        // 100 degrees in 10 s is 10 degrees a second. The four paused checks use 2 s in total, and
        // the 0.5 s after resuming gives about 5 degrees, well above the threshold of 1.
        target->runAction(hx::RotateBy::create(10, 100));
    }
    layer_->pauseScene();
    for (hx::Node* target : nodes) {
        EXPECT_FLOAT_EQ(turnAfter(*target, 0.5f), 0);
    }
    hx::NotificationCenter::shared().postNotification("ResumeScene");
    advance(0.5f);
    for (hx::Node* target : nodes) {
        EXPECT_GT(target->getRotation(), 1);
    }
}

TEST_F(LayerLifecycleTest, PausedDelayedStepsWaitForTheResume) {
    enter(kWorkshop);
    hx::NotificationCenter::shared().postNotification("VideoPlaybackFinished");
    layer_->pauseScene();
    // Unpaused, the script would have run after about half a second, so a full second shows that
    // the delay itself is held.
    advance(1);
    EXPECT_EQ(variable("after_video"), 0);
    layer_->resumeScene();
    advance(0.6f);
    EXPECT_EQ(variable("after_video"), 1);
}

TEST_F(LayerLifecycleTest, AFinishedVideoFadesBackInAndRunsTheVideoScript) {
    enter(kWorkshop);
    hud_->calls.clear();
    hx::NotificationCenter::shared().postNotification("VideoPlaybackFinished");
    EXPECT_TRUE(hud_->busy);
    EXPECT_EQ(hud_->calls, (std::vector<std::string>{"fadeInAll"}));
    const HXAudioFront& audio = HXGameManager::sharedGameManager()->getAudio();
    EXPECT_EQ(audio.musicFade().direction, 1);
    EXPECT_FLOAT_EQ(audio.musicFade().duration, 1.0f);
    EXPECT_EQ(audio.effectsFade().direction, 1);
    advance(0.45f);
    EXPECT_EQ(variable("after_video"), 0);
    advance(0.1f);
    EXPECT_EQ(variable("after_video"), 1);
}

TEST_F(LayerLifecycleTest, APlayedVideoGoesToTheHostAtTheMusicVolume) {
    enter(kWorkshop);
    HXGameManager::sharedGameManager()->setMusicVolume(0.25f);
    layer_->videoPath = "Videos/intro";
    layer_->videoExtension = "mp4";
    layer_->playVideo();
    // hostCalls() keeps just the first argument of a call, here the volume as text.
    EXPECT_EQ(hostCalls("setVideoVolume"), (std::vector<std::string>{"0.25"}));
    EXPECT_EQ(hostCalls("playVideo"), (std::vector<std::string>{"Videos/intro.mp4"}));
}

TEST_F(LayerLifecycleTest, LeavingShowsTheAdvertAndTellsTheLoader) {
    struct Case {
        const char* location;
        std::vector<std::string> adverts;
    };
    const Case cases[] = {
        {"greenhouse", {"Level Greenhouse Finished"}},
        {"start_scene", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location);
        int destroyed = 0;
        // The lambda holds a reference to a local of this loop pass, so the observer has to be
        // removed before the pass ends.
        hx::NotificationCenter::shared().addObserver(this, "LayerDestroyed", [&destroyed](hx::Ref*) { ++destroyed; });
        enter(kWorkshop, c.location);
        // Forgets host calls made up to this point, so only adverts shown on leaving are compared.
        host_.clear();
        layer_->hud = nullptr;
        layer_ = nullptr;
        destroyLayers();
        EXPECT_EQ(hostCalls("showInterstitial"), c.adverts);
        EXPECT_EQ(destroyed, 1);
        hx::NotificationCenter::shared().removeAllObservers(this);
        // A gone layer hears nothing more.
        hx::NotificationCenter::shared().postNotification("ResumeScene");
        // Had the destroyed layer stayed registered, these posts would call into a dead object.
        hx::NotificationCenter::shared().postNotification("VideoPlaybackFinished");
    }
}

TEST_F(LayerLifecycleTest, RemovedNodesStopAndLeaveTheLayer) {
    enter(kWorkshop);
    // The RefPtr keeps the node alive after the layer lets go of it, so its parent and actions can
    // still be read.
    hx::RefPtr<hx::Node> child(hx::Node::create());
    layer_->addChild(child.get());
    child->runAction(hx::RotateBy::create(1, 90));
    layer_->removeNode(child.get());
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    layer_->makeInvisible(&node(*layer_, "frame"));
    EXPECT_FALSE(node(*layer_, "frame").isVisible());
}

}  // namespace
