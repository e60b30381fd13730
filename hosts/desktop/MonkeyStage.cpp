/*
 * Takes a snapshot of what a finger can hit: look() gathers the location's objects, the
 * inventory's items and a fixed list of named nodes, each as a box in world points with a weight.
 * An open HUD window leaves just the named nodes marked inWindow, and an open close-up narrows the
 * location to its own contents. The snapshot holds boxes and not nodes, so it goes stale as soon
 * as the stage moves, and Monkey takes a new one for each gesture.
 */
#include "hosts/desktop/MonkeyStage.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/nodes/Scene.h"
#include "engine/runtime/Director.h"
#include "game/hud/HXHUDDriverHooks.h"
#include "game/hud/HXHUDLayer.h"
#include "game/scene/HXLayer.h"
#include "game/widgets/HXButton.h"
#include "game/widgets/HXObject.h"
#include "game/widgets/HXSprite.h"
#include "hosts/desktop/NodeResolverRegistry.h"
#include "hosts/desktop/StageQuery.h"

namespace hx::desktop {

namespace {

using Kind = MonkeyTarget::Kind;

struct NamedTarget {
    const char* name;  // as `tap-node` names it
    Kind kind;
    int weight;
    bool inWindow;  // a window's button: the one kind of target while a HUD window is open
};

// The HUD's and the title's nodes a tap does something with.
constexpr int kUsual = MonkeyTarget::kUsualWeight;
// The size is written out, so it has to change with the rows; too few rows would leave entries
// with a null name. The exit window's "yes" has no row here, and look() makes its box one to keep
// out of. The title's rows carry inWindow too, so an open window does not drop them.
constexpr std::array<NamedTarget, 24> kNamedTargets{{
    {"hud.menuButton", Kind::control, kUsual, false},
    {"hud.hintButton", Kind::control, kUsual, false},
    {"hud.flaskLevel", Kind::control, kUsual, false},
    {"hud.diaryClosed", Kind::control, kUsual, false},
    {"hud.resumeButton", Kind::control, kUsual, true},
    {"hud.optionsButton", Kind::control, kUsual, true},
    {"hud.mainMenuButton", Kind::control, MonkeyTarget::kWayBackWeight, true},
    {"hud.optionsOkButton", Kind::control, kUsual, true},
    {"hud.musicSlider", Kind::control, kUsual, true},
    {"hud.soundSlider", Kind::control, kUsual, true},
    {"hud.rateYesButton", Kind::control, kUsual, true},
    {"hud.rateNoButton", Kind::control, kUsual, true},
    {"hud.rateLaterButton", Kind::control, kUsual, true},
    {"hud.exitNoButton", Kind::control, kUsual, true},
    {"hud.journalCloseButton", Kind::control, kUsual, true},
    {"hud.journalPicture", Kind::control, kUsual, true},
    {"title.playButton", Kind::control, kUsual, true},
    {"title.newGameButton", Kind::control, MonkeyTarget::kWayBackWeight, true},
    {"title.optionsButton", Kind::control, kUsual, true},
    {"title.subscribeButton", Kind::control, kUsual, true},
    {"title.yesButton", Kind::control, kUsual, true},
    {"title.noButton", Kind::control, kUsual, true},
    // The hint glows sit on the hinted object or inventory item.
    {"hud.sceneHintGlow", Kind::object, MonkeyTarget::kHintWeight, false},
    {"hud.itemHintGlow", Kind::item, MonkeyTarget::kHintWeight, false},
}};

// A hidden ancestor hides the node, so the whole chain is walked. Null counts as visible, which is
// why addShown() tests for null first.
bool isVisibleUpToTheRoot(const Node* node) {
    for (const Node* step = node; step != nullptr; step = step->getParent()) {
        if (!step->isVisible()) {
            return false;
        }
    }
    return true;
}

// A control shows when it can be seen at all; HUD rules differ on 255 or above 0, and a tap on a
// control in the middle of its fade is as good a test as any.
void addShown(std::vector<MonkeyTarget>& targets, Kind kind, const Node* node, int weight = kUsual) {
    // Opacity is read from the node alone; of its ancestors just the visible switch counts.
    if (node != nullptr && node->getOpacity() > 0 && isVisibleUpToTheRoot(node)) {
        targets.push_back({kind, MonkeyStage::worldBox(*node), weight});
    }
}

// Scene objects answer taps by their `active` switch, not by their opacity.
void addTappableObject(std::vector<MonkeyTarget>& targets, Node* node) {
    const HXObject* object = HXLayer::objectOf(node);
    // A busy object is left out of this snapshot and can come back in a later one.
    if (object != nullptr && object->active && !object->busy && isVisibleUpToTheRoot(node)) {
        targets.push_back({Kind::object, MonkeyStage::worldBox(*node)});
    }
}

void addTappableObjects(std::vector<MonkeyTarget>& targets, const RefVector<Node>& nodes) {
    for (const auto& node : nodes) {
        addTappableObject(targets, node.get());
    }
}

void addLocationTargets(std::vector<MonkeyTarget>& targets, const HXLayer& layer) {
    if (layer.closeupOpen) {
        // An open close-up takes every tap: only its own objects and its close button count.
        if (const auto button = layer.closeupButtons.find(layer.currentCloseup); button != layer.closeupButtons.end()) {
            // The map may hold no button for this close-up, or a null one; addShown() passes over
            // null.
            addShown(targets, Kind::control, button->second);
        }
        if (const auto objects = layer.closeupSprites.find(layer.currentCloseup);
            objects != layer.closeupSprites.end()) {
            addTappableObjects(targets, objects->second);
        }
        // Without this return the objects behind the close-up would be offered as targets as well.
        return;
    }
    // Duplicates are not removed: an object found through more than one of these lists is added
    // once for each, and its chance grows accordingly.
    addTappableObjects(targets, layer.touchableSprites);
    addTappableObjects(targets, layer.hogSprites);
    for (const auto& itemTargets : layer.hogTargets) {
        for (const std::string& name : itemTargets) {
            addTappableObject(targets, layer.nodeByName(name));
        }
    }
}

void addNamedTargets(std::vector<MonkeyTarget>& targets, bool windowOpen) {
    const NodeResolverRegistry& resolvers = NodeResolverRegistry::shared();
    for (const NamedTarget& named : kNamedTargets) {
        // With no window open the window rows are tried as well, and addShown() drops those that
        // do not show.
        if (!windowOpen || named.inWindow) {
            addShown(targets, named.kind, resolvers.find(named.name).node, named.weight);
        }
    }
}

void addInventoryItems(std::vector<MonkeyTarget>& targets, const HXHUDLayer& hud) {
    for (const auto& item : hud.inventory.items) {
        addShown(targets, Kind::item, item.get());
    }
}

}  // namespace

Rect MonkeyStage::worldBox(const Node& node) {
    // The bounding box is in the parent's space, so the parent does the conversion; the node's own
    // would apply its transform a second time. Without a parent the box is used as it is.
    const Rect box = node.getBoundingBox();
    const Node* parent = node.getParent();
    if (parent == nullptr) {
        return box;
    }
    const std::array corners{
        parent->convertToWorldSpace({box.getMinX(), box.getMinY()}),
        parent->convertToWorldSpace({box.getMaxX(), box.getMinY()}),
        parent->convertToWorldSpace({box.getMinX(), box.getMaxY()}),
        parent->convertToWorldSpace({box.getMaxX(), box.getMaxY()}),
    };
    // All four corners are needed because a parent may be rotated. A 10 by 10 box turned by 45
    // degrees spans about 14.1 each way, while two opposite corners alone could give a width of 0.
    Vec2 low = corners[0];
    Vec2 high = corners[0];
    for (const Vec2& corner : corners) {
        low = {std::min(low.x, corner.x), std::min(low.y, corner.y)};
        high = {std::max(high.x, corner.x), std::max(high.y, corner.y)};
    }
    return {low, {high.x - low.x, high.y - low.y}};
}

MonkeyStage MonkeyStage::look(bool videoPlaying) {
    MonkeyStage stage;
    stage.screen = Director::shared().getWinSize();
    stage.videoPlaying = videoPlaying;
    const HXHUDLayer* hud = HXHUDDriverHooks::findHUD(StageQuery::currentScene());
    // The box is taken whenever the exit window is shown, without the tests of opacity and
    // visibility that targets go through, so touches keep away from it during a fade too.
    if (hud != nullptr && hud->exitShown && hud->exitYesButton != nullptr) {
        stage.keepOut.push_back(worldBox(*hud->exitYesButton));
    }
    // An open window of the HUD takes every tap: only its buttons do anything then.
    const bool windowOpen = hud != nullptr && (hud->menuShown || hud->optionsShown || hud->journalShown ||
                                               hud->exitShown || hud->rateShown);
    // There may be no HUD at all; then no window counts as open, and the location and the named
    // nodes are still searched.
    if (!windowOpen) {
        if (const auto* layer = dynamic_cast<const HXLayer*>(StageQuery::locationLayer())) {
            addLocationTargets(stage.targets, *layer);
        }
        if (hud != nullptr) {
            addInventoryItems(stage.targets, *hud);
        }
    }
    // Targets are picked by index, so the order of gathering (location, items, named nodes) is
    // part of what makes a seed repeat its run.
    addNamedTargets(stage.targets, windowOpen);
    return stage;
}

}  // namespace hx::desktop
