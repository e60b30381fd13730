/*
 * Becomes a MoveBy at the start, once the distance to the fixed end point can be computed.
 */
#include "engine/actions/MoveTo.h"

namespace hx {

MoveTo* MoveTo::create(float duration, Vec2 position) {
    return makeAutoreleased<MoveTo>(duration, position);
}

MoveTo::MoveTo(float duration, Vec2 position) : MoveBy(duration, Vec2()), end_(position) {}

MoveTo* MoveTo::clone() const {
    return create(duration_, end_);
}

MoveBy* MoveTo::reverse() const {
    return noReverse("MoveTo");
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Follows the base call because that sets start_: from (30, 0) to (100, 0) gives (70, 0).
    delta_ = end_ - start_;
}

}  // namespace hx
