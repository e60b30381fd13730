#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace hx {
class Scene;
}

class HXLayer;

// The numbering of the minigame locations by which the loader creates their scenes.
enum class MinigameType : int32_t {
    Power = 0,
    PowerNew = 1,
    Weights = 2,
    WeightsNew = 3,
    Picture = 4,
    Lians = 5,
    Rotate = 6,
    Bricks = 7,
    Lock = 8,
    Stones = 9,
    Radio = 10,
    Kunst = 11,
    Tubes = 12,
    Portrait = 13,
    Veltranosko = 14,
    Cabinet = 15,
    River = 16,
    Altar = 17,
    Rock = 18,
    Lift = 19,
    Mahjong = 20,
};

// Which minigame class builds the scene of a minigame location. Every class that exists adds
// its factory in `registerBuiltInMinigames` (HXMinigameRegistry.cpp); a minigame location
// without a factory is built as a plain location.
class HXMinigameRegistry {
public:
    // Builds the minigame's location layer; gets the location name (used by the classes created by name).
    using Factory = std::function<HXLayer*(const std::string& locationName)>;
    // The board of a running minigame as the driver's dump shows it; null for a layer of another class.
    using BoardReport = std::function<nlohmann::json(const HXLayer& layer)>;

    // Filled with the built-in minigames on first use.
    static HXMinigameRegistry& shared();
    // Back to the built-in minigames only (tests).
    static void resetShared();

    // Location name -> minigame type; built afresh on each call. Names match exactly.
    [[nodiscard]] static std::map<std::string, MinigameType> minigameTypes();
    [[nodiscard]] static std::optional<MinigameType> minigameTypeFor(const std::string& locationName);

    // Replaces the factory (and the board report) of `type`.
    void add(MinigameType type, Factory factory, BoardReport report = {});
    void remove(MinigameType type);
    [[nodiscard]] bool has(MinigameType type) const;
    // The minigame layer of `locationName`, or nullptr when the name is no minigame location or
    // its class has not registered.
    [[nodiscard]] HXLayer* createLayer(const std::string& locationName) const;
    [[nodiscard]] bool createsLayerFor(const std::string& locationName) const {
        return factoryFor(locationName) != nullptr;
    }
    // The same layer in a scene of its own, under a new HUD (`HXLayer::sceneWith`).
    [[nodiscard]] hx::Scene* createScene(const std::string& locationName) const;
    // The board of `layer` when it is the minigame of its location, else null.
    [[nodiscard]] nlohmann::json boardOf(const HXLayer& layer) const;

private:
    struct Entry {
        Factory factory;
        BoardReport report;
    };

    void registerBuiltInMinigames();
    [[nodiscard]] const Factory* factoryFor(const std::string& locationName) const;
    // A class the loader makes with `create()`, and one it makes with `createWithName(name)`.
    template <class Minigame>
    void addBuiltIn(MinigameType type);
    template <class Minigame>
    void addBuiltInByName(MinigameType type);

    std::map<MinigameType, Entry> entries_;
};
