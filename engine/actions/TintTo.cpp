/*
 * Blends the red, green and blue of a node separately, from the colour read at the start to the
 * requested one.
 */
#include "engine/actions/TintTo.h"

#include "engine/actions/Interpolation.h"
#include "engine/nodes/Node.h"

namespace hx {

TintTo* TintTo::create(float duration, Color3B color) {
    return makeAutoreleased<TintTo>(duration, color);
}

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    return create(duration, Color3B{red, green, blue});
}

TintTo::TintTo(float duration, Color3B color) : ActionInterval(duration), to_(color) {}

TintTo* TintTo::clone() const {
    return create(duration_, to_);
}

TintTo* TintTo::reverse() const {
    return noReverse("TintTo");
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Kept for the whole run, so the byte rounding of one update does not carry into the next.
    from_ = target->getColor();
}

void TintTo::update(float t) {
    target_->setColor({lerpByte(from_.r, to_.r, t), lerpByte(from_.g, to_.g, t), lerpByte(from_.b, to_.b, t)});
}

}  // namespace hx
