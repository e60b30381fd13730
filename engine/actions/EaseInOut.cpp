/*
 * Runs an inner action along two joined power curves, slow at both ends for a rate above 1.
 */
#include "engine/actions/EaseInOut.h"

#include "engine/actions/Easing.h"

namespace hx {

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    return createAround<EaseInOut>("EaseInOut", action, rate);
}

EaseInOut::EaseInOut(ActionInterval* action, float rate) : EaseRateAction(action, rate) {}

EaseInOut* EaseInOut::clone() const {
    return create(getInnerAction()->clone(), rate_);
}

EaseInOut* EaseInOut::reverse() const {
    ActionInterval* reversed = getInnerAction()->reverse();
    // The rate is kept, not inverted as in EaseIn, because the curve is symmetric: rate 2 gives
    // 0.125 at t = 0.25 and 0.875 at 0.75.
    return reversed == nullptr ? noReverse("EaseInOut of an action that") : create(reversed, rate_);
}

double EaseInOut::ease(double t) const {
    return easing::inOut(t, rate_);
}

}  // namespace hx
