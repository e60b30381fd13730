#pragma once

#include "engine/actions/EaseElastic.h"

namespace hx {

// Eases the inner action elastically: -2^(10(t-1)) sin((t-1-s) 2pi/p), s = p/4; 0 and 1 stay exact.
// Reverses to EaseElasticOut(reverse, period).
class EaseElasticIn : public EaseElastic {
public:
    static EaseElasticIn* create(ActionInterval* action, float period = kDefaultPeriod);
    EaseElasticIn(ActionInterval* action, float period);

    [[nodiscard]] EaseElasticIn* clone() const override;
    [[nodiscard]] EaseElastic* reverse() const override;
    [[nodiscard]] double ease(double t) const override;
};

}  // namespace hx
