#pragma once

#include <cstdint>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Scene.h"

namespace hx {

class Renderer;
class TransitionFade;

// Runs the scenes and the frame loop.
//
// The host owns the clock: it delivers input to the TouchDispatcher, then calls `mainLoop(dt)`
// once per frame while `isAnimating()`. A frame: `Scheduler::update(dt)` (actions, then updates
// and timers), the running transition advances (and finishes when its time is up), a scene
// replacement asked for meanwhile takes effect, the running scene is drawn through the renderer
// (none: nothing is drawn), and the autorelease pool is drained.
//
// Scene replacements take effect at that point of the frame, never in the middle of the caller
// (typically a node of the scene being replaced). One asked for while a transition runs waits
// for the transition to end. See TransitionFade.h for the exact order of a fade.
class Director {
public:
    enum class Projection { TwoD, ThreeD };

    static Director& shared();
    // Purges the director and starts it afresh in place (tests).
    static void resetShared();

    Director() = default;
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    // --- window ---
    void setWinSize(Size size) { winSize_ = size; }
    [[nodiscard]] Size getWinSize() const { return winSize_; }
    void setProjection(Projection projection) { projection_ = projection; }
    [[nodiscard]] Projection getProjection() const { return projection_; }
    // The frame-rate overlay; nothing draws it, the flag is kept for hosts that want to.
    void setDisplayStats(bool display) { displayStats_ = display; }
    [[nodiscard]] bool isDisplayStats() const { return displayStats_; }
    void setClearColor(Color4B color) { clearColor_ = color; }
    [[nodiscard]] Color4B getClearColor() const { return clearColor_; }

    // --- scenes ---
    // The first scene: it enters the stage now and the animation starts. With a scene already
    // running this is a replaceScene.
    void runWithScene(Scene* scene);
    // Replaces the running scene at the end of this frame's updates. A TransitionFade fades to its
    // scene; any other scene replaces the running one at once (its onExit, cleanup, release, then
    // the new scene's onEnter and onEnterTransitionDidFinish). A later call before that point wins.
    void replaceScene(Scene* scene);
    void replaceSceneWithFade(float duration, Scene* scene);
    // The transition while one runs.
    [[nodiscard]] Scene* getRunningScene() const { return runningScene_.get(); }
    [[nodiscard]] bool isTransitioning() const;
    [[nodiscard]] bool hasPendingScene() const { return pendingScene_ != nullptr; }

    // --- frame loop ---
    // One frame of `delta` seconds. Does nothing while the animation is stopped or after end().
    void mainLoop(double frameSeconds);
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    [[nodiscard]] Renderer* getRenderer() const { return renderer_; }
    void startAnimation();
    void stopAnimation() { animating_ = false; }
    [[nodiscard]] bool isAnimating() const { return animating_; }
    // Seconds between frames the host should aim for (default 1/60).
    void setAnimationInterval(double seconds);
    [[nodiscard]] double getAnimationInterval() const { return animationInterval_; }
    [[nodiscard]] uint64_t getTotalFrames() const { return totalFrames_; }
    // Sum of the deltas of every frame run.
    [[nodiscard]] double getGameTime() const { return gameTime_ + gameTimeError_; }
    [[nodiscard]] float getDeltaTime() const { return lastDelta_; }

    // --- shutdown ---
    // Ends the program's scenes: at once, or at the end of the frame when called during one.
    void end();
    [[nodiscard]] bool hasEnded() const { return ended_; }
    // The running and pending scenes leave the stage and are released; timers and actions stop.
    void purge();

private:
    void advanceTransition(float delta);
    void finishTransition();
    void applyPendingScene();
    void startTransition(TransitionFade* transition);
    void switchTo(Scene* scene);
    void exitRunningScene();
    void drawFrame();
    void addGameTime(double seconds);

    Size winSize_{1280, 800};
    Projection projection_ = Projection::TwoD;
    bool displayStats_ = false;
    Color4B clearColor_{0, 0, 0, 255};
    RefPtr<Scene> runningScene_;
    RefPtr<Scene> pendingScene_;
    Renderer* renderer_ = nullptr;
    bool animating_ = false;
    bool inFrame_ = false;
    bool endRequested_ = false;
    bool ended_ = false;
    double animationInterval_ = 1.0 / 60.0;
    uint64_t totalFrames_ = 0;
    double gameTime_ = 0;
    double gameTimeError_ = 0;
    float lastDelta_ = 0;
};

}  // namespace hx
