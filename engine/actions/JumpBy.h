#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Geometry.h"

namespace hx {

// Moves the node by `delta` in `jumps` arcs of `height`: x = dx t, y = dy t + height 4 f (1 - f)
// with f = frac(t jumps). Reverses to JumpBy(-delta).
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, Vec2 delta, float height, int jumps);
    JumpBy(float duration, Vec2 delta, float height, int jumps);

    [[nodiscard]] JumpBy* clone() const override;
    [[nodiscard]] JumpBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 delta_;
    float height_;
    int jumps_;
    Vec2 start_;
};

}  // namespace hx
