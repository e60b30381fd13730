/*
 * Runs an inner action along half a cosine wave, which starts and ends gently and has no parameter
 * to carry over to copies.
 */
#include "engine/actions/EaseSineInOut.h"

#include "engine/actions/Easing.h"

namespace hx {

EaseSineInOut* EaseSineInOut::create(ActionInterval* action) {
    return createAround<EaseSineInOut>("EaseSineInOut", action);
}

EaseSineInOut::EaseSineInOut(ActionInterval* action) : ActionEase(action) {}

EaseSineInOut* EaseSineInOut::clone() const {
    return create(getInnerAction()->clone());
}

EaseSineInOut* EaseSineInOut::reverse() const {
    ActionInterval* reversed = getInnerAction()->reverse();
    // An inner action with no reverse gives none here. The curve is symmetric about t = 0.5, so it
    // also fits the way back.
    return reversed == nullptr ? noReverse("EaseSineInOut of an action that") : create(reversed);
}

double EaseSineInOut::ease(double t) const {
    return easing::sineInOut(t);
}

}  // namespace hx
