#pragma once

#include "engine/actions/ActionInterval.h"

namespace hx {

// Turns the node by `degrees` (positive clockwise) from its rotation at the start.
// Reverses to RotateBy(-degrees).
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    RotateBy(float duration, float degrees);

    [[nodiscard]] RotateBy* clone() const override;
    [[nodiscard]] RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float degrees_;
    float startAngle_ = 0;
    float deltaAngle_ = 0;
};

}  // namespace hx
