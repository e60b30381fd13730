#pragma once

#include "engine/actions/ActionInstant.h"

namespace hx {

// Removes the node from its parent with cleanup (its actions stop: nothing after this step runs).
// Reverses to a copy of itself.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();

    [[nodiscard]] RemoveSelf* clone() const override;
    [[nodiscard]] RemoveSelf* reverse() const override;
    void update(float t) override;
};

}  // namespace hx
