/*
 * Runs two kinds of hidden-object scene: SimpleHog counts inactive sprites against a total, while
 * Hog works through a list of items with a count each. enter puts the task on the HUD; each find
 * fades the sprite, clears its flags and ends in checkHog, which schedules the end script once
 * nothing is left. The list is held in the layer's hog vectors, which share one index per item. In
 * hogRemaining a positive count is an item on display, 0 a finished one, and a negative count one
 * still waiting for a label slot.
 */
#include "game/scene/HXHiddenObjectTask.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <vector>

#include "engine/actions/CallFunc.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "game/app/HXGlobals.h"
#include "game/hud/HXHUDLayer.h"
#include "game/scene/HXLayer.h"
#include "game/scene/HXTapResolver.h"
#include "game/state/HXGameManager.h"
#include "game/widgets/HXObject.h"

namespace {

constexpr float kParticleLifeSeconds = 5.0f;
constexpr float kGlowSeconds = 1.0f;
constexpr float kGlowHalfSeconds = 0.5f;
constexpr float kGlowTurnDegrees = 720.0f;
constexpr float kGlowStartScale = 0.1f;
constexpr float kGlowEndScale = 3.5f;

}  // namespace

HXHiddenObjectTask::HXHiddenObjectTask(HXLayer& layer) : layer_(layer) {}

HXHUDLayer* HXHiddenObjectTask::hud() const {
    return layer_.hud;
}

void HXHiddenObjectTask::enter() {
    HXHUDLayer* display = hud();
    if (display == nullptr) {
        hx::log("%s: no HUD for the hidden-object task", layer_.locationName.c_str());
        return;
    }
    if (layer_.sceneType == HXLayer::SceneType::SimpleHog) {
        display->hideInventory();
        hx::log("%s", layer_.hogGoal.c_str());
        display->addSimpleHOG(HXGameManager::sharedGameManager()->stringByName(layer_.hogGoal), layer_.hogItemCount);
        // Sprites already inactive on entry are counted now, so the display has to be added first.
        // A task with nothing left completes right here.
        checkHog();
        display->showSimpleHOGTask();
    } else if (layer_.sceneType == HXLayer::SceneType::Hog) {
        checkHog();
        display->hideInventory();
        display->initHogLabels();
        for (std::size_t i = 0; i < layer_.hogRemaining.size(); ++i) {
            const int remaining = layer_.hogRemaining[i];
            // Finished items need no label, and waiting ones get theirs later from
            // setNextHOGString.
            if (remaining > 0) {
                display->setLabelAtPosition(layer_.hogPositions[i], itemText(i, remaining), layer_.hogSpecial[i]);
            }
        }
    }
}

std::string HXHiddenObjectTask::itemText(std::size_t item, int remaining) const {
    const std::vector<std::string>& keys = layer_.hogStrings[item];
    // Each count has its own text: with three keys, 3 remaining uses the last key, 2 the middle
    // one and 1 the first. A count without a key gives an empty text and a warning.
    const auto index = static_cast<std::size_t>(remaining - 1);
    if (remaining < 1 || index >= keys.size()) {
        hx::logWarning("%s: task item %zu has no string key number %d", layer_.locationName.c_str(), item, remaining);
        return {};
    }
    return HXGameManager::sharedGameManager()->stringByName(keys[index]);
}

void HXHiddenObjectTask::takeFoundObject(hx::Node* found) {
    found->runAction(hx::FadeTo::create(kFoundFadeSeconds, 0));
    HXObject* record = HXLayer::objectOf(found);
    // The flags change at once, while the sprite is still fading: listedTargetAt skips inactive
    // sprites, so a second tap does not count the same object twice, and checkHog counts inactive
    // ones as found in a SimpleHog scene.
    record->active = false;
    record->shown = false;
    HXGameManager::sharedGameManager()->playEffect("hog_effect");
    itemFound(layer_.positionInLayer(*found));
}

void HXHiddenObjectTask::findSimpleObject(hx::Node* found) {
    takeFoundObject(found);
    checkHog();
}

void HXHiddenObjectTask::findListedObject(hx::Node* found, std::size_t item) {
    takeFoundObject(found);
    // The count must drop before checkHog reads it, or the last find would not complete the task.
    countListedTarget(item);
    layer_.deselectSprite();
    checkHog();
    layer_.setBusy(kFoundBusySeconds);
}

std::vector<HXHiddenObjectTask::ListedTarget> HXHiddenObjectTask::listedTargets() const {
    std::vector<ListedTarget> targets;
    // The two vectors may differ in length; only items that have both a count and targets are
    // searched.
    const std::size_t items = std::min(layer_.hogRemaining.size(), layer_.hogTargets.size());
    for (std::size_t i = 0; i < items; ++i) {
        // Waiting items are negative and skipped like finished ones, so their objects cannot be
        // found before the list shows them.
        if (layer_.hogRemaining[i] <= 0) {
            continue;
        }
        for (const std::string& name : layer_.hogTargets[i]) {
            if (hx::Node* target = layer_.nodeByName(name)) {
                targets.push_back({target, i});
            }
        }
    }
    return targets;
}

// Where boxes overlap, the first target in list order wins, not the one drawn on top. `item` is
// written only on a hit, so it means nothing after nullptr.
hx::Node* HXHiddenObjectTask::listedTargetAt(const hx::Vec2& point, std::size_t& item) const {
    for (const ListedTarget& target : listedTargets()) {
        const HXObject* record = HXLayer::objectOf(target.sprite);
        if (record != nullptr && record->active && !record->busy && HXTapResolver::boxContains(*target.sprite, point)) {
            item = target.item;
            return target.sprite;
        }
    }
    return nullptr;
}

// Takes one off the item's count and frees its label slot. Going from 3 to 2, the same slot gets
// the item's text for 2 after the delay; going from 1 to 0, the slot is offered to the next
// waiting item.
void HXHiddenObjectTask::countListedTarget(std::size_t item) {
    const int remaining = --layer_.hogRemaining[item];
    const int slot = layer_.hogPositions[item];
    if (hud() != nullptr) {
        hud()->removeLabelAtPosition(slot);
    }
    // The delayed calls take no arguments, so the slot, and below it the item, are left in the
    // layer for them.
    layer_.hogFreedPosition = slot;
    HXLayer* layer = &layer_;
    if (remaining > 0) {
        layer_.hogChangedItem = static_cast<int32_t>(item);
        layer_.runAfterDelay(kLabelChangeDelay, [layer] { layer->changeHOGString(); });
    } else {
        layer_.runAfterDelay(kLabelChangeDelay, [layer] { layer->setNextHOGString(); });
    }
}

void HXHiddenObjectTask::checkHog() {
    if (layer_.sceneType == HXLayer::SceneType::SimpleHog) {
        int found = 0;
        for (const hx::RefPtr<hx::Node>& spriteEntry : layer_.hogSprites) {
            hx::Node* sprite = spriteEntry.get();
            const HXObject* record = HXLayer::objectOf(sprite);
            // A sprite without a record is not counted as found.
            found += record != nullptr && !record->active ? 1 : 0;
        }
        if (hud() != nullptr) {
            hud()->updateSimpleHOG(found);
        }
        // The match must be exact, so hogItemCount has to equal the number of sprites that can
        // become inactive.
        if (found == layer_.hogItemCount) {
            layer_.setBusy(kCompleteBusySeconds);
            if (hud() != nullptr) {
                hud()->hideSimpleHOGTask();
            }
            completeTask();
        }
    } else if (layer_.sceneType == HXLayer::SceneType::Hog) {
        // Waiting items are negative, not 0, so they keep the task open. An empty list counts as
        // all found.
        const bool allFound = std::all_of(layer_.hogRemaining.begin(), layer_.hogRemaining.end(),
                                          [](int32_t remaining) { return remaining == 0; });
        if (allFound) {
            layer_.setBusy(kCompleteBusySeconds);
            completeTask();
        }
    }
}

void HXHiddenObjectTask::completeTask() {
    // The callbacks hold the layer and read its HUD only when they run, so a HUD that is gone by
    // then is skipped.
    HXLayer* layer = &layer_;
    layer_.runAfterDelay(kShowInventoryDelay, [layer] {
        if (layer->hud != nullptr) {
            layer->hud->showInventory();
        }
    });
    layer_.runAfterDelay(kEndScriptDelay, [layer] { layer->runEndScript(); });
}

void HXHiddenObjectTask::changeHOGString() {
    const auto item = static_cast<std::size_t>(layer_.hogChangedItem);
    if (layer_.hogChangedItem < 0 || item >= layer_.hogRemaining.size()) {
        return;
    }
    if (hud() != nullptr) {
        hud()->changeLabelAtPosition(layer_.hogFreedPosition, itemText(item, layer_.hogRemaining[item]),
                                     layer_.hogSpecial[item]);
    }
}

// Gives the freed slot to the first waiting item by making its count positive. With counts 0, -2,
// -1 and slot 3 freed, the second item becomes 2 in slot 3 and the third stays at -1. If no item
// waits, the slot stays without a label.
void HXHiddenObjectTask::setNextHOGString() {
    for (std::size_t i = 0; i < layer_.hogRemaining.size(); ++i) {
        if (layer_.hogRemaining[i] >= 0) {
            continue;
        }
        const int remaining = std::abs(layer_.hogRemaining[i]);
        layer_.hogRemaining[i] = remaining;
        layer_.hogPositions[i] = layer_.hogFreedPosition;
        if (hud() != nullptr) {
            hud()->changeLabelAtPosition(layer_.hogFreedPosition, itemText(i, remaining), layer_.hogSpecial[i]);
        }
        // One find frees one slot, so only one item may move up.
        return;
    }
}

void HXHiddenObjectTask::itemFound(const hx::Vec2& pos) {
    hx::ParticleSystem* sparks = hx::ParticleSystem::create("Effects/hog_click.plist");
    sparks->setScale(scaleFactor);
    sparks->resetSystem();
    sparks->setPosition(pos);
    sparks->setPositionType(hx::ParticleSystem::PositionType::Relative);
    HXLayer* layer = &layer_;
    // This reference keeps the sparks alive until the delayed removal, which needs a valid node.
    const hx::RefPtr<hx::Node> sparksNode(sparks);
    layer_.runAfterDelay(kParticleLifeSeconds, [layer, sparksNode] { layer->removeNode(sparksNode.get()); });
    layer_.addChild(sparks, kParticleZOrder);

    hx::Sprite* glow = hx::Sprite::createWithSpriteFrameName("hog_glow.png");
    glow->setScale(scaleFactor * kGlowStartScale * spriteScale);
    glow->setOpacity(0);
    glow->setPosition(pos);
    // In one second the glow makes two full turns and grows, while its opacity rises for half the
    // time and falls for the other half. It is back at 0 when the last step removes the node.
    glow->runAction(hx::Sequence::create(
        hx::Spawn::create(
            hx::RotateBy::create(kGlowSeconds, kGlowTurnDegrees),
            hx::Sequence::create(hx::FadeTo::create(kGlowHalfSeconds, 255), hx::FadeTo::create(kGlowHalfSeconds, 0)),
            hx::ScaleTo::create(kGlowSeconds, scaleFactor * kGlowEndScale * spriteScale)),
        hx::CallFunc::create([layer, glow] { layer->removeNode(glow); })));
    layer_.addChild(glow, kParticleZOrder);
}

// Tells random tapping from searching by the time the latest taps took together; true means that
// this tap brought the penalty.
bool HXHiddenObjectTask::checkClicks() {
    const int64_t now = hx::Clock::shared().wallSeconds();
    // The clock gives whole seconds, so two taps within the same second are 0 apart.
    layer_.tapIntervals.push_back(static_cast<float>(now - layer_.lastTapTime));
    layer_.lastTapTime = now;
    // Only the newest kTapIntervalCount intervals stay, so the sum below spans that many gaps: 0,
    // 1 and 0 add up to 1 second.
    while (layer_.tapIntervals.size() > kTapIntervalCount) {
        layer_.tapIntervals.pop_front();
    }
    const float total = std::accumulate(layer_.tapIntervals.begin(), layer_.tapIntervals.end(), 0.0f);
    if (total >= kRandomTappingSeconds) {
        return false;
    }
    // The old short intervals would otherwise bring the penalty again on the next quick tap.
    clearTimeStamps();
    if (hud() != nullptr) {
        hud()->showPunishment();
    }
    layer_.setBusy(kPenaltyBusySeconds);
    HXLayer* layer = &layer_;
    layer_.runAfterDelay(kPenaltyShownSeconds, [layer] {
        if (layer->hud != nullptr) {
            layer->hud->hidePunishment();
        }
    });
    return true;
}

void HXHiddenObjectTask::clearTimeStamps() {
    // The window is refilled, not emptied: with an empty one, a single short interval would be the
    // whole sum and could fall below the limit at once.
    layer_.tapIntervals.assign(kTapIntervalCount, kResetTapInterval);
}
