/*
 * Turns a node to an absolute angle by adjusting the start angle and turn that RotateBy's update
 * uses.
 */
#include "engine/actions/RotateTo.h"

#include <cmath>

namespace hx {

RotateTo* RotateTo::create(float duration, float degrees) {
    return makeAutoreleased<RotateTo>(duration, degrees);
}

RotateTo::RotateTo(float duration, float degrees) : RotateBy(duration, degrees) {}

RotateTo* RotateTo::clone() const {
    return create(duration_, degrees_);
}

RotateBy* RotateTo::reverse() const {
    return noReverse("RotateTo");
}

void RotateTo::startWithTarget(Node* target) {
    // Must run first, since it fills the startAngle_ reduced below.
    RotateBy::startWithTarget(target);
    startAngle_ = std::fmod(startAngle_, 360.0f);
    deltaAngle_ = std::fmod(degrees_ - startAngle_, 360.0f);
    // From 350 to 10 the difference is -340, which becomes a turn of 20.
    if (deltaAngle_ > 180) {
        deltaAngle_ -= 360;
    } else if (deltaAngle_ < -180) {
        deltaAngle_ += 360;
    }
}

}  // namespace hx
