#include "game/flow/HXMinigameRegistry.h"

#include <utility>

// Minigame classes register here as they land, one line each, for example:
//   add(MinigameType::Lift, [](const std::string&) { return HXMinigameLift::scene(); });
//   add(MinigameType::Weights, [](const std::string& name) { return HXMinigameWeights::sceneWithName(name); });
void HXMinigameRegistry::registerBuiltInMinigames() {}

HXMinigameRegistry& HXMinigameRegistry::shared() {
    static HXMinigameRegistry registry = [] {
        HXMinigameRegistry fresh;
        fresh.registerBuiltInMinigames();
        return fresh;
    }();
    return registry;
}

void HXMinigameRegistry::resetShared() {
    shared().factories_.clear();
    shared().registerBuiltInMinigames();
}

std::map<std::string, MinigameType> HXMinigameRegistry::minigameTypes() {
    std::map<std::string, MinigameType> types;
    types["library"] = MinigameType::Power;
    types["lab2"] = MinigameType::Weights;
    types["house"] = MinigameType::Picture;
    types["den"] = MinigameType::Lians;
    types["kaktus"] = MinigameType::Rotate;
    types["garden"] = MinigameType::Bricks;
    types["library_new"] = MinigameType::PowerNew;
    types["terrace"] = MinigameType::Lock;
    types["hall_new"] = MinigameType::Stones;
    types["lab2_new"] = MinigameType::WeightsNew;
    types["lab_new"] = MinigameType::Radio;
    types["kunstkamera"] = MinigameType::Kunst;
    types["toilet"] = MinigameType::Tubes;
    types["corridor"] = MinigameType::Portrait;
    types["terrace2"] = MinigameType::Veltranosko;
    types["cabinet"] = MinigameType::Cabinet;
    types["river"] = MinigameType::River;
    types["altar"] = MinigameType::Altar;
    types["rock"] = MinigameType::Rock;
    types["lift"] = MinigameType::Lift;
    types["tree"] = MinigameType::Mahjong;
    return types;
}

std::optional<MinigameType> HXMinigameRegistry::minigameTypeFor(const std::string& locationName) {
    const std::map<std::string, MinigameType> types = minigameTypes();
    const auto found = types.find(locationName);
    if (found == types.end()) {
        return std::nullopt;
    }
    return found->second;
}

void HXMinigameRegistry::add(MinigameType type, Factory factory) {
    factories_[type] = std::move(factory);
}

void HXMinigameRegistry::remove(MinigameType type) {
    factories_.erase(type);
}

bool HXMinigameRegistry::has(MinigameType type) const {
    return factories_.contains(type);
}

hx::Scene* HXMinigameRegistry::createScene(const std::string& locationName) const {
    const std::optional<MinigameType> type = minigameTypeFor(locationName);
    if (!type) {
        return nullptr;
    }
    const auto found = factories_.find(*type);
    if (found == factories_.end() || !found->second) {
        return nullptr;
    }
    return found->second(locationName);
}
