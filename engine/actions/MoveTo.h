#pragma once

#include "engine/actions/MoveBy.h"

namespace hx {

// Moves the node from its position at the start to `position`. No reverse.
class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, Vec2 position);
    MoveTo(float duration, Vec2 position);

    [[nodiscard]] MoveTo* clone() const override;
    [[nodiscard]] MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;

private:
    Vec2 end_;
};

}  // namespace hx
