/*
 * Maps progress over all loops of an animation to a frame index and puts that frame on the target
 * sprite. startWithTarget() resets the record of what is shown and, if asked to, keeps the
 * sprite's current frame; update() changes the sprite only when the index changes; stop() puts the
 * kept frame back. The total length is worked out once, in the constructor, so later changes to
 * the animation's delay or loops do not alter it.
 */
#include "engine/actions/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Animation.h"
#include "engine/assets/SpriteFrame.h"
#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"

namespace hx {

namespace {

// Progress this close below a frame boundary already shows the next frame (float progress).
constexpr double kBoundarySlack = 1e-4;

float durationOf(const Animation* animation) {
    return animation == nullptr ? 0 : animation->getDuration() * static_cast<float>(animation->getLoops());
}

}  // namespace

Animate* Animate::create(Animation* animation) {
    if (animation == nullptr) {
        log("Animate: no animation");
        return nullptr;
    }
    return makeAutoreleased<Animate>(animation);
}

Animate::Animate(Animation* animation) : ActionInterval(durationOf(animation)), animation_(animation) {}

Animate::~Animate() = default;

Animate* Animate::clone() const {
    // The copy gets its own Animation, so changing the settings of one leaves the other as it was.
    return create(animation_->clone());
}

Animate* Animate::reverse() const {
    return create(animation_->reversed());
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    showingAny_ = false;
    originalFrame_ = nullptr;
    auto* sprite = dynamic_cast<Sprite*>(target);
    if (sprite == nullptr) {
        log("Animate: the target is not a sprite; nothing to animate");
        return;
    }
    if (animation_->getRestoreOriginalFrame()) {
        originalFrame_ = sprite->getSpriteFrame();
    }
}

void Animate::stop() {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (sprite != nullptr && originalFrame_) {
        sprite->setSpriteFrame(originalFrame_.get());
    }
    // Dropped so that a second stop() does not restore the frame again.
    originalFrame_ = nullptr;
    ActionInterval::stop();
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    const auto& frames = animation_->getFrames();
    if (sprite == nullptr || frames.empty()) {
        return;
    }
    // With 2 loops of 4 frames, t = 0.625 gives 1.25 loops, so 0.25 into the current one, and 0.25
    // x 4 is frame 1.
    const double loops = std::max(1u, animation_->getLoops());
    const double clamped = std::clamp(static_cast<double>(t), 0.0, 1.0);
    // Position inside the current loop; the very end shows the last frame.
    double inLoop = clamped * loops - std::floor(clamped * loops + kBoundarySlack);
    // Without this, t = 1 would land at 0 of a loop that never plays and show the first frame.
    // With 1.0 the index comes out as the frame count, and the min below brings it back to the
    // last frame.
    if (clamped >= 1.0) {
        inLoop = 1.0;
    }
    const double count = static_cast<double>(frames.size());
    const auto index =
        std::min(frames.size() - 1, static_cast<std::size_t>(std::max(0.0, inLoop * count + kBoundarySlack)));
    // The flag forces the first frame of a run onto the sprite even when shownFrame_ still holds
    // the same index from an earlier run.
    if (!showingAny_ || index != shownFrame_) {
        sprite->setSpriteFrame(frames[index].get());
        shownFrame_ = index;
        showingAny_ = true;
    }
}

}  // namespace hx
