#pragma once

#include "engine/actions/ActionInstant.h"
#include "engine/base/Geometry.h"

namespace hx {

// Puts the node at `position`. Reverses to a copy of itself.
class Place : public ActionInstant {
public:
    static Place* create(Vec2 position);
    explicit Place(Vec2 position);

    [[nodiscard]] Place* clone() const override;
    [[nodiscard]] Place* reverse() const override;
    void update(float t) override;

private:
    Vec2 position_;
};

}  // namespace hx
