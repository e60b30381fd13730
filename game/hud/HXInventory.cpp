/*
 * Keeps the items the player holds as a row of sprites along the HUD's panel, with one highlight
 * and one name label for the selected or hinted item. The order of `items` is the order of the
 * row, and an item's tag is its index there, which lookups by name or tap pass on as a slot
 * number. loadInventory builds the batch, highlight and label, so it must run before items are
 * added, selected or hinted. A removal takes two steps: the item fades, then a callback takes it
 * out and closes the gap.
 */
#include "game/hud/HXInventory.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/assets/Texture2D.h"
#include "engine/base/Log.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/SpriteBatch.h"
#include "game/app/HXGlobals.h"
#include "game/hud/HXHUDLayer.h"
#include "game/hud/HXHUDNodes.h"
#include "game/hud/HXItemNames.h"
#include "game/state/HXGameManager.h"
#include "game/widgets/HXSprite.h"

namespace {

constexpr int kBatchCapacity = 20;
constexpr int kBatchZOrder = 20;
constexpr int kNameLabelZOrder = 21;
constexpr float kSlotStepFraction = 0.06f;   // of the panel's width
// Ten slots run from 0 to 9, so 4.5 is their middle.
constexpr float kCentreSlot = 4.5f;          // the row is centred for ten items
constexpr float kRowHeightFraction = 0.45f;  // of the panel's height
constexpr float kHighlightXFraction = -0.245f;
constexpr float kHighlightScale = 1.3f;
const hx::Color3B kHighlightColour{240, 83, 250};
constexpr float kNameLabelWidthFraction = 0.125f;  // of the HUD's width
constexpr float kNameLabelRaise = 0.4f;            // above the highlight, panel heights
constexpr float kFadeSeconds = 0.1f;
constexpr float kFlySeconds = 0.5f;
constexpr float kSlideSeconds = 0.1f;
constexpr float kMoveEaseRate = 2;
constexpr float kPulseFactor = 1.1f;
constexpr float kSelectPulseFactor = 1.2f;
constexpr float kPulseHalfSeconds = 0.1f;
constexpr float kHighlightPulseHalfSeconds = 0.3f;
constexpr float kHighlightTurnSeconds = 5;
constexpr float kBlinkHalfSeconds = 0.5f;
constexpr unsigned kBlinkCount = 2;
constexpr unsigned kEndless = 2147483647;
constexpr float kSelectBusySeconds = 0.2f;
constexpr int kMoveActionTag = 11;
constexpr const char* kPickSound = "pick_obj";

}  // namespace

void HXInventory::loadInventory() {
    // The batch comes first, since makeItem reads the atlas from it.
    itemBatch = hx::SpriteBatch::create(itemsTextureName, kBatchCapacity);
    hud_.addChild(itemBatch, kBatchZOrder);

    const float scale = kHighlightScale * HXHUDNodes::standardScale();
    itemHighlight = HXSprite::createWithSpriteFrameName("item_highlight.png");
    itemHighlight->setPosition(hud_.panel->getPositionX() + kHighlightXFraction * panelSize().width,
                               kRowHeightFraction * panelSize().height);
    itemHighlight->setScale(scale);
    itemHighlight->setColor(kHighlightColour);
    // Turning and pulsing go on while the highlight is transparent, so selecting or hinting only
    // has to place it and change its opacity.
    itemHighlight->runAction(hx::RepeatForever::create(hx::RotateBy::create(kHighlightTurnSeconds, 360)));
    itemHighlight->runAction(
        hx::Repeat::create(hx::Sequence::create(hx::ScaleTo::create(kHighlightPulseHalfSeconds, kPulseFactor * scale),
                                                hx::ScaleTo::create(kHighlightPulseHalfSeconds, scale)),
                           kEndless));
    itemHighlight->setOpacity(0);
    itemBatch->addChild(itemHighlight);

    // Small factors get relatively larger text: 1 gives 0.5, while 0.5 gives 0.375 rather than
    // 0.25.
    const float labelScale = scaleFactor > 0.5f ? 0.5f * scaleFactor : 0.75f * scaleFactor;
    itemNameLabel =
        HXHUDNodes::label("", kNameLabelWidthFraction * hud_.winSize.width, hx::TextAlignment::Center, labelScale);
    itemNameLabel->setOpacity(0);
    // Anchored at its bottom centre, the name grows upwards when it wraps.
    itemNameLabel->setAnchorPoint({0.5f, 0});
    itemNameLabel->setPosition(itemHighlight->getPosition());
    hud_.addChild(itemNameLabel, kNameLabelZOrder);

    items.clear();
    for (const std::string& name : HXItemNames::parseSavedForm(HXGameManager::sharedGameManager()->loadInventory())) {
        // The slot here and the tag set in makeItem both come from the size before the push, so
        // the push has to follow.
        HXSprite* item = makeItem(name, slotPosition(static_cast<int>(items.size())));
        items.pushBack(item);
        itemBatch->addChild(item);
    }
    selectedItemName = HXItemNames::kNone;
    selectedItemIndex = kNoSelection;
}

void HXInventory::saveInventory() const {
    HXGameManager::sharedGameManager()->saveInventory(HXItemNames::savedForm(itemNames()));
}

// `from` is the starting point in the batch's space. The item joins the list at once, so it counts
// as collected while still in flight; it is opaque after 0.1 s and lands after 0.5 s.
void HXInventory::addItem(const std::string& name, hx::Vec2 from) {
    HXGameManager::sharedGameManager()->playEffect(kPickSound);
    HXSprite* item = makeItem(name, from);
    items.pushBack(item);
    item->setOpacity(0);
    HXHUDNodes::fadeTo(item, kFadeSeconds, HXHUDNodes::kOpaque);
    moveToSlot(item, kFlySeconds);
    itemBatch->addChild(item);
}

void HXInventory::addItem(const std::string& name) {
    const int slot = static_cast<int>(items.size());
    HXGameManager::sharedGameManager()->playEffect(kPickSound);
    HXSprite* item = makeItem(name, slotPosition(slot));
    items.pushBack(item);
    item->setOpacity(0);
    HXHUDNodes::fadeTo(item, kFadeSeconds, HXHUDNodes::kOpaque);
    pulse(item, kPulseFactor, kPulseHalfSeconds);
    itemBatch->addChild(item);
}

// Items may share a name. If the name is the selected one, the selected item goes and not the
// first match: with key, coin, key and slot 2 selected, removing key takes slot 2.
void HXInventory::removeItem(const std::string& name) {
    HXSprite* target = nullptr;
    if (name == selectedItemName && selectedItemIndex >= 0 && selectedItemIndex < static_cast<int>(items.size())) {
        target = items[static_cast<std::size_t>(selectedItemIndex)];
    } else {
        target = findItem(name);
    }
    if (target == nullptr) {
        return;
    }
    // The item stays in `items`, and counts as collected, until the fade ends and the callback
    // takes it out. The callback uses this object, which must live that long.
    target->runAction(
        hx::Sequence::create(hx::FadeTo::create(kFadeSeconds, 0),
                             hx::CallFuncN::create([this](hx::Node* node) { removeItemFromBatch(node); })));
}

void HXInventory::removeItemFromBatch(hx::Node* node) {
    const std::size_t index = items.indexOf(dynamic_cast<HXSprite*>(node));
    if (index == hx::RefVector<HXSprite>::npos) {
        return;  // removed already (a second removal of the same item)
    }
    const int removedTag = static_cast<int>(index);
    // Items right of the gap lower their tag by one and slide over: taking index 1 out of four
    // turns tags 2 and 3 into 1 and 2. The tag changes first because moveToSlot reads it.
    for (const hx::RefPtr<HXSprite>& item : items.snapshot()) {
        if (item->getTag() > removedTag) {
            item->setTag(item->getTag() - 1);
            moveToSlot(item.get(), kSlideSeconds);
        }
    }
    // The node is used again after the list lets go of it, and the caller is an action running on
    // that same node, so a reference is held to the end of the method.
    hx::RefPtr<hx::Node> keep(node);
    items.erase(index);
    itemBatch->removeChild(node, true);
}

void HXInventory::selectItemAtPosition(int slot) {
    if (hud_.busy) {
        return;
    }
    if (slot < 0 || slot >= static_cast<int>(items.size())) {
        hx::log("HXHUDLayer: no inventory item in slot %d to select", slot);
        return;
    }
    HXSprite* item = items[static_cast<std::size_t>(slot)];
    selectedItemIndex = slot;
    selectedItemName = item->objectName;

    // A hint's blink would otherwise go on changing the opacity against the fade-in.
    itemHighlight->stopActionByTag(kBlinkActionTag);
    itemHighlight->setRotation(0);
    itemHighlight->setOpacity(HXHUDNodes::kOpaque);
    pulse(item, kSelectPulseFactor, kPulseHalfSeconds);
    itemHighlight->setPosition(slotPosition(slot));  // where an item still flying in comes to rest
    // Starting from 0 makes the highlight fade in at its new slot even if it was lit at another.
    itemHighlight->setOpacity(0);
    HXHUDNodes::fadeTo(itemHighlight, kFadeSeconds, HXHUDNodes::kOpaque);

    itemNameLabel->setOpacity(0);
    HXHUDNodes::fadeTo(itemNameLabel, kFadeSeconds, HXHUDNodes::kOpaque);
    itemNameLabel->setPosition(itemHighlight->getPositionX(),
                               itemHighlight->getPositionY() + kNameLabelRaise * panelSize().height);
    itemNameLabel->setString(
        HXGameManager::sharedGameManager()->stringByName(HXItemNames::displayKey(item->objectName)));
    // The 0.2 s match the item's pulse of twice 0.1 s; the busy check at the top turns away
    // another selection meanwhile.
    hud_.setBusy(kSelectBusySeconds);
}

void HXInventory::selectItemWithName(const std::string& name) {
    if (HXSprite* item = findItem(name)) {
        selectItemAtPosition(item->getTag());
    }
}

// With nothing selected it returns before the fades, so the blink of a hint, which clears the
// selection, is left to run.
void HXInventory::deselectItem() {
    if (selectedItemName == HXItemNames::kNone) {
        return;
    }
    selectedItemIndex = kNoSelection;
    selectedItemName = HXItemNames::kNone;
    HXHUDNodes::fadeTo(itemHighlight, kFadeSeconds, 0);
    HXHUDNodes::fadeTo(itemNameLabel, kFadeSeconds, 0);
}

bool HXInventory::isCollected(const std::string& name) const {
    // The name for no item counts as held, even when the row is empty.
    if (name == HXItemNames::kNone) {
        return true;
    }
    // One flower of any kind is enough for the group name.
    if (name == HXItemNames::kFlowerGroup) {
        for (const auto& item : items) {
            if (HXItemNames::isFlower(item->objectName)) {
                return true;
            }
        }
        return false;
    }
    return findItem(name) != nullptr;
}

void HXInventory::hintItemAtPosition(int slot) {
    if (slot < 0 || slot >= static_cast<int>(items.size())) {
        hx::log("HXHUDLayer: no inventory item in slot %d to hint", slot);
        return;
    }
    // The hint borrows the highlight, so the selection is given up; a later tap on this item then
    // selects it rather than deselecting it.
    selectedItemIndex = kNoSelection;
    selectedItemName = HXItemNames::kNone;
    itemHighlight->stopActionByTag(kBlinkActionTag);
    // The slot, not the item's position: an item still flying in or sliding over is on its way there.
    itemHighlight->setPosition(slotPosition(slot));
    itemHighlight->setOpacity(0);
    // Two rounds of 0.5 s up and 0.5 s down last 2 s and leave the highlight transparent.
    hx::Action* blink = hx::Repeat::create(
        hx::Sequence::create(hx::FadeTo::create(kBlinkHalfSeconds, 255), hx::FadeTo::create(kBlinkHalfSeconds, 0)),
        kBlinkCount);
    blink->setTag(kBlinkActionTag);
    itemHighlight->runAction(blink);
    HXHUDNodes::fadeTo(itemNameLabel, kFadeSeconds, 0);
}

// The group name is tried flower by flower in the order of flowerNames(), so the first one held
// gets the hint, whatever its place in the row. Nothing happens when none is held.
void HXInventory::hintItemWithName(const std::string& name) {
    const std::vector<std::string> candidates =
        name == HXItemNames::kFlowerGroup ? HXItemNames::flowerNames() : std::vector<std::string>{name};
    for (const std::string& candidate : candidates) {
        if (HXSprite* item = findItem(candidate)) {
            hintItemAtPosition(item->getTag());
            return;
        }
    }
}

// `opacity` has to lie in 0 to 255, as the cast wraps: 256 becomes 0. Below 255 the items no
// longer answer selectItemAtTap, and at 0 itemSeenAt passes over them too.
void HXInventory::fadeInventoryTo(float seconds, int opacity) {
    const hx::RefPtr<hx::FadeTo> fade(hx::FadeTo::create(seconds, static_cast<uint8_t>(opacity)));
    for (const auto& item : items) {
        // Each item gets its own copy, since a running action keeps the state of a single target.
        item->runAction(fade->clone());
    }
}

// Among opaque items whose boxes hold the tap the nearest wins, which settles overlaps: with items
// at x 40 and 100, a tap at 75 in both boxes picks the second, 25 away against 35. Tapping the
// selected item clears the selection.
void HXInventory::selectItemAtTap(hx::Vec2 layerPoint) {
    const hx::Vec2 world = hud_.convertToWorldSpace(layerPoint);
    HXSprite* nearest = nullptr;
    float best = hud_.winSize.width;
    for (const auto& item : items) {
        if (!HXHUDNodes::isShown(item.get()) || !HXHUDNodes::containsWorldPoint(item.get(), world)) {
            continue;
        }
        // The item's position is in the batch's space, so the tap is converted there before
        // measuring.
        const float distance = item->getPosition().distance(itemBatch->convertToNodeSpace(world));
        if (distance < best) {
            best = distance;
            nearest = item.get();
        }
    }
    if (nearest == nullptr) {
        return;
    }
    if (nearest->getTag() == selectedItemIndex) {
        deselectItem();
    } else {
        selectItemAtPosition(nearest->getTag());
    }
}

// Looser than selectItemAtTap: an item half way through a fade counts here, although a tap cannot
// select it.
bool HXInventory::itemSeenAt(hx::Vec2 world) const {
    return std::any_of(items.begin(), items.end(), [world](const hx::RefPtr<HXSprite>& item) {
        return item->getOpacity() > 0 && HXHUDNodes::containsWorldPoint(item.get(), world);
    });
}

// For a panel at x 500 and 1000 wide the step is 60, so slot 0 lies at 500 - 4.5 x 60 = 230 and
// slot 9 at 770. The height is counted from y = 0, not from the panel's own y.
hx::Vec2 HXInventory::slotPosition(int slot) const {
    return {hud_.panel->getPositionX() + (static_cast<float>(slot) - kCentreSlot) * slotStep(),
            kRowHeightFraction * panelSize().height};
}

std::vector<std::string> HXInventory::itemNames() const {
    std::vector<std::string> names;
    for (const auto& item : items) {
        names.push_back(item->objectName);
    }
    return names;
}

// Returns the leftmost match; the pointer is borrowed, as `items` keeps the reference.
HXSprite* HXInventory::findItem(const std::string& name) const {
    for (const auto& item : items) {
        if (item->objectName == name) {
            return item.get();
        }
    }
    return nullptr;
}

HXSprite* HXInventory::makeItem(const std::string& name, hx::Vec2 position) {
    const std::string frame = name + "_item.png";
    HXSprite* item = HXSprite::createWithSpriteFrameName(frame.c_str());
    hx::Texture2D* atlas = itemBatch->getTexture();
    if (item->getTexture() != atlas) {
        // The batch would refuse the sprite, and an item outside the tree could never be removed.
        // It keeps its slot, drawn as nothing, so the row and the saved form stay as the scripts left them.
        hx::log("HXHUDLayer: the items atlas has no picture %s; the item keeps its slot without one", frame.c_str());
        item->initWithTexture(atlas, hx::Rect(), false);
    }
    item->setPosition(position);
    item->setScale(HXHUDNodes::standardScale());
    item->objectName = name;
    // This is the index the item will have once pushed, so the caller pushes it before making
    // another.
    item->setTag(static_cast<int>(items.size()));
    return item;
}

void HXInventory::moveToSlot(HXSprite* item, float seconds) const {
    // A move to the slot itself rather than by one slot step: an item that is still flying in, or
    // that two removals in one frame shift twice, still ends in the slot of its tag.
    item->stopActionByTag(kMoveActionTag);
    // Only the earlier move was stopped: a removal's fade may be running on the same item, and
    // stopping that too would lose the callback that takes the item out.
    hx::Action* move = hx::EaseInOut::create(hx::MoveTo::create(seconds, slotPosition(item->getTag())), kMoveEaseRate);
    move->setTag(kMoveActionTag);
    item->runAction(move);
}

hx::Size HXInventory::panelSize() const {
    // The bounding box includes the panel's scale, which the content size would leave out.
    return hud_.panel->getBoundingBox().size;
}

float HXInventory::slotStep() const {
    return kSlotStepFraction * panelSize().width;
}

void HXInventory::pulse(hx::Node* node, float factor, float halfSeconds) {
    // Items rest at the standard scale; pulsing back to it (not to a scale caught mid-pulse)
    // keeps a second pulse from leaving the item enlarged.
    const float rest = HXHUDNodes::standardScale();
    // At a standard scale of 0.5, a factor of 1.2 goes to 0.6 and back in twice `halfSeconds`.
    node->runAction(
        hx::Sequence::create(hx::ScaleTo::create(halfSeconds, factor * rest), hx::ScaleTo::create(halfSeconds, rest)));
}
