#pragma once

#include "engine/actions/ActionEase.h"

namespace hx {

// An ease shaped by a rate (the exponent of the power curves).
class EaseRateAction : public ActionEase {
public:
    [[nodiscard]] float getRate() const { return rate_; }

protected:
    EaseRateAction(ActionInterval* inner, float rate) : ActionEase(inner), rate_(rate) {}

    float rate_;
};

}  // namespace hx
