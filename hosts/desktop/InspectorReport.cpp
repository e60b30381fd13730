/*
 * Builds a snapshot of the running location and the game's state, and turns it into JSON. `take`
 * fills a fresh report in steps: with a location on stage, `readLocation` copies the flags and the
 * HUD, then lets `readObjects` and `readTap` add the hit boxes and the tap's outcome and asks the
 * hint resolver for a preview; `readGameState` follows with or without a location. The steps share
 * the report's fields, so `pointer` and `openCloseup` have to be set before the objects and the
 * tap are read. Without a location those fields keep their defaults, such as "noLocation" for the
 * tap.
 */
#include "hosts/desktop/InspectorReport.h"

#include <algorithm>

#include "engine/nodes/Node.h"
#include "game/hud/HXHUDLayer.h"
#include "game/scene/HXHintResolver.h"
#include "game/scene/HXLayer.h"
#include "game/scene/HXTapResolver.h"
#include "game/state/HXGameManager.h"
#include "game/state/HXHint.h"
#include "game/widgets/HXButton.h"
#include "game/widgets/HXObject.h"
#include "hosts/desktop/StageQuery.h"

namespace hx::desktop {

namespace {

using nlohmann::json;

const char* sceneTypeName(HXLayer::SceneType type) {
    switch (type) {
        case HXLayer::SceneType::Plain:
            return "plain";
        case HXLayer::SceneType::SimpleHog:
            return "simple_hog";
        case HXLayer::SceneType::Hog:
            return "hog";
        case HXLayer::SceneType::Minigame:
            return "minigame";
        case HXLayer::SceneType::Closeup:
            return "closeup";
    }
    return "plain";
}

const char* tapKindName(HXTapTarget::Kind kind) {
    switch (kind) {
        case HXTapTarget::Kind::closeButton:
            return "closeButton";
        case HXTapTarget::Kind::closeupSprite:
            return "closeupSprite";
        case HXTapTarget::Kind::closeup:
            return "closeup";
        case HXTapTarget::Kind::selectable:
            return "selectable";
        case HXTapTarget::Kind::script:
            return "script";
        case HXTapTarget::Kind::hiddenObject:
            return "hiddenObject";
        case HXTapTarget::Kind::listedObject:
            return "listedObject";
        case HXTapTarget::Kind::nothing:
            return "nothing";
    }
    return "nothing";
}

// Prefers the object's own name and falls back to the node's, for nodes that `objectOf` finds no
// object for.
std::string nameOf(const Node* node) {
    const HXObject* object = HXLayer::objectOf(node);
    return object != nullptr ? object->objectName : node->getName();
}

// Not meant to be seen, drawn fully transparent, or invisible here or above.
bool isHidden(const Node& node) {
    const HXObject* object = HXLayer::objectOf(&node);
    // `shown` and the opacity are tested on this node alone, while the loop below walks visibility
    // up to the root: a child of an invisible parent counts as hidden, a child of a fully
    // transparent one does not.
    if ((object != nullptr && !object->shown) || node.getOpacity() == 0) {
        return true;
    }
    for (const Node* at = &node; at != nullptr; at = at->getParent()) {
        if (!at->isVisible()) {
            return true;
        }
    }
    return false;
}

// "busy" is the remaining answer, not a tested one: a node with an active object, or with no
// object, gets it. An inactive object under an invisible parent gives "inactive, hidden".
std::string whyPassedOver(const Node& node) {
    const HXObject* object = HXLayer::objectOf(&node);
    std::string why = object != nullptr && !object->active ? "inactive" : "busy";
    if (isHidden(node)) {
        why += ", hidden";
    }
    return why;
}

// The bounding box is in the parent's space, so it is the parent that converts the corners. Four
// corners are kept rather than a rectangle because a rotated parent turns the box into a tilted
// shape. A node without a parent keeps its corners as they are.
std::array<Vec2, 4> worldCorners(const Node& node) {
    const Rect box = node.getBoundingBox();
    const std::array<Vec2, 4> local = {Vec2(box.getMinX(), box.getMinY()), Vec2(box.getMaxX(), box.getMinY()),
                                       Vec2(box.getMaxX(), box.getMaxY()), Vec2(box.getMinX(), box.getMaxY())};
    const Node* parent = node.getParent();
    std::array<Vec2, 4> world = local;
    if (parent != nullptr) {
        std::transform(local.begin(), local.end(), world.begin(),
                       [parent](Vec2 corner) { return parent->convertToWorldSpace(corner); });
    }
    return world;
}

// Whether the node belongs to the close-up `name`'s nodes.
bool inCloseupNamed(const HXLayer& layer, const std::string& name, const Node* node) {
    const auto found = layer.closeupNodes.find(name);
    return found != layer.closeupNodes.end() && found->second.contains(node);
}

json pointJson(Vec2 point) {
    return json::array({point.x, point.y});
}

}  // namespace

InspectorReport InspectorReport::take(Vec2 pointer) {
    InspectorReport report;
    report.pointer = pointer;
    if (auto* layer = dynamic_cast<HXLayer*>(StageQuery::locationLayer())) {
        report.readLocation(*layer);
    }
    report.readGameState();
    return report;
}

void InspectorReport::readLocation(HXLayer& layer) {
    hasLocation = true;
    location = layer.locationName;
    sceneType = sceneTypeName(layer.sceneType);
    openCloseup = layer.closeupOpen ? layer.currentCloseup : "";
    locationBusy = layer.busy;
    if (const HXHUDLayer* hud = layer.hud) {
        hasHud = true;
        hudBusy = hud->busy;
        inventory = hud->inventory.itemNames();
        // The HUD says "none" for an empty selection; the report says "" so that it reads like its
        // other empty fields.
        selectedItem = hud->inventory.selectedItemName == "none" ? "" : hud->inventory.selectedItemName;
    }
    for (const auto& [name, node] : layer.sprites) {
        const HXObject* object = HXLayer::objectOf(node);
        if (object != nullptr && object->busy) {
            busyObjects.push_back(name);
        }
    }
    readObjects(layer);
    readTap(layer);
    hint = HXHintResolver(layer).preview();
}

void InspectorReport::readObjects(const HXLayer& layer) {
    for (const auto& [name, node] : layer.sprites) {
        const HXObject* object = HXLayer::objectOf(node);
        if (object == nullptr || !object->active) {
            continue;
        }
        if (object->inCloseup && !inCloseupNamed(layer, openCloseup, node)) {
            continue;  // in a close-up that is not open: not on screen
        }
        // With the close-up "box" open, its own objects come out reachable and the main view's do
        // not; with none open, `openCloseup` is empty and the main view's objects are reachable.
        objects.push_back({name, worldCorners(*node), object->inCloseup, object->inCloseup || openCloseup.empty()});
    }
    if (openCloseup.empty()) {
        return;
    }
    // The close button is looked up apart from the sprites, under the close-up's name; for "box"
    // it is listed as "closeup.box", the same name `readTap` gives it.
    if (const auto button = layer.closeupButtons.find(openCloseup); button != layer.closeupButtons.end()) {
        objects.push_back({"closeup." + openCloseup, worldCorners(*button->second), true, true});
    }
}

// Follows the tap through its gates: the HUD, then the busy check, then the location's targets. A
// gate that stops the tap returns at once and leaves the object, the script and the passed-over
// list empty.
void InspectorReport::readTap(HXLayer& layer) {
    if (!layer.tapReachesLocation(pointer)) {
        tap.reaches = "hud";
        return;
    }
    const HXTapResolver resolver(layer);
    if (resolver.isBusy()) {
        tap.reaches = "busy";
        return;
    }
    tap.minigameFirst = layer.sceneType == HXLayer::SceneType::Minigame && !layer.minigameComplete;
    const HXTapTarget target = resolver.targetAt(pointer);
    tap.reaches = tapKindName(target.kind);
    if (target.kind == HXTapTarget::Kind::closeButton) {
        tap.object = "closeup." + openCloseup;
    } else if (target.node != nullptr) {
        tap.object = nameOf(target.node);
        tap.hidden = isHidden(*target.node);
        // An object may hold a script that this kind of target would not run; for the other kinds
        // `tap.script` stays empty.
        const bool runsScript =
            target.kind == HXTapTarget::Kind::script || target.kind == HXTapTarget::Kind::closeupSprite;
        if (const HXObject* object = HXLayer::objectOf(target.node); object != nullptr && runsScript) {
            tap.script = object->script;
        }
    }
    // Filled whatever the target was, since a tap that reached nothing is where the list tells the
    // most.
    for (const Node* node : resolver.passedOverAt(pointer)) {
        tap.passedOver.push_back({nameOf(node), whyPassedOver(*node), worldCorners(*node)});
    }
}

void InspectorReport::readGameState() {
    const HXGameManager* manager = HXGameManager::sharedGameManager();
    // The dump has to outlive the loop below, because `items()` refers into it instead of copying.
    // Being const, it cannot gain a missing key, so "variables" must be present, and a value that
    // is not a string makes `get` throw.
    const json game = manager->dumpJson();
    for (const auto& [name, value] : game["variables"].items()) {
        variables.emplace_back(name, value.get<std::string>());
    }
    for (const auto& record : manager->getHintRecords()) {
        if (record != nullptr) {
            hintRecords.push_back(record->describe() + (record->hogHint ? " (hog)" : ""));
        }
    }
}

const char* InspectorReport::hintKindName(HXHintPreview::Kind kind) {
    using Kind = HXHintPreview::Kind;
    switch (kind) {
        case Kind::unavailable:
            return "unavailable";
        case Kind::hiddenObject:
            return "hiddenObject";
        case Kind::closeupTarget:
            return "closeupTarget";
        case Kind::minigame:
            return "minigame";
        case Kind::mainTarget:
            return "mainTarget";
        case Kind::anotherCloseup:
            return "anotherCloseup";
        case Kind::hogLink:
            return "hogLink";
        case Kind::otherLocation:
            return "otherLocation";
        case Kind::boring:
            return "boring";
    }
    return "unavailable";
}

json InspectorReport::toJson() const {
    // An explicit array, since a default `json` is null: with no objects the key then reads [] and
    // not null.
    json objectList = json::array();
    for (const InspectedObject& object : objects) {
        json box = json::array();
        for (Vec2 corner : object.corners) {
            box.push_back(pointJson(corner));
        }
        objectList.push_back({{"name", object.name},
                              {"box", std::move(box)},
                              {"inCloseup", object.inCloseup},
                              {"reachable", object.reachable}});
    }
    json passed = json::array();
    for (const PassedOverObject& object : tap.passedOver) {
        passed.push_back({{"name", object.name}, {"why", object.why}});
    }
    // `location` is null without a location, which tells that case from a location with an empty
    // name.
    return {
        {"pointer", pointJson(pointer)},
        {"location", hasLocation ? json(location) : json(nullptr)},
        {"openCloseup", openCloseup},
        {"objects", std::move(objectList)},
        {"tap",
         {{"reaches", tap.reaches},
          {"object", tap.object},
          {"script", tap.script},
          {"hidden", tap.hidden},
          {"minigameFirst", tap.minigameFirst},
          {"passedOver", std::move(passed)}}},
        {"busy", {{"location", locationBusy}, {"hud", hudBusy}, {"objects", busyObjects}}},
        {"inventory", inventory},
        {"selectedItem", selectedItem},
        {"hint",
         {{"kind", hintKindName(hint.kind)},
          {"target", hint.target},
          {"tool", hint.tool},
          {"toolSprite", hint.toolSprite},
          {"spendsCharge", hint.spendsCharge},
          {"location", hint.location},
          {"route", hint.route},
          {"routeComplete", hint.routeComplete}}},
    };
}

}  // namespace hx::desktop
