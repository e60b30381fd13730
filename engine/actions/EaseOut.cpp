/*
 * Runs an inner action along a root curve; a rate above 1 starts fast and slows down.
 */
#include "engine/actions/EaseOut.h"

#include "engine/actions/Easing.h"

namespace hx {

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    return createAround<EaseOut>("EaseOut", action, rate);
}

EaseOut::EaseOut(ActionInterval* action, float rate) : EaseRateAction(action, rate) {}

EaseOut* EaseOut::clone() const {
    return create(getInnerAction()->clone(), rate_);
}

EaseOut* EaseOut::reverse() const {
    ActionInterval* reversed = getInnerAction()->reverse();
    // A missing inner reverse is passed on as no reverse. Inverting the rate gives the inverse
    // curve: rate 2 maps t to its root, rate 0.5 to its square.
    return reversed == nullptr ? noReverse("EaseOut of an action that") : create(reversed, 1 / rate_);
}

double EaseOut::ease(double t) const {
    return easing::out(t, rate_);
}

}  // namespace hx
