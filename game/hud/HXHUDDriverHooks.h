#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace hx {
class Node;
}

class HXHUDLayer;

// What the desktop driver reads of a HUD: its dump section "hud" and the nodes that
// `tap-node hud.FIELD` and `tap-node hud.item.NAME` name.
class HXHUDDriverHooks {
public:
    // The HUD among the children of `scene`, or nullptr.
    [[nodiscard]] static HXHUDLayer* findHUD(const hx::Node* scene);
    // busy, hudHidden, windows, items, selection, flask, glows, texts, task lists, journal, penalty.
    [[nodiscard]] static nlohmann::json dump(const HXHUDLayer& hud);
    // The node of the HUD field `field` ("hintButton", "flaskLevel", ...), or nullptr.
    [[nodiscard]] static hx::Node* fieldNode(const HXHUDLayer& hud, const std::string& field);
    // The first inventory item named `name`, or nullptr.
    [[nodiscard]] static hx::Node* itemNode(const HXHUDLayer& hud, const std::string& name);
};
