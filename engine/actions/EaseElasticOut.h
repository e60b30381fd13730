#pragma once

#include "engine/actions/EaseElastic.h"

namespace hx {

// Eases the inner action elastically: 2^(-10t) sin((t-s) 2pi/p) + 1, s = p/4; 0 and 1 stay exact.
// Reverses to EaseElasticIn(reverse, period).
class EaseElasticOut : public EaseElastic {
public:
    static EaseElasticOut* create(ActionInterval* action, float period = kDefaultPeriod);
    EaseElasticOut(ActionInterval* action, float period);

    [[nodiscard]] EaseElasticOut* clone() const override;
    [[nodiscard]] EaseElastic* reverse() const override;
    [[nodiscard]] double ease(double t) const override;
};

}  // namespace hx
