/*
 * Passes start, stop and eased progress to one inner action, which must not be null; it starts
 * after the base and stops before it.
 */
#include "engine/actions/ActionEase.h"

namespace hx {

ActionEase::ActionEase(ActionInterval* inner)
    : ActionInterval(inner->getDuration()), inner_(inner), durationSeconds_(inner->getDurationSeconds()) {}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    inner_->update(static_cast<float>(ease(t)));
}

}  // namespace hx
