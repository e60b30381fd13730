/*
 * Turns absolute points into offsets once the start position is known, then leaves the motion to
 * BezierBy::update().
 */
#include "engine/actions/BezierTo.h"

namespace hx {

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    return makeAutoreleased<BezierTo>(duration, config);
}

BezierTo::BezierTo(float duration, const BezierConfig& config) : BezierBy(duration, config) {}

BezierTo* BezierTo::clone() const {
    return create(duration_, config_);
}

BezierBy* BezierTo::reverse() const {
    return noReverse("BezierTo");
}

void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    // Must follow the base call, which sets start_ and overwrites curve_. From a start at (100,
    // 0), the point (150, 0) becomes (50, 0).
    curve_ = {config_.controlPoint1 - start_, config_.controlPoint2 - start_, config_.endPosition - start_};
}

}  // namespace hx
