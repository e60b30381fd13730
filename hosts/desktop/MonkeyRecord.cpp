/*
 * Keeps what a run has seen and done, and writes it out as JSON.
 */
#include "hosts/desktop/MonkeyRecord.h"

#include <algorithm>

namespace hx::desktop {

void MonkeyRecord::noteLocation(const std::string& location) {
    // A linear search keeps the list in the order of first visits, which a sorted set would lose.
    if (!location.empty() && std::find(locations.begin(), locations.end(), location) == locations.end()) {
        locations.push_back(location);
    }
}

nlohmann::json MonkeyRecord::toJson() const {
    nlohmann::json byKind = nlohmann::json::object();
    for (std::size_t i = 0; i < kMonkeyGestureKinds; ++i) {
        // Kinds that did not occur are written too, with a count of 0, so the keys are the same
        // for each run.
        byKind[std::string(monkeyGestureName(static_cast<MonkeyGestureKind>(i)))] = gestures[i];
    }
    return {
        {"seed", seed}, {"frames", frames}, {"gestures", byKind}, {"locations", locations}, {"gameEnded", gameEnded}};
}

}  // namespace hx::desktop
