#pragma once

#include "engine/actions/EaseElastic.h"

namespace hx {

// Eases the inner action elastically: the elastic in and out halves on u = 2t - 1, each scaled by 0.5; 0 and 1 stay
// exact. Reverses to EaseElasticInOut(reverse, period).
class EaseElasticInOut : public EaseElastic {
public:
    static EaseElasticInOut* create(ActionInterval* action, float period = kDefaultPeriod);
    EaseElasticInOut(ActionInterval* action, float period);

    [[nodiscard]] EaseElasticInOut* clone() const override;
    [[nodiscard]] EaseElastic* reverse() const override;
    [[nodiscard]] double ease(double t) const override;
};

}  // namespace hx
