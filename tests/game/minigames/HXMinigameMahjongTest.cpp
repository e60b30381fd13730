/*
 * Plays a small mahjong table of ten stones with real taps and checks picking, matching, skipping
 * and what a later visit keeps. open enters the scene stored by SetUp, and the test then taps
 * stones by name or at a Spot where two stones overlap. A stone's state lies in its shown flag,
 * its opacity and the opacity of its highlight, while the selection is a pair and side in the
 * puzzle, {0, 0} when nothing is picked. Tests that loop over cases call startAfresh at the end of
 * each, so that cleared pairs and the win counter do not leak into the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "game/minigames/HXMinigameMahjong.h"
#include "tests/game/minigames/MinigameTestFixture.h"

namespace {

using Stone = HXMinigameMahjong::Stone;

// The board in an open close-up (scale 0.8 on this screen), the gate in the main view. Stones are 60 x 80,
// placed by their top-left corners: (2, 1) lies on the lower right of (1, 1); (3, 2) on (3, 1), its own pair;
// (40, 1) lies across the upper left of (42, 2), which it holds down.
constexpr const char* kTable = R"(<scene type="minigame"/>
<batch file="tree_test">
    <sprite frame="gate" name="nasos" x="1180" y="700"/>
</batch>
<closeup name="table" type="1">
    <batch file="tree_test"/>
    <sprite frame="board" name="background_mahjong" x="0" y="0"/>
    <sprite frame="stone" name="buk_1_1" x="100" y="100" z="2"/>
    <sprite frame="glow" name="buk_1_1_s" target="buk_1_1" z="3"/>
    <sprite frame="stone" name="buk_1_2" x="300" y="100" z="2"/>
    <sprite frame="glow" name="buk_1_2_s" target="buk_1_2" z="3"/>
    <sprite frame="stone" name="buk_2_1" x="130" y="120" z="4"/>
    <sprite frame="glow" name="buk_2_1_s" target="buk_2_1" z="5"/>
    <sprite frame="stone" name="buk_2_2" x="500" y="100" z="2"/>
    <sprite frame="glow" name="buk_2_2_s" target="buk_2_2" z="3"/>
    <sprite frame="stone" name="buk_3_1" x="700" y="100" z="2"/>
    <sprite frame="glow" name="buk_3_1_s" target="buk_3_1" z="3"/>
    <sprite frame="stone" name="buk_3_2" x="720" y="110" z="4"/>
    <sprite frame="glow" name="buk_3_2_s" target="buk_3_2" z="5"/>
    <sprite frame="stone" name="buk_40_1" x="100" y="400" z="4"/>
    <sprite frame="glow" name="buk_40_1_s" target="buk_40_1" z="5"/>
    <sprite frame="stone" name="buk_40_2" x="300" y="400" z="2"/>
    <sprite frame="glow" name="buk_40_2_s" target="buk_40_2" z="3"/>
    <sprite frame="stone" name="buk_42_1" x="500" y="400" z="2"/>
    <sprite frame="glow" name="buk_42_1_s" target="buk_42_1" z="3"/>
    <sprite frame="stone" name="buk_42_2" x="130" y="420" z="2"/>
    <sprite frame="glow" name="buk_42_2_s" target="buk_42_2" z="3"/>
</closeup>
<save>buk_1_1 buk_1_2 buk_2_1 buk_2_2 buk_3_1 buk_3_2 buk_40_1 buk_40_2 buk_42_1 buk_42_2 nasos</save>
<script name="start">show_closeup(table); start_minigame;</script>
<script name="minigame">increase_variable(won);</script>)";

// The stones of the scene above, listed by hand; a stone added there has to be added here too, or
// the check after the skip passes it over.
const std::vector<Stone> kStones = {{1, 1}, {1, 2}, {2, 1}, {2, 2}, {3, 1}, {3, 2}, {40, 1}, {40, 2}, {42, 1}, {42, 2}};

// Taps, as offsets in screen points (y up) from the centre of a stone.
struct Spot {
    // The stone whose centre is the origin. It need not be the one the tap is expected to pick.
    Stone stone;
    hx::Vec2 offset;
};
// At scale 0.8 the offset is 18.75 right and 12.5 down in scene units. From the centre (130, 140)
// that gives (148.75, 152.5), inside (1, 1) and also inside (2, 1), which starts at (130, 120).
const Spot kOnBothOfPairsOneAndTwo = {{1, 1}, {15, -10}};
// Lands at (105, 102.5) in the scene, in the corner of (1, 1) that (2, 1) leaves free.
const Spot kOnlyOnOneOne = {{1, 1}, {-20, 30}};
const Spot kOnBothOfPairThree = {{3, 1}, {10, -5}};
// Lands at (141.25, 447.5), within both stones, since (40, 1) reaches to x 160 and y 480.
const Spot kOnTheBlockerAndFortyTwoTwo = {{42, 2}, {-15, 10}};
// Lands at (185, 497.5), to the right of and below everything that (40, 1) covers.
const Spot kOnlyOnFortyTwoTwo = {{42, 2}, {20, -30}};

std::string nameOf(Stone stone) {
    return "buk_" + std::to_string(stone.pair) + "_" + std::to_string(stone.side);
}

// The highlight is a sprite of its own with the stone's name plus this ending.
std::string overlayOf(Stone stone) {
    return nameOf(stone) + "_s";
}

class MahjongTest : public MinigameTest {
protected:
    void SetUp() override {
        MinigameTest::SetUp();
        addAtlas("tree_test", {{"board", 800, 600}, {"gate", 40, 40}, {"stone", 60, 80}, {"glow", 60, 80}});
        // Stored once under its name, so that each open in a test reads the same table again.
        writeScene("tree", kTable);
    }

    // Builds "tree" as the loader would and enters it with a recording HUD.
    void open() {
        // The pointer changes with each entry, so one kept from before would be stale.
        game_ = reenter<HXMinigameMahjong>("tree");
        // The close-up fades in.
        advance(0.35f);
    }

    void tapAt(const Spot& spot) const { tapOn(nameOf(spot.stone), spot.offset); }
    void tapStone(Stone stone) const { tapOn(nameOf(stone)); }
    // Straight to the puzzle's handler, past the layer's own check of its busy flag.
    void touchStone(Stone stone) const { game_->processMinigameWithTouch(screenPointOf(nameOf(stone))); }

    // Taps the stone and lets the selection's busy window pass.
    void pick(Stone stone) const {
        tapStone(stone);
        advance(0.35f);
    }

    // The pair as a finished match leaves it: gone from the table and from the save.
    void takeAway(int pair) const {
        for (int side = 1; side <= 2; ++side) {
            // Both properties are set because they are read for different ends: a lowered opacity
            // alone already keeps a stone from being picked, while the flag is what a later visit
            // starts from.
            object(*layer_, nameOf({pair, side})).shown = false;
            node(*layer_, nameOf({pair, side})).setOpacity(0);
        }
    }

    // Puts the two separate fields into one Stone, so that a test compares pair and side together.
    [[nodiscard]] Stone selection() const { return {game_->selectedPair, game_->selectedSide}; }
    [[nodiscard]] int opacityOf(const std::string& name) const { return node(*layer_, name).getOpacity(); }
    [[nodiscard]] bool shownFlagOf(Stone stone) const { return object(*layer_, nameOf(stone)).shown; }

    HXMinigameMahjong* game_ = nullptr;  // the puzzle on the stage, owned by the fixture
};

// --- picking ---

struct PickCase {
    const char* what;
    std::vector<int> pairsGone;
    const char* dimmedStone;  // half faded, on its way out; "" for none
    Spot spot;
    Stone picked;
};

TEST_F(MahjongTest, PicksTheTopmostFreeStoneUnderTheFinger) {
    // Together the cases fix the order of the search: higher pairs come first, and side 1 before
    // side 2. Being held down overrides that order, so (40, 1) wins over (42, 2) despite its lower
    // number. Being partly covered does not hold a stone down, as (1, 1) shows.
    const PickCase cases[] = {
        {"the higher pair lies on the lower", {}, "", kOnBothOfPairsOneAndTwo, {2, 1}},
        {"a covered stone is picked where it shows", {}, "", kOnlyOnOneOne, {1, 1}},
        {"of one pair's overlapping stones the first", {}, "", kOnBothOfPairThree, {3, 1}},
        {"a held-down stone gives way to its blocker", {}, "", kOnTheBlockerAndFortyTwoTwo, {40, 1}},
        {"a held-down stone alone under the finger: nothing", {}, "", kOnlyOnFortyTwoTwo, {0, 0}},
        {"once its blocker is gone it is free", {40}, "", kOnlyOnFortyTwoTwo, {42, 2}},
        {"a removed stone lets the one below be picked", {2}, "", kOnBothOfPairsOneAndTwo, {1, 1}},
        {"a half-faded stone is no longer there", {}, "buk_2_1", kOnBothOfPairsOneAndTwo, {1, 1}},
        {"beside every stone: nothing", {}, "", {{1, 2}, {0, -150}}, {0, 0}},
    };
    for (const PickCase& c : cases) {
        open();
        for (const int pair : c.pairsGone) {
            takeAway(pair);
        }
        if (*c.dimmedStone != '\0') {
            // Half faded, with its flag still set, so the opacity alone must rule the stone out.
            node(*layer_, c.dimmedStone).setOpacity(128);
        }
        tapAt(c.spot);
        EXPECT_EQ(selection(), c.picked) << c.what;
        // A pick opens a busy window and a miss does not, so the flag has to agree with the
        // selection.
        EXPECT_EQ(layer_->busy, c.picked.pair != 0) << c.what;
        startAfresh();
    }
}

TEST_F(MahjongTest, TapsDoNothingWhileBusyGatedOrWithTheBoardHidden) {
    open();
    pick({1, 2});
    // Busy: the new selection's own window; a second tap on it would take it back.
    tapStone({2, 2});
    touchStone({2, 2});
    EXPECT_EQ(selection(), (Stone{2, 2}));
    EXPECT_TRUE(layer_->busy);
    touchStone({3, 1});
    EXPECT_EQ(selection(), (Stone{2, 2}));
    EXPECT_EQ(opacityOf("buk_3_1_s"), 0);
    advance(0.35f);

    // The gate is a plain object in the main view; while it is active the table ignores taps.
    object(*layer_, "nasos").active = true;
    tapStone({3, 1});
    EXPECT_EQ(selection(), (Stone{2, 2}));
    // Not busy either, so the tap was ignored outright and did not start anything.
    EXPECT_FALSE(layer_->busy);

    object(*layer_, "nasos").active = false;
    node(*layer_, "background_mahjong").setVisible(false);
    tapStone({3, 1});
    EXPECT_EQ(selection(), (Stone{2, 2}));

    node(*layer_, "background_mahjong").setVisible(true);
    // The same tap works once both conditions are lifted, which shows that they were what stopped
    // it.
    tapStone({3, 1});
    EXPECT_EQ(selection(), (Stone{3, 1}));
}

// --- the moves ---

TEST_F(MahjongTest, TheSameStoneAgainTakesTheSelectionBackWithoutABusyWindow) {
    open();
    pick({1, 2});
    EXPECT_EQ(opacityOf("buk_1_2_s"), 255);
    tapStone({1, 2});
    EXPECT_EQ(selection(), (Stone{0, 0}));
    // Unlike a new pick, taking one back leaves the puzzle ready at once, while the highlight is
    // still fading.
    EXPECT_FALSE(layer_->busy);
    advance(0.35f);
    EXPECT_EQ(opacityOf("buk_1_2_s"), 0);
    EXPECT_TRUE(shownFlagOf({1, 2}));
}

TEST_F(MahjongTest, AnotherPairMovesTheSelectionAndItsHighlight) {
    open();
    pick({1, 2});
    tapStone({2, 2});
    EXPECT_TRUE(layer_->busy);
    advance(0.35f);
    EXPECT_EQ(selection(), (Stone{2, 2}));
    EXPECT_EQ(opacityOf("buk_1_2_s"), 0);
    EXPECT_EQ(opacityOf("buk_2_2_s"), 255);
    // The highlight lives in the opacity only: it is never a saved flag.
    EXPECT_FALSE(object(*layer_, "buk_2_2_s").shown);
}

TEST_F(MahjongTest, ThePartnerRemovesThePairHalfASecondLaterAndTheWinTestWaitsForTheLastPair) {
    open();
    pick({1, 2});
    // Aimed at the free corner, because the centre of (1, 1) lies right on the left edge of (2,
    // 1), at x 130.
    tapAt(kOnlyOnOneOne);
    EXPECT_TRUE(layer_->busy);
    // At 0.45 s the flags still stand, and at 0.55 s both are gone. Input stays blocked until the
    // stones have finished leaving, about a second after the tap.
    advance(0.45f);
    EXPECT_TRUE(shownFlagOf({1, 1}));
    advance(0.1f);
    EXPECT_FALSE(shownFlagOf({1, 1}));
    EXPECT_FALSE(shownFlagOf({1, 2}));
    EXPECT_TRUE(layer_->busy);
    advance(0.5f);
    EXPECT_FALSE(layer_->busy);
    EXPECT_EQ(opacityOf("buk_1_1"), 0);
    EXPECT_EQ(opacityOf("buk_1_2_s"), 0);
    // The stone must end upright, whatever its way out did to it.
    EXPECT_FLOAT_EQ(node(*layer_, "buk_1_1").getRotation(), 0);
    EXPECT_EQ(game_->stonesLeft(), 8);
    EXPECT_EQ(variable("won"), 0);

    // Leaves pair 42 as the last one. Pair 40 has to be among those removed, since (40, 1) would
    // keep (42, 2) from being picked.
    for (const int pair : {2, 3, 40}) {
        takeAway(pair);
    }
    pick({42, 1});
    tapStone({42, 2});
    advance(1.05f);
    EXPECT_EQ(game_->stonesLeft(), 0);
    EXPECT_EQ(variable("won"), 1);
    // Winning runs the completion script but does not set this flag; the skip below behaves the
    // same way.
    EXPECT_FALSE(layer_->minigameComplete);
    // The cleared table no longer answers: nothing is left to pick.
    tapStone({42, 2});
    EXPECT_FALSE(layer_->busy);
    EXPECT_EQ(variable("won"), 1);
}

// --- the skip ---

struct SkipCase {
    const char* what;
    std::vector<int> pairsGone;
    std::vector<Stone> picks;
};

TEST_F(MahjongTest, TheSkipClearsTheTableAndRunsTheCompletionOnce) {
    // The cases vary what the skip finds: everything, a highlighted stone, or a table that is
    // partly or almost empty.
    const SkipCase cases[] = {
        {"the full table", {}, {}},
        {"a stone selected", {}, {{2, 1}}},
        {"the top pairs gone already", {40, 42}, {}},
        {"one pair left", {1, 2, 40, 42}, {{3, 1}}},
    };
    for (const SkipCase& c : cases) {
        open();
        for (const int pair : c.pairsGone) {
            takeAway(pair);
        }
        for (const Stone stone : c.picks) {
            pick(stone);
        }
        layer_->completeMinigame();
        // The script and the count are checked before any time passes, so the skip must settle
        // both at once and leave just the fading for later.
        EXPECT_EQ(variable("won"), 1) << c.what;
        EXPECT_EQ(game_->stonesLeft(), 0) << c.what;
        EXPECT_FALSE(layer_->minigameComplete) << c.what;
        advance(0.6f);
        for (const Stone stone : kStones) {
            EXPECT_EQ(opacityOf(nameOf(stone)), 0) << c.what << " " << nameOf(stone);
            // A highlight that was on when the skip came has to go out with its stone.
            EXPECT_EQ(opacityOf(overlayOf(stone)), 0) << c.what << " " << nameOf(stone);
        }
        startAfresh();
    }
}

// --- across visits ---

TEST_F(MahjongTest, ClearedPairsStayClearedAndNoHighlightOrSelectionComesBack) {
    open();
    pick({2, 2});
    tapStone({2, 1});
    advance(1.05f);
    pick({1, 2});
    // Makes sure a highlight really was lit when the player left; otherwise finding it dark on
    // return would prove nothing.
    ASSERT_EQ(opacityOf("buk_1_2_s"), 255);
    leave();

    open();
    EXPECT_EQ(selection(), (Stone{0, 0}));
    // Pair 2 is gone and the other four pairs remain, 10 - 2 = 8.
    EXPECT_EQ(game_->stonesLeft(), 8);
    EXPECT_FALSE(shownFlagOf({2, 1}));
    EXPECT_EQ(opacityOf("buk_2_1"), 0);
    EXPECT_EQ(opacityOf("buk_2_2"), 0);
    EXPECT_EQ(opacityOf("buk_1_1"), 255);
    for (const Stone stone : kStones) {
        EXPECT_FALSE(object(*layer_, overlayOf(stone)).shown) << overlayOf(stone);
        EXPECT_EQ(opacityOf(overlayOf(stone)), 0) << overlayOf(stone);
    }
    EXPECT_FALSE(layer_->minigameComplete);
    // Where (2, 1) lay, (1, 1) shows now.
    tapAt(kOnBothOfPairsOneAndTwo);
    EXPECT_EQ(selection(), (Stone{1, 1}));
}

// The win test on entry finds the close-up's board hidden: a cleared table does not complete twice.
TEST_F(MahjongTest, AClearedTableDoesNotRunTheCompletionAgainOnEntry) {
    open();
    layer_->completeMinigame();
    EXPECT_EQ(variable("won"), 1);
    leave();
    // No fresh start in between, so the counter still holds the first win and a second run would
    // make it 2.
    open();
    EXPECT_EQ(game_->stonesLeft(), 0);
    EXPECT_EQ(variable("won"), 1);
}

}  // namespace
