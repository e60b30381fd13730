/*
 * Runs one member action a number of times and counts the finished iterations in completed_. The
 * member can be driven by elapsed seconds or by progress of the whole, and both ways advance the
 * same counter. Each subtracts the start of the current iteration to find the place within it.
 * startWithTarget sets the count back to 0 for a new run.
 */
#include "engine/actions/Repeat.h"

#include <cmath>
#include <limits>

#include "engine/base/Log.h"

namespace hx {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (action == nullptr) {
        log("Repeat: no action to repeat");
        return nullptr;
    }
    return makeAutoreleased<Repeat>(action, times);
}

Repeat::Repeat(FiniteTimeAction* action, unsigned times) : Repeat(action, uint64_t{times}, "Repeat") {}

// If the group ends up without its one member, the count becomes 0, so the constructor body does
// not ask for the duration of a member that is not there.
Repeat::Repeat(FiniteTimeAction* action, uint64_t times, const char* kind)
    : ActionGroup({action}, kind), times_(getMemberCount() == 1 ? times : 0) {
    if (isForever()) {
        setTotalDuration(std::numeric_limits<double>::infinity());
    } else {
        setTotalDuration(times_ == 0 ? 0 : static_cast<double>(times_) * memberDuration(0));
    }
}

Repeat* Repeat::clone() const {
    return create(getInnerAction()->clone(), static_cast<unsigned>(times_));
}

Repeat* Repeat::reverse() const {
    FiniteTimeAction* reversed = getInnerAction()->reverse();
    return reversed == nullptr ? noReverse("Repeat of an action that")
                               : create(reversed, static_cast<unsigned>(times_));
}

void Repeat::startWithTarget(Node* target) {
    ActionGroup::startWithTarget(target);
    completed_ = 0;
}

double Repeat::iterationStart(uint64_t iteration) const {
    // Spelled out so that an endless inner action (infinite duration) never gives 0 x infinity.
    return iteration == 0 ? 0 : static_cast<double>(iteration) * memberDuration(0);
}

void Repeat::updateAtTime(double seconds) {
    for (unsigned budget = kMaxIterationsPerStep; completed_ < times_ && budget > 0; --budget) {
        if (memberState(0) == MemberState::Done && !startMember(0)) {
            return;
        }
        // With an inner duration of 2 and seconds at 5, two iterations complete and the third is
        // placed at 5 - 4 = 1.
        if (!placeMemberAtTime(0, seconds - iterationStart(completed_)) || memberState(0) != MemberState::Done) {
            return;
        }
        ++completed_;
    }
}

void Repeat::update(float t) {
    const double seconds = t * getDurationSeconds();
    if (times_ == 0 || !std::isfinite(seconds)) {
        return;  // nothing to repeat, or endless: no progress to place
    }
    // The last iteration is left out of this loop so that it can be placed below: for 3 times 2
    // seconds at t = 1, two are finished here and the third gets (6 - 4) / 2 = 1.
    for (unsigned budget = kMaxIterationsPerStep;
         completed_ + 1 < times_ && seconds >= iterationStart(completed_ + 1) && budget > 0; --budget) {
        if (!finishMemberByProgress(0)) {
            return;
        }
        ++completed_;
    }
    const double each = memberDuration(0);
    placeMemberAtProgress(0, each > 0 ? (seconds - iterationStart(completed_)) / each : 1);
}

}  // namespace hx
