#pragma once

#include "engine/actions/RotateBy.h"

namespace hx {

// Turns the node to `degrees` the short way: the start angle is taken modulo 360 (keeping its
// sign) and the turn brought into [-180, 180]. No reverse.
class RotateTo : public RotateBy {
public:
    static RotateTo* create(float duration, float degrees);
    RotateTo(float duration, float degrees);

    [[nodiscard]] RotateTo* clone() const override;
    [[nodiscard]] RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
};

}  // namespace hx
