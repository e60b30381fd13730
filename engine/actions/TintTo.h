#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Color.h"

namespace hx {

// Tints the node from its colour at the start to `color`. No reverse.
class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, Color3B color);
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
    TintTo(float duration, Color3B color);

    [[nodiscard]] TintTo* clone() const override;
    [[nodiscard]] TintTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Color3B to_;
    Color3B from_;
};

}  // namespace hx
