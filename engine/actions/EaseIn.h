#pragma once

#include "engine/actions/EaseRateAction.h"

namespace hx {

// Eases the inner action by t^rate. Reverses to EaseIn(reverse, 1 / rate).
class EaseIn : public EaseRateAction {
public:
    static EaseIn* create(ActionInterval* action, float rate);
    EaseIn(ActionInterval* action, float rate);

    [[nodiscard]] EaseIn* clone() const override;
    [[nodiscard]] EaseIn* reverse() const override;
    [[nodiscard]] double ease(double t) const override;
};

}  // namespace hx
