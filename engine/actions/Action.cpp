/*
 * Default action life cycle: starting records the target twice, stopping clears only `target_`.
 */
#include "engine/actions/Action.h"

namespace hx {

void Action::startWithTarget(Node* target) {
    originalTarget_ = target;
    target_ = target;
}

void Action::stop() {
    target_ = nullptr;
}

void Action::step(float /*delta*/) {}

}  // namespace hx
