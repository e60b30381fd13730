/*
 * Shifts a node in a straight line from the position stored at the start.
 */
#include "engine/actions/MoveBy.h"

#include "engine/nodes/Node.h"

namespace hx {

MoveBy* MoveBy::create(float duration, Vec2 delta) {
    return makeAutoreleased<MoveBy>(duration, delta);
}

MoveBy::MoveBy(float duration, Vec2 delta) : ActionInterval(duration), delta_(delta) {}

MoveBy* MoveBy::clone() const {
    return create(duration_, delta_);
}

MoveBy* MoveBy::reverse() const {
    return create(duration_, -delta_);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveBy::update(float t) {
    // Computed from start_ rather than added to the current position, so steps don't accumulate
    // rounding errors, and other position changes made during the move are overwritten.
    target_->setPosition(start_ + delta_ * t);
}

}  // namespace hx
