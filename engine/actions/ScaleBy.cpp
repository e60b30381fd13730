/*
 * Scales a node by factors, which it stores in ScaleTo's scale fields, and inherits the update
 * that moves between start and end.
 */
#include "engine/actions/ScaleBy.h"

namespace hx {

ScaleBy* ScaleBy::create(float duration, float factor) {
    return create(duration, factor, factor);
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    return makeAutoreleased<ScaleBy>(duration, factorX, factorY);
}

ScaleBy::ScaleBy(float duration, float factorX, float factorY) : ScaleTo(duration, factorX, factorY) {}

ScaleBy* ScaleBy::clone() const {
    return create(duration_, scaleX_, scaleY_);
}

ScaleBy* ScaleBy::reverse() const {
    return create(duration_, 1 / scaleX_, 1 / scaleY_);
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Replaces the ends set by the base call, which were the bare factors: a start of 2 with
    // factor 1.5 ends at 3.
    endX_ = startX_ * scaleX_;
    endY_ = startY_ * scaleY_;
}

}  // namespace hx
