/*
 * Turns frame deltas into elapsed seconds, and those into progress. step() adds the delta, caps
 * the time at the duration and calls updateAtTime(), which by default hands progressAt() to
 * update(); isDone() compares the same elapsed time. Each run needs startWithTarget() first, as it
 * sets the time back to 0.
 */
#include "engine/actions/ActionInterval.h"

#include <algorithm>
#include <cfloat>
#include <limits>

#include "engine/actions/ActionStepScope.h"
#include "engine/base/Log.h"

namespace hx {

ActionInterval::ActionInterval(float duration) {
    duration_ = duration > 0 ? duration : 0;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
}

void ActionInterval::step(float delta) {
    const ActionStepScope scope(this);
    elapsed_ += std::max(0.0f, delta);  // also drops NaN
    updateAtTime(std::min(elapsed_, getDurationSeconds()));
}

bool ActionInterval::isDone() const {
    return elapsed_ >= getDurationSeconds() - kTimeEpsilon;
}

void ActionInterval::updateAtTime(double seconds) {
    update(static_cast<float>(progressAt(seconds)));
}

double ActionInterval::progressAt(double seconds) const {
    const double duration = getDurationSeconds();
    // Also keeps a duration of 0 away from the division: at 0 seconds the result is 1.
    if (seconds >= duration - kTimeEpsilon) {
        return 1;
    }
    return std::max(0.0, seconds / duration);
}

std::nullptr_t ActionInterval::noReverse(const char* actionName) {
    log("%s has no reverse", actionName);
    return nullptr;
}

float ActionInterval::toFloatDuration(double seconds) {
    // Casting a double beyond float's range is undefined, hence the test.
    return seconds > FLT_MAX ? std::numeric_limits<float>::infinity() : static_cast<float>(seconds);
}

}  // namespace hx
