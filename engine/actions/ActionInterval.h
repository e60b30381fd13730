#pragma once

#include <cstddef>

#include "engine/actions/Action.h"

namespace hx {

// An action that runs for a duration. Elapsed time is kept in double and accumulates every delta
// from the first step on; the action applies update(min(1, elapsed / duration)) and is done once
// the elapsed time reaches the duration (within kTimeEpsilon). A duration of 0 completes on the
// first step.
//
// Subclasses implement update(t) for progress t in [0, 1] (eases may pass values outside it),
// clone() and reverse(). Containers (Sequence, Spawn, Repeat) also override updateAtTime() so that
// left-over time passes exactly from one member to the next.
class ActionInterval : public FiniteTimeAction {
public:
    // Times closer than this count as equal: float durations and frame deltas never quite add up.
    static constexpr double kTimeEpsilon = 1e-6;

    [[nodiscard]] ActionInterval* clone() const override = 0;
    [[nodiscard]] ActionInterval* reverse() const override = 0;

    void startWithTarget(Node* target) override;
    void step(float delta) override;
    [[nodiscard]] bool isDone() const override;
    void updateAtTime(double seconds) override;

    // Seconds accumulated since the start.
    [[nodiscard]] double getElapsed() const { return elapsed_; }

protected:
    // A negative or NaN duration is taken as 0.
    explicit ActionInterval(float duration);
    // Progress at `seconds` after the start: exactly 1 from (duration - kTimeEpsilon) on.
    [[nodiscard]] double progressAt(double seconds) const;
    // Logs that `actionName` cannot be reversed; returns nullptr for reverse() to hand back.
    static std::nullptr_t noReverse(const char* actionName);
    // A double duration as the float the base class keeps (huge values become infinity).
    static float toFloatDuration(double seconds);

private:
    double elapsed_ = 0;
};

}  // namespace hx
