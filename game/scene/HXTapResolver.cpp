/*
 * Decides what a tap hits and carries out the result. processTouch() drops the tap while the layer
 * or HUD is busy, lets an unfinished minigame see it, then asks targetAt() for one target and acts
 * on its kind. An open closeup takes the tap before anything in the scene can. Selection is shared
 * through the layer's selectedSprite, where "none" means no sprite, and the HUD's selected item;
 * scripts run before either is cleared.
 */
#include "game/scene/HXTapResolver.h"

#include <string>

#include "engine/actions/FadeTo.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/Sequence.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Node.h"
#include "game/app/HXGlobals.h"
#include "game/hud/HXHUDLayer.h"
#include "game/scene/HXCloseups.h"
#include "game/scene/HXHiddenObjectTask.h"
#include "game/scene/HXLayer.h"
#include "game/widgets/HXButton.h"
#include "game/widgets/HXObject.h"

namespace {

constexpr unsigned kEndlessRepeat = 2147483647;
constexpr uint8_t kPulseOpacity = 150;
constexpr float kPulseHalfSeconds = 0.5f;
constexpr float kDeselectSeconds = 0.3f;

// A node without an object record is refused here, so callers may use the record of a sprite that
// passed without a null check.
bool canBeTapped(const HXObject* object) {
    return object != nullptr && object->active && !object->busy;
}

}  // namespace

HXTapResolver::HXTapResolver(HXLayer& layer) : layer_(layer) {}

hx::Vec2 HXTapResolver::inParentSpace(const hx::Node& node, const hx::Vec2& point) {
    const hx::Node* parent = node.getParent();
    // Bounding boxes and positions are in the parent's coordinates, so the point is converted by
    // the parent; a node without one takes the point as it is.
    return parent == nullptr ? point : parent->convertToNodeSpace(point);
}

bool HXTapResolver::boxContains(const hx::Node& node, const hx::Vec2& point) {
    return node.getBoundingBox().containsPoint(inParentSpace(node, point));
}

bool HXTapResolver::underFinger(const hx::Node& sprite, const hx::Vec2& point) {
    const hx::Vec2 local = inParentSpace(sprite, point);
    // A point outside the box still counts when it lies within kNearbyFraction of the screen width
    // from the sprite's position, so small sprites accept a near miss.
    return sprite.getBoundingBox().containsPoint(local) ||
           sprite.getPosition().distance(local) < kNearbyFraction * screenSize.width;
}

bool HXTapResolver::isBusy() const {
    return layer_.busy || (layer_.hud != nullptr && layer_.hud->busy);
}

void HXTapResolver::processTouch(const hx::Vec2& point) {
    if (isBusy()) {
        return;
    }
    // A script may replace the scene; the layer stays alive until the tap is done.
    const hx::RefPtr<HXLayer> keepAlive(&layer_);
    if (layer_.hud != nullptr) {
        layer_.hud->hideScreenText();
        layer_.hud->hideHint();
    }
    // The tap is not used up here: it goes on to targetAt(), which then sees whatever state the
    // minigame handlers left.
    if (layer_.sceneType == HXLayer::SceneType::Minigame && !layer_.minigameComplete) {
        routeToMinigame(point);
    }
    const HXTapTarget target = targetAt(point);
    switch (target.kind) {
        case HXTapTarget::Kind::closeButton:
            HXCloseups(layer_).pressCloseButton();
            break;
        case HXTapTarget::Kind::closeupSprite:
            // The script comes before deselectItem() so that it can still test the selected
            // inventory item. A selected scene sprite stays selected.
            runScriptOf(target.node);
            deselectItem();
            break;
        case HXTapTarget::Kind::closeup:
            deselectItem();
            break;
        case HXTapTarget::Kind::selectable:
        case HXTapTarget::Kind::script:
            tapSceneSprite(target.node);
            break;
        case HXTapTarget::Kind::hiddenObject:
        case HXTapTarget::Kind::listedObject:
            findHiddenObject(target);
            break;
        case HXTapTarget::Kind::nothing:
            miss(point);
            break;
    }
}

HXTapTarget HXTapResolver::targetAt(const hx::Vec2& point) const {
    using Kind = HXTapTarget::Kind;
    if (layer_.closeupOpen) {
        const HXCloseups closeups(layer_);
        HXButton* button = closeups.closeButton();
        if (button != nullptr && boxContains(*button, point)) {
            return {Kind::closeButton, button};
        }
        if (hx::Node* sprite = getTouchedSprite(closeups.openSprites(), point)) {
            return {Kind::closeupSprite, sprite};
        }
        // A tap beside every closeup sprite ends here and never reaches the scene sprites behind
        // the closeup.
        return {Kind::closeup};
    }
    if (hx::Node* sprite = getTouchedSprite(layer_.touchableSprites, point)) {
        // The record needs no null check because getTouchedSprite() returns only sprites that
        // passed canBeTapped().
        return {HXLayer::objectOf(sprite)->selectable ? Kind::selectable : Kind::script, sprite};
    }
    if (layer_.sceneType == HXLayer::SceneType::SimpleHog) {
        if (hx::Node* found = getTouchedSprite(layer_.hogSprites, point)) {
            return {Kind::hiddenObject, found};
        }
    } else if (layer_.sceneType == HXLayer::SceneType::Hog) {
        // Filled in by listedTargetAt() and carried in the target, so that findHiddenObject() can
        // pass it on with the node.
        std::size_t item = 0;
        if (hx::Node* found = HXHiddenObjectTask(layer_).listedTargetAt(point, item)) {
            return {Kind::listedObject, found, item};
        }
    }
    return {};
}

// The counterpart of targetAt(): it walks the same lists but keeps the sprites at the point that
// cannot be tapped, being inactive, busy or without a record. Listed targets are tested by their
// box alone, without the nearby allowance.
std::vector<hx::Node*> HXTapResolver::passedOverAt(const hx::Vec2& point) const {
    std::vector<hx::Node*> passed;
    const auto collect = [&passed, &point](const hx::RefVector<hx::Node>& sprites) {
        for (const hx::RefPtr<hx::Node>& entry : sprites) {
            if (!canBeTapped(HXLayer::objectOf(entry.get())) && underFinger(*entry, point)) {
                passed.push_back(entry.get());
            }
        }
    };
    if (layer_.closeupOpen) {
        collect(HXCloseups(layer_).openSprites());
        return passed;
    }
    collect(layer_.touchableSprites);
    if (layer_.sceneType == HXLayer::SceneType::SimpleHog) {
        collect(layer_.hogSprites);
    } else if (layer_.sceneType == HXLayer::SceneType::Hog) {
        for (const HXHiddenObjectTask::ListedTarget& target : HXHiddenObjectTask(layer_).listedTargets()) {
            if (!canBeTapped(HXLayer::objectOf(target.sprite)) && boxContains(*target.sprite, point)) {
                passed.push_back(target.sprite);
            }
        }
    }
    return passed;
}

void HXTapResolver::routeToMinigame(const hx::Vec2& point) {
    layer_.processMinigameWithTouch(point);
    // A copy: the handlers may change the list.
    const hx::RefVector<hx::Node> objects = layer_.allObjects;
    for (const hx::RefPtr<hx::Node>& objectEntry : objects) {
        hx::Node* object = objectEntry.get();
        const HXObject* record = HXLayer::objectOf(object);
        // Neither active nor busy is asked, and the loop does not stop at a hit, so overlapping
        // objects are each reported.
        if (record != nullptr && boxContains(*object, point)) {
            layer_.processMinigame(record->objectName);
        }
    }
}

void HXTapResolver::tapSceneSprite(hx::Node* sprite) {
    const HXObject* record = HXLayer::objectOf(sprite);
    if (record->selectable) {
        // With one sprite selected, tapping a selectable one only clears the selection; selecting
        // another takes a second tap.
        if (layer_.selectedSprite == "none") {
            selectSprite(sprite);
        } else {
            deselectSprite();
        }
        deselectItem();
        return;
    }
    // The script runs first so that on_click_with still sees the selection.
    runScriptOf(sprite);
    deselectSprite();
    deselectItem();
}

void HXTapResolver::runScriptOf(hx::Node* sprite) {
    const hx::RefPtr<hx::Node> keepSprite(sprite);
    const HXObject* record = HXLayer::objectOf(sprite);
    // Copied, and the sprite held above, because the running script may remove the sprite or alter
    // its record.
    const std::string script = record->script;
    layer_.runScript(script, HXScriptOrigin::tapScriptOf(record->objectName));
}

void HXTapResolver::findHiddenObject(const HXTapTarget& target) {
    HXHiddenObjectTask task(layer_);
    if (target.kind == HXTapTarget::Kind::listedObject) {
        task.findListedObject(target.node, target.item);
        // A listed object leaves the selected sprite and item as they are, unlike the simple one
        // below.
        return;
    }
    task.findSimpleObject(target.node);
    deselectSprite();
    deselectItem();
}

void HXTapResolver::miss(const hx::Vec2& point) {
    if (layer_.sceneType == HXLayer::SceneType::SimpleHog) {
        if (layer_.checkClicks()) {
            return;  // the penalty instead of the smoke
        }
    } else if (layer_.sceneType == HXLayer::SceneType::Hog) {
        // The penalty shows on its own; the smoke still comes.
        layer_.checkClicks();
    }
    layer_.showTouchSmoke(layer_.convertToNodeSpace(point));
}

void HXTapResolver::deselectItem() {
    if (layer_.hud != nullptr) {
        layer_.hud->deselectItem();
    }
}

// Picks the tappable sprite whose position is nearest to the point. The distance starts at the
// screen width, so one that far away is never chosen, and on a tie the earlier entry stays:
// distances 40, 25, 25 give the second.
hx::Node* HXTapResolver::getTouchedSprite(const hx::RefVector<hx::Node>& array, const hx::Vec2& point) {
    hx::Node* best = nullptr;
    float bestDistance = screenSize.width;
    for (const hx::RefPtr<hx::Node>& spriteEntry : array) {
        hx::Node* sprite = spriteEntry.get();
        const HXObject* record = HXLayer::objectOf(sprite);
        if (!underFinger(*sprite, point) || !canBeTapped(record)) {
            continue;
        }
        // A tappable sprite with "background" in its name ends the search when reached, even if a
        // nearer one was already found, so the order of the array matters.
        if (record->objectName.find("background") != std::string::npos) {
            return sprite;
        }
        const float distance = sprite->getPosition().distance(inParentSpace(*sprite, point));
        if (distance < bestDistance) {
            best = sprite;
            bestDistance = distance;
        }
    }
    return best;
}

void HXTapResolver::selectSprite(hx::Node* sprite) {
    const HXObject* record = HXLayer::objectOf(sprite);
    if (record == nullptr) {
        return;
    }
    layer_.selectedSprite = record->objectName;
    // One pulse fades to 150 and back to 255 in 0.5 + 0.5 = 1 second; the repeat count keeps it
    // going until deselectSprite() stops it.
    sprite->runAction(hx::Repeat::create(hx::Sequence::create(hx::FadeTo::create(kPulseHalfSeconds, kPulseOpacity),
                                                              hx::FadeTo::create(kPulseHalfSeconds, 255)),
                                         kEndlessRepeat));
}

void HXTapResolver::deselectSprite() {
    if (layer_.selectedSprite == "none") {
        return;
    }
    hx::Node* sprite = layer_.nodeByName(layer_.selectedSprite);
    const HXObject* record = HXLayer::objectOf(sprite);
    // An inactive sprite gets no fade, but the selection is cleared below all the same.
    if (record != nullptr && record->active) {
        layer_.setBusy(kDeselectSeconds);
        // The pulse must stop before the fade starts, or both would drive the opacity. This also
        // ends any other action running on the sprite. The layer is set busy for the same 0.3
        // seconds as the fade.
        sprite->stopAllActions();
        sprite->runAction(hx::FadeTo::create(kDeselectSeconds, 255));
    }
    layer_.selectedSprite = "none";
}
