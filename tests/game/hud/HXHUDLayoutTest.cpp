/*
 * Verifies the static layout of a freshly built HUD on two screen sizes. The fixture selects the
 * screen, builds the HUD and keeps width, height and the combined sprite scale, from which the
 * tests compute where each node belongs. Most nodes pass through one helper that compares parent,
 * z-order, anchor, position, opacity and horizontal scale. Expected positions are derived from
 * texture sizes and screen fractions, so changing a texture size in the fixture changes the
 * numbers here too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/nodes/Label.h"
#include "engine/nodes/NineSlice.h"
#include "engine/nodes/ProgressBar.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatch.h"
#include "game/widgets/HXButton.h"
#include "game/widgets/HXSprite.h"
#include "tests/game/hud/HUDTestFixture.h"
#include "tests/support/TestNames.h"

namespace {

// Positions are products of several floats, so they are compared with a small margin instead of
// exactly.
constexpr float kTolerance = 1e-3f;

// Where addHUD puts one node: its parent, z-order, anchor, position, opacity and scale.
struct Expected {
    std::string name;
    const hx::Node* node;
    // Also decides how position is read, since a node's coordinates are relative to its parent.
    const hx::Node* parent;
    int z;
    hx::Vec2 anchor;
    hx::Vec2 position;
    uint8_t opacity;
    // Compared with the horizontal scale only; a node stretched in one direction needs a separate
    // check of its vertical scale.
    float scale;
};

void expectPlaced(const Expected& e) {
    SCOPED_TRACE(e.name);
    // A fatal failure leaves only this helper, so a missing node is reported without a null access
    // and the remaining table rows are still checked.
    ASSERT_NE(e.node, nullptr);
    EXPECT_EQ(e.node->getParent(), e.parent);
    EXPECT_EQ(e.node->getLocalZOrder(), e.z);
    EXPECT_NEAR(e.node->getAnchorPoint().x, e.anchor.x, kTolerance);
    EXPECT_NEAR(e.node->getAnchorPoint().y, e.anchor.y, kTolerance);
    EXPECT_NEAR(e.node->getPositionX(), e.position.x, kTolerance);
    EXPECT_NEAR(e.node->getPositionY(), e.position.y, kTolerance);
    EXPECT_EQ(e.node->getOpacity(), e.opacity);
    EXPECT_NEAR(e.node->getScaleX(), e.scale, kTolerance);
}

class HUDLayoutTest : public HUDTest, public ::testing::WithParamInterface<hx::Size> {
protected:
    void SetUp() override {
        HUDTest::SetUp();
        // Has to come before makeHUD and before s is computed, because both depend on the scale
        // factors it sets.
        useScreen(GetParam().width, GetParam().height);
        writeStrings({{"prof_second1", "Hello there"}, {"menu", "Menu"}, {"hint", "Hint"}});
        HXGameManager::sharedGameManager()->hintStatus = 100;
        hud = makeHUD();
        w = GetParam().width;
        h = GetParam().height;
        // Turns texture units into screen units: a sprite 200 wide covers 200 * s on screen.
        s = scaleFactor * spriteScale;
    }

    HXHUDLayer* hud = nullptr;
    float w = 0;
    float h = 0;
    float s = 0;
};

TEST_P(HUDLayoutTest, FramePiecesSitWhereTheLayoutPutsThem) {
    const hx::Node* batch = hud->hudBatch;
    const hx::Node* overlay = hud->overlayBatch;
    const hx::Vec2 centre{0.5f, 0.5f};
    // The left corner piece sits at the screen's origin, so fractions of its box are also batch
    // positions. The closed diary's centre, for example, is at x = 0.65 * 240 * s = 156 * s.
    const hx::Vec2 l{240 * s, 200 * s};  // impLeft's bounding box
    // The right piece is anchored to the right edge, so offsets are subtracted from the width: the
    // flask level's centre is at w - 0.63 * 260 * s = w - 163.8 * s.
    const hx::Vec2 r{260 * s, 220 * s};  // impRight's
    const hx::Vec2 b{200 * s, 80 * s};   // the menu button's
    // Two rows need care. The panel's decoration is a child of the panel, so its position is in
    // unscaled panel units and its scale is 1. The strip behind the screen text is 512 wide and
    // stretched to the screen, giving a scale of 1280 / 512 = 2.5 or 480 / 512 = 0.9375.
    const std::vector<Expected> table = {
        {"profSprite", hud->profSprite, batch, -10, {0.5f, 0}, {0.3f * w, 0}, 0, s},
        {"panel", hud->panel, batch, 0, {0.5f, 0}, {0.5f * w, 0}, 255, s},
        {"decorPanel", hud->decorPanel, hud->panel, 0, centre, {500, 0.88f * 120}, 0, 1},
        {"impLeft", hud->impLeft, batch, 10, {0, 0}, {0, 0}, 255, s},
        {"diaryClosed", hud->diaryClosed, batch, 15, centre, {0.65f * l.x, 0.4f * l.y}, 255, s},
        {"diaryOpened1", hud->diaryOpened1, batch, 16, centre, {0.74f * l.x, 0.41f * l.y}, 0, s},
        {"diaryGlow", hud->diaryGlow, batch, 16, centre, {0.77f * l.x, 0.45f * l.y}, 0, s},
        {"diaryOpened2", hud->diaryOpened2, batch, 17, centre, {0.61f * l.x, 0.45f * l.y}, 0, s},
        {"decorDiary", hud->decorDiary, batch, 20, {0.5f, -0.05f}, {0.72f * l.x, 0}, 255, s},
        {"impRight", hud->impRight, batch, 10, {1, 0}, {w, 0}, 255, s},
        {"flaskBack", hud->flaskBack, batch, 15, centre, {w - 0.6f * r.x, 0.43f * r.y}, 255, s},
        {"flaskLevel", hud->flaskLevel, hud, 10, centre, {w - 0.63f * r.x, 0.42f * r.y}, 255, s},
        {"menuButton", hud->menuButton, hud, 10, centre, {0.1f * b.y + 0.5f * b.x, 0.6f * b.y}, 255, s},
        {"hintButton", hud->hintButton, hud, 10, centre, {w - 0.1f * b.y - 0.5f * b.x, 0.6f * b.y}, 255, s},
        {"decorImpLeft", hud->decorImpLeft, overlay, 0, {0, 0}, {0.05f * b.y, 0}, 255, s},
        {"decorImpRight", hud->decorImpRight, overlay, 0, {1, 0}, {w - 0.05f * b.y, 0}, 255, s},
        {"flask", hud->flask, overlay, 50, {0.5f, 0}, {w - 0.65f * r.x, 0}, 255, s},
        {"flaskStar1", hud->flaskStar1, overlay, 51, {0.5f, 0}, {w - 0.65f * r.x, 0}, 0, s},
        {"flaskStar2", hud->flaskStar2, overlay, 51, {0.5f, 0}, {w - 0.65f * r.x, 0}, 0, s},
        {"sceneHintGlow", hud->sceneHintGlow, batch, -10, centre, {0, 0}, 0, s},
        {"itemHintGlow", hud->itemHintGlow, batch, -10, centre, {0, 0}, 0, s},
        {"blackScreen", hud->blackScreen, hud, HXHUDLayer::kBlackScreenZOrder, {0, 0}, {0, 0}, 0, 1},
        {"screenTextBack", hud->screenTextBack, overlay, 0, {0, 0.6f}, {0, h}, 0, w / 512},
        {"simpleHogLabel", hud->simpleHogLabel, hud, 25, centre, {0.5f * w, 0.4f * 120 * s}, 0, 0.75f * scaleFactor},
        {"talkBubble", hud->talkBubble, hud, 0, centre, {0.7f * w, 0.5f * h}, 0, s},
    };
    for (const Expected& e : table) {
        expectPlaced(e);
    }
    EXPECT_EQ(hud->hudBatch->getLocalZOrder(), 0);
    EXPECT_EQ(hud->overlayBatch->getLocalZOrder(), 20);
    EXPECT_EQ(hud->hudBatch->getCapacity(), 29u);
    EXPECT_EQ(hud->overlayBatch->getCapacity(), 29u);
}

TEST_P(HUDLayoutTest, FlaskButtonsAndBlackScreenAreConfigured) {
    EXPECT_EQ(hud->flaskLevel->getType(), hx::ProgressBar::Type::Bar);
    EXPECT_EQ(hud->flaskLevel->getMidpoint(), hx::Vec2(0, 0));
    // The zero for x and one for y make the level change in height only, keeping its full width.
    EXPECT_EQ(hud->flaskLevel->getBarChangeRate(), hx::Vec2(0, 1));
    EXPECT_FLOAT_EQ(hud->flaskLevel->getPercentage(), 100);
    EXPECT_EQ(hud->menuButton->getString(), "Menu");
    EXPECT_EQ(hud->hintButton->getString(), "Hint");
    // The button itself is scaled by scaleFactor * spriteScale, so dividing by spriteScale here
    // leaves the caption at 0.4 * scaleFactor on screen whichever sprite set is loaded.
    EXPECT_FLOAT_EQ(hud->menuButton->getLabelScale(), 0.4f / spriteScale);
    EXPECT_EQ(hud->blackScreen->getContentSize(), hx::Size(w, h));
    // The strip is stretched across the screen only, which is why its height of 100 can be used
    // unscaled for the text's position.
    EXPECT_EQ(hud->screenTextBack->getScaleY(), 1);
}

TEST_P(HUDLayoutTest, ScreenTextHangsBelowItsStrip) {
    const float expectedScale = spriteScale == 2 ? 0.75f * scaleFactor : 0.5f * scaleFactor;
    // The top anchor puts the upper edge of the text a tenth of the strip's height below the
    // screen's top: y is 790 on the 800 high screen and 310 on the 320 high one.
    expectPlaced({"screenText", hud->screenText, hud, 27, {0.5f, 1}, {0.5f * w, h - 0.1f * 100}, 0, expectedScale});
    EXPECT_FLOAT_EQ(hud->screenText->getWidth(), 0.8f * w);
}

TEST_P(HUDLayoutTest, CharacterTextSharesTheBubblesCentre) {
    // A factor of exactly 1 gives a text scale of 0.5; any other is enlarged by half, so a factor
    // of 0.8 would give 0.5 * 0.8 * 1.5 = 0.6.
    const float m = scaleFactor == 1 ? 1 : 1.5f;
    expectPlaced({"profText", hud->profText, hud, 10, {0.5f, 0.5f}, {0.7f * w, 0.5f * h}, 0, 0.5f * scaleFactor * m});
    EXPECT_EQ(hud->profText->getString(), "Hello there");
    EXPECT_EQ(hud->profText->getColor(), (hx::Color3B{0, 0, 0}));
    EXPECT_FLOAT_EQ(hud->profText->getWidth(), 0.5f * w);
    const hx::Rect bubble = hud->talkBubble->getBoundingBox();
    EXPECT_NEAR(bubble.size.width, 0.55f * w, kTolerance);
    // The height follows the wrapped text, so a longer translation makes a taller bubble, while
    // the width stays a fixed share of the screen.
    EXPECT_NEAR(bubble.size.height, 0.05f * h + hud->profText->getBoundingBox().size.height, kTolerance);
    // The stretchable centre is divided by the sprite scale: with a scale of 2 it becomes 15, 15,
    // 103, 103.
    EXPECT_EQ(hud->talkBubble->getCentre(),
              hx::Rect(30 / spriteScale, 30 / spriteScale, 206 / spriteScale, 206 / spriteScale));
}

TEST_P(HUDLayoutTest, InventoryHighlightAndNameLabelStartOverTheRow) {
    const HXInventory& inventory = hud->inventory;
    // The start lies left of the middle by 0.245 of the panel's 1000 units, so 245 * s, at a
    // height of 0.45 * 120 * s = 54 * s.
    const hx::Vec2 highlightAt{0.5f * w - 0.245f * 1000 * s, 0.45f * 120 * s};
    expectPlaced(
        {"itemHighlight", inventory.itemHighlight, inventory.itemBatch, 0, {0.5f, 0.5f}, highlightAt, 0, 1.3f * s});
    // Small screens get a relatively larger label. The limit itself counts as small: a factor of
    // 0.5 gives 0.375, while 0.6 gives 0.3.
    const float labelScale = scaleFactor > 0.5f ? 0.5f * scaleFactor : 0.75f * scaleFactor;
    expectPlaced({"itemNameLabel", inventory.itemNameLabel, hud, 21, {0.5f, 0}, highlightAt, 0, labelScale});
    EXPECT_EQ(inventory.itemHighlight->getColor(), (hx::Color3B{240, 83, 250}));
    EXPECT_EQ(inventory.itemBatch->getLocalZOrder(), 20);
    EXPECT_EQ(inventory.selectedItemName, "none");
    // Index -1 together with the name "none" is the state with no item selected.
    EXPECT_EQ(inventory.selectedItemIndex, -1);
}

// Runs every TEST_P above once for each screen size, with the size forming part of the test's
// name.
INSTANTIATE_TEST_SUITE_P(Screens, HUDLayoutTest, ::testing::Values(hx::Size(1280, 800), hx::Size(480, 320)),
                         hx::test::ScreenName());

// A screen whose scale factor is exactly 1 shows the character text at 0.5.
TEST_F(HUDTest, CharacterTextAtScaleFactorOneUsesHalfScale) {
    useScreen(1200, 800);
    // Stops here if the screen does not give exactly 1, since any other factor takes the enlarged
    // branch and the check below would mean nothing.
    ASSERT_EQ(scaleFactor, 1);
    HXHUDLayer* hud = makeHUD();
    EXPECT_FLOAT_EQ(hud->profText->getScale(), 0.5f);
}

}  // namespace
