/*
 * Goes from a location name to a minigame layer in two lookups: a fixed table gives the name's
 * type, and `entries_` gives the factory and board report registered for that type. Either lookup
 * may come up empty, and the caller then gets nullptr or a JSON null. The split lets a factory be
 * replaced or removed by type without touching the names. `factoryFor` is the shared step behind
 * making a layer, making a scene and asking whether one can be made; `boardOf` does its own two
 * lookups.
 */
#include "game/flow/HXMinigameRegistry.h"

#include <utility>

#include "game/minigames/HXMinigameAltar.h"
#include "game/minigames/HXMinigameBricks.h"
#include "game/minigames/HXMinigameCabinet.h"
#include "game/minigames/HXMinigameKunst.h"
#include "game/minigames/HXMinigameLians.h"
#include "game/minigames/HXMinigameLift.h"
#include "game/minigames/HXMinigameLock.h"
#include "game/minigames/HXMinigameMahjong.h"
#include "game/minigames/HXMinigamePicture.h"
#include "game/minigames/HXMinigamePortrait.h"
#include "game/minigames/HXMinigamePower.h"
#include "game/minigames/HXMinigamePowerNew.h"
#include "game/minigames/HXMinigameRadio.h"
#include "game/minigames/HXMinigameRiver.h"
#include "game/minigames/HXMinigameRock.h"
#include "game/minigames/HXMinigameRotate.h"
#include "game/minigames/HXMinigameStones.h"
#include "game/minigames/HXMinigameTubes.h"
#include "game/minigames/HXMinigameVeltranosko.h"
#include "game/minigames/HXMinigameWeights.h"
#include "game/minigames/HXMinigameWeightsNew.h"
#include "game/scene/HXLayer.h"

namespace {

// The cast is checked at run time, so a layer of another class gives null rather than being read
// as a `Minigame`.
template <class Minigame>
HXMinigameRegistry::BoardReport boardReportOf() {
    return [](const HXLayer& layer) -> nlohmann::json {
        const auto* minigame = dynamic_cast<const Minigame*>(&layer);
        return minigame != nullptr ? minigame->boardState() : nlohmann::json();
    };
}

}  // namespace

// The location name is dropped: `create()` gets no argument, unlike the classes added by
// `addBuiltInByName`.
template <class Minigame>
void HXMinigameRegistry::addBuiltIn(MinigameType type) {
    add(
        type, [](const std::string&) -> HXLayer* { return Minigame::create(); }, boardReportOf<Minigame>());
}

template <class Minigame>
void HXMinigameRegistry::addBuiltInByName(MinigameType type) {
    add(
        type, [](const std::string& name) -> HXLayer* { return Minigame::createWithName(name); },
        boardReportOf<Minigame>());
}

// One line per minigame class.
void HXMinigameRegistry::registerBuiltInMinigames() {
    addBuiltIn<HXMinigameRock>(MinigameType::Rock);
    addBuiltIn<HXMinigameLock>(MinigameType::Lock);
    addBuiltIn<HXMinigameBricks>(MinigameType::Bricks);
    addBuiltIn<HXMinigameRotate>(MinigameType::Rotate);
    addBuiltIn<HXMinigameTubes>(MinigameType::Tubes);
    addBuiltIn<HXMinigameMahjong>(MinigameType::Mahjong);
    addBuiltIn<HXMinigameKunst>(MinigameType::Kunst);
    addBuiltIn<HXMinigameVeltranosko>(MinigameType::Veltranosko);
    addBuiltIn<HXMinigameLift>(MinigameType::Lift);
    addBuiltInByName<HXMinigameWeights>(MinigameType::Weights);
    addBuiltIn<HXMinigameWeightsNew>(MinigameType::WeightsNew);
    addBuiltIn<HXMinigameAltar>(MinigameType::Altar);
    addBuiltIn<HXMinigamePortrait>(MinigameType::Portrait);
    addBuiltInByName<HXMinigamePower>(MinigameType::Power);
    addBuiltIn<HXMinigamePowerNew>(MinigameType::PowerNew);
    addBuiltIn<HXMinigameStones>(MinigameType::Stones);
    addBuiltInByName<HXMinigameLians>(MinigameType::Lians);
    addBuiltInByName<HXMinigamePicture>(MinigameType::Picture);
    addBuiltIn<HXMinigameRadio>(MinigameType::Radio);
    addBuiltIn<HXMinigameRiver>(MinigameType::River);
    addBuiltIn<HXMinigameCabinet>(MinigameType::Cabinet);
}

// The registry is filled inside the static's initialiser, so the first caller sees it complete.
// `registerBuiltInMinigames` works on the fresh object and must not call `shared()`, which would
// re-enter that initialiser.
HXMinigameRegistry& HXMinigameRegistry::shared() {
    static HXMinigameRegistry registry = [] {
        HXMinigameRegistry fresh;
        fresh.registerBuiltInMinigames();
        return fresh;
    }();
    return registry;
}

// The entries are replaced in place, so references to the registry stay good while pointers to the
// old factories do not.
void HXMinigameRegistry::resetShared() {
    shared().entries_.clear();
    shared().registerBuiltInMinigames();
}

// Each type has one location here, and a type left out could not be reached by name. For example,
// "tree" gives Mahjong, whose entry then makes the layer, while "Tree" gives nothing.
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
    // Kept in a local because `found` points into it: two calls of `minigameTypes()` would give
    // iterators of two different maps.
    const std::map<std::string, MinigameType> types = minigameTypes();
    const auto found = types.find(locationName);
    if (found == types.end()) {
        return std::nullopt;
    }
    return found->second;
}

// Both halves are replaced together, so adding a factory without a report also drops the earlier
// report, and `boardOf` then gives null.
void HXMinigameRegistry::add(MinigameType type, Factory factory, BoardReport report) {
    entries_[type] = {std::move(factory), std::move(report)};
}

void HXMinigameRegistry::remove(MinigameType type) {
    entries_.erase(type);
}

bool HXMinigameRegistry::has(MinigameType type) const {
    return entries_.contains(type);
}

// The pointer leads into `entries_`: adding another type leaves it valid, but removing this one or
// resetting the registry does not. An empty `std::function` counts as no factory, because calling
// it would throw.
const HXMinigameRegistry::Factory* HXMinigameRegistry::factoryFor(const std::string& locationName) const {
    const std::optional<MinigameType> type = minigameTypeFor(locationName);
    if (!type) {
        return nullptr;
    }
    const auto found = entries_.find(*type);
    if (found == entries_.end() || !found->second.factory) {
        return nullptr;
    }
    return &found->second.factory;
}

HXLayer* HXMinigameRegistry::createLayer(const std::string& locationName) const {
    const Factory* factory = factoryFor(locationName);
    return factory != nullptr ? (*factory)(locationName) : nullptr;
}

hx::Scene* HXMinigameRegistry::createScene(const std::string& locationName) const {
    const Factory* factory = factoryFor(locationName);
    if (factory == nullptr) {
        return nullptr;
    }
    return HXLayer::sceneWith([factory, &locationName] { return (*factory)(locationName); });
}

// The layer's own `locationName` picks the report. In nlohmann::json a returned nullptr becomes a
// JSON null, so the early returns yield a valid value.
nlohmann::json HXMinigameRegistry::boardOf(const HXLayer& layer) const {
    const std::optional<MinigameType> type = minigameTypeFor(layer.locationName);
    if (!type) {
        return nullptr;
    }
    const auto found = entries_.find(*type);
    if (found == entries_.end() || !found->second.report) {
        return nullptr;
    }
    return found->second.report(layer);
}
