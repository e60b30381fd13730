#pragma once

#include <optional>
#include <string>
#include <string_view>

// Location names reach the game from saved profiles, from scripts (goto_scene, the arrows'
// links), from the scene list and from the host. They are names, never paths: before any of them
// becomes a file path it must be a plain name under its folder (not empty, no '/' or '\', not "."
// or "..", no NUL, valid UTF-8). This is the one place that checks.
class HXLocationName {
public:
    // The first location of a new game, and where an unknown location leads instead.
    static constexpr const char* kFirstLocation = "greenhouse";

    // Why `name` cannot name a file of a folder; empty when it can.
    [[nodiscard]] static std::string problemWith(std::string_view name);
    [[nodiscard]] static bool isPlain(std::string_view name) { return problemWith(name).empty(); }
    // "Scenes/<name>.xml"; nothing, and a warning naming the refused name, when it is no plain name.
    [[nodiscard]] static std::optional<std::string> descriptionFile(const std::string& name);
    // A plain name whose description is in the data.
    [[nodiscard]] static bool hasDescription(const std::string& name);
    // `name` when it has a description, else the first location (logged with the unknown name).
    [[nodiscard]] static std::string knownOrFirst(const std::string& name);
};
