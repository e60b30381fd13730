#pragma once

#include "engine/base/Geometry.h"

namespace hx::desktop {

// One raw finger event as the host delivers it: engine points, origin bottom left.
struct TouchEvent {
    enum class Phase { down, move, up, cancel };
    Phase phase = Phase::down;
    int id = 0;
    Vec2 point;
    bool operator==(const TouchEvent&) const = default;
};

}  // namespace hx::desktop
