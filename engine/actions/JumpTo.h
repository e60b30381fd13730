#pragma once

#include "engine/actions/JumpBy.h"

namespace hx {

// JumpBy to the point `position` from where the node is at the start. No reverse.
class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, Vec2 position, float height, int jumps);
    JumpTo(float duration, Vec2 position, float height, int jumps);

    [[nodiscard]] JumpTo* clone() const override;
    [[nodiscard]] JumpBy* reverse() const override;
    void startWithTarget(Node* target) override;

private:
    Vec2 end_;
};

}  // namespace hx
