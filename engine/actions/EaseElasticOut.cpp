/*
 * Runs an inner action along the elastic-out curve, which overshoots the end early and settles on
 * it with shrinking swings.
 */
#include "engine/actions/EaseElasticOut.h"

#include "engine/actions/EaseElasticIn.h"
#include "engine/actions/Easing.h"

namespace hx {

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) {
    return createAround<EaseElasticOut>("EaseElasticOut", action, period);
}

EaseElasticOut::EaseElasticOut(ActionInterval* action, float period) : EaseElastic(action, period) {}

EaseElasticOut* EaseElasticOut::clone() const {
    // The copy wraps a clone of the inner action rather than sharing it.
    return create(getInnerAction()->clone(), period_);
}

EaseElastic* EaseElasticOut::reverse() const {
    ActionInterval* reversed = getInnerAction()->reverse();
    // Null from the inner reverse() must be caught before it is wrapped. The in curve with the
    // same period plays this one backwards in time.
    return reversed == nullptr ? noReverse("EaseElasticOut of an action that")
                               : EaseElasticIn::create(reversed, period_);
}

double EaseElasticOut::ease(double t) const {
    return easing::elasticOut(t, period_);
}

}  // namespace hx
