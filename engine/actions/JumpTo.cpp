/*
 * Works out the distance to a fixed point at the start, then lets JumpBy::update() do the hops.
 */
#include "engine/actions/JumpTo.h"

namespace hx {

JumpTo* JumpTo::create(float duration, Vec2 position, float height, int jumps) {
    return makeAutoreleased<JumpTo>(duration, position, height, jumps);
}

// The zero delta is a placeholder until startWithTarget().
JumpTo::JumpTo(float duration, Vec2 position, float height, int jumps)
    : JumpBy(duration, Vec2(), height, jumps), end_(position) {}

JumpTo* JumpTo::clone() const {
    return create(duration_, end_, height_, jumps_);
}

JumpBy* JumpTo::reverse() const {
    return noReverse("JumpTo");
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // Needs start_ from the base call; recomputed at each start, so a rerun from elsewhere still
    // ends at end_.
    delta_ = end_ - start_;
}

}  // namespace hx
