#pragma once

#include "engine/actions/BezierBy.h"

namespace hx {

// A cubic from the node's position at the start through the absolute points of `config`. No reverse.
class BezierTo : public BezierBy {
public:
    static BezierTo* create(float duration, const BezierConfig& config);
    BezierTo(float duration, const BezierConfig& config);

    [[nodiscard]] BezierTo* clone() const override;
    [[nodiscard]] BezierBy* reverse() const override;
    void startWithTarget(Node* target) override;
};

}  // namespace hx
