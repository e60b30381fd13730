/*
 * Moves both scale axes of a node from the values read at the start to the end values. The ends
 * are kept apart from the requested scales so that ScaleBy can set its own and share the update.
 */
#include "engine/actions/ScaleTo.h"

#include "engine/actions/Interpolation.h"
#include "engine/nodes/Node.h"

namespace hx {

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return makeAutoreleased<ScaleTo>(duration, scaleX, scaleY);
}

ScaleTo::ScaleTo(float duration, float scaleX, float scaleY)
    : ActionInterval(duration), scaleX_(scaleX), scaleY_(scaleY) {}

ScaleTo* ScaleTo::clone() const {
    return create(duration_, scaleX_, scaleY_);
}

ScaleTo* ScaleTo::reverse() const {
    return noReverse("ScaleTo");
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at the start because the node's scale may change between construction and this moment.
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    endX_ = scaleX_;
    endY_ = scaleY_;
}

void ScaleTo::update(float t) {
    target_->setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t));
}

}  // namespace hx
