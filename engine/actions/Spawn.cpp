/*
 * Drives its members side by side, giving them the same elapsed time in turn and stopping the pass
 * when a placement returns false. The longest member sets the total duration. Driven by seconds,
 * members get the time unchanged; driven by progress, the shared time is turned into a fraction of
 * each member's own duration.
 */
#include "engine/actions/Spawn.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"

namespace hx {

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return makeAutoreleased<Spawn>(actions);
}

Spawn::Spawn(const std::vector<FiniteTimeAction*>& actions) : ActionGroup(actions, "Spawn") {
    double longest = 0;
    for (std::size_t i = 0; i < getMemberCount(); ++i) {
        longest = std::max(longest, memberDuration(i));
    }
    setTotalDuration(longest);
}

Spawn* Spawn::clone() const {
    return create(cloneMembers());
}

Spawn* Spawn::reverse() const {
    auto reverses = reverseMembers();
    if (!reverses) {
        return noReverse("Spawn with a member that");
    }
    for (std::size_t i = 0; i < reverses->size(); ++i) {
        const double lead = getDurationSeconds() - memberDuration(i);
        // With durations 3 and 1, the second reverse waits 2 seconds first. An endless member
        // makes the lead infinite, or NaN for infinity minus infinity, and such a reverse gets no
        // delay.
        if (lead > 0 && std::isfinite(lead)) {
            (*reverses)[i] = Sequence::create(DelayTime::create(static_cast<float>(lead)), (*reverses)[i]);
        }
    }
    return create(*reverses);
}

void Spawn::updateAtTime(double seconds) {
    for (std::size_t i = 0; i < getMemberCount(); ++i) {
        if (!placeMemberAtTime(i, seconds)) {
            return;
        }
    }
}

void Spawn::update(float t) {
    const double seconds = t * getDurationSeconds();
    if (!std::isfinite(seconds)) {
        return;  // an endless member has no progress to place
    }
    for (std::size_t i = 0; i < getMemberCount(); ++i) {
        const double duration = memberDuration(i);
        // The longest members follow the progress beyond 1 (an ease overshooting); shorter ones stop at their end.
        const double progress =
            duration <= 0 ? 1
                          : (duration < getDurationSeconds() ? std::min(1.0, seconds / duration) : seconds / duration);
        if (!placeMemberAtProgress(i, progress)) {
            return;
        }
    }
}

}  // namespace hx
