#pragma once

#include <cstdint>

#include "engine/actions/ActionGroup.h"

namespace hx {

// Runs `action` `times` times back to back, restarting it each time from the node's state at that
// moment; lasts times x its duration. Time left over when an iteration ends goes to the next one
// in the same frame. The count may be as large as 2147483647, the game's "endless" that still has
// a duration and so fits in a Sequence or Spawn. Reverses to Repeat(reverse of action, times).
//
// A zero-length action runs at most kMaxIterationsPerStep iterations per step so that a huge
// count cannot stall the frame; the rest follow on later steps.
class Repeat : public ActionGroup {
public:
    static constexpr unsigned kMaxIterationsPerStep = 10000;

    // Returns nullptr (and logs) when `action` is null.
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    Repeat(FiniteTimeAction* action, unsigned times);

    [[nodiscard]] Repeat* clone() const override;
    [[nodiscard]] Repeat* reverse() const override;
    void startWithTarget(Node* target) override;
    [[nodiscard]] bool isDone() const override { return completed_ >= times_; }
    void updateAtTime(double seconds) override;
    void update(float t) override;

    [[nodiscard]] FiniteTimeAction* getInnerAction() const { return getMember(0); }
    [[nodiscard]] uint64_t getTimes() const { return times_; }
    // Iterations finished in the current run.
    [[nodiscard]] uint64_t getCompletedIterations() const { return completed_; }

protected:
    static constexpr uint64_t kForever = UINT64_MAX;
    Repeat(FiniteTimeAction* action, uint64_t times, const char* kind);
    [[nodiscard]] bool isForever() const { return times_ == kForever; }

private:
    [[nodiscard]] double iterationStart(uint64_t iteration) const;

    uint64_t times_;
    uint64_t completed_ = 0;
};

}  // namespace hx
