#pragma once

#include <cstdint>

#include "engine/actions/ActionInterval.h"

namespace hx {

// Fades the node's opacity from its current value to `opacity`. No reverse (reverse() is nullptr).
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    FadeTo(float duration, uint8_t opacity);

    [[nodiscard]] FadeTo* clone() const override;
    [[nodiscard]] FadeTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    uint8_t toOpacity_;
    float fromOpacity_ = 0;
};

}  // namespace hx
