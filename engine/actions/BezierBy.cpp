/*
 * Moves a node along a cubic curve: the start position and a working copy of the curve are taken
 * at the start, and update() sets the position from them.
 */
#include "engine/actions/BezierBy.h"

#include "engine/nodes/Node.h"

namespace hx {
namespace {
// The cubic Bezier polynomial with its first point at the origin.
float cubic(float c1, float c2, float end, float t) {
    // With c1 = 0, c2 = end = 100 and t = 0.5 the terms are 0 + 37.5 + 12.5 = 50.
    const float u = 1 - t;
    return 3 * t * u * u * c1 + 3 * t * t * u * c2 + t * t * t * end;
}
}  // namespace

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    return makeAutoreleased<BezierBy>(duration, config);
}

BezierBy::BezierBy(float duration, const BezierConfig& config) : ActionInterval(duration), config_(config) {}

BezierBy* BezierBy::clone() const {
    return create(duration_, config_);
}

BezierBy* BezierBy::reverse() const {
    // The way back begins at the old end, so the points are measured from there: with end (100,
    // 0), c1 (0, 100) becomes the second control point (-100, 100).
    const Vec2 end = config_.endPosition;
    return create(duration_, {config_.controlPoint2 - end, config_.controlPoint1 - end, -end});
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
    // A subclass may rewrite curve_ here; config_ stays as created for clone() and reverse().
    curve_ = config_;
}

void BezierBy::update(float t) {
    const Vec2 offset(cubic(curve_.controlPoint1.x, curve_.controlPoint2.x, curve_.endPosition.x, t),
                      cubic(curve_.controlPoint1.y, curve_.controlPoint2.y, curve_.endPosition.y, t));
    target_->setPosition(start_ + offset);
}

}  // namespace hx
