/*
 * Reuses FadeTo with a target of 255 and a fixed starting opacity.
 */
#include "engine/actions/FadeIn.h"

#include "engine/actions/FadeOut.h"

namespace hx {

FadeIn* FadeIn::create(float duration) {
    return makeAutoreleased<FadeIn>(duration);
}

FadeIn::FadeIn(float duration) : FadeTo(duration, 255) {}

FadeIn* FadeIn::clone() const {
    return create(duration_);
}

FadeTo* FadeIn::reverse() const {
    return FadeOut::create(duration_);
}

void FadeIn::startWithTarget(Node* target) {
    FadeTo::startWithTarget(target);
    // Has to come after the base call, which stores the node's current opacity in fromOpacity_.
    fromOpacity_ = 0;
}

}  // namespace hx
