/*
 * Hands Repeat the endless count, from which its constructor sets an infinite duration, and
 * inherits the stepping.
 */
#include "engine/actions/RepeatForever.h"

#include "engine/base/Log.h"

namespace hx {

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (action == nullptr) {
        log("RepeatForever: no action to repeat");
        return nullptr;
    }
    return makeAutoreleased<RepeatForever>(action);
}

RepeatForever::RepeatForever(ActionInterval* action) : Repeat(action, kForever, "RepeatForever") {}

// Repeat's own version would narrow the 64-bit endless count to unsigned and so produce a finite
// Repeat.
RepeatForever* RepeatForever::clone() const {
    return create(static_cast<ActionInterval*>(getInnerAction()->clone()));
}

RepeatForever* RepeatForever::reverse() const {
    auto* reversed = static_cast<ActionInterval*>(getInnerAction()->reverse());
    return reversed == nullptr ? noReverse("RepeatForever of an action that") : create(reversed);
}

}  // namespace hx
