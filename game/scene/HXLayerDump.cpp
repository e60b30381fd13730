/*
 * Turns the current state of a location layer into JSON without changing it, as four separate
 * snapshots that need no order of calls. `objects` builds its entries through `objectEntry`, which
 * starts from the values common to nodes and then adds keys that depend on what the node turns out
 * to be, so a reader must expect missing keys. Null table entries are left out, and the three
 * table dumps start from `json::object()` so that an empty table gives {} and not null.
 */
#include "game/scene/HXLayerDump.h"

#include <vector>

#include "engine/nodes/ParticleSystem.h"
#include "game/scene/HXLayer.h"
#include "game/widgets/HXLabel.h"
#include "game/widgets/HXSprite.h"

namespace {

using nlohmann::json;

json pointOf(hx::Vec2 point) {
    return json::array({point.x, point.y});
}

json objectEntry(const hx::Node& node) {
    // "position" is in the parent's coordinates while "world" converts the node's own anchor
    // point, so the two differ for a sprite nested in another.
    json entry = {
        {"opacity", node.getOpacity()},
        {"visible", node.isVisible()},
        {"position", pointOf(node.getPosition())},
        {"world", pointOf(node.convertToWorldSpaceAR(hx::Vec2(0, 0)))},
        {"rotation", node.getRotation()},
        {"scale", json::array({node.getScaleX(), node.getScaleY()})},
        {"anchor", pointOf(node.getAnchorPoint())},
        {"actions", node.getNumberOfRunningActions()},
    };
    // A node without a game record simply lacks these five keys.
    if (const HXObject* object = HXLayer::objectOf(&node)) {
        entry["active"] = object->active;
        entry["shown"] = object->shown;
        entry["busy"] = object->busy;
        entry["selectable"] = object->selectable;
        entry["inCloseup"] = object->inCloseup;
    }
    if (const auto* label = dynamic_cast<const HXLabel*>(&node)) {
        entry["kind"] = "label";
        entry["text"] = label->getString();
    } else {
        entry["kind"] = "sprite";
        // "sprite" is also the kind of a node that is neither a label nor an `hx::Sprite`; such an
        // entry has no "frame".
        if (const auto* sprite = dynamic_cast<const hx::Sprite*>(&node)) {
            entry["frame"] = sprite->getSpriteFrameName();
        }
    }
    return entry;
}

}  // namespace

json HXLayerDump::scene(const HXLayer& layer) {
    return {
        {"location", layer.locationName},
        {"sceneType", static_cast<int>(layer.sceneType)},
        {"busy", layer.busy},
        {"currentCloseup", layer.currentCloseup},
        {"closeupOpen", layer.closeupOpen},
        {"selectedSprite", layer.selectedSprite},
        {"minigameComplete", layer.minigameComplete},
        {"scale", layer.getScale()},
        {"position", pointOf(layer.getPosition())},
        {"tapIntervals", std::vector<float>(layer.tapIntervals.begin(), layer.tapIntervals.end())},
        {"lastTapTime", layer.lastTapTime},
        {"hogRemaining", layer.hogRemaining},
        {"hogPositions", layer.hogPositions},
    };
}

json HXLayerDump::objects(const HXLayer& layer) {
    json entries = json::object();
    for (const auto& [name, node] : layer.sprites) {
        if (node != nullptr) {
            entries[name] = objectEntry(*node);
        }
    }
    return entries;
}

json HXLayerDump::closeups(const HXLayer& layer) {
    json entries = json::object();
    for (const auto& [name, nodes] : layer.closeupNodes) {
        // `currentCloseup` alone does not mean open: the flag must be set too, so at most one
        // entry reports true.
        entries[name] = {{"open", layer.closeupOpen && layer.currentCloseup == name}, {"nodes", nodes.size()}};
    }
    return entries;
}

json HXLayerDump::particles(const HXLayer& layer) {
    json entries = json::object();
    for (const auto& [name, system] : layer.particleSystems) {
        if (system != nullptr) {
            entries[name] = {{"visible", system->isVisible()}, {"active", system->isActive()}};
        }
    }
    return entries;
}
