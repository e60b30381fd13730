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
#include "game/widgets/HXObject.h"

namespace {

constexpr unsigned kEndlessRepeat = 2147483647;
constexpr uint8_t kPulseOpacity = 150;
constexpr float kPulseHalfSeconds = 0.5f;
constexpr float kDeselectSeconds = 0.3f;

bool canBeTapped(const HXObject* object) {
    return object != nullptr && object->active && !object->busy;
}

}  // namespace

HXTapResolver::HXTapResolver(HXLayer& layer) : layer_(layer) {}

hx::Vec2 HXTapResolver::inParentSpace(const hx::Node& node, const hx::Vec2& point) {
    const hx::Node* parent = node.getParent();
    return parent == nullptr ? point : parent->convertToNodeSpace(point);
}

bool HXTapResolver::boxContains(const hx::Node& node, const hx::Vec2& point) {
    return node.getBoundingBox().containsPoint(inParentSpace(node, point));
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
    if (layer_.sceneType == HXLayer::SceneType::Minigame && !layer_.minigameComplete) {
        routeToMinigame(point);
    }
    if (layer_.closeupOpen) {
        HXCloseups(layer_).processTouch(point);
        return;
    }
    if (hx::Node* sprite = getTouchedSprite(layer_.touchableSprites, point)) {
        tapSceneSprite(sprite);
        return;
    }
    if (searchHiddenObjects(point)) {
        return;
    }
    layer_.showTouchSmoke(layer_.convertToNodeSpace(point));
}

void HXTapResolver::routeToMinigame(const hx::Vec2& point) {
    layer_.processMinigameWithTouch(point);
    // A copy: the handlers may change the list.
    const hx::RefVector<hx::Node> objects = layer_.allObjects;
    for (const hx::RefPtr<hx::Node>& objectEntry : objects) {
        hx::Node* object = objectEntry.get();
        const HXObject* record = HXLayer::objectOf(object);
        if (record != nullptr && boxContains(*object, point)) {
            layer_.processMinigame(record->objectName);
        }
    }
}

void HXTapResolver::tapSceneSprite(hx::Node* sprite) {
    const HXObject* record = HXLayer::objectOf(sprite);
    if (record->selectable) {
        if (layer_.selectedSprite == "none") {
            selectSprite(sprite);
        } else {
            deselectSprite();
        }
        deselectItem();
        return;
    }
    // The script runs first so that on_click_with still sees the selection.
    const hx::RefPtr<hx::Node> keepSprite(sprite);
    const std::string script = record->script;
    layer_.runScript(script, HXScriptOrigin::tapScriptOf(record->objectName));
    deselectSprite();
    deselectItem();
}

bool HXTapResolver::searchHiddenObjects(const hx::Vec2& point) {
    HXHiddenObjectTask task(layer_);
    if (layer_.sceneType == HXLayer::SceneType::SimpleHog) {
        if (hx::Node* found = getTouchedSprite(layer_.hogSprites, point)) {
            task.findSimpleObject(found);
            deselectSprite();
            deselectItem();
            return true;
        }
        return layer_.checkClicks();
    }
    if (layer_.sceneType == HXLayer::SceneType::Hog) {
        if (task.findListedObjectAt(point)) {
            return true;
        }
        // The penalty shows on its own; the smoke still comes.
        layer_.checkClicks();
    }
    return false;
}

void HXTapResolver::deselectItem() {
    if (layer_.hud != nullptr) {
        layer_.hud->deselectItem();
    }
}

hx::Node* HXTapResolver::getTouchedSprite(const hx::RefVector<hx::Node>& array, const hx::Vec2& point) {
    hx::Node* best = nullptr;
    float bestDistance = screenSize.width;
    const float nearby = kNearbyFraction * screenSize.width;
    for (const hx::RefPtr<hx::Node>& spriteEntry : array) {
        hx::Node* sprite = spriteEntry.get();
        const hx::Vec2 local = inParentSpace(*sprite, point);
        const float distance = sprite->getPosition().distance(local);
        const bool candidate = sprite->getBoundingBox().containsPoint(local) || distance < nearby;
        const HXObject* record = HXLayer::objectOf(sprite);
        if (!candidate || !canBeTapped(record)) {
            continue;
        }
        if (record->objectName.find("background") != std::string::npos) {
            return sprite;
        }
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
    if (record != nullptr && record->active) {
        layer_.setBusy(kDeselectSeconds);
        sprite->stopAllActions();
        sprite->runAction(hx::FadeTo::create(kDeselectSeconds, 255));
    }
    layer_.selectedSprite = "none";
}
