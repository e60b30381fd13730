#pragma once

#include "engine/actions/ActionInterval.h"

namespace hx {

// Does nothing for its duration: the pause in a sequence. Reverses to itself.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    explicit DelayTime(float duration);

    [[nodiscard]] DelayTime* clone() const override;
    [[nodiscard]] DelayTime* reverse() const override;
    void update(float /*t*/) override {}
};

}  // namespace hx
