/*
 * Tests the two boards of one puzzle, a ring of eight plates with gems and five frogs in flasks,
 * by tapping sprites and reading the puzzle's arrays, its sprites and two script counters.
 * Entering builds a fresh scene with the frogs' gate on or off, and showOnly then leaves one board
 * to work with. Taps need about half a second to settle, so the helpers wait before the next one.
 * The gems' array holds signs and the frogs' array holds flask numbers, both counted from 1.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "game/minigames/HXMinigameKunst.h"
#include "tests/game/minigames/MinigameTestFixture.h"
#include "tests/support/TestNames.h"

namespace {

// Both boards in the location's own batch: eight plates with their gems apart from each other,
// five flasks and frogs, the frogs' gate, and completion scripts that count their runs.
std::string cabinetScene(bool gateActive) {
    std::string xml = R"(<scene type="minigame"/>
        <batch file="kunst">
            <sprite frame="board" name="background_picture" x="20" y="20"/>
            <sprite frame="board" name="background_frogs" x="20" y="420"/>)";
    for (int plate = 1; plate <= 8; ++plate) {
        std::string gem = hx::test::numberedName("rot", plate);
        // The gem shares its plate's position and lies above it at z 2. Its name is the plate's
        // with a suffix, so the two can be looked up apart.
        gem += "_gem";
        xml += spriteXml("plate", hx::test::numberedName("rot", plate), 40 + 120 * plate, 100);
        xml += spriteXml("plate", gem, 40 + 120 * plate, 100, 2);
    }
    for (int frog = 1; frog <= 5; ++frog) {
        xml += spriteXml("flask", hx::test::numberedName("frogs_kolba", frog), 40 + 150 * frog, 500);
        xml += spriteXml("frog", hx::test::numberedName("frog", frog), 50 + 150 * frog, 600, 2);
    }
    // Leaving the attribute out gives a gate that is not active, the state in which sorted frogs
    // must not win.
    xml += spriteXml("tag", "hint_minigame_frogs", 600, 700, 1, gateActive ? "active=\"true\"" : "");
    xml += R"(</batch>
        <script name="minigame_rot">increase_variable(gem_wins);</script>
        <script name="minigame_frogs">increase_variable(frog_wins);</script>)";
    return xml;
}

class KunstTest : public MinigameTest {
protected:
    void SetUp() override {
        MinigameTest::SetUp();
        addAtlas("kunst",
                 {{"board", 1200, 300}, {"plate", 80, 80}, {"flask", 100, 80}, {"frog", 60, 50}, {"tag", 60, 30}});
    }

    // Leaves the visibility of both boards as the scene gives it, so a test that taps calls
    // showOnly next.
    HXMinigameKunst* enterCabinet(bool gateActive = true) {
        kunst_ = enterMinigame<HXMinigameKunst>("kunstkamera", cabinetScene(gateActive));
        return kunst_;
    }

    // The wait outlasts the busy window, as a tap made too early would be dropped.
    void tapPlate(int plate) {
        tapOn(hx::test::numberedName("rot", plate));
        advance(0.6f);
    }
    void tapFrog(int frog) {
        tapOn(hx::test::numberedName("frog", frog));
        advance(0.6f);
    }
    void showOnly(const char* board) {
        node(*kunst_, "background_picture").setVisible(std::string(board) == "background_picture");
        node(*kunst_, "background_frogs").setVisible(std::string(board) == "background_frogs");
    }

    HXMinigameKunst* kunst_ = nullptr;
};

// Indexed by plate, with slot 0 unused: 1 is a lit gem and -1 a dark one. Plates 1, 4 and 5 start
// lit.
constexpr std::array<int, 9> kStartGems = {0, 1, -1, -1, 1, 1, -1, -1, -1};

TEST_F(KunstTest, StartsWithFiveDarkGemsAndTwoSwappedPairsOfFrogs) {
    enterCabinet();
    EXPECT_EQ(kunst_->gems, kStartGems);
    // Indexed by frog: frogs 1 and 3 sit in each other's flask, so do frogs 2 and 5, and frog 4 is
    // at home.
    EXPECT_EQ(kunst_->flaskOfFrog, (std::array<int, 6>{0, 3, 5, 1, 4, 2}));
    EXPECT_EQ(node(*kunst_, "rot2_gem").getOpacity(), 0);
    EXPECT_FALSE(object(*kunst_, "rot2_gem").shown);
    EXPECT_EQ(node(*kunst_, "rot1_gem").getOpacity(), 255);
    // Frog 1 now stands where frog 3 was.
    EXPECT_FLOAT_EQ(node(*kunst_, "frog1").getPositionX() - node(*kunst_, "frog3").getPositionX(), 300 * scaleFactor);
}

// The plates form a ring, so plate 1 also switches plate 8 and plate 8 also switches plate 1.
// Plate 5 stands for the cases with no wrap.
TEST_F(KunstTest, APlateSwitchesItselfAndItsRingNeighbours) {
    const struct {
        int plate;
        std::array<int, 3> switched;
    } cases[] = {{1, {8, 1, 2}}, {8, {7, 8, 1}}, {5, {4, 5, 6}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plate);
        enterCabinet();
        showOnly("background_picture");
        tapPlate(c.plate);
        for (int plate = 1; plate <= 8; ++plate) {
            const bool switched = std::find(c.switched.begin(), c.switched.end(), plate) != c.switched.end();
            // A switch is a change of sign, so the expected value is the start value negated.
            EXPECT_EQ(kunst_->gems.at(plate), switched ? -kStartGems.at(plate) : kStartGems.at(plate)) << plate;
        }
        leave();
    }
}

// Negating twice gives the old sign back, and the plate's angle has to come back with it.
TEST_F(KunstTest, TwoTapsOnAPlateRestoreGemsAndAngles) {
    enterCabinet();
    showOnly("background_picture");
    const float before = node(*kunst_, "rot3").getRotation();
    tapPlate(3);
    tapPlate(3);
    EXPECT_EQ(kunst_->gems, kStartGems);
    EXPECT_FLOAT_EQ(node(*kunst_, "rot3").getRotation(), before);
}

TEST_F(KunstTest, AllGemsLitRunTheGemsScriptOnce) {
    enterCabinet();
    showOnly("background_picture");
    // With + for lit, the row goes from +--++--- to -+-++--+, +-+++--+, +------+ and +---++++.
    // Plate 3 then switches the dark gems 2, 3 and 4, and the board is lit.
    for (const int plate : {1, 2, 4, 6}) {
        tapPlate(plate);
        EXPECT_EQ(variable("gem_wins"), 0);
    }
    tapPlate(3);
    EXPECT_EQ(variable("gem_wins"), 1);
    EXPECT_FALSE(kunst_->minigameComplete);
}

TEST_F(KunstTest, FrogsWinOnlyWhileTheGateIsActive) {
    enterCabinet(false);
    showOnly("background_frogs");
    // The first tap of a pair selects a frog and the second swaps it with the other: 1 with 3,
    // then 2 with 5.
    tapFrog(1);
    tapFrog(3);
    tapFrog(2);
    tapFrog(5);
    EXPECT_EQ(kunst_->flaskOfFrog, (std::array<int, 6>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(variable("frog_wins"), 0);
    // Turning the gate on does nothing by itself here; starting the minigame tests the sorted
    // frogs again.
    object(*kunst_, "hint_minigame_frogs").active = true;
    kunst_->startMinigame();
    EXPECT_EQ(variable("frog_wins"), 1);
}

TEST_F(KunstTest, TheSelectedFrogTappedAgainStopsBlinking) {
    enterCabinet();
    showOnly("background_frogs");
    tapOn("frog4");
    advance(0.3f);
    EXPECT_EQ(kunst_->selectedFrog, 4);
    advance(0.3f);
    tapFrog(4);
    EXPECT_EQ(kunst_->selectedFrog, 0);
    // The blink may be stopped at any point, so the frog has to be put back to full opacity.
    EXPECT_EQ(node(*kunst_, "frog4").getOpacity(), 255);
    EXPECT_EQ(node(*kunst_, "frog4").getNumberOfRunningActions(), 0u);
}

// Sets opacity rather than visibility, as the skip goes by that and may finish both boards in one
// call. The gems keep their start values, since the skip runs scripts without solving anything.
TEST_F(KunstTest, SkipRunsTheScriptOfEveryOpaqueBoard) {
    const struct {
        const char* name;
        bool gems;
        bool frogs;
    } cases[] = {{"both", true, true}, {"gems", true, false}, {"frogs", false, true}, {"none", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        enterCabinet();
        node(*kunst_, "background_picture").setOpacity(c.gems ? 255 : 0);
        node(*kunst_, "background_frogs").setOpacity(c.frogs ? 255 : 0);
        // Taking differences keeps a case independent of the wins counted before it.
        const int gemsBefore = variable("gem_wins");
        const int frogsBefore = variable("frog_wins");
        kunst_->completeMinigame();
        EXPECT_EQ(variable("gem_wins") - gemsBefore, c.gems ? 1 : 0);
        EXPECT_EQ(variable("frog_wins") - frogsBefore, c.frogs ? 1 : 0);
        EXPECT_EQ(kunst_->gems, kStartGems);
        leave();
    }
}

// A second accepted tap would switch gems 4, 5 and 6 back, so an unchanged array shows that it was
// dropped.
TEST_F(KunstTest, TapsWhileBusyAreLost) {
    enterCabinet();
    showOnly("background_picture");
    tapOn("rot5");
    const std::array<int, 9> afterOne = kunst_->gems;
    tapOn("rot5");
    EXPECT_EQ(kunst_->gems, afterOne);
}

}  // namespace
