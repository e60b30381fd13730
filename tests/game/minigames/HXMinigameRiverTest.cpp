/*
 * Tests two puzzles held by one scene object: ordering seven figures so that the arrows between
 * their places hold, and moving five discs between three pegs. The fixture builds an atlas and a
 * scene text, enters the room, opens one close-up, then plays it with taps and simulated time. The
 * tests compare the object's arrays with node opacity and position, sounds and script counters, so
 * rules and picture are checked together. Timing matters throughout: a tap made inside the busy
 * window of an earlier one is lost, so the swap and disc helpers advance the clock after each tap.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "game/minigames/HXMinigameRiver.h"
#include "tests/game/minigames/MinigameTestFixture.h"
#include "tests/support/TestNames.h"

namespace {

// Figure numbers 1 to 7 index this table directly. Slot 0 is a filler, because 0 means "no figure"
// in selectedFigure. The spellings are node names that the tests also tap by, so they must stay
// the same in both places.
constexpr std::array<const char*, 8> kFigures = {"",     "flamingo",  "snake",     "lizzard",
                                                 "frog", "butterfly", "dragonfly", "fly"};
// The index is the peg number, 0 to 2. The first base has the name that discName would give to
// disc 0, which is why discs count from 1.
constexpr std::array<const char*, 3> kBases = {"tower0", "dest", "buf"};
// Each pair is a tail place and a head place, not two figures. An arrow holds when the figure on
// its tail place comes before the one on its head place. No pair joins places 3 and 4, or place 5
// with 6 or 7, which leaves room for more than one winning arrangement.
constexpr std::array<std::pair<int, int>, 12> kArrows = {
    {{1, 2}, {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 5}, {3, 6}, {3, 7}, {4, 5}, {4, 6}, {4, 7}, {6, 7}}};
// Disc -> the height of its picture in design points, which is its resting offset.
constexpr std::array<int, 6> kDiscHeights = {0, 78, 23, 59, 35, 69};

std::string arrowName(int tail, int head) {
    std::string name = hx::test::numberedName("arrow_", tail);
    name += "_";
    name += std::to_string(head);
    return name;
}

std::string discName(int disc) {
    return hx::test::numberedName("tower", disc);
}

// Each board in a close-up of its own, as in the room: seven figures in a row with the arrows
// apart from them (two arrows with a second sprite), the three bases and five discs; completion
// scripts that count their runs.
std::string riverScene(bool dragonflyShown) {
    std::string xml = R"(<scene type="minigame"/>
        <batch file="river"/>
        <closeup name="foodchain" type="1">
            <batch file="river"/>)";
    xml += spriteXml("board", "background_foodchain", 0, 0, 0);
    for (int figure = 1; figure <= 7; ++figure) {
        // The dragonfly is the one sprite that can start hidden; the board refuses to play until
        // it is shown.
        const bool gate = std::string(kFigures.at(figure)) == "dragonfly";
        // Figure n is described at place n, with its left edge at 20 + 100 * (n - 1). Place 6 is
        // therefore 500 design points right of place 1, the distance the first test expects. At 60
        // points wide the figures leave gaps, so a tap on the middle of one meets no neighbour.
        xml += spriteXml("figure", kFigures.at(figure), 20 + 100 * (figure - 1), 100, 1,
                         gate && !dragonflyShown ? "shown=\"false\"" : "");
    }
    int index = 0;
    for (const auto& [tail, head] : kArrows) {
        xml += spriteXml("arrow", arrowName(tail, head), 20 + 40 * index, 400);
        ++index;
    }
    std::string second = arrowName(1, 2);
    second += "_a";
    xml += spriteXml("arrow", second, 20, 450);
    second = arrowName(3, 5);
    second += "_a";
    xml += spriteXml("arrow", second, 60, 450);
    xml += R"(</closeup>
        <closeup name="towers" type="1">
            <batch file="river"/>)";
    xml += spriteXml("board", "background_fish2", 0, 0, 0);
    for (int peg = 0; peg < 3; ++peg) {
        xml += spriteXml("base", kBases.at(peg), 50 + 250 * peg, 500);
    }
    for (int disc = 1; disc <= 5; ++disc) {
        xml += spriteXml(hx::test::numberedName("disc", disc), discName(disc), 0, 0, 2);
    }
    // The save element names the two objects whose shown state the leaving test reads after coming
    // back: the dragonfly and one arrow.
    xml += R"(</closeup>
        <save>dragonfly arrow_3_5</save>
        <script name="minigame_foodchain">increase_variable(chain_wins);</script>
        <script name="minigame_towers">increase_variable(tower_wins);</script>)";
    return xml;
}

class RiverTest : public MinigameTest {
protected:
    void SetUp() override {
        MinigameTest::SetUp();
        addRiverAtlas();
    }

    // Frames in design points; the small texture set holds them at half size.
    void addRiverAtlas() {
        // Frame sizes are in texture pixels, so design sizes are divided by spriteScale: at a
        // scale of 2 the 800-point board becomes a 400-pixel frame.
        const float set = 1 / spriteScale;
        std::vector<FrameSpec> frames = {{"board", 800 * set, 600 * set},
                                         {"figure", 60 * set, 60 * set},
                                         {"arrow", 20 * set, 10 * set},
                                         {"base", 200 * set, 20 * set}};
        for (int disc = 1; disc <= 5; ++disc) {
            // Width falls as the number rises: disc 1 is 180 design points wide, disc 5 only 60. A
            // higher number therefore means a smaller disc, and even the widest fits on the
            // 200-point base.
            frames.push_back({hx::test::numberedName("disc", disc), static_cast<float>(210 - 30 * disc) * set,
                              static_cast<float>(kDiscHeights.at(disc)) * set});
        }
        addAtlas("river", frames);
    }

    // Has to run before the other helpers, since they dereference the pointer it sets. It opens no
    // close-up, so a test that stops here sees the start arrays before any arrow has been judged.
    HXMinigameRiver* enterRiver(bool dragonflyShown = true) {
        river_ = enterMinigame<HXMinigameRiver>("river", riverScene(dragonflyShown));
        return river_;
    }

    // Opens the board's close-up as the room's scripts do and waits out its opening.
    void open(const char* closeup) {
        std::string script = "show_closeup(";
        script += closeup;
        script += "); start_minigame;";
        river_->runScript(script);
        // The wait must outlast the arrows' fade. Another test relies on that fade still running
        // 0.4 s after the opening, so a much shorter wait would make the opacity checks read
        // halfway values.
        advance(0.6f);
    }

    HXMinigameRiver* openFoodChain(bool dragonflyShown = true) {
        enterRiver(dragonflyShown);
        open("foodchain");
        return river_;
    }

    HXMinigameRiver* openTowers() {
        enterRiver();
        open("towers");
        return river_;
    }

    // The first tap selects and the second swaps. The 0.2 s lets the selection's busy window pass,
    // without which the second tap would be lost; the 0.6 s covers the move and the win test after
    // it. Arguments are figure numbers, wherever those figures stand.
    void swap(int first, int second) {
        tapOn(kFigures.at(first));
        advance(0.2f);
        tapOn(kFigures.at(second));
        advance(0.6f);
    }

    // A tap at a point of the boards' space (the parent of the food chain's board).
    void tapOnBoard(hx::Vec2 onBoard) const {
        tap(node(*river_, "background_foodchain").getParent()->convertToWorldSpace(onBoard));
    }

    // Each peg's list runs from bottom to top, so back() is the only disc that may be picked up.
    // The source peg must not be empty, because back() on an empty vector is undefined behaviour.
    // The base is tapped as the target, so the same call works whether or not discs already stand
    // there.
    void moveDisc(int fromPeg, int toPeg) {
        tapOn(discName(river_->towers.at(fromPeg).back()));
        advance(0.2f);
        tapOn(kBases.at(toPeg));
        advance(0.6f);
    }

    [[nodiscard]] const hx::Node& figure(int number) const { return node(*river_, kFigures.at(number)); }

    HXMinigameRiver* river_ = nullptr;
};

using Places = std::array<int, 8>;
using Towers = std::array<std::vector<int>, 3>;

// The two arrays are inverses and must change together: place 1 holds figure 2, so figure 2 has
// place 1. Slot 0 is unused in both. The four swaps are the pairs 1-2, 2-6, 3-7 and 4-5, which the
// win test plays again to get back to the ordered row.
TEST_F(RiverTest, StartsWithTheFourSwapsAppliedAndTheArrowsUntouched) {
    enterRiver();
    EXPECT_EQ(river_->figureOnPlace, (Places{0, 2, 6, 7, 5, 4, 1, 3}));
    EXPECT_EQ(river_->placeOfFigure, (Places{0, 6, 1, 7, 5, 4, 2, 3}));
    EXPECT_EQ(river_->selectedFigure, 0);
    // The flamingo stands on place 6, five places right of the snake on place 1 (the close-up's
    // scale is the compact one here).
    EXPECT_FLOAT_EQ(figure(1).getPositionX() - figure(2).getPositionX(), 500 * scaleFactor * compactFactor());
    // Place 3 holds the fly and place 5 the frog, which breaks this arrow, yet it still counts as
    // shown: arrows are judged when the board starts, not on entering.
    EXPECT_TRUE(object(*river_, arrowName(3, 5)).shown);
    EXPECT_EQ(river_->towers, (Towers{std::vector<int>{1, 2, 3, 4, 5}, {}, {}}));
    EXPECT_EQ(river_->selectedDisc, 0);
}

TEST_F(RiverTest, OpeningLightsExactlyTheSatisfiedArrowsWithTheirSecondSprites) {
    openFoodChain();
    // Worked out from the start row 2, 6, 7, 5, 4, 1, 3. Arrow 1 to 2 joins snake and dragonfly
    // and holds; arrow 2 to 4 joins dragonfly and butterfly, which have no order between them, and
    // stays dark.
    const std::vector<std::pair<int, int>> lit = {{1, 2}, {1, 3}, {1, 4}, {2, 3}, {6, 7}};
    for (const auto& arrow : kArrows) {
        SCOPED_TRACE(arrowName(arrow.first, arrow.second));
        const bool satisfied = std::find(lit.begin(), lit.end(), arrow) != lit.end();
        EXPECT_EQ(node(*river_, arrowName(arrow.first, arrow.second)).getOpacity(), satisfied ? 255 : 0);
        EXPECT_EQ(object(*river_, arrowName(arrow.first, arrow.second)).shown, satisfied);
    }
    // A second sprite follows its arrow in both directions: 1 to 2 is lit and 3 to 5 is dark, so
    // one pair of each kind is checked.
    EXPECT_EQ(node(*river_, "arrow_1_2_a").getOpacity(), 255);
    EXPECT_EQ(node(*river_, "arrow_3_5_a").getOpacity(), 0);
    EXPECT_FALSE(object(*river_, "arrow_3_5_a").shown);
}

TEST_F(RiverTest, WithoutTheDragonflyTheBoardNeitherLightsNorTakesTaps) {
    openFoodChain(false);
    // This arrow would go dark if the board were judged, so full opacity shows that the start was
    // ignored altogether.
    EXPECT_EQ(node(*river_, arrowName(3, 5)).getOpacity(), 255);
    const std::size_t sounds = effectsPlayed();
    tapOn("flamingo");
    advance(0.2f);
    tapOn("snake");
    advance(0.6f);
    EXPECT_EQ(river_->selectedFigure, 0);
    EXPECT_EQ(river_->figureOnPlace, (Places{0, 2, 6, 7, 5, 4, 1, 3}));
    EXPECT_EQ(effectsPlayed(), sounds);
    // The dragonfly put back: the same board plays.
    river_->runScript("appear(dragonfly); start_minigame;");
    advance(0.6f);
    swap(1, 2);
    EXPECT_EQ(river_->figureOnPlace, (Places{0, 1, 6, 7, 5, 4, 2, 3}));
}

TEST_F(RiverTest, ASwapTradesPlacesPlaysItsSoundAndRelightsTheArrows) {
    openFoodChain();
    const hx::Vec2 flamingoWas = figure(1).getPosition();
    const hx::Vec2 snakeWas = figure(2).getPosition();
    tapOn("flamingo");
    advance(0.2f);
    EXPECT_EQ(river_->selectedFigure, 1);
    // The running action is the sign of selection on the figure. It has to be stopped and the
    // opacity put back to 255 when the selection ends, or the figure could stay half faded.
    EXPECT_GT(figure(1).getNumberOfRunningActions(), 0u);
    tapOn("snake");
    EXPECT_EQ(timesPlayed("rotate"), 1);
    EXPECT_EQ(river_->selectedFigure, 0);
    EXPECT_EQ(figure(1).getOpacity(), 255);
    // The arrays change at once, the figures when the move is over.
    EXPECT_EQ(river_->figureOnPlace, (Places{0, 1, 6, 7, 5, 4, 2, 3}));
    advance(0.6f);
    EXPECT_FLOAT_EQ(figure(1).getPositionX(), snakeWas.x);
    EXPECT_FLOAT_EQ(figure(2).getPositionX(), flamingoWas.x);
    // Place 6 now holds the snake, which comes before the fly on place 7: still lit.
    EXPECT_EQ(node(*river_, arrowName(6, 7)).getOpacity(), 255);
    EXPECT_EQ(node(*river_, arrowName(2, 3)).getOpacity(), 255);
}

// A swap made while the opening's arrows are still fading in dims an arrow it breaks.
TEST_F(RiverTest, AnArrowBrokenWhileItFadesInEndsDark) {
    enterRiver();
    river_->runScript("show_closeup(foodchain); start_minigame;");
    advance(0.25f);
    tapOn("flamingo");
    advance(0.15f);
    // Guards the test itself: if the fade were already over by now, 0.4 s after the opening, the
    // swap below would not meet a fade in progress and the test would prove nothing.
    ASSERT_LT(node(*river_, arrowName(6, 7)).getOpacity(), 255);
    // The flamingo to place 7, the lizard to place 6: 6 -> 7 no longer holds.
    tapOn("lizzard");
    advance(0.8f);
    EXPECT_EQ(node(*river_, arrowName(6, 7)).getOpacity(), 0);
    EXPECT_FALSE(object(*river_, arrowName(6, 7)).shown);
}

// A second tap on the same figure must not count as a swap with itself. The arrays stay, the
// selection's action is gone, and no win test changes the counter.
TEST_F(RiverTest, TheSelectedFigureTappedAgainOnlyDeselects) {
    openFoodChain();
    tapOn("frog");
    advance(0.2f);
    tapOn("frog");
    advance(0.6f);
    EXPECT_EQ(river_->selectedFigure, 0);
    EXPECT_EQ(river_->figureOnPlace, (Places{0, 2, 6, 7, 5, 4, 1, 3}));
    EXPECT_EQ(figure(4).getOpacity(), 255);
    EXPECT_EQ(figure(4).getNumberOfRunningActions(), 0u);
    EXPECT_EQ(variable("chain_wins"), 0);
}

TEST_F(RiverTest, TapsWhileBusyAreLostWithoutASound) {
    openFoodChain();
    tapOn("flamingo");
    const std::size_t sounds = effectsPlayed();
    // No time has passed since the selection, so this tap is dropped, not queued. Had it counted,
    // the figures would have swapped and selectedFigure would be 0.
    tapOn("snake");
    EXPECT_EQ(river_->selectedFigure, 1);
    EXPECT_EQ(effectsPlayed(), sounds);
    advance(0.2f);
    tapOn("snake");
    // The swap's busy window.
    tapOn("lizzard");
    advance(0.6f);
    EXPECT_EQ(river_->selectedFigure, 0);
    EXPECT_EQ(river_->figureOnPlace, (Places{0, 1, 6, 7, 5, 4, 2, 3}));
}

TEST_F(RiverTest, OverlappingFiguresSwapTheFirstAndSelectTheSecond) {
    openFoodChain();
    // The lizard stands half over the snake.
    hx::Node& lizard = node(*river_, "lizzard");
    const hx::Vec2 snake = figure(2).getPosition();
    lizard.setPosition({snake.x + 20, snake.y});
    tapOn("flamingo");
    advance(0.2f);
    // The point lies on both figures, and one tap is offered to both in turn. The snake completes
    // the swap and clears the selection, so the lizard then becomes a fresh selection.
    tapOn("snake", {10, 0});
    EXPECT_EQ(river_->figureOnPlace.at(1), 1);
    EXPECT_EQ(river_->selectedFigure, 3);
    // The swap's busy window holds although the lizard's selection came after it.
    advance(0.2f);
    // 0.2 s is enough after a plain selection but not after a swap. If the later, shorter window
    // replaced the longer one, this tap would swap lizard and fly and leave selectedFigure at 0.
    tapOn("fly");
    EXPECT_EQ(river_->selectedFigure, 3);
}

// Starting from 2, 6, 7, 5, 4, 1, 3, the swaps give 1, 6, 7, 5, 4, 2, 3, then 1, 2, 7, 5, 4, 6, 3,
// then 1, 2, 3, 5, 4, 6, 7. The last one, frog with butterfly, is tapped by hand so that the delay
// before the win can be measured.
TEST_F(RiverTest, TheWinNeedsEveryArrowAndRunsItsScriptOnce) {
    openFoodChain();
    for (const auto& [first, second] : std::vector<std::pair<int, int>>{{1, 2}, {2, 6}, {3, 7}}) {
        swap(first, second);
        EXPECT_EQ(variable("chain_wins"), 0);
    }
    tapOn("frog");
    advance(0.2f);
    tapOn("butterfly");
    EXPECT_EQ(river_->figureOnPlace, (Places{0, 1, 2, 3, 4, 5, 6, 7}));
    // The row is right at once, but the script must wait for the figures to arrive: it runs
    // somewhere between 0.4 and 0.6 s after the tap.
    advance(0.4f);
    EXPECT_EQ(variable("chain_wins"), 0);
    advance(0.2f);
    EXPECT_EQ(variable("chain_wins"), 1);
    // Each board has its own solved state. The general flag stays false, since the room still has
    // another board to play.
    EXPECT_FALSE(river_->minigameComplete);
    EXPECT_TRUE(river_->foodChainSolved);
    // The solved board takes no more taps and is not finished again.
    tapOn("frog");
    advance(0.2f);
    tapOn("frog");
    advance(0.6f);
    river_->checkMinigame();
    river_->completeMinigame();
    EXPECT_EQ(river_->selectedFigure, 0);
    EXPECT_EQ(variable("chain_wins"), 1);
    EXPECT_EQ(figure(4).getOpacity(), 255);
}

// The swaps run through 1, 2, 4, 5, 7, 6, 3 and 1, 2, 4, 3, 6, 7, 5. In the latter the fly stands
// before the butterfly, so arrow 6 to 7 fails; the last swap puts that right. A counter of 1 also
// shows that no step on the way won early.
TEST_F(RiverTest, ASecondRightArrangementWinsToo) {
    openFoodChain();
    // Places 3 and 4 may hold the lizard and the frog either way round; 5, 6, 7 may hold 6, 5, 7.
    for (const auto& [first, second] :
         std::vector<std::pair<int, int>>{{1, 2}, {2, 6}, {7, 4}, {5, 3}, {7, 6}, {7, 5}}) {
        swap(first, second);
    }
    EXPECT_EQ(river_->figureOnPlace, (Places{0, 1, 2, 4, 3, 6, 5, 7}));
    EXPECT_EQ(variable("chain_wins"), 1);
}

// The skip acts on whichever close-up is open and does nothing when none is. It works even while
// the missing dragonfly blocks play, and it leaves the figures unsorted. The second call in each
// case checks that a finished board is not counted again.
TEST_F(RiverTest, TheSkipFinishesTheVisibleBoardOnly) {
    const struct {
        const char* name;
        const char* open;  // the close-up open, or nullptr
        bool dragonfly;
        int chain;
        int towers;
    } cases[] = {{"food chain", "foodchain", true, 1, 0},
                 {"food chain without its dragonfly", "foodchain", false, 1, 0},
                 {"towers", "towers", true, 0, 1},
                 {"no board", nullptr, true, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Counters and solved boards would otherwise carry over from one case to the next.
        HXGameManager::sharedGameManager()->clearProfile();
        enterRiver(c.dragonfly);
        if (c.open != nullptr) {
            open(c.open);
        }
        tapOn("flamingo");
        advance(0.2f);
        river_->completeMinigame();
        river_->completeMinigame();
        advance(0.4f);
        EXPECT_EQ(variable("chain_wins"), c.chain);
        EXPECT_EQ(variable("tower_wins"), c.towers);
        EXPECT_EQ(figure(1).getOpacity(), 0);
        EXPECT_EQ(river_->figureOnPlace, (Places{0, 2, 6, 7, 5, 4, 1, 3}));
        leave();
    }
}

// Walks up the stack from the base: the bottom edge of each disc must meet the top edge of
// whatever is under it, and their middles must line up.
TEST_F(RiverTest, TheDiscsStandOnEachOtherFromTheStart) {
    openTowers();
    std::string below = "tower0";
    for (int disc = 1; disc <= 5; ++disc) {
        SCOPED_TRACE(disc);
        const hx::Rect box = node(*river_, discName(disc)).getBoundingBox();
        const hx::Rect under = node(*river_, below).getBoundingBox();
        EXPECT_NEAR(box.getMinY(), under.getMaxY(), 0.01f);
        EXPECT_FLOAT_EQ(box.getMidX(), under.getMidX());
        below = discName(disc);
    }
}

// Disc 5 goes to empty peg 2, disc 4 to empty peg 1, and disc 5 then lands on the larger disc 4.
// Both allowed kinds of landing are covered in three moves.
TEST_F(RiverTest, ADiscJumpsOntoAnEmptyPegOrALargerDisc) {
    openTowers();
    moveDisc(0, 2);
    EXPECT_EQ(timesPlayed("lab2_weights"), 1);
    moveDisc(0, 1);
    moveDisc(2, 1);
    EXPECT_EQ(river_->towers, (Towers{std::vector<int>{1, 2, 3}, {4, 5}, {}}));
    const hx::Rect top = node(*river_, "tower5").getBoundingBox();
    const hx::Rect under = node(*river_, "tower4").getBoundingBox();
    EXPECT_NEAR(top.getMinY(), under.getMaxY(), 0.01f);
    EXPECT_FLOAT_EQ(top.getMidX(), node(*river_, "dest").getPositionX());
    EXPECT_EQ(river_->selectedDisc, 0);
    EXPECT_EQ(node(*river_, "tower5").getOpacity(), 255);
}

// After the first move disc 5 is on peg 2 and disc 4 is the top of peg 0. A refused target keeps
// disc 4 selected, so the player can choose another peg, while a covered disc is never selected.
TEST_F(RiverTest, RefusedTowerTapsLeaveTheBoardAsItWas) {
    enum class Then { LargerOnSmaller, CoveredDisc, BottomStrip, BusyPeg };
    const struct {
        const char* name;
        Then then;
        int selected;  // afterwards
    } cases[] = {{"a larger disc onto a smaller one", Then::LargerOnSmaller, 4},
                 {"a covered disc", Then::CoveredDisc, 0},
                 {"a tap in the bottom strip", Then::BottomStrip, 4},
                 {"a tap while the selection is busy", Then::BusyPeg, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openTowers();
        moveDisc(0, 2);
        const Towers before = river_->towers;
        const std::size_t sounds = effectsPlayed();
        switch (c.then) {
            case Then::LargerOnSmaller:
                tapOn("tower4");
                advance(0.2f);
                tapOn("buf");
                break;
            case Then::CoveredDisc:
                tapOn("tower2");
                break;
            case Then::BottomStrip:
                tapOn("tower4");
                advance(0.2f);
                tapOnBoard({node(*river_, "dest").getPositionX(), 99 * scaleFactor});
                break;
            case Then::BusyPeg:
                tapOn("tower4");
                tapOn("dest");
                break;
        }
        advance(0.6f);
        EXPECT_EQ(river_->towers, before);
        EXPECT_EQ(river_->selectedDisc, c.selected);
        EXPECT_EQ(effectsPlayed(), sounds);
        // A selected disc keeps exactly one action running. None may be left when nothing is
        // selected, and a refused drop must not start a second one.
        EXPECT_EQ(node(*river_, "tower4").getNumberOfRunningActions(), c.selected == 4 ? 1u : 0u);
        leave();
    }
}

// Dropping a disc where it came from is neither a move nor a refusal: it ends the selection, plays
// no sound and leaves the position untouched.
TEST_F(RiverTest, ADiscDroppedOnItsOwnPegOnlyDeselects) {
    openTowers();
    const hx::Vec2 was = node(*river_, "tower5").getPosition();
    tapOn("tower5");
    advance(0.2f);
    tapOn("tower0");
    EXPECT_EQ(river_->selectedDisc, 0);
    // The drop keeps the layer busy for half a second although nothing jumps.
    advance(0.2f);
    tapOn("tower5");
    EXPECT_EQ(river_->selectedDisc, 0);
    advance(0.4f);
    EXPECT_FLOAT_EQ(node(*river_, "tower5").getPositionX(), was.x);
    EXPECT_FLOAT_EQ(node(*river_, "tower5").getPositionY(), was.y);
    EXPECT_EQ(node(*river_, "tower5").getOpacity(), 255);
    EXPECT_EQ(timesPlayed("lab2_weights"), 0);
}

// The full tower must stand on peg 1, the base called "dest"; the same stack on peg 2 does not
// count, nor do four discs. The repeated check shows that one solved board runs its script once.
TEST_F(RiverTest, OnlyTheFullTowerOnPegOneWins) {
    const struct {
        const char* name;
        Towers towers;
        int wins;
    } cases[] = {{"all five on peg 2", {std::vector<int>{}, {}, {1, 2, 3, 4, 5}}, 0},
                 {"four on peg 1", {std::vector<int>{5}, {1, 2, 3, 4}, {}}, 0},
                 {"all five on peg 1", {std::vector<int>{}, {1, 2, 3, 4, 5}, {}}, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HXGameManager::sharedGameManager()->clearProfile();
        openTowers();
        // Sets the lists directly to avoid playing a whole game, then has the board redrawn so
        // that the sprites are not left at the start arrangement.
        river_->towers = c.towers;
        river_->drawTowers();
        river_->checkMinigame();
        river_->checkMinigame();
        EXPECT_EQ(variable("tower_wins"), c.wins);
        EXPECT_EQ(variable("chain_wins"), 0);
        leave();
    }
}

TEST_F(RiverTest, TheLastJumpOfTheTowerWinsOnceItLands) {
    openTowers();
    river_->towers = {std::vector<int>{5}, {1, 2, 3, 4}, {}};
    river_->drawTowers();
    tapOn("tower5");
    advance(0.2f);
    tapOn("dest");
    // The lists are complete as soon as the disc leaves, but the win waits for the landing, as it
    // does for the figures.
    advance(0.4f);
    EXPECT_EQ(variable("tower_wins"), 0);
    advance(0.2f);
    EXPECT_EQ(variable("tower_wins"), 1);
    // Solved, the board takes no more taps.
    tapOn("tower5");
    advance(0.2f);
    EXPECT_EQ(river_->selectedDisc, 0);
}

// Only the horizontal distance counts, so the heights 5000 and 0 make no difference and points far
// outside the bases still get the end pegs. No point is without a peg.
TEST_F(RiverTest, ThePegOfAPointIsTheHorizontallyNearestBase) {
    enterRiver();
    const float left = node(*river_, "tower0").getPositionX();
    const float middle = node(*river_, "dest").getPositionX();
    const float right = node(*river_, "buf").getPositionX();
    const struct {
        float x;
        int peg;
    } cases[] = {{left - 500, 0}, {left + 1, 0}, {middle - 1, 1}, {middle + 1, 1}, {right + 900, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(river_->getGroupByPosition({c.x, 5000}), c.peg);
    }
    // Two bases at one x: the first peg wins.
    node(*river_, "buf").setPositionX(middle);
    EXPECT_EQ(river_->getGroupByPosition({middle + 30, 0}), 1);
}

// Objects and puzzle arrays have different lifetimes. Although the second entry describes the
// dragonfly as hidden, its saved state wins, and the arrow stays off; the row and the discs go
// back to the start.
TEST_F(RiverTest, LeavingKeepsTheDragonflyAndStartsBothBoardsAgain) {
    openFoodChain(false);
    river_->runScript("appear(dragonfly);");
    swap(1, 2);
    EXPECT_FALSE(object(*river_, arrowName(3, 5)).shown);
    leave();
    enterRiver(false);
    EXPECT_TRUE(object(*river_, "dragonfly").shown);
    EXPECT_FALSE(object(*river_, arrowName(3, 5)).shown);
    EXPECT_EQ(river_->figureOnPlace, (Places{0, 2, 6, 7, 5, 4, 1, 3}));
    EXPECT_EQ(river_->towers, (Towers{std::vector<int>{1, 2, 3, 4, 5}, {}, {}}));
}

// On every screen the discs rest exactly on each other: offsets and pictures shrink together.
class RiverScreenTest : public RiverTest, public ::testing::WithParamInterface<hx::Size> {};

TEST_P(RiverScreenTest, DiscOffsetsFollowTheBoardsScale) {
    useScreen(GetParam().width, GetParam().height);
    // SetUp has already added the atlas for the default screen. Frame sizes depend on spriteScale,
    // so they are given again after the screen changes and before the scene is built from them.
    addRiverAtlas();
    openTowers();
    EXPECT_FLOAT_EQ(river_->discOffsets.at(1), 78 * scaleFactor * compactFactor());
    const hx::Rect box = node(*river_, "tower1").getBoundingBox();
    EXPECT_NEAR(box.getMinY(), node(*river_, "tower0").getBoundingBox().getMaxY(), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Screens, RiverScreenTest,
                         ::testing::Values(hx::Size{1280, 800}, hx::Size{960, 640}, hx::Size{480, 320}),
                         hx::test::ScreenName());

}  // namespace
