#pragma once

#include "engine/actions/Action.h"

namespace hx {

// An action of no duration: its whole effect happens in update(1), on the first step (or, inside a
// container, the moment the container reaches it).
class ActionInstant : public FiniteTimeAction {
public:
    [[nodiscard]] ActionInstant* clone() const override = 0;
    [[nodiscard]] ActionInstant* reverse() const override = 0;

    void step(float delta) override;
    [[nodiscard]] bool isDone() const override { return true; }
    void updateAtTime(double seconds) override;
};

}  // namespace hx
