/*
 * Shows two scenes one after the other under a coloured overlay, all driven by the elapsed time.
 * advance adds to that time, getProgress turns it into a fraction, and each visit derives both the
 * scene to draw and the overlay's opacity from the fraction. The outgoing scene has to be set
 * before onEnter, which tells it that its exit begins; finish then hands over from one scene to
 * the other.
 */
#include "engine/runtime/TransitionFade.h"

#include <algorithm>
#include <cmath>

#include "engine/backends/render/Renderer.h"
#include "engine/nodes/QuadGeometry.h"

namespace hx {

namespace {
// Transitions a little shorter than their duration (from summed frame deltas) still end on time.
constexpr double kTimeTolerance = 1e-6;
}  // namespace

// A null scene is refused here because onEnter and finish use inScene_ without a check.
TransitionFade* TransitionFade::create(float duration, Scene* scene, Color3B color) {
    if (scene == nullptr) {
        return nullptr;
    }
    auto* transition = new TransitionFade(duration, scene, color);
    transition->init();
    transition->autorelease();
    return transition;
}

// NaN, infinite and negative durations become 0, which isDone reports as over at once.
TransitionFade::TransitionFade(float duration, Scene* scene, Color3B color)
    : duration_(std::isfinite(duration) && duration > 0 ? duration : 0), color_(color), inScene_(scene) {}

TransitionFade::~TransitionFade() = default;

float TransitionFade::getProgress() const {
    if (duration_ <= 0) {
        return elapsed_ > 0 || finished_ ? 1.0f : 0.0f;
    }
    return static_cast<float>(std::clamp(elapsed_ / duration_, 0.0, 1.0));
}

bool TransitionFade::isDone() const {
    return finished_ || elapsed_ + kTimeTolerance >= static_cast<double>(duration_);
}

uint8_t TransitionFade::getOverlayOpacity() const {
    const float progress = getProgress();
    // Full strength falls at progress 0.5, the moment the visible scene changes, so the colour
    // covers the swap. Progress 0.25 gives 0.5 * 255 = 127.5, rounded to 128.
    const float strength = progress < 0.5f ? progress * 2 : (1 - progress) * 2;
    return static_cast<uint8_t>(std::lround(std::clamp(strength, 0.0f, 1.0f) * 255));
}

Scene* TransitionFade::getVisibleScene() const {
    return getProgress() < 0.5f ? outScene_.get() : inScene_.get();
}

void TransitionFade::setOutScene(Scene* scene) {
    outScene_ = scene;
}

void TransitionFade::advance(float delta) {
    if (std::isfinite(delta) && delta > 0) {
        elapsed_ += delta;
    }
}

void TransitionFade::finish() {
    if (finished_) {
        return;
    }
    // Set before the scene callbacks run, so a nested or repeated call returns at once.
    finished_ = true;
    if (outScene_ && outScene_->isRunning()) {
        outScene_->onExit();
        outScene_->cleanup();
    }
    if (inScene_->isRunning()) {
        inScene_->onEnterTransitionDidFinish();
    }
}

void TransitionFade::onEnter() {
    started_ = true;
    Scene::onEnter();
    if (outScene_) {
        outScene_->onExitTransitionDidStart();
    }
    inScene_->onEnter();
}

void TransitionFade::onExit() {
    Scene::onExit();
    // Left before its end (the director shuts down): neither scene stays on the stage.
    for (Scene* scene : {outScene_.get(), finished_ ? nullptr : inScene_.get()}) {
        if (scene != nullptr && scene->isRunning()) {
            scene->onExit();
            scene->cleanup();
        }
    }
}

void TransitionFade::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    // Null in the first half when there is no outgoing scene; the overlay is then drawn alone.
    if (Scene* visible = getVisibleScene()) {
        visible->visit(renderer, parentToWorld);
    }
    drawOverlay(renderer);
}

void TransitionFade::drawOverlay(Renderer& renderer) const {
    const uint8_t opacity = getOverlayOpacity();
    if (opacity == 0) {
        return;
    }
    const Size size = getContentSize();
    const TexturedQuad quad = colorQuad(Rect(0, 0, size.width, size.height), {color_.r, color_.g, color_.b, opacity});
    renderer.drawQuads(nullptr, &quad, 1, BlendFunc::alphaNonPremultiplied());
}

}  // namespace hx
