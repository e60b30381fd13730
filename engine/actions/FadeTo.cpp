/*
 * Records the node's opacity at the start and interpolates from it to a fixed target in update().
 */
#include "engine/actions/FadeTo.h"

#include "engine/actions/Interpolation.h"
#include "engine/nodes/Node.h"

namespace hx {

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return makeAutoreleased<FadeTo>(duration, opacity);
}

FadeTo::FadeTo(float duration, uint8_t opacity) : ActionInterval(duration), toOpacity_(opacity) {}

FadeTo* FadeTo::clone() const {
    return create(duration_, toOpacity_);
}

FadeTo* FadeTo::reverse() const {
    // The starting opacity belongs to a run, not to the description of the action, so there is no
    // known value to fade back to.
    return noReverse("FadeTo");
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    fromOpacity_ = target->getOpacity();
}

void FadeTo::update(float t) {
    // Fractions are dropped: halfway from 0 to 255 is 127.5, set as 127.
    target_->setOpacity(lerpByte(fromOpacity_, toOpacity_, t));
}

}  // namespace hx
