#pragma once

#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "hosts/desktop/MonkeyGesture.h"

namespace hx::desktop {

// What a monkey run did: its seed, the frames it played, its gestures by kind, the locations it
// saw in the order of their first visit, and whether the game ended itself before the last frame.
struct MonkeyRecord {
    uint64_t seed = 0;
    int64_t frames = 0;
    std::array<int64_t, kMonkeyGestureKinds> gestures{};
    std::vector<std::string> locations;
    bool gameEnded = false;

    void countGesture(MonkeyGestureKind kind) { ++gestures[static_cast<std::size_t>(kind)]; }
    // Adds `location` when it is new; "" (no location on stage) is not one.
    void noteLocation(const std::string& location);

    // The dump's "monkey" key: {seed, frames, gestures {tap, aimedTap, ...}, locations, gameEnded}.
    [[nodiscard]] nlohmann::json toJson() const;
};

}  // namespace hx::desktop
