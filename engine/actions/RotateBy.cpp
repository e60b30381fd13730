/*
 * Turns a node by a fixed angle. Each update computes the rotation from the angle captured at the
 * start, so rounding does not build up from frame to frame.
 */
#include "engine/actions/RotateBy.h"

#include "engine/nodes/Node.h"

namespace hx {

RotateBy* RotateBy::create(float duration, float degrees) {
    return makeAutoreleased<RotateBy>(duration, degrees);
}

RotateBy::RotateBy(float duration, float degrees) : ActionInterval(duration), degrees_(degrees) {}

RotateBy* RotateBy::clone() const {
    return create(duration_, degrees_);
}

RotateBy* RotateBy::reverse() const {
    return create(duration_, -degrees_);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startAngle_ = target->getRotation();
    // Separate from degrees_ because RotateTo puts its own turn here.
    deltaAngle_ = degrees_;
}

void RotateBy::update(float t) {
    target_->setRotation(startAngle_ + deltaAngle_ * t);
}

}  // namespace hx
