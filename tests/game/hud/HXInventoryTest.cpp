/*
 * Checks the inventory row of the HUD: loading and saving it as names that each end with a space,
 * and removing, selecting, hinting and adding items. The tests load a HUD from a saved form, act
 * through HXHUDLayer and look at the item list, tags, sprites and highlight. Removals and flights
 * are timed, so the list, the tags and the positions change at different moments, and the run
 * calls between an act and its check are part of what is tested. Once the row is at rest, an
 * item's index, tag and slot have to agree.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrame.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Log.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatch.h"
#include "game/widgets/HXSprite.h"
#include "tests/game/hud/HUDTestFixture.h"
#include "tests/support/TestNames.h"

namespace {

// Positions come from float products, so they are compared within a thousandth of a unit.
constexpr float kTolerance = 1e-3f;

// The inventory of a HUD on a 1280 x 800 screen.
class InventoryTest : public HUDTest {
protected:
    void SetUp() override {
        HUDTest::SetUp();
        writeStrings({{"vial", "Vial"}, {"zvetok1", "Flower"}, {"b", "Bee"}, {"a", "Ant"}, {"key", "Key"}});
    }

    HXHUDLayer* load(const std::string& saved) {
        // Builds a new HUD on each call, so sprites taken from an earlier one must not be used
        // afterwards.
        hud = makeHUD(saved);
        return hud;
    }

    [[nodiscard]] HXInventory& inventory() const { return hud->inventory; }
    [[nodiscard]] HXSprite* item(std::size_t index) const { return inventory().items[index]; }
    [[nodiscard]] std::vector<std::string> names() const { return inventory().itemNames(); }
    // The tags in row order; a consistent row gives 0, 1, 2 and so on.
    [[nodiscard]] std::vector<int> tags() const {
        std::vector<int> result;
        for (const auto& sprite : inventory().items) {
            result.push_back(sprite->getTag());
        }
        return result;
    }

    // The centre of slot i on this screen, from the panel's size at the standard scale.
    static hx::Vec2 slot(int i) {
        const float s = scaleFactor * spriteScale;
        // Ten slots lie 0.06 of the 1000-wide panel apart, centred on x = 640. The middle, 4.5,
        // falls between slots 4 and 5, so slot 0 lies 270 * s to the left and slot 9 as far to the
        // right.
        return {640 + (static_cast<float>(i) - 4.5f) * 0.06f * 1000 * s, 0.45f * 120 * s};
    }

    static void expectAt(const hx::Node* node, hx::Vec2 at) {
        EXPECT_NEAR(node->getPositionX(), at.x, kTolerance);
        EXPECT_NEAR(node->getPositionY(), at.y, kTolerance);
    }

    // Aims at the sprite's present centre, so during a slide or a flight the tap goes where the
    // item is, not to its slot.
    void tapItem(std::size_t index) const { tap(hud, centreOf(item(index))); }

    // The last saved form, not the live row: it follows when saveInventory runs or the HUD is
    // destroyed.
    [[nodiscard]] static std::string saved() { return HXGameManager::sharedGameManager()->loadInventory(); }

    HXHUDLayer* hud = nullptr;
};

TEST_F(InventoryTest, SavedFormLoadsIntoConsecutiveSlots) {
    struct Case {
        std::string saved;
        std::vector<std::string> names;
    };
    // Any whitespace separates names and a run of it counts once, so the third form gives a and b
    // with no empty name in front.
    const std::vector<Case> cases = {
        {"", {}},
        {"a b c ", {"a", "b", "c"}},
        {"  a\tb\n", {"a", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("saved form \"" + c.saved + "\"");
        load(c.saved);
        EXPECT_EQ(names(), c.names);
        for (std::size_t i = 0; i < c.names.size(); ++i) {
            EXPECT_EQ(item(i)->getTag(), static_cast<int>(i));
            EXPECT_EQ(item(i)->getParent(), inventory().itemBatch);
            EXPECT_EQ(item(i)->getOpacity(), 255);
            EXPECT_NEAR(item(i)->getScale(), scaleFactor * spriteScale, kTolerance);
            expectAt(item(i), slot(static_cast<int>(i)));
        }
    }
}

TEST_F(InventoryTest, RemovalSlidesTheRestLeftAndRetagsThem) {
    load("a b c ");
    // Taken before the removal, because the index of c changes from 2 to 1.
    HXSprite* c = item(2);
    hud->removeItem("b");
    run(0.05f);
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "b", "c"}));  // first step: the fade
    // At 0.12 s b has left the list and c has tag 1, but c still needs time to slide from slot 2
    // to slot 1; that is checked at 0.24 s.
    run(0.07f);
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(tags(), (std::vector<int>{0, 1}));
    run(0.12f);
    expectAt(c, slot(1));
    EXPECT_EQ(inventory().itemBatch->getChildrenCount(), 3u);  // the highlight and two items
    hud->saveInventory();
    EXPECT_EQ(saved(), "a c ");
}

TEST_F(InventoryTest, TwoRemovalsInOneFrameKeepTagsConsistent) {
    load("a b c d ");
    hud->removeItem("a");
    // Both removals are asked for while a is still in the list. Item c stands at index 2 now but
    // at 1 once a is gone, so an index remembered from the call would no longer fit.
    hud->removeItem("c");
    run(0.3f);
    EXPECT_EQ(names(), (std::vector<std::string>{"b", "d"}));
    EXPECT_EQ(tags(), (std::vector<int>{0, 1}));
    expectAt(item(0), slot(0));
    expectAt(item(1), slot(1));
}

TEST_F(InventoryTest, RemovingADuplicatePrefersTheSelectedOne) {
    load("a b a ");
    // Nothing is selected, so the first match goes, the one in slot 0.
    hud->removeItem("a");
    run(0.15f);
    EXPECT_EQ(names(), (std::vector<std::string>{"b", "a"}));

    load("a b a ");
    hud->selectItemAtPosition(2);
    run(0.25f);
    // Slot 2 is selected, so that copy goes and a b remains; taking the first match would have
    // left b a.
    hud->removeItem("a");
    run(0.15f);
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(InventoryTest, RemovingAnAbsentNameDoesNothing) {
    load("a b ");
    hud->removeItem("zzz");
    run(0.2f);
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(InventoryTest, TapsSelectMoveAndDropTheSelection) {
    load("a b ");
    tapItem(1);
    // Name and index change with the tap itself, while the highlight and the label take a moment
    // to arrive.
    EXPECT_EQ(inventory().selectedItemName, "b");
    EXPECT_EQ(inventory().selectedItemIndex, 1);
    EXPECT_TRUE(hud->checkSelectedItem("b"));
    EXPECT_TRUE(hud->busy);
    run(0.25f);
    expectAt(inventory().itemHighlight, item(1)->getPosition());
    EXPECT_EQ(inventory().itemHighlight->getOpacity(), 255);
    EXPECT_EQ(inventory().itemNameLabel->getString(), "Bee");
    EXPECT_EQ(inventory().itemNameLabel->getOpacity(), 255);
    // The label stands 0.4 of the panel's height of 120 above the item's centre. spriteScale can
    // be left out, as it is 1 on this screen.
    EXPECT_NEAR(inventory().itemNameLabel->getPositionY(), item(1)->getPositionY() + 0.4f * 120 * scaleFactor,
                kTolerance);

    tapItem(0);
    EXPECT_EQ(inventory().selectedItemName, "a");
    run(0.25f);
    expectAt(inventory().itemHighlight, item(0)->getPosition());

    // A tap on the item that is already selected drops the selection: the name becomes "none" and
    // the index -1.
    tapItem(0);
    EXPECT_EQ(inventory().selectedItemName, "none");
    EXPECT_EQ(inventory().selectedItemIndex, -1);
    run(0.15f);
    EXPECT_EQ(inventory().itemHighlight->getOpacity(), 0);
    EXPECT_EQ(inventory().itemNameLabel->getOpacity(), 0);
}

TEST_F(InventoryTest, SelectionIsRefusedWhileBusy) {
    load("a b ");
    hud->setBusy(0.5f);
    // Slot 0 holds an item, so only the busy state can be the reason for the refusal.
    hud->selectItemAtPosition(0);
    EXPECT_EQ(inventory().selectedItemIndex, -1);
    hud->selectItemWithName("zzz");
    hud->selectItemAtPosition(7);  // no such slot: logged
    EXPECT_EQ(inventory().selectedItemIndex, -1);
}

TEST_F(InventoryTest, SelectedItemShowsItsTableName) {
    // Numbered names share a table entry: vial2 shows the text of vial, and flower7 that of
    // zvetok1. The selected name stays the full item name, so the items can still be told apart.
    load("vial2 flower7 key ");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"vial2", "Vial"}, {"flower7", "Flower"}, {"key", "Key"}};
    for (const auto& [name, shown] : cases) {
        SCOPED_TRACE(name);
        hud->selectItemWithName(name);
        EXPECT_EQ(inventory().selectedItemName, name);
        EXPECT_EQ(inventory().itemNameLabel->getString(), shown);
        // Selecting makes the HUD busy, and a busy HUD would refuse the next selection.
        run(0.25f);
    }
}

TEST_F(InventoryTest, IsCollectedKnowsTheFlowerGroupAndNone) {
    load("flower12 key ");
    // "flower" stands for the whole group, so flower12 alone is enough. Other names must match
    // exactly, which is why flower7 and the mere beginning "ke" fail.
    EXPECT_TRUE(hud->isCollected("flower"));
    EXPECT_TRUE(hud->isCollected("flower12"));
    EXPECT_TRUE(hud->isCollected("key"));
    EXPECT_FALSE(hud->isCollected("flower7"));
    EXPECT_FALSE(hud->isCollected("ke"));
    load("");
    // "none" is the name for no item, so it counts as collected even in an empty row.
    EXPECT_TRUE(hud->isCollected("none"));
    EXPECT_FALSE(hud->isCollected("flower"));
}

TEST_F(InventoryTest, HintBlinkEndsTransparentAndSelectionStopsIt) {
    load("a flower12 ");
    // The group name has to find flower12 in slot 1.
    hud->hintItemWithName("flower");
    expectAt(inventory().itemHighlight, item(1)->getPosition());
    run(0.5f);
    EXPECT_GE(inventory().itemHighlight->getOpacity(), 250);
    // 2.05 s after its start the blink has ended by itself, with its action gone and the highlight
    // transparent.
    run(1.55f);
    EXPECT_EQ(inventory().itemHighlight->getOpacity(), 0);
    EXPECT_EQ(inventory().itemHighlight->getActionByTag(HXInventory::kBlinkActionTag), nullptr);

    hud->hintItemAtPosition(0);
    ASSERT_NE(inventory().itemHighlight->getActionByTag(HXInventory::kBlinkActionTag), nullptr);
    // Selecting has to stop the blink, or both would go on changing the highlight's opacity.
    hud->selectItemAtPosition(1);
    EXPECT_EQ(inventory().itemHighlight->getActionByTag(HXInventory::kBlinkActionTag), nullptr);
}

TEST_F(InventoryTest, HintClearsTheSelectionSilently) {
    load("a b ");
    hud->selectItemAtPosition(0);
    run(0.25f);
    // The hint resets name and index together and at once, without a wait for a fade.
    hud->hintItemWithName("b");
    EXPECT_EQ(inventory().selectedItemName, "none");
    EXPECT_EQ(inventory().selectedItemIndex, -1);
    hud->hintItemWithName("zzz");  // nothing to blink
    // The unknown name leaves the highlight where the last hint put it, over b.
    expectAt(inventory().itemHighlight, item(1)->getPosition());
}

TEST_F(InventoryTest, HiddenItemsCannotBeTapped) {
    load("a ");
    hud->hideInventory();
    run(0.12f);
    // The faded sprite still stands in its slot, so the tap hits the right spot and has to be
    // refused because the item is not shown.
    tapItem(0);
    EXPECT_EQ(inventory().selectedItemIndex, -1);
    hud->showInventory();
    run(0.12f);
    tapItem(0);
    EXPECT_EQ(inventory().selectedItemIndex, 0);
}

TEST_F(InventoryTest, EleventhItemGoesRightOfTheTenth) {
    load("");
    for (int i = 0; i < 11; ++i) {
        hud->addItem(hx::test::numberedName("i", i));
    }
    run(0.25f);
    ASSERT_EQ(inventory().items.size(), 11u);
    expectAt(item(10), slot(10));
    // Slot 10 lies (10 - 4.5) * 0.06 = 0.33 of the panel's width right of the centre: the spacing
    // simply goes on past the ten regular slots.
    EXPECT_NEAR(item(10)->getPositionX() - 640, 0.33f * 1000 * scaleFactor, kTolerance);
    EXPECT_EQ(item(10)->getTag(), 10);
    EXPECT_EQ(item(10)->getOpacity(), 255);
    EXPECT_NEAR(item(10)->getScale(), scaleFactor, kTolerance);
}

TEST_F(InventoryTest, FlyingItemLandsInItsSlot) {
    load("a ");
    hud->addItem("key", {600, 500});
    // The item joins the list at once, though its sprite starts transparent at the given point and
    // takes about half a second to reach its slot.
    EXPECT_EQ(item(1)->getOpacity(), 0);
    expectAt(item(1), {600, 500});
    run(0.52f);
    expectAt(item(1), slot(1));
    EXPECT_EQ(item(1)->getOpacity(), 255);
}

TEST_F(InventoryTest, FlyingItemLandsInItsNewSlotWhenAnEarlierOneIsRemoved) {
    load("a b ");
    hud->addItem("key", {600, 500});
    // The item is bound for slot 2 when a goes. Its target has to move to slot 1, or the flight
    // would end one slot too far right.
    hud->removeItem("a");
    run(0.6f);
    EXPECT_EQ(names(), (std::vector<std::string>{"b", "key"}));
    expectAt(item(1), slot(1));
}

// The highlight marks the slot an item is on its way to, not where it is in flight.
TEST_F(InventoryTest, HighlightOfAFlyingItemWaitsAtItsSlot) {
    load("a ");
    hud->addItem("key", {600, 500});
    run(0.1f);
    hud->hintItemWithName("key");
    expectAt(inventory().itemHighlight, slot(1));
    run(0.5f);
    hud->addItem("b", {100, 600});
    // Selected before its flight has had a single frame, so the highlight and the label can only
    // be right if they are placed by the slot and not by the sprite.
    hud->selectItemAtPosition(2);
    expectAt(inventory().itemHighlight, slot(2));
    expectAt(inventory().itemNameLabel, {slot(2).x, slot(2).y + 0.4f * 120 * scaleFactor * spriteScale});
}

// An item the items atlas has no picture for (none at all, or one in another atlas) is logged
// and kept in its slot as an empty sprite of the batch: it is removed and saved like the others.
TEST_F(InventoryTest, AnItemWithoutArtKeepsItsSlotAndCanBeRemoved) {
    // A frame cut from the interface texture makes elsewhere_item.png a picture that exists, but
    // outside the items atlas; ghost has no frame at all.
    hx::Texture2D* interface =
        hx::TextureCache::shared().textureForKey(hx::FileUtils::shared().fullPathForFilename(interfaceTextureName));
    hx::SpriteFrameCache::shared().addSpriteFrame(hx::SpriteFrame::create(interface, hx::Rect(0, 0, 30, 30)),
                                                  "elsewhere_item.png");
    for (const std::string artless : {"ghost", "elsewhere"}) {
        SCOPED_TRACE(artless);
        // Cleared so that the message found below comes from this load and not from an earlier
        // one.
        hx::Log::clearRecentLines();
        load("a " + artless + " b ");
        ASSERT_EQ(names(), (std::vector<std::string>{"a", artless, "b"}));
        EXPECT_EQ(item(1)->getParent(), inventory().itemBatch);
        EXPECT_FALSE(item(1)->hasPicture());
        EXPECT_TRUE(hx::testsupport::logHas("no picture " + artless + "_item.png"));
        hud->addItem(artless, {600, 500});
        EXPECT_EQ(item(3)->getParent(), inventory().itemBatch);

        // The list is now a, artless, b, artless. This removal takes the copy in slot 1 and lets b
        // slide there; the next one takes the copy that is left.
        hud->removeItem(artless);
        run(0.25f);
        EXPECT_EQ(names(), (std::vector<std::string>{"a", "b", artless}));
        expectAt(item(1), slot(1));
        hud->removeItem(artless);
        run(0.25f);
        hud->saveInventory();
        EXPECT_EQ(saved(), "a b ");
    }
}

TEST_F(InventoryTest, ClearedInventorySavesEmptyButKeepsTheSprites) {
    load("a b ");
    hud->clearInventory();
    EXPECT_TRUE(inventory().items.empty());
    // Clearing empties the list, but both sprites stay in the batch beside the highlight, which
    // makes three children. Saving goes by the list, so the saved form is empty.
    EXPECT_EQ(inventory().itemBatch->getChildrenCount(), 3u);
    hud->saveInventory();
    EXPECT_EQ(saved(), "");
}

TEST_F(InventoryTest, DestroyedHudSavesTheRow) {
    load("a ");
    hud->addItem("b");
    hud->addItem("key", {100, 100});
    // No saveInventory call comes before this: destruction itself saves the row, and key counts
    // although its flight has only been ordered.
    destroyScene();
    EXPECT_EQ(saved(), "a b key ");
}

}  // namespace
