#pragma once

#include <nlohmann/json.hpp>

class HXLayer;

// The driver's dump sections that describe a location layer: "scene", "objects", "closeups" and
// "particles". The desktop start-up binds them to the running location.
class HXLayerDump {
public:
    // class is left to the caller, who knows the running scene.
    [[nodiscard]] static nlohmann::json scene(const HXLayer& layer);
    // One entry per name of the layer's name table.
    [[nodiscard]] static nlohmann::json objects(const HXLayer& layer);
    [[nodiscard]] static nlohmann::json closeups(const HXLayer& layer);
    [[nodiscard]] static nlohmann::json particles(const HXLayer& layer);
};
