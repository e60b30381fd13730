#pragma once

#include "engine/actions/ActionInterval.h"

namespace hx {

class ProgressBar;

// Moves a ProgressBar's percentage from its current value to `percent`. A bar that stands at
// exactly 100 when the action starts begins from 0, so a full bar sweeps again. On a node that
// is not a ProgressBar it does nothing (logged). No reverse.
class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float duration, float percent);
    ProgressTo(float duration, float percent);

    [[nodiscard]] ProgressTo* clone() const override;
    [[nodiscard]] ProgressTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float to_;
    float from_ = 0;
    ProgressBar* bar_ = nullptr;
};

// Moves a ProgressBar's percentage from `from` to `to`; reverses to the opposite sweep.
class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float from, float to);
    ProgressFromTo(float duration, float from, float to);

    [[nodiscard]] ProgressFromTo* clone() const override;
    [[nodiscard]] ProgressFromTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float from_;
    float to_;
    ProgressBar* bar_ = nullptr;
};

}  // namespace hx
