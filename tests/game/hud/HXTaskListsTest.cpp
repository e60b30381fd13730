/*
 * Builds a HUD on a chosen screen size and drives its task labels, the strike line they share and
 * the one-line simple task, checking text, colour, place, scale and opacity. SetUp leaves a HUD
 * for 1280 x 800 in `hud`; the tests that need another layout call useTaskScreen again, which puts
 * a new HUD there. initHogLabels has to run before a label is read, because it fills the list that
 * label() indexes. Fades are stepped with run(), often to one frame before a change and then past
 * it, so the durations are pinned as well as the end states.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/nodes/Label.h"
#include "engine/nodes/ProgressBar.h"
#include "engine/nodes/Sprite.h"
#include "game/hud/HXHUDDriverHooks.h"
#include "game/hud/HXTaskLists.h"
#include "tests/game/hud/HUDTestFixture.h"
#include "tests/support/TestNames.h"

namespace {

// A HUD on a chosen screen whose atlas also has the strike line.
class TaskListsTest : public HUDTest {
protected:
    void SetUp() override {
        HUDTest::SetUp();
        useTaskScreen(1280, 800);
    }

    // The order counts: the atlas key comes from interfaceTextureName, which is read after the
    // screen is chosen, and the strike frame and the strings are in place before makeHUD builds
    // from them. A second call replaces `hud`, so the new HUD needs its own initHogLabels.
    void useTaskScreen(float width, float height) {
        useScreen(width, height);
        const std::string key = hx::FileUtils::shared().fullPathForFilename(interfaceTextureName);
        hx::SpriteFrameCache::shared().addSpriteFrame(
            hx::SpriteFrame::create(hx::TextureCache::shared().textureForKey(key), hx::Rect(0, 0, kLineWidth, 10)),
            "hog_line.png");
        writeStrings({{"prof_second1", "Hello"}, {"menu", "Menu"}, {"hint", "Hint"}});
        hud = makeHUD();
    }

    // The index is not checked here, so p must be below hogLabels.size(), which is zero until
    // initHogLabels has run.
    [[nodiscard]] hx::Label* label(std::size_t p) const { return hud->hogLabels[p]; }
    [[nodiscard]] hx::Size panel() const { return hud->panel->getBoundingBox().size; }
    [[nodiscard]] float labelWidth(std::size_t p) const { return label(p)->getBoundingBox().size.width; }

    // Width of the strike picture before scaling. The expectations compare the line's box with the
    // label's box, so none of them depends on this number.
    static constexpr float kLineWidth = 100;
    HXHUDLayer* hud = nullptr;
};

struct GridCase {
    const char* name;
    float width;
    float height;
    int slots;
    float labelScale;  // / sf
    int position;
    float x;  // panel widths from the centre of the screen
    float y;  // panel heights
};

class TaskGridTest : public TaskListsTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(TaskGridTest, LabelSitsAtItsGridPlace) {
    const GridCase& c = GetParam();
    useTaskScreen(c.width, c.height);
    // The slot count follows from the screen, and the ASSERT on the list size below keeps label()
    // from indexing past its end.
    ASSERT_EQ(maxHogItems, c.slots);
    hud->initHogLabels();
    ASSERT_EQ(hud->hogLabels.size(), static_cast<std::size_t>(c.slots));
    const hx::Label* node = label(static_cast<std::size_t>(c.position));
    // x is measured from the middle of the screen and y from its bottom edge, both in panel sizes.
    // On the 1280 wide screen, position 0 is expected at 640 - 0.225 panel widths.
    EXPECT_NEAR(node->getPositionX(), 0.5f * c.width + c.x * panel().width, 1e-3);
    EXPECT_NEAR(node->getPositionY(), c.y * panel().height, 1e-3);
    EXPECT_FLOAT_EQ(node->getScale(), c.labelScale * scaleFactor);
    EXPECT_EQ(node->getLocalZOrder(), 25);
    EXPECT_EQ(node->getParent(), hud);
    EXPECT_EQ(node->getOpacity(), 255);
    EXPECT_EQ(node->getString(), "");
}

// The twelve labels run row by row, four to a row, 0.15 apart both ways. Position 5 is the second
// label of the second row: x = -0.225 + 0.15 = -0.075 and y = 0.55 - 0.15 = 0.4. Position 11 ends
// the third row at 0.225 and 0.25.
INSTANTIATE_TEST_SUITE_P(Layouts, TaskGridTest,
                         ::testing::Values(GridCase{"TwelveFirst", 1280, 800, 12, 0.3f, 0, -0.225f, 0.55f},
                                           GridCase{"TwelveLast", 1280, 800, 12, 0.3f, 11, 0.225f, 0.25f},
                                           GridCase{"TwelveMiddleRow", 1280, 800, 12, 0.3f, 5, -0.075f, 0.4f},
                                           GridCase{"SixFirst", 960, 640, 6, 0.5f, 0, -0.2f, 0.515f},
                                           GridCase{"SixLast", 960, 640, 6, 0.5f, 5, 0.2f, 0.285f},
                                           GridCase{"ThreeFirst", 480, 320, 3, 0.75f, 0, -0.25f, 0.4f},
                                           GridCase{"ThreeLast", 480, 320, 3, 0.75f, 2, 0.25f, 0.4f}),
                         hx::test::CaseName());

TEST_F(TaskListsTest, StrikeLineStartsTransparentOnTheFirstLabelAndFull) {
    hud->initHogLabels();
    ASSERT_NE(hud->hogLine, nullptr);
    EXPECT_EQ(hud->hogLine->getPosition(), label(0)->getPosition());
    // The waiting line is hidden by its opacity alone; its progress is already at 100.
    EXPECT_EQ(hud->hogLine->getOpacity(), 0);
    EXPECT_FLOAT_EQ(hud->hogLine->getScale(), scaleFactor * spriteScale * spriteScale);
    EXPECT_EQ(hud->hogLine->getLocalZOrder(), 26);
    EXPECT_EQ(hud->hogLine->getPercentage(), 100);
}

TEST_F(TaskListsTest, SecondBuildKeepsTheFirstList) {
    hud->initHogLabels();
    hud->initHogLabels();
    // Twelve and not 24: a repeated call must not append a second set of labels.
    EXPECT_EQ(hud->hogLabels.size(), 12u);
}

TEST_F(TaskListsTest, NamesShowAtOnceInTheirColour) {
    hud->initHogLabels();
    hud->setLabelAtPosition(3, "Key", false);
    hud->setLabelAtPosition(4, "Eye", true);
    EXPECT_EQ(label(3)->getString(), "Key");
    EXPECT_EQ(label(3)->getColor(), (hx::Color3B{255, 255, 255}));
    EXPECT_EQ(label(4)->getColor(), (hx::Color3B{249, 67, 240}));
    EXPECT_EQ(label(4)->getOpacity(), 255);
    // Setting the same name again with false must bring back white, so the colour is written on
    // both branches and not just for true.
    hud->setLabelAtPosition(4, "Eye", false);
    EXPECT_EQ(label(4)->getColor(), (hx::Color3B{255, 255, 255}));
}

TEST_F(TaskListsTest, StruckLabelFadesAndTheNextNameFadesIn) {
    hud->initHogLabels();
    hud->setLabelAtPosition(7, "Candle", false);
    hud->removeLabelAtPosition(7);
    EXPECT_EQ(hud->hogLine->getPosition(), label(7)->getPosition());
    EXPECT_EQ(hud->hogLine->getOpacity(), 255);
    // The line overhangs the struck name: its box is 1.15 times as wide as the label's.
    EXPECT_NEAR(hud->hogLine->getBoundingBox().size.width, 1.15f * labelWidth(7), 1e-3);
    // The line is drawn over 0.4 s, so it is half done at 0.2 s. The label keeps full opacity
    // until then, which is why the next step stops one frame short; afterwards label and line fade
    // together in 0.3 s.
    run(0.2f);
    EXPECT_NEAR(hud->hogLine->getPercentage(), 50, 0.1);
    run(0.2f - kFrame);
    EXPECT_EQ(label(7)->getOpacity(), 255);
    run(kFrame);
    EXPECT_EQ(hud->hogLine->getPercentage(), 100);
    run(0.3f);
    EXPECT_EQ(label(7)->getOpacity(), 0);
    EXPECT_EQ(hud->hogLine->getOpacity(), 0);

    // Unlike setLabelAtPosition, this call fades the new name in, over 0.3 s: partly visible at
    // 0.15 s and opaque at the end, with one frame added for rounding.
    hud->changeLabelAtPosition(7, "Lamp", true);
    EXPECT_EQ(label(7)->getString(), "Lamp");
    run(0.15f);
    EXPECT_GT(label(7)->getOpacity(), 0);
    EXPECT_LT(label(7)->getOpacity(), 255);
    run(0.15f + kFrame);
    EXPECT_EQ(label(7)->getOpacity(), 255);
    EXPECT_EQ(label(7)->getColor(), (hx::Color3B{249, 67, 240}));
}

TEST_F(TaskListsTest, SecondStrikeMovesTheOneLine) {
    hud->initHogLabels();
    hud->setLabelAtPosition(0, "Candle", false);
    hud->setLabelAtPosition(9, "Ox", false);
    hud->removeLabelAtPosition(0);
    // The second strike comes while the first is still being drawn. The line must leave label 0 at
    // once and take its width from label 9.
    run(0.1f);
    hud->removeLabelAtPosition(9);
    EXPECT_EQ(hud->hogLine->getPosition(), label(9)->getPosition());
    EXPECT_NEAR(hud->hogLine->getBoundingBox().size.width, 1.15f * labelWidth(9), 1e-3);
}

TEST_F(TaskListsTest, StrikingAnEmptyLabelKeepsTheLineUsable) {
    hud->initHogLabels();
    // A label without text has no width, so this strike may shrink the line to nothing. The next
    // strike must work out its scale from something other than that shrunken box, or the line
    // would stay at zero width.
    hud->removeLabelAtPosition(2);
    hud->setLabelAtPosition(3, "Key", false);
    hud->removeLabelAtPosition(3);
    EXPECT_NEAR(hud->hogLine->getBoundingBox().size.width, 1.15f * labelWidth(3), 1e-3);
}

TEST_F(TaskListsTest, PositionsOutsideTheListAreLoggedAndIgnored) {
    hud->initHogLabels();
    // With twelve labels the valid positions are 0 to 11, so 12 is the first one past the end and
    // -1 covers the negative side. The last log line belongs to the last call, position 40.
    hud->setLabelAtPosition(12, "Key", false);
    hud->changeLabelAtPosition(-1, "Key", false);
    hud->removeLabelAtPosition(40);
    EXPECT_EQ(label(0)->getString(), "");
    EXPECT_NE(hx::Log::recentLines().back().find("no task label at position 40"), std::string::npos);
}

TEST_F(TaskListsTest, LongNameShrinksOnlyInTheThreeLabelLayout) {
    const std::string longName = "Candlestick with the golden handle";  // wider than 0.2 W at 0.75 sf
    hud->initHogLabels();
    hud->setLabelAtPosition(0, longName, false);
    EXPECT_FLOAT_EQ(label(0)->getScale(), 0.3f * scaleFactor);

    // On this screen the list has three labels at 0.75, and a name that is too wide drops to 0.5.
    // The twelve-label list above kept its 0.3 for the same name.
    useTaskScreen(480, 320);
    hud->initHogLabels();
    hud->setLabelAtPosition(0, "Key", false);
    EXPECT_FLOAT_EQ(label(0)->getScale(), 0.75f * scaleFactor);
    hud->setLabelAtPosition(1, longName, false);
    EXPECT_FLOAT_EQ(label(1)->getScale(), 0.5f * scaleFactor);
    hud->changeLabelAtPosition(1, "Ox", false);  // a short name takes the full size again
    EXPECT_FLOAT_EQ(label(1)->getScale(), 0.75f * scaleFactor);
}

TEST_F(TaskListsTest, SimpleTaskLineCountsFoundOfTotal) {
    hud->addSimpleHOG("Find the flowers", 25);
    EXPECT_EQ(hx::Log::recentLines().back(), "whatsup");
    EXPECT_EQ(hud->simpleHogTotal, 25);
    // The total was stored by addSimpleHOG; this call passes the found count alone and the text is
    // put together from both.
    hud->updateSimpleHOG(3);
    EXPECT_EQ(hud->simpleHogLabel->getString(), "Find the flowers: 3/25");
    hud->showSimpleHOGTask();
    run(0.1f + kFrame);
    EXPECT_EQ(hud->simpleHogLabel->getOpacity(), 255);
}

TEST_F(TaskListsTest, HiddenSimpleTaskStaysAFifthOfASecondBeforeItsFade) {
    hud->addSimpleHOG("Goal", 2);
    hud->updateSimpleHOG(2);
    hud->showSimpleHOGTask();
    run(0.1f + kFrame);
    hud->hideSimpleHOGTask();
    // Hiding waits 0.2 s and then fades for 0.1 s. The first check falls one frame before the wait
    // ends, the second at 0.3 s in all.
    run(0.2f - kFrame);
    EXPECT_EQ(hud->simpleHogLabel->getOpacity(), 255);
    run(0.1f + kFrame);
    EXPECT_EQ(hud->simpleHogLabel->getOpacity(), 0);
}

TEST_F(TaskListsTest, DumpShowsTheLabelsAndTheStrikeLine) {
    hud->initHogLabels();
    hud->setLabelAtPosition(1, "Eye", true);
    hud->removeLabelAtPosition(1);
    // Taken right after the strike with no time run, so the struck label still has its text and
    // the line is already opaque. Positions are written as x, then y.
    const nlohmann::json dump = HXHUDDriverHooks::dump(*hud);
    const nlohmann::json& entry = dump.at("hogLabels").at(1);
    EXPECT_EQ(entry.at("text"), "Eye");
    EXPECT_EQ(entry.at("colour"), nlohmann::json({249, 67, 240}));
    EXPECT_FLOAT_EQ(entry.at("position").at(0).get<float>(), label(1)->getPositionX());
    EXPECT_EQ(dump.at("hogLine").at("opacity"), 255);
    EXPECT_FLOAT_EQ(dump.at("hogLine").at("position").at(1).get<float>(), label(1)->getPositionY());
}

}  // namespace
