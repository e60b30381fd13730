/*
 * Fills time in a sequence without touching the node; a copy and a reverse are both a new delay of
 * the same length.
 */
#include "engine/actions/DelayTime.h"

namespace hx {

DelayTime* DelayTime::create(float duration) {
    return makeAutoreleased<DelayTime>(duration);
}

DelayTime::DelayTime(float duration) : ActionInterval(duration) {}

DelayTime* DelayTime::clone() const {
    return create(duration_);
}

DelayTime* DelayTime::reverse() const {
    return create(duration_);
}

}  // namespace hx
