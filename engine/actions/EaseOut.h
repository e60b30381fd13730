#pragma once

#include "engine/actions/EaseRateAction.h"

namespace hx {

// Eases the inner action by t^(1/rate). Reverses to EaseOut(reverse, 1 / rate).
class EaseOut : public EaseRateAction {
public:
    static EaseOut* create(ActionInterval* action, float rate);
    EaseOut(ActionInterval* action, float rate);

    [[nodiscard]] EaseOut* clone() const override;
    [[nodiscard]] EaseOut* reverse() const override;
    [[nodiscard]] double ease(double t) const override;
};

}  // namespace hx
