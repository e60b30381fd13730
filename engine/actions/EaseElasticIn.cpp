/*
 * Runs an inner action along the elastic-in curve, which swings with growing strength before it
 * reaches the end.
 */
#include "engine/actions/EaseElasticIn.h"

#include "engine/actions/EaseElasticOut.h"
#include "engine/actions/Easing.h"

namespace hx {

EaseElasticIn* EaseElasticIn::create(ActionInterval* action, float period) {
    return createAround<EaseElasticIn>("EaseElasticIn", action, period);
}

EaseElasticIn::EaseElasticIn(ActionInterval* action, float period) : EaseElastic(action, period) {}

EaseElasticIn* EaseElasticIn::clone() const {
    // The inner action is cloned as well, so that the copy has its own.
    return create(getInnerAction()->clone(), period_);
}

EaseElastic* EaseElasticIn::reverse() const {
    ActionInterval* reversed = getInnerAction()->reverse();
    // An inner action without a reverse, such as MoveTo, leaves the ease without one. The out
    // curve is the mirror image: elasticIn(1 - t) = 1 - elasticOut(t).
    return reversed == nullptr ? noReverse("EaseElasticIn of an action that")
                               : EaseElasticOut::create(reversed, period_);
}

double EaseElasticIn::ease(double t) const {
    return easing::elasticIn(t, period_);
}

}  // namespace hx
