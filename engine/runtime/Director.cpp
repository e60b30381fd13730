/*
 * Drives the frame loop and decides which scene is on the stage. Scene changes wait in
 * pendingScene_ until mainLoop applies them between the updates and the drawing, so a scene is not
 * torn down inside its own update. A fade is itself the running scene until it is done, and
 * further changes wait for it. purge empties the stage, the scheduler, the actions and the
 * autorelease pool; end puts it off to the end of a frame in progress.
 */
#include "engine/runtime/Director.h"

#include <cmath>
#include <memory>

#include "engine/actions/ActionManager.h"
#include "engine/backends/render/Renderer.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/runtime/Scheduler.h"
#include "engine/runtime/TransitionFade.h"

namespace hx {

namespace {
// Never destroyed at exit: its scenes' destructors need the scheduler and the action manager,
// which may be gone by then.
Director& sharedInstance() {
    static Director* instance = new Director();
    return *instance;
}
}  // namespace

Director& Director::shared() {
    return sharedInstance();
}

// In place, so that references to the shared director stay valid.
void Director::resetShared() {
    Director& director = sharedInstance();
    // Purge while the director is whole: the scenes' destructors may ask for it.
    director.purge();
    std::destroy_at(&director);
    std::construct_at(&director);
}

Director::~Director() {
    purge();
}

// --- scenes ---

void Director::runWithScene(Scene* scene) {
    if (scene == nullptr) {
        hx::logWarning("Director: runWithScene without a scene");
        return;
    }
    if (runningScene_ || pendingScene_) {
        replaceScene(scene);
        return;
    }
    // Cleared before startAnimation, which does nothing while ended_ is true.
    ended_ = false;
    endRequested_ = false;
    startAnimation();
    // Nothing runs yet that the change could pull away from under its caller.
    pendingScene_ = scene;
    applyPendingScene();
}

void Director::replaceScene(Scene* scene) {
    if (scene == nullptr) {
        hx::logWarning("Director: replaceScene without a scene");
        return;
    }
    // Only the latest request counts: a second one before the change is applied replaces the
    // first.
    pendingScene_ = scene;
}

void Director::replaceSceneWithFade(float duration, Scene* scene) {
    if (scene == nullptr) {
        hx::logWarning("Director: replaceSceneWithFade without a scene");
        return;
    }
    replaceScene(TransitionFade::create(duration, scene));
}

bool Director::isTransitioning() const {
    return dynamic_cast<TransitionFade*>(runningScene_.get()) != nullptr;
}

void Director::applyPendingScene() {
    // During a fade the request stays in pendingScene_ and is tried again each frame. mainLoop
    // advances the fade first, so the request can be applied in the very frame the fade ends.
    if (!pendingScene_ || isTransitioning()) {
        return;
    }
    // Taken out before the switch, so a replaceScene called from the new scene's onEnter is kept
    // for a later frame.
    const RefPtr<Scene> next = std::move(pendingScene_);
    pendingScene_ = nullptr;
    auto* transition = dynamic_cast<TransitionFade*>(next.get());
    // For a fade the checks look at the scene it brings in; the wrapper itself would never equal
    // the running scene.
    Scene* target = transition != nullptr ? transition->getInScene() : next.get();
    if (transition != nullptr && transition->hasStarted()) {
        hx::log("Director: a fade transition runs only once; ignored");
        return;
    }
    if (target == runningScene_.get()) {
        hx::log("Director: the scene to show is already running; ignored");
        return;
    }
    if (target->isRunning() || target->getParent() != nullptr) {
        hx::log("Director: the scene to show is already on the stage; ignored");
        return;
    }
    if (transition != nullptr) {
        startTransition(transition);
    } else {
        switchTo(next.get());
    }
}

void Director::startTransition(TransitionFade* transition) {
    // The outgoing scene is handed over before runningScene_ lets go of it. Unlike switchTo, this
    // does not exit it here.
    transition->setOutScene(runningScene_.get());
    runningScene_ = transition;
    transition->onEnter();
}

void Director::advanceTransition(float delta) {
    auto* transition = dynamic_cast<TransitionFade*>(runningScene_.get());
    if (transition == nullptr) {
        return;
    }
    transition->advance(delta);
    if (transition->isDone()) {
        finishTransition();
    }
}

void Director::finishTransition() {
    // Holds the transition while runningScene_ moves on to the incoming scene, since onExit and
    // cleanup are still to be called on it.
    const RefPtr<Scene> transitionScene = runningScene_;
    auto* transition = static_cast<TransitionFade*>(transitionScene.get());
    transition->finish();
    runningScene_ = transition->getInScene();
    transition->onExit();
    transition->cleanup();
    // The transition goes now and takes the outgoing scene with it (unless others hold them).
}

void Director::switchTo(Scene* scene) {
    const RefPtr<Scene> keep(scene);
    exitRunningScene();
    runningScene_ = scene;
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

void Director::exitRunningScene() {
    if (!runningScene_) {
        return;
    }
    // runningScene_ is emptied before the call-backs, so a purge called from one of them finds no
    // scene and does not exit this one twice.
    const RefPtr<Scene> leaving = std::move(runningScene_);
    runningScene_ = nullptr;
    if (leaving->isRunning()) {
        leaving->onExitTransitionDidStart();
        leaving->onExit();
    }
    leaving->cleanup();
}

// --- frame loop ---

void Director::startAnimation() {
    if (!ended_) {
        animating_ = true;
    }
}

void Director::setAnimationInterval(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) {
        hx::log("Director: ignored animation interval %g", seconds);
        return;
    }
    animationInterval_ = seconds;
}

void Director::mainLoop(double frameSeconds) {
    // inFrame_ turns away a nested call made from inside a frame, such as from a scheduled
    // call-back.
    if (!animating_ || ended_ || inFrame_) {
        return;
    }
    if (!std::isfinite(frameSeconds) || frameSeconds < 0) {
        hx::log("Director: frame delta %g treated as 0", frameSeconds);
        frameSeconds = 0;
    }
    const auto delta = static_cast<float>(frameSeconds);
    inFrame_ = true;
    // The order matters: updates may ask for a new scene, which is then applied and drawn in the
    // same frame. The pool is drained after drawing, so objects autoreleased during the updates
    // last through the frame.
    Scheduler::shared().update(delta);
    advanceTransition(delta);
    applyPendingScene();
    drawFrame();
    AutoreleasePool::shared().drain();
    ++totalFrames_;
    addGameTime(frameSeconds);
    lastDelta_ = delta;
    inFrame_ = false;
    // Tested after inFrame_ is cleared, when update and drawing no longer use what purge removes.
    if (endRequested_) {
        purge();
    }
}

// Compensated (Neumaier) summation: a long run of 1/60 s frames reads as its exact number of
// seconds, 60 frames as 1 s, instead of drifting by the rounding of each addition.
void Director::addGameTime(double seconds) {
    const double sum = gameTime_ + seconds;
    // Recovers what the addition rounded away, starting from the larger operand. With 1e16 + 1 the
    // sum stays 1e16, and (1e16 - 1e16) + 1 puts the lost 1 into gameTimeError_.
    gameTimeError_ +=
        std::abs(gameTime_) >= std::abs(seconds) ? (gameTime_ - sum) + seconds : (seconds - sum) + gameTime_;
    gameTime_ = sum;
}

void Director::drawFrame() {
    if (renderer_ == nullptr) {
        // Without a renderer the frame still counts: updates, scene changes and game time go on.
        return;
    }
    renderer_->beginFrame(winSize_, clearColor_);
    if (runningScene_) {
        runningScene_->visit(*renderer_, AffineTransform::identity());
    }
    renderer_->endFrame();
}

// --- shutdown ---

void Director::end() {
    if (inFrame_) {
        endRequested_ = true;
        return;
    }
    purge();
}

void Director::purge() {
    animating_ = false;
    endRequested_ = false;
    // Keeps startAnimation from restarting the loop until runWithScene clears it.
    ended_ = true;
    pendingScene_ = nullptr;
    exitRunningScene();
    // Comes after the scene's exit, so that anything its call-backs scheduled is removed too; the
    // pool is drained last to free what these steps autoreleased.
    Scheduler::shared().unscheduleAll();
    ActionManager::shared().removeAllActions();
    AutoreleasePool::shared().drain();
}

}  // namespace hx
