#pragma once

#include "engine/actions/EaseRateAction.h"

namespace hx {

// Eases the inner action by with u = 2t: 0.5 u^rate below 1, else 1 - 0.5 (2 - u)^rate. Reverses to EaseInOut(reverse,
// rate).
class EaseInOut : public EaseRateAction {
public:
    static EaseInOut* create(ActionInterval* action, float rate);
    EaseInOut(ActionInterval* action, float rate);

    [[nodiscard]] EaseInOut* clone() const override;
    [[nodiscard]] EaseInOut* reverse() const override;
    [[nodiscard]] double ease(double t) const override;
};

}  // namespace hx
