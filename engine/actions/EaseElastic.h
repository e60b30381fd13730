#pragma once

#include "engine/actions/ActionEase.h"

namespace hx {

// An elastic ease with its period (default 0.3; a period that is not positive is taken as 0.3).
class EaseElastic : public ActionEase {
public:
    static constexpr float kDefaultPeriod = 0.3f;

    [[nodiscard]] float getPeriod() const { return period_; }

protected:
    EaseElastic(ActionInterval* inner, float period);

    float period_;
};

}  // namespace hx
