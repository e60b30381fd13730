#pragma once

#include <string>

#include "engine/base/Geometry.h"

namespace hx {
class Node;
class Scene;
}  // namespace hx

namespace hx::desktop {

// Read-only questions about what the director shows, shared by the dump and node lookup.
class StageQuery {
public:
    static constexpr int kLocationLayerTag = 1;

    // The scene being shown, or the one a running transition leads to; null before the first.
    [[nodiscard]] static Scene* currentScene();
    // The current scene's child with tag 1, or null.
    [[nodiscard]] static Node* locationLayer();
    // The first node named `name` under `root` (breadth first, `root` excluded), or null.
    [[nodiscard]] static Node* findDescendant(const Node& root, const std::string& name);
    // The centre of the node's bounding box in world points.
    [[nodiscard]] static Vec2 worldCentre(const Node& node);
    // The C++ class of the node ("hx::Scene", "HXLayer").
    [[nodiscard]] static std::string className(const Node& node);
};

}  // namespace hx::desktop
