#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefVector.h"
#include "game/widgets/HXSprite.h"

namespace hx {
class Label;
class Node;
class SpriteBatch;
}  // namespace hx

class HXHUDLayer;

// The HUD's row of picked-up items on its bottom panel: adding (flying in or pulsing in its
// slot), removal in two steps, selection with the rotating highlight and the item's shown name,
// hint blinks and the saved form kept by the game manager. An item's node tag is always its
// index in `items`, which is its slot. An item whose picture the items atlas lacks is logged and
// takes its slot as an empty sprite, so it is removed and saved like any other.
class HXInventory {
public:
    static constexpr int kNoSelection = -1;
    static constexpr int kBlinkActionTag = 10;

    explicit HXInventory(HXHUDLayer& hud) : hud_(hud) {}

    // Builds the batch, the highlight and the name label, then the row of the saved form.
    void loadInventory();
    void saveInventory() const;

    void addItem(const std::string& name, hx::Vec2 from);
    void addItem(const std::string& name);
    void removeItem(const std::string& name);
    // The second step of a removal: re-tags and slides the items right of it, then drops it.
    void removeItemFromBatch(hx::Node* node);

    void selectItemAtPosition(int slot);
    void selectItemWithName(const std::string& name);
    void deselectItem();
    [[nodiscard]] bool checkSelectedItem(const std::string& name) const { return selectedItemName == name; }
    [[nodiscard]] bool isCollected(const std::string& name) const;

    void hintItemAtPosition(int slot);
    void hintItemWithName(const std::string& name);

    // Forgets the items without touching their sprites.
    void clearInventory() { items.clear(); }
    void fadeInventoryTo(float seconds, int opacity);

    // Tap rule 12: selects, moves or drops the selection by the item under `layerPoint`.
    void selectItemAtTap(hx::Vec2 layerPoint);
    // Some item the player can see (not transparent) lies under the screen point `world`.
    [[nodiscard]] bool itemSeenAt(hx::Vec2 world) const;

    // The centre of slot i, in HUD coordinates.
    [[nodiscard]] hx::Vec2 slotPosition(int slot) const;
    [[nodiscard]] std::vector<std::string> itemNames() const;
    // The first item named `name`, or nullptr.
    [[nodiscard]] HXSprite* findItem(const std::string& name) const;

    std::string selectedItemName = "none";
    int selectedItemIndex = kNoSelection;
    hx::Label* itemNameLabel = nullptr;
    HXSprite* itemHighlight = nullptr;
    hx::RefVector<HXSprite> items;
    hx::SpriteBatch* itemBatch = nullptr;

private:
    [[nodiscard]] HXSprite* makeItem(const std::string& name, hx::Vec2 position);
    // Moves the item to the slot of its tag in `seconds` (ease-in-out rate 2).
    void moveToSlot(HXSprite* item, float seconds) const;
    [[nodiscard]] hx::Size panelSize() const;
    [[nodiscard]] float slotStep() const;
    // A scale-to 1.1 x (or `factor` x) the node's scale and back, each half in `halfSeconds`.
    static void pulse(hx::Node* node, float factor, float halfSeconds);

    HXHUDLayer& hud_;
};
