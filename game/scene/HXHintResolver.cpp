#include "game/scene/HXHintResolver.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "game/hud/HXHUDLayer.h"
#include "game/scene/HXLayer.h"
#include "game/state/HXGameManager.h"
#include "game/state/HXHint.h"
#include "game/state/HXLocationMap.h"
#include "game/widgets/HXObject.h"
#include "game/widgets/HXSprite.h"

namespace {

constexpr const char* kNone = "none";
// A record for another location with this item points at the link to its hidden-object scene.
constexpr const char* kHogLinkItem = "hint_hog";
// A close-up target whose item names a minigame is solved at once instead of shown.
constexpr const char* kMinigameMark = "minigame";
// Once the statue has fallen, routes to it no longer lead anywhere the player can go.
constexpr const char* kStatueLocation = "statue";
constexpr const char* kFallenVariable = "fallen";

}  // namespace

HXHintResolver::HXHintResolver(HXLayer& layer) : layer_(layer), hud_(layer.hud) {}

void HXHintResolver::showHint() {
    if (layer_.busy) {
        return;
    }
    if (hud_ == nullptr) {
        hx::log("hint: %s has no HUD to show it", layer_.locationName.c_str());
        return;
    }
    if (hx::Node* target = hiddenObjectTarget()) {
        pointAndSpend(layer_.positionInLayer(*target));
        return;
    }
    decide(collectCandidates());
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
        if (object != nullptr && object->active && object->shown) {
            return sprite.get();
        }
    }
    return nullptr;
}

// Items waiting for a slot (negative count) and finished items (0) have nothing to point at;
// a target made transparent but still active is still to find.
hx::Node* HXHintResolver::firstTaskListTarget() const {
    const std::size_t items = std::min(layer_.hogRemaining.size(), layer_.hogTargets.size());
    for (std::size_t i = 0; i < items; ++i) {
        if (layer_.hogRemaining[i] <= 0) {
            continue;
        }
        for (const std::string& name : layer_.hogTargets[i]) {
            if (hx::Node* target = activeSprite(name)) {
                return target;
            }
        }
    }
    return nullptr;
}

HXHintResolver::Candidates HXHintResolver::collectCandidates() const {
    Candidates candidates;
    for (const auto& record : layer_.gameManager->getHintRecords()) {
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
    return record.hogHint || hud_->isCollected(record.tool);
}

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
            return;
        }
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
        if (!isActive(direct->second)) {
            return;
        }
        if (record.item == kHogLinkItem) {
            candidates.hogLink = direct->second;
        } else {
            candidates.otherLocation = direct->second;
        }
        return;
    }
    hx::Node* link = routeLink(record.location);
    if (link == nullptr) {
        return;
    }
    if (record.location == kStatueLocation && layer_.gameManager->checkVariable(kFallenVariable, "true")) {
        return;
    }
    candidates.otherLocation = link;
}

hx::Node* HXHintResolver::routeLink(const std::string& location) const {
    const std::string step = layer_.gameManager->findPath(layer_.locationName, location);
    if (step == HXLocationMap::kNoRoute) {
        return nullptr;
    }
    return activeLink(step);
}

void HXHintResolver::decide(const Candidates& candidates) {
    if (candidates.closeupTarget != nullptr) {
        showCloseupTarget(candidates);
    } else if (candidates.mainTarget != nullptr) {
        showMainTarget(candidates);
    } else if (candidates.anotherCloseup != nullptr) {
        showWay(*candidates.anotherCloseup, kAnotherCloseupLog);
    } else if (candidates.hogLink != nullptr) {
        showWay(*candidates.hogLink, kHogLinkLog);
    } else if (candidates.otherLocation != nullptr) {
        showWay(*candidates.otherLocation, kOtherLocationLog);
    } else {
        layer_.runScript(kBoringScript, "the hint with nothing to show");
    }
}

void HXHintResolver::showCloseupTarget(const Candidates& candidates) {
    hx::log("%s", kCloseupTargetLog);
    if (candidates.closeupItem.find(kMinigameMark) != std::string::npos) {
        layer_.completeMinigame();
        spendCharge();
        return;
    }
    const hx::Vec2 position = layer_.positionInLayer(*candidates.closeupTarget);
    hud_->hintItemWithName(candidates.closeupTool);
    pointAndSpend(position);
}

void HXHintResolver::showMainTarget(const Candidates& candidates) {
    hx::log("%s", kMainTargetLog);
    const hx::Vec2 position = layer_.positionInLayer(*candidates.mainTarget);
    closeOpenCloseup();
    if (candidates.mainHogHint) {
        layer_.deselectSprite();
        hud_->itemHintPosition = layer_.positionInLayer(*candidates.mainToolSprite);
        hud_->showItemHint();
    } else {
        hud_->hintItemWithName(candidates.mainTool);
    }
    pointAndSpend(position);
}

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

bool HXHintResolver::isActive(const hx::Node* node) {
    const HXObject* object = HXLayer::objectOf(node);
    return object != nullptr && object->active;
}
