#pragma once

#include "engine/actions/ActionEase.h"

namespace hx {

// Eases the inner action by -(cos(pi t) - 1) / 2. Reverses to EaseSineInOut(reverse).
class EaseSineInOut : public ActionEase {
public:
    static EaseSineInOut* create(ActionInterval* action);
    explicit EaseSineInOut(ActionInterval* action);

    [[nodiscard]] EaseSineInOut* clone() const override;
    [[nodiscard]] EaseSineInOut* reverse() const override;
    [[nodiscard]] double ease(double t) const override;
};

}  // namespace hx
