/*
 * Turns a hint request into a single decision and then plays it out on the HUD. The decision looks
 * first for a hidden object still to find, then gathers candidates from the game manager's records
 * and ranks them. Showing and previewing both start from that same decision, so a preview names
 * what a request made at that moment would point at. The display step is kept apart: it closes an
 * open close-up where needed, centres the view, places the glow and, for targets in this location,
 * spends the charge.
 */
#include "game/scene/HXHintResolver.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "game/hud/HXHUDLayer.h"
#include "game/scene/HXHiddenObjectTask.h"
#include "game/scene/HXLayer.h"
#include "game/state/HXGameManager.h"
#include "game/state/HXHint.h"
#include "game/state/HXLocationMap.h"
#include "game/widgets/HXObject.h"
#include "game/widgets/HXSprite.h"

namespace {

// Stands both for a record that needs no close-up and for a layer with none open. HXLayer::init
// sets currentCloseup to the same word, so the two spellings must stay equal.
constexpr const char* kNone = "none";
// A record for another location with this item points at the link to its hidden-object scene.
constexpr const char* kHogLinkItem = "hint_hog";
// A close-up target whose item names a minigame is solved at once instead of shown.
constexpr const char* kMinigameMark = "minigame";
// Once the statue has fallen, routes to it no longer lead anywhere the player can go.
constexpr const char* kStatueLocation = "statue";
constexpr const char* kFallenVariable = "fallen";

}  // namespace

// The HUD pointer is copied here, so a resolver made before the layer's hud is set would keep
// null. HXLayer::showHint makes a new resolver for each request.
HXHintResolver::HXHintResolver(HXLayer& layer) : layer_(layer), hud_(layer.hud) {}

void HXHintResolver::showHint() {
    if (layer_.busy) {
        return;
    }
    if (hud_ == nullptr) {
        hx::log("hint: %s has no HUD to show it", layer_.locationName.c_str());
        return;
    }
    show(decide());
}

// The busy and HUD checks are repeated here because preview() does not pass through showHint().
// Past them hud_ is non-null, which counts() relies on.
HXHintResolver::Decision HXHintResolver::decide() const {
    if (layer_.busy || hud_ == nullptr) {
        return {};
    }
    // An object still to find wins over the records. When a hidden-object location has none left,
    // the records decide as they do elsewhere.
    if (hx::Node* target = hiddenObjectTarget()) {
        return {.kind = Kind::hiddenObject, .target = target};
    }
    return choose(collectCandidates());
}

hx::Node* HXHintResolver::hiddenObjectTarget() const {
    switch (layer_.sceneType) {
        case HXLayer::SceneType::SimpleHog:
            return firstSimpleHogTarget();
        case HXLayer::SceneType::Hog:
            return firstTaskListTarget();
        default:
            return nullptr;
    }
}

hx::Node* HXHintResolver::firstSimpleHogTarget() const {
    for (const auto& sprite : layer_.hogSprites) {
        const HXObject* object = HXLayer::objectOf(sprite.get());
        // A simple object has to be shown as well as active, unlike a task-list target, for which
        // being active is enough.
        if (object != nullptr && object->active && object->shown) {
            return sprite.get();
        }
    }
    return nullptr;
}

// Items waiting for a slot (negative count) and finished items (0) have nothing to point at;
// a target made transparent but still active is still to find.
hx::Node* HXHintResolver::firstTaskListTarget() const {
    for (const HXHiddenObjectTask::ListedTarget& target : HXHiddenObjectTask(layer_).listedTargets()) {
        if (isActive(target.sprite)) {
            return target.sprite;
        }
    }
    return nullptr;
}

HXHintResolver::Candidates HXHintResolver::collectCandidates() const {
    Candidates candidates;
    for (const auto& record : layer_.gameManager->getHintRecords()) {
        // A null entry ends the whole scan, so records behind it are not looked at; a record that
        // does not count is merely skipped.
        if (record == nullptr) {
            break;
        }
        if (!counts(*record)) {
            continue;
        }
        if (record->location == layer_.locationName) {
            addRecordForThisLocation(*record, candidates);
        } else {
            addRecordForOtherLocation(*record, candidates);
        }
    }
    return candidates;
}

bool HXHintResolver::counts(const HXHint& record) const {
    // Hidden-object records pass before the HUD is asked, because their tool names a sprite in the
    // scene, not something collected.
    return record.hogHint || hud_->isCollected(record.tool);
}

// An inactive item drops the record at once, even if its close-up could be opened. Otherwise the
// record's close-up is compared with the open one. With "desk" open, a "desk" record gives the
// close-up target, a "shelf" record gives the active sprite linked to "shelf", and a "none" record
// gives the main target. With nothing open, a "none" record stops at the main target, since the
// last branch excludes "none".
void HXHintResolver::addRecordForThisLocation(const HXHint& record, Candidates& candidates) const {
    hx::Node* target = activeSprite(record.item);
    if (target == nullptr) {
        return;
    }
    if (record.closeup == kNone) {
        // A hidden-object record glows on its tool too; without that sprite it cannot be shown.
        hx::Node* toolSprite = record.hogHint ? layer_.nodeByName(record.tool) : nullptr;
        if (record.hogHint && toolSprite == nullptr) {
            hx::logWarning("hint: %s names no sprite %s, passed over", layer_.locationName.c_str(),
                           record.tool.c_str());
            // Leaving before the main fields are touched keeps the main target of an earlier
            // record.
            return;
        }
        // The main fields are replaced together, so the tool and the flag belong to the same
        // record as the target. A record with hogHint set has a tool sprite here, which
        // showMainTarget() dereferences unchecked.
        candidates.mainTarget = target;
        candidates.mainTool = record.tool;
        candidates.mainHogHint = record.hogHint;
        candidates.mainToolSprite = toolSprite;
    }
    if (record.closeup != layer_.currentCloseup) {
        if (hx::Node* opener = activeLink(record.closeup)) {
            candidates.anotherCloseup = opener;
        }
    } else if (layer_.currentCloseup != kNone) {
        candidates.closeupTarget = target;
        candidates.closeupItem = record.item;
        candidates.closeupTool = record.tool;
    }
}

void HXHintResolver::addRecordForOtherLocation(const HXHint& record, Candidates& candidates) const {
    auto direct = layer_.linkedSprites.find(record.location);
    if (direct != layer_.linkedSprites.end()) {
        // A direct link settles the record: when it is inactive the record is dropped, and no way
        // round through other locations is tried.
        if (!isActive(direct->second)) {
            return;
        }
        // Only a directly linked location can become the hidden-object link; the same item in a
        // record reached by a route counts as another location.
        if (record.item == kHogLinkItem) {
            candidates.hogLink = direct->second;
            candidates.hogLinkLocation = record.location;
        } else {
            candidates.otherLocation = direct->second;
            candidates.otherLocationName = record.location;
        }
        return;
    }
    hx::Node* link = routeLink(record.location);
    if (link == nullptr) {
        return;
    }
    // Reached only for routed records, since a direct link has already returned above.
    if (record.location == kStatueLocation && layer_.gameManager->checkVariable(kFallenVariable, "true")) {
        return;
    }
    candidates.otherLocation = link;
    candidates.otherLocationName = record.location;
}

// findPath names just the next location on the way, and it is this location's own link to that
// step that can glow. Without a route, or with that link unregistered or inactive, the record adds
// no candidate.
hx::Node* HXHintResolver::routeLink(const std::string& location) const {
    const std::string step = layer_.gameManager->findPath(layer_.locationName, location);
    if (step == HXLocationMap::kNoRoute) {
        return nullptr;
    }
    return activeLink(step);
}

HXHintResolver::Decision HXHintResolver::choose(const Candidates& candidates) {
    if (candidates.closeupTarget != nullptr) {
        // The mark may stand anywhere in the item name, so "desk_minigame_1" matches as well as
        // "minigame".
        const bool minigame = candidates.closeupItem.find(kMinigameMark) != std::string::npos;
        return {.kind = minigame ? Kind::minigame : Kind::closeupTarget,
                .target = candidates.closeupTarget,
                .item = candidates.closeupItem,
                .tool = candidates.closeupTool};
    }
    if (candidates.mainTarget != nullptr) {
        return {.kind = Kind::mainTarget,
                .target = candidates.mainTarget,
                .tool = candidates.mainTool,
                .hogHint = candidates.mainHogHint,
                .toolSprite = candidates.mainToolSprite};
    }
    if (candidates.anotherCloseup != nullptr) {
        return {.kind = Kind::anotherCloseup, .target = candidates.anotherCloseup};
    }
    if (candidates.hogLink != nullptr) {
        return {.kind = Kind::hogLink, .target = candidates.hogLink, .location = candidates.hogLinkLocation};
    }
    if (candidates.otherLocation != nullptr) {
        return {
            .kind = Kind::otherLocation, .target = candidates.otherLocation, .location = candidates.otherLocationName};
    }
    return {.kind = Kind::boring};
}

// Targets are dereferenced without a check, because decide() returns the kinds that need one only
// with a non-null target.
void HXHintResolver::show(const Decision& decision) {
    switch (decision.kind) {
        case Kind::unavailable:
            break;
        case Kind::hiddenObject:
            pointAndSpend(layer_.positionInLayer(*decision.target));
            break;
        case Kind::closeupTarget:
        case Kind::minigame:
            showCloseupTarget(decision);
            break;
        case Kind::mainTarget:
            showMainTarget(decision);
            break;
        case Kind::anotherCloseup:
            showWay(*decision.target, kAnotherCloseupLog);
            break;
        case Kind::hogLink:
            showWay(*decision.target, kHogLinkLog);
            break;
        case Kind::otherLocation:
            showWay(*decision.target, kOtherLocationLog);
            break;
        case Kind::boring:
            layer_.runScript(kBoringScript, "the hint with nothing to show");
            break;
    }
}

void HXHintResolver::showCloseupTarget(const Decision& decision) {
    hx::log("%s", kCloseupTargetLog);
    // Solving the minigame takes the place of the glow and the blinking tool, but the charge is
    // spent all the same.
    if (decision.kind == Kind::minigame) {
        layer_.completeMinigame();
        spendCharge();
        return;
    }
    const hx::Vec2 position = layer_.positionInLayer(*decision.target);
    hud_->hintItemWithName(decision.tool);
    pointAndSpend(position);
}

void HXHintResolver::showMainTarget(const Decision& decision) {
    hx::log("%s", kMainTargetLog);
    // Measured in the layer's own coordinates, so centring the view afterwards does not make it
    // stale.
    const hx::Vec2 position = layer_.positionInLayer(*decision.target);
    closeOpenCloseup();
    if (decision.hogHint) {
        layer_.deselectSprite();
        hud_->itemHintPosition = layer_.positionInLayer(*decision.toolSprite);
        hud_->showItemHint();
    } else {
        hud_->hintItemWithName(decision.tool);
    }
    pointAndSpend(position);
}

// Differs from pointAndSpend() in closing an open close-up first and in leaving the charge alone.
void HXHintResolver::showWay(const hx::Node& sprite, const char* logLine) {
    hx::log("%s", logLine);
    const hx::Vec2 position = layer_.positionInLayer(sprite);
    closeOpenCloseup();
    layer_.centerView();
    hud_->sceneHintPosition = position;
    hud_->showHint();
}

void HXHintResolver::pointAndSpend(hx::Vec2 position) {
    layer_.centerView();
    hud_->sceneHintPosition = position;
    hud_->showHint();
    spendCharge();
}

void HXHintResolver::spendCharge() {
    hud_->useHint();
    hud_->refillHint(0);
}

void HXHintResolver::closeOpenCloseup() {
    if (layer_.closeupOpen) {
        layer_.hideCloseUp();
    }
}

hx::Node* HXHintResolver::activeSprite(const std::string& name) const {
    hx::Node* sprite = layer_.nodeByName(name);
    return isActive(sprite) ? sprite : nullptr;
}

hx::Node* HXHintResolver::activeLink(const std::string& name) const {
    auto found = layer_.linkedSprites.find(name);
    if (found == layer_.linkedSprites.end()) {
        return nullptr;
    }
    return isActive(found->second) ? found->second : nullptr;
}

HXHintPreview HXHintResolver::preview() const {
    const Decision decision = decide();
    // A null node, or one that is not an HXObject, gives an empty name, so kinds without a target
    // need no special case.
    const auto nameOf = [](const hx::Node* node) {
        const HXObject* object = HXLayer::objectOf(node);
        return object != nullptr ? object->objectName : std::string();
    };
    HXHintPreview preview;
    preview.kind = decision.kind;
    preview.target = nameOf(decision.target);
    preview.tool = decision.tool;
    preview.toolSprite = nameOf(decision.toolSprite);
    // Must list exactly the kinds whose display ends in spendCharge(); a change to one needs the
    // same change to the other.
    preview.spendsCharge = decision.kind == Kind::hiddenObject || decision.kind == Kind::closeupTarget ||
                           decision.kind == Kind::minigame || decision.kind == Kind::mainTarget;
    preview.location = decision.location;
    fillRoute(decision, preview);
    return preview;
}

// Follows findPath from location to location. From A to D the steps may be B, C, D, giving the
// route A, B, C, D. If the step after B were A again, the walk would stop at A, B with
// routeComplete false. Only the route map is asked here, not whether the links further along are
// active.
void HXHintResolver::fillRoute(const Decision& decision, HXHintPreview& preview) const {
    if (decision.location.empty()) {
        return;
    }
    preview.route = {layer_.locationName};
    if (layer_.linkedSprites.contains(decision.location)) {
        preview.route.push_back(decision.location);
        return;
    }
    // Each step is where the hint of the location before it would point; a route that runs in
    // a circle stops where it would repeat itself.
    const std::size_t maxSteps = layer_.gameManager->neighbours.size() + 1;
    std::string at = layer_.locationName;
    for (std::size_t steps = 0; steps < maxSteps; ++steps) {
        const std::string step = layer_.gameManager->findPath(at, decision.location);
        if (step == HXLocationMap::kNoRoute ||
            std::find(preview.route.begin(), preview.route.end(), step) != preview.route.end()) {
            break;
        }
        preview.route.push_back(step);
        if (step == decision.location) {
            return;
        }
        at = step;
    }
    preview.routeComplete = false;
}

// Null and nodes that are not HXObjects count as inactive, so callers can pass the result of a
// failed lookup directly.
bool HXHintResolver::isActive(const hx::Node* node) {
    const HXObject* object = HXLayer::objectOf(node);
    return object != nullptr && object->active;
}
