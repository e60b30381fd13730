/*
 * Keeps a container's member actions and carries each through starting, placing and stopping. In
 * time mode placeMemberAtTime starts an idle member, updates it and marks it Done at its end,
 * after which further calls leave it alone. In progress mode placeMemberAtProgress and
 * finishMemberByProgress go through reachMember, which starts whatever is not Running, Done
 * members included. After member code has run, a false result travels up so that the caller runs
 * nothing more.
 */
#include "engine/actions/ActionGroup.h"

#include <algorithm>

#include "engine/actions/ActionStepScope.h"
#include "engine/base/Log.h"

namespace hx {

ActionGroup::ActionGroup(const std::vector<FiniteTimeAction*>& members, const char* kind) : ActionInterval(0) {
    for (FiniteTimeAction* member : members) {
        if (member == nullptr) {
            log("%s: left out a missing action", kind);
            continue;
        }
        members_.push_back({member, member->getDurationSeconds(), MemberState::Idle});
    }
}

void ActionGroup::setTotalDuration(double seconds) {
    totalDuration_ = seconds;
    duration_ = toFloatDuration(seconds);
}

void ActionGroup::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (Member& member : members_) {
        member.state = MemberState::Idle;
    }
}

void ActionGroup::stop() {
    for (std::size_t i = 0; i < members_.size(); ++i) {
        if (members_[i].state == MemberState::Running) {
            stopMember(i);
        }
    }
    ActionInterval::stop();
}

void ActionGroup::stopMember(std::size_t index) {
    members_[index].action->stop();
    members_[index].state = MemberState::Done;
}

bool ActionGroup::startMember(std::size_t index) {
    // Ownership of the root must be noted before the member runs anything. The state turns Running
    // first, so a stop() that arrives from inside the member's start stops this member too.
    ActionStepScope::beforeMemberCode();
    members_[index].state = MemberState::Running;
    members_[index].action->startWithTarget(target_);
    return !ActionStepScope::rootWasDropped();
}

bool ActionGroup::placeMemberAtTime(std::size_t index, double seconds) {
    const Member& member = members_[index];
    if (member.state == MemberState::Done) {
        return true;
    }
    if (member.state == MemberState::Idle && !startMember(index)) {
        return false;
    }
    // With a duration of 0.5, a time of 0.4999995 is not below 0.499999, so the member ends now.
    // An instant, of duration 0, fails this test at time 0 and goes straight to its end state.
    if (seconds < member.duration - kTimeEpsilon) {
        member.action->updateAtTime(std::max(0.0, seconds));
        return !ActionStepScope::rootWasDropped();
    }
    ActionStepScope::beforeMemberCode();
    member.action->updateAtTime(member.duration);
    if (ActionStepScope::rootWasDropped()) {
        return false;
    }
    stopMember(index);
    return true;
}

bool ActionGroup::reachMember(std::size_t index) {
    if (members_[index].state == MemberState::Running) {
        return true;
    }
    if (!startMember(index)) {
        return false;
    }
    // The instant stays Running after its effect, so later calls return at the top and do not
    // repeat it.
    if (isInstant(index)) {
        members_[index].action->update(1);
        return !ActionStepScope::rootWasDropped();
    }
    return true;
}

bool ActionGroup::placeMemberAtProgress(std::size_t index, double progress) {
    if (!reachMember(index)) {
        return false;
    }
    if (!isInstant(index)) {
        members_[index].action->update(static_cast<float>(progress));
    }
    return !ActionStepScope::rootWasDropped();
}

bool ActionGroup::finishMemberByProgress(std::size_t index) {
    // A member that is already running skips startMember, so ownership has to be noted here,
    // before the end state is applied.
    ActionStepScope::beforeMemberCode();
    if (!placeMemberAtProgress(index, 1)) {
        return false;
    }
    stopMember(index);
    return true;
}

std::vector<FiniteTimeAction*> ActionGroup::cloneMembers() const {
    std::vector<FiniteTimeAction*> clones;
    clones.reserve(members_.size());
    for (const Member& member : members_) {
        clones.push_back(member.action->clone());
    }
    return clones;
}

std::optional<std::vector<FiniteTimeAction*>> ActionGroup::reverseMembers() const {
    std::vector<FiniteTimeAction*> reverses;
    reverses.reserve(members_.size());
    for (const Member& member : members_) {
        FiniteTimeAction* reversed = member.action->reverse();
        if (reversed == nullptr) {
            return std::nullopt;
        }
        reverses.push_back(reversed);
    }
    return reverses;
}

}  // namespace hx
