/*
 * Reuses FadeTo with a target of 0 and a fixed starting opacity.
 */
#include "engine/actions/FadeOut.h"

#include "engine/actions/FadeIn.h"

namespace hx {

FadeOut* FadeOut::create(float duration) {
    return makeAutoreleased<FadeOut>(duration);
}

FadeOut::FadeOut(float duration) : FadeTo(duration, 0) {}

FadeOut* FadeOut::clone() const {
    return create(duration_);
}

FadeTo* FadeOut::reverse() const {
    return FadeIn::create(duration_);
}

void FadeOut::startWithTarget(Node* target) {
    FadeTo::startWithTarget(target);
    // Set after the base call, since that would otherwise replace it with the node's current
    // opacity.
    fromOpacity_ = 255;
}

}  // namespace hx
