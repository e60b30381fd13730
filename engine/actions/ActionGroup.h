#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace hx {

// The members of a container action (Sequence, Spawn, Repeat) and the state of each in the current
// run. Containers are driven in one of two ways:
// - by exact time (updateAtTime, from a step or from a container driven by time): time only moves
//   forward; a member that reaches its end gets its end state and is stopped;
// - by progress (update(t), from an ease): t may move back and forth and leave [0, 1]; members are
//   started once, placed by progress, and stopped with the container.
// An instant member has its effect once per run, when the container first reaches it.
// After any member code runs, the helpers report whether the step must end because a call-back
// stopped the outermost action or cleaned up its node (see ActionStepScope).
class ActionGroup : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    [[nodiscard]] double getDurationSeconds() const override { return totalDuration_; }

    [[nodiscard]] std::size_t getMemberCount() const { return members_.size(); }
    [[nodiscard]] FiniteTimeAction* getMember(std::size_t index) const { return members_[index].action.get(); }

protected:
    enum class MemberState : uint8_t { Idle, Running, Done };

    // Null members are left out (and logged under `kind`).
    ActionGroup(const std::vector<FiniteTimeAction*>& members, const char* kind);

    void setTotalDuration(double seconds);
    [[nodiscard]] double memberDuration(std::size_t index) const { return members_[index].duration; }
    [[nodiscard]] bool isInstant(std::size_t index) const { return members_[index].duration <= 0; }
    [[nodiscard]] MemberState memberState(std::size_t index) const { return members_[index].state; }

    // Each returns false when the step must end at once.
    // Starts member `index` on the target (without running an instant's effect).
    bool startMember(std::size_t index);
    // Time mode: gives member `index` its state at `seconds` after its start (starting it if idle;
    // nothing if done); at or past its end (within kTimeEpsilon) it gets its end state and is stopped.
    bool placeMemberAtTime(std::size_t index, double seconds);
    // Progress mode: starts member `index` unless it is running; an instant has its effect then.
    bool reachMember(std::size_t index);
    // Progress mode: reaches member `index` and updates it at `progress` (instants only once).
    bool placeMemberAtProgress(std::size_t index, double progress);
    // Progress mode: gives member `index` its end state and stops it (Repeat restarts it then).
    bool finishMemberByProgress(std::size_t index);

    // Autoreleased clones of the members, in order.
    [[nodiscard]] std::vector<FiniteTimeAction*> cloneMembers() const;
    // Autoreleased reverses of the members, in order; nothing if one has no reverse.
    [[nodiscard]] std::optional<std::vector<FiniteTimeAction*>> reverseMembers() const;

private:
    void stopMember(std::size_t index);

    // One record per member, side by side in memory: containers touch them every frame.
    struct Member {
        RefPtr<FiniteTimeAction> action;
        double duration = 0;
        MemberState state = MemberState::Idle;
    };

    std::vector<Member> members_;
    double totalDuration_ = 0;
};

}  // namespace hx
