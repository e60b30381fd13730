/*
 * Plays its members in order, with the running sum of their durations marking where each one ends.
 * Elapsed time moves next_ forward only and passes what is left over to the following member,
 * while progress moves cursor_ in both directions. startWithTarget resets both sets of positions,
 * so it has to come before either kind of update.
 */
#include "engine/actions/Sequence.h"

#include <algorithm>
#include <cmath>

namespace hx {

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return makeAutoreleased<Sequence>(actions);
}

Sequence::Sequence(const std::vector<FiniteTimeAction*>& actions) : ActionGroup(actions, "Sequence") {
    double end = 0;
    for (std::size_t i = 0; i < getMemberCount(); ++i) {
        end += memberDuration(i);
        // Durations of 1, 0 and 2 give ends of 1, 1 and 3.
        ends_.push_back(end);
    }
    setTotalDuration(end);
}

Sequence* Sequence::clone() const {
    return create(cloneMembers());
}

Sequence* Sequence::reverse() const {
    auto reverses = reverseMembers();
    if (!reverses) {
        return noReverse("Sequence with a member that");
    }
    std::reverse(reverses->begin(), reverses->end());
    return create(*reverses);
}

void Sequence::startWithTarget(Node* target) {
    ActionGroup::startWithTarget(target);
    next_ = 0;
    nextStart_ = 0;
    cursor_ = 0;
}

void Sequence::updateAtTime(double seconds) {
    for (; next_ < getMemberCount(); ++next_) {
        // With ends of 1 and 3, a time of 1.5 finishes the first member and places the second at
        // 0.5 in the same call.
        if (!placeMemberAtTime(next_, seconds - nextStart_) || memberState(next_) != MemberState::Done) {
            return;
        }
        nextStart_ = ends_[next_];
    }
}

std::size_t Sequence::memberAt(double seconds) const {
    // Finds the first end later than the time, so a boundary belongs to the member after it: with
    // ends 1, 1 and 3, a time of 1 gives index 2, past the zero-length member.
    const auto after = std::upper_bound(ends_.begin(), ends_.end(), seconds);
    return after == ends_.end() ? ends_.size() - 1 : static_cast<std::size_t>(after - ends_.begin());
}

void Sequence::update(float t) {
    if (getMemberCount() == 0) {
        return;
    }
    const double seconds = t * getDurationSeconds();
    if (!std::isfinite(seconds)) {
        return;  // an endless member has no progress to place
    }
    const std::size_t found = memberAt(seconds);
    // Forward: members passed over show their end; backward: members left show their start.
    for (; cursor_ < found; ++cursor_) {
        if (!placeMemberAtProgress(cursor_, 1)) {
            return;
        }
    }
    for (; cursor_ > found; --cursor_) {
        if (memberState(cursor_) == MemberState::Running && !placeMemberAtProgress(cursor_, 0)) {
            return;
        }
    }
    const double duration = memberDuration(found);
    // A zero-length member goes straight to its end, which also avoids dividing by zero.
    placeMemberAtProgress(found, duration > 0 ? (seconds - memberStart(found)) / duration : 1);
}

}  // namespace hx
