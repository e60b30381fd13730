#pragma once

#include "engine/actions/Repeat.h"

namespace hx {

// Repeats `action` until stopped: never done, infinite duration (so nothing after it in a Sequence
// runs, and an ease around it has no progress to shape: ease the inner action instead).
// Reverses to RepeatForever(reverse of action).
class RepeatForever : public Repeat {
public:
    // Returns nullptr (and logs) when `action` is null.
    static RepeatForever* create(ActionInterval* action);
    explicit RepeatForever(ActionInterval* action);

    [[nodiscard]] RepeatForever* clone() const override;
    [[nodiscard]] RepeatForever* reverse() const override;
};

}  // namespace hx
