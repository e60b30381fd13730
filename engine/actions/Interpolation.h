#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/base/Geometry.h"

namespace hx {

// Linear interpolation as the interval actions use it (t may leave [0, 1] under an ease).
constexpr float lerp(float from, float to, float t) {
    return from + (to - from) * t;
}
constexpr Vec2 lerp(Vec2 from, Vec2 to, float t) {
    return {lerp(from.x, to.x, t), lerp(from.y, to.y, t)};
}

// A channel value (opacity, colour) between two bytes: clamped to 0..255 and truncated.
constexpr uint8_t lerpByte(float from, float to, float t) {
    return static_cast<uint8_t>(std::clamp(lerp(from, to, t), 0.0f, 255.0f));
}

}  // namespace hx
