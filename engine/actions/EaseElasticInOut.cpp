/*
 * Runs an inner action along a curve that swings up to the midpoint and settles after it.
 */
#include "engine/actions/EaseElasticInOut.h"

#include "engine/actions/Easing.h"

namespace hx {

EaseElasticInOut* EaseElasticInOut::create(ActionInterval* action, float period) {
    return createAround<EaseElasticInOut>("EaseElasticInOut", action, period);
}

EaseElasticInOut::EaseElasticInOut(ActionInterval* action, float period) : EaseElastic(action, period) {}

EaseElasticInOut* EaseElasticInOut::clone() const {
    // Clones the inner action too, giving the copy one of its own.
    return create(getInnerAction()->clone(), period_);
}

EaseElastic* EaseElasticInOut::reverse() const {
    ActionInterval* reversed = getInnerAction()->reverse();
    // Gives no reverse if the inner action has none. Otherwise the same curve serves, as it is
    // symmetric about the midpoint: ease(1 - t) = 1 - ease(t), up to rounding.
    return reversed == nullptr ? noReverse("EaseElasticInOut of an action that")
                               : EaseElasticInOut::create(reversed, period_);
}

double EaseElasticInOut::ease(double t) const {
    return easing::elasticInOut(t, period_);
}

}  // namespace hx
