/*
 * Moves a node along a straight line with parabolic hops added to y, computing each position from
 * the one stored at the start.
 */
#include "engine/actions/JumpBy.h"

#include <cmath>

#include "engine/nodes/Node.h"

namespace hx {

JumpBy* JumpBy::create(float duration, Vec2 delta, float height, int jumps) {
    return makeAutoreleased<JumpBy>(duration, delta, height, jumps);
}

JumpBy::JumpBy(float duration, Vec2 delta, float height, int jumps)
    : ActionInterval(duration), delta_(delta), height_(height), jumps_(jumps) {}

JumpBy* JumpBy::clone() const {
    return create(duration_, delta_, height_, jumps_);
}

JumpBy* JumpBy::reverse() const {
    // The height keeps its sign, so the way back also hops upwards.
    return create(duration_, -delta_, height_, jumps_);
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void JumpBy::update(float t) {
    const float f = std::fmod(t * static_cast<float>(jumps_), 1.0f);
    // f * (1 - f) peaks at 1/4, hence the 4. With 2 jumps of height 100, t = 0.25 gives f = 0.5
    // and arc 100; t = 0.5 and t = 1 give f = 0, a landing.
    const float arc = height_ * 4 * f * (1 - f);
    target_->setPosition(start_ + Vec2(delta_.x * t, delta_.y * t + arc));
}

}  // namespace hx
