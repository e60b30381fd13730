#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Geometry.h"

namespace hx {

// The control points and end point of a cubic curve.
struct BezierConfig {
    Vec2 controlPoint1;
    Vec2 controlPoint2;
    Vec2 endPosition;
};

// Moves the node along the cubic through start, start + c1, start + c2, start + end (the points of
// `config` relative to the position at the start). Reverses to the mirrored curve: c2 - end,
// c1 - end, -end.
class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float duration, const BezierConfig& config);
    BezierBy(float duration, const BezierConfig& config);

    [[nodiscard]] BezierBy* clone() const override;
    [[nodiscard]] BezierBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    BezierConfig config_;
    BezierConfig curve_;  // relative to start_, fixed at the start
    Vec2 start_;
};

}  // namespace hx
