/*
 * Sweeps a progress bar's percentage over the duration of an action. Starting an action looks up
 * the bar and keeps it for the run; each update then blends between the two end values through one
 * shared helper. A start must come before the updates, because until then the stored bar is null
 * and the updates change nothing.
 */
#include "engine/actions/ProgressActions.h"

#include "engine/base/Log.h"
#include "engine/nodes/ProgressBar.h"

namespace hx {

namespace {

constexpr float kFull = 100;

ProgressBar* progressBarOf(Node* target, const char* actionName) {
    auto* bar = dynamic_cast<ProgressBar*>(target);
    if (bar == nullptr) {
        log("%s: the target is not a progress bar; nothing to do", actionName);
    }
    return bar;
}

// There is no clamp here: from 20 to 80, a t of 0.5 gives 50 and an overshooting 1.1 gives 86.
void setBarPercentage(ProgressBar* bar, float from, float to, float t) {
    if (bar != nullptr) {
        bar->setPercentage(from + (to - from) * t);
    }
}

}  // namespace

ProgressTo* ProgressTo::create(float duration, float percent) {
    return makeAutoreleased<ProgressTo>(duration, percent);
}

ProgressTo::ProgressTo(float duration, float percent) : ActionInterval(duration), to_(percent) {}

ProgressTo* ProgressTo::clone() const {
    return create(duration_, to_);
}

ProgressTo* ProgressTo::reverse() const {
    return noReverse("ProgressTo");
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    bar_ = progressBarOf(target, "ProgressTo");
    // Read at each start rather than at construction, so a repeated run continues from where the
    // bar stands by then.
    from_ = bar_ != nullptr ? bar_->getPercentage() : 0;
    if (from_ == kFull) {
        from_ = 0;
    }
}

void ProgressTo::update(float t) {
    setBarPercentage(bar_, from_, to_, t);
}

ProgressFromTo* ProgressFromTo::create(float duration, float from, float to) {
    return makeAutoreleased<ProgressFromTo>(duration, from, to);
}

ProgressFromTo::ProgressFromTo(float duration, float from, float to) : ActionInterval(duration), from_(from), to_(to) {}

ProgressFromTo* ProgressFromTo::clone() const {
    return create(duration_, from_, to_);
}

ProgressFromTo* ProgressFromTo::reverse() const {
    return create(duration_, to_, from_);
}

void ProgressFromTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    bar_ = progressBarOf(target, "ProgressFromTo");
}

void ProgressFromTo::update(float t) {
    setBarPercentage(bar_, from_, to_, t);
}

}  // namespace hx
