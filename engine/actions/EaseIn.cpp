/*
 * Runs an inner action along a power curve; a rate above 1 starts slowly and speeds up.
 */
#include "engine/actions/EaseIn.h"

#include "engine/actions/Easing.h"

namespace hx {

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    return createAround<EaseIn>("EaseIn", action, rate);
}

EaseIn::EaseIn(ActionInterval* action, float rate) : EaseRateAction(action, rate) {}

EaseIn* EaseIn::clone() const {
    return create(getInnerAction()->clone(), rate_);
}

EaseIn* EaseIn::reverse() const {
    ActionInterval* reversed = getInnerAction()->reverse();
    // Without an inner reverse there is nothing to wrap. The inverted rate gives the inverse
    // curve: rate 2 becomes 0.5, a square root.
    return reversed == nullptr ? noReverse("EaseIn of an action that") : create(reversed, 1 / rate_);
}

double EaseIn::ease(double t) const {
    return easing::in(t, rate_);
}

}  // namespace hx
