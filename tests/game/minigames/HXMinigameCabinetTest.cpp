/*
 * Drives the cabinet puzzle through a scene built in memory and reads its state straight from the
 * puzzle object, its sprites and two script counters. The fixture enters the scene, leaves one of
 * the two boards visible, and the tests then send taps and move time forward, since a tap takes
 * effect at once but blocks further taps for a while. The sprites' shown flags and their opacity
 * are checked apart, because the flags carry the saved state and the opacity what is drawn. The
 * knights are held in two arrays, one by cell and one by knight, which must stay each other's
 * inverse during play.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "game/minigames/HXMinigameCabinet.h"
#include "tests/game/minigames/MinigameTestFixture.h"
#include "tests/support/TestNames.h"

namespace {

using Cells = std::array<int, HXMinigameCabinet::kCells + 1>;
using Knights = std::array<int, HXMinigameCabinet::kKnights + 1>;

// Indexed by cell, with slot 0 unused and 0 meaning an empty cell: knights 1 and 2 stand on cells
// 1 and 3, knights 3 and 4 on cells 7 and 9.
constexpr Cells kStartCells = {0, 1, 0, 2, 0, 0, 0, 3, 0, 4};
// The inverse of kStartCells, indexed by knight, so slot 3 holds 7 because cell 7 holds knight 3.
// A change to one array needs the matching change in the other.
constexpr Knights kStartKnights = {0, 1, 3, 7, 9};

std::string pieceName(int piece) {
    return hx::test::numberedName("kartina_part", piece);
}
std::string placeName(int piece) {
    return hx::test::numberedName("kartina_p", piece);
}
std::string cellName(int cell) {
    return hx::test::numberedName("p", cell);
}

// Both boards in the location's own batch, apart from each other: a row of loose pieces above a
// row of empty places, the nine cells with the knights on their corners, and completion scripts
// that count their runs. The pieces and places keep their state.
std::string cabinetScene() {
    std::string xml = R"(<scene type="minigame"/>
        <batch file="cabinet">
            <sprite frame="board" name="background_box" x="20" y="20"/>
            <sprite frame="board" name="background_knight" x="20" y="300"/>)";
    // Gathers the names for the save element while the sprites are written, so that a piece and
    // its place are listed together. The knights are left out, and they go back to their corners
    // on a new visit.
    std::string saved;
    for (int piece = 1; piece <= HXMinigameCabinet::kPieces; ++piece) {
        // Pieces are 70 wide and 90 apart, so neighbours leave a gap of 20 and a tap on a centre
        // can hit just one of them. Piece 1 starts at x 130.
        xml += spriteXml("piece", pieceName(piece), 40 + 90 * piece, 60, 2);
        // A place starts hidden but still has to take the tap that puts its piece there.
        xml += spriteXml("piece", placeName(piece), 40 + 90 * piece, 160, 2, "shown=\"false\"");
        saved += pieceName(piece);
        saved += ' ';
        saved += placeName(piece);
        saved += ' ';
    }
    for (int cell = 1; cell <= HXMinigameCabinet::kCells; ++cell) {
        // Cells are numbered row by row, three to a row. Cell 6 gives column 5 % 3 = 2 and row 5 /
        // 3 = 1, so it lies at x 300, y 420.
        xml += spriteXml("cell", cellName(cell), 100 + 100 * ((cell - 1) % 3), 320 + 100 * ((cell - 1) / 3), 1,
                         "shown=\"false\"");
    }
    // The order here has to agree with kStartKnights: the whites are knights 1 and 2, the blacks 3
    // and 4.
    const std::array<std::pair<const char*, int>, 4> knights = {
        {{"knight_white_1", 1}, {"knight_white_2", 3}, {"knight_black_1", 7}, {"knight_black_2", 9}}};
    for (const auto& [name, cell] : knights) {
        std::string target = "target=\"";
        target += cellName(cell);
        target += '"';
        // The knight's own coordinates are 0, as its target names the cell it stands on.
        xml += spriteXml("knight", name, 0, 0, 2, target);
    }
    xml += R"(</batch>
        <save>)";
    xml += saved;
    xml += R"(</save>
        <script name="minigame_box">increase_variable(box_wins);</script>
        <script name="minigame_knight">increase_variable(knight_wins);</script>)";
    return xml;
}

// Shared set-up and tap helpers for the tests below. Each entry replaces cabinet_, so a reference
// taken from the old puzzle must not be kept across revisit or startOver.
class CabinetTest : public MinigameTest {
protected:
    void SetUp() override {
        MinigameTest::SetUp();
        addAtlas("cabinet", {{"board", 1200, 260}, {"piece", 70, 70}, {"cell", 80, 80}, {"knight", 60, 60}});
    }

    // Enters the cabinet with only `board` on screen ("" for neither), and so again on `revisit`
    // and `startOver`.
    void enterCabinet(const std::string& board = "background_box") {
        // Kept in a member because the lambda below runs again long after the argument, possibly a
        // temporary, is gone.
        board_ = board;
        openPuzzle = [this] {
            cabinet_ = enterMinigame<HXMinigameCabinet>("cabinet", cabinetScene());
            showOnly(board_);
        };
        openPuzzle();
    }

    // A name that matches neither board, such as the empty string, hides both.
    void showOnly(const std::string& board) {
        node(*cabinet_, "background_box").setVisible(board == "background_box");
        node(*cabinet_, "background_knight").setVisible(board == "background_knight");
    }

    // A tap followed by the rest of its busy window.
    void place(int piece) {
        tapAndWait(pieceName(piece));
        tapAndWait(placeName(piece));
    }

    // The first tap selects the knight on the cell, the second sends it off. Each wait outlasts
    // the busy window, or the next tap would be lost.
    void jump(int from, int to) {
        tapAndWait(cellName(from), 0.35f);
        tapAndWait(cellName(to), 0.35f);
    }

    // Counts any running action as blinking, so a fade must have ended before this is asked about
    // a sprite that should be still.
    [[nodiscard]] bool blinking(const std::string& name) const {
        return node(*cabinet_, name).getNumberOfRunningActions() > 0;
    }

    HXMinigameCabinet* cabinet_ = nullptr;
    std::string board_;
};

// Checks both arrays, since the set-up fills the two views of the same position.
TEST_F(CabinetTest, StartsWithTheKnightsInTheCornersAndNothingSelected) {
    enterCabinet();
    EXPECT_EQ(cabinet_->knightOnCell, kStartCells);
    EXPECT_EQ(cabinet_->cellOfKnight, kStartKnights);
    EXPECT_EQ(cabinet_->knightNames.at(3), "knight_black_1");
    EXPECT_EQ(cabinet_->selectedPiece, 0);
    EXPECT_EQ(cabinet_->selectedKnight, 0);
    EXPECT_EQ(variable("box_wins"), 0);
    EXPECT_EQ(variable("knight_wins"), 0);
}

// Needs no scene, because the table is read through the class itself. The lists are compared in
// order, so they have to be ascending. From cell 1, one row down and two columns across is cell 6,
// and two rows down and one across is cell 8.
TEST_F(CabinetTest, KnightMovesFollowTheTableAndNoneLeadFromTheCentreOrOffTheBoard) {
    const struct {
        int cell;
        std::vector<int> targets;
    } cases[] = {{1, {6, 8}}, {2, {7, 9}}, {3, {4, 8}}, {4, {3, 9}}, {5, {}},  {6, {1, 7}},
                 {7, {2, 6}}, {8, {1, 3}}, {9, {2, 4}}, {0, {}},     {10, {}}, {-1, {}}};
    for (const auto& c : cases) {
        EXPECT_EQ(HXMinigameCabinet::getMoves(c.cell), c.targets) << c.cell;
    }
}

// The first piece must end at full opacity, as stopping a blink half way would otherwise leave it
// partly faded.
TEST_F(CabinetTest, PickingASecondPiecePutsTheFirstBack) {
    enterCabinet();
    tapAndWait(pieceName(3));
    EXPECT_EQ(cabinet_->selectedPiece, 3);
    EXPECT_TRUE(blinking(pieceName(3)));
    tapAndWait(pieceName(5), 0.35f);
    EXPECT_EQ(cabinet_->selectedPiece, 5);
    EXPECT_TRUE(blinking(pieceName(5)));
    EXPECT_FALSE(blinking(pieceName(3)));
    EXPECT_EQ(node(*cabinet_, pieceName(3)).getOpacity(), 255);
}

// Piece 2 is placed before each case, so the loop can tell an unwanted change from the one
// expected change.
TEST_F(CabinetTest, RefusedTapsChangeNothingAndBlockNothing) {
    const struct {
        const char* name;
        int selected;  // picked first, 0 for none
        std::string tapped;
    } cases[] = {
        {"the selected piece again", 3, pieceName(3)},      {"another piece's place", 3, placeName(4)},
        {"a place with nothing picked", 0, placeName(4)},   {"a placed piece", 0, pieceName(2)},
        {"a knight while the box is open", 0, cellName(1)},
    };
    enterCabinet();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        place(2);
        if (c.selected != 0) {
            tapAndWait(pieceName(c.selected));
        }
        tapOn(c.tapped);
        // Read with no time passed since the tap: an accepted tap would have set busy, a refused
        // one must leave the puzzle ready for the next.
        EXPECT_FALSE(cabinet_->busy);
        EXPECT_EQ(cabinet_->selectedPiece, c.selected);
        EXPECT_EQ(cabinet_->selectedKnight, 0);
        for (int piece = 1; piece <= HXMinigameCabinet::kPieces; ++piece) {
            EXPECT_EQ(object(*cabinet_, placeName(piece)).shown, piece == 2) << piece;
            EXPECT_EQ(object(*cabinet_, pieceName(piece)).shown, piece != 2) << piece;
        }
        startOver();
    }
}

// Stops at 8 of the 12 pieces, so the box is not finished and its script must not run on the way
// or on return.
TEST_F(CabinetTest, PlacedPiecesStayPlacedAfterLeaving) {
    enterCabinet();
    for (int piece = 1; piece <= 8; ++piece) {
        place(piece);
    }
    // Before leaving, the opacity has been reached by a fade. After the revisit it has to be set
    // from the saved flags instead.
    EXPECT_EQ(node(*cabinet_, placeName(8)).getOpacity(), 255);
    EXPECT_EQ(node(*cabinet_, pieceName(8)).getOpacity(), 0);
    revisit();
    for (int piece = 1; piece <= HXMinigameCabinet::kPieces; ++piece) {
        const bool placed = piece <= 8;
        EXPECT_EQ(object(*cabinet_, placeName(piece)).shown, placed) << piece;
        EXPECT_EQ(node(*cabinet_, placeName(piece)).getOpacity(), placed ? 255 : 0) << piece;
        EXPECT_EQ(node(*cabinet_, pieceName(piece)).getOpacity(), placed ? 0 : 255) << piece;
    }
    EXPECT_EQ(variable("box_wins"), 0);
}

// The last piece is placed without the helper so that the delay can be measured from the tap
// itself: no win after 0.4 seconds, a win after 0.6.
TEST_F(CabinetTest, TheBoxWinsHalfASecondAfterItsLastPiece) {
    enterCabinet();
    for (int piece = 1; piece < HXMinigameCabinet::kPieces; ++piece) {
        place(piece);
    }
    EXPECT_EQ(variable("box_wins"), 0);
    tapAndWait(pieceName(12));
    tapOn(placeName(12));
    advance(0.4f);
    EXPECT_EQ(variable("box_wins"), 0);
    advance(0.2f);
    EXPECT_EQ(variable("box_wins"), 1);
    // Running the script does not mark the minigame as complete.
    EXPECT_FALSE(cabinet_->minigameComplete);
    // The finished box still on screen wins again at set-up and on "start_minigame": its script hides it.
    revisit();
    EXPECT_EQ(variable("box_wins"), 2);
    cabinet_->startMinigame();
    EXPECT_EQ(variable("box_wins"), 3);
}

// Knight 1 is first sent to cell 8 to stand in the way. Knight 2 on cell 3 could reach 4 and 8, so
// cell 4 alone may be marked.
TEST_F(CabinetTest, ASelectedKnightMarksOnlyItsEmptyTargets) {
    enterCabinet("background_knight");
    jump(1, 8);
    tapAndWait(cellName(3), 0.35f);
    EXPECT_EQ(cabinet_->selectedKnight, 2);
    EXPECT_TRUE(blinking("knight_white_2"));
    for (int cell = 1; cell <= HXMinigameCabinet::kCells; ++cell) {
        EXPECT_EQ(blinking(cellName(cell)), cell == 4) << cell;
    }
    // Another knight takes the selection over; the first stops blinking.
    tapAndWait(cellName(7), 0.35f);
    EXPECT_EQ(cabinet_->selectedKnight, 3);
    EXPECT_FALSE(blinking("knight_white_2"));
    EXPECT_EQ(node(*cabinet_, "knight_white_2").getOpacity(), 255);
    EXPECT_TRUE(blinking(cellName(2)));
    EXPECT_TRUE(blinking(cellName(6)));
    EXPECT_FALSE(blinking(cellName(4)));
}

TEST_F(CabinetTest, AKnightJumpsToAMarkedCellOnly) {
    const struct {
        const char* name;
        int selectedCell;  // 0: no knight picked
        int tapped;
        bool moves;
    } cases[] = {
        {"a marked cell", 1, 6, true},
        {"the centre", 1, 5, false},
        {"an unmarked cell", 1, 2, false},
        {"no knight picked", 0, 6, false},
    };
    enterCabinet("background_knight");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.selectedCell != 0) {
            tapAndWait(cellName(c.selectedCell), 0.35f);
        }
        tapOn(cellName(c.tapped));
        // An accepted jump makes the puzzle busy at once, while a refused tap leaves it free.
        EXPECT_EQ(cabinet_->busy, c.moves);
        advance(0.35f);
        if (!c.moves) {
            EXPECT_EQ(cabinet_->knightOnCell, kStartCells);
            // A refused target keeps the knight selected, so the player can go on to choose
            // another cell.
            EXPECT_EQ(cabinet_->selectedKnight, c.selectedCell == 0 ? 0 : 1);
            startOver();
            continue;
        }
        // The departure cell is emptied, the target filled and the knight's own entry updated. If
        // one of the three were missed, the two arrays would disagree.
        EXPECT_EQ(cabinet_->knightOnCell.at(1), 0);
        EXPECT_EQ(cabinet_->knightOnCell.at(c.tapped), 1);
        EXPECT_EQ(cabinet_->cellOfKnight.at(1), c.tapped);
        EXPECT_EQ(cabinet_->selectedKnight, 0);
        EXPECT_EQ(node(*cabinet_, "knight_white_1").getPosition(), node(*cabinet_, cellName(c.tapped)).getPosition());
        // The marks fade out after the jump, so their opacity is read only after a further wait.
        advance(0.3f);
        for (int cell = 1; cell <= HXMinigameCabinet::kCells; ++cell) {
            EXPECT_EQ(node(*cabinet_, cellName(cell)).getOpacity(), 0) << cell;
        }
        startOver();
    }
}

TEST_F(CabinetTest, TheKnightsWinOnceTheColoursHaveChangedSides) {
    // A shortest exchange: every knight travels half-way round the ring of cells.
    constexpr std::array<std::pair<int, int>, 16> kSolution = {{{1, 6},
                                                                {3, 8},
                                                                {8, 1},
                                                                {7, 2},
                                                                {6, 7},
                                                                {1, 6},
                                                                {9, 4},
                                                                {2, 9},
                                                                {7, 2},
                                                                {6, 7},
                                                                {4, 3},
                                                                {9, 4},
                                                                {2, 9},
                                                                {3, 8},
                                                                {4, 3},
                                                                {8, 1}}};
    enterCabinet("background_knight");
    for (const auto& [from, to] : kSolution) {
        // Checked before each move, so no position on the way may count as a win.
        EXPECT_EQ(variable("knight_wins"), 0);
        jump(from, to);
    }
    advance(0.2f);
    EXPECT_EQ(cabinet_->cellOfKnight, (Knights{0, 9, 7, 3, 1}));
    EXPECT_EQ(variable("knight_wins"), 1);
    EXPECT_FALSE(cabinet_->minigameComplete);
    // The knights start in their corners again on the next visit.
    revisit();
    EXPECT_EQ(cabinet_->knightOnCell, kStartCells);
    EXPECT_EQ(variable("knight_wins"), 1);
}

// Writes the positions straight into cellOfKnight and asks for the check directly, so no time has
// to pass. The two knights of a colour are interchangeable, but one white at the bottom with the
// other still at the top is not enough.
TEST_F(CabinetTest, EitherWhiteOnEitherBottomCornerWins) {
    const struct {
        Knights cells;
        bool wins;
    } cases[] = {
        {{0, 7, 9, 1, 3}, true}, {{0, 9, 7, 1, 3}, true},  {{0, 7, 9, 3, 1}, true},
        {{0, 9, 7, 3, 1}, true}, {{0, 1, 3, 7, 9}, false}, {{0, 7, 1, 9, 3}, false},
    };
    enterCabinet("background_knight");
    for (const auto& c : cases) {
        // The counter is not reset between cases, so each case looks at its own increase.
        const int before = variable("knight_wins");
        cabinet_->cellOfKnight = c.cells;
        cabinet_->checkMinigame();
        EXPECT_EQ(variable("knight_wins") - before, c.wins ? 1 : 0) << c.cells.at(1) << c.cells.at(2);
    }
    // With the box on screen only the box is tested.
    showOnly("background_box");
    node(*cabinet_, "background_knight").setVisible(true);
    const int before = variable("knight_wins");
    cabinet_->checkMinigame();
    EXPECT_EQ(variable("knight_wins"), before);
}

TEST_F(CabinetTest, TheKnightsTakeNoTapsWhileTheirGateIsHidden) {
    enterCabinet("background_knight");
    // The flag of the first white knight serves as the gate here, while the board itself stays
    // visible.
    object(*cabinet_, "knight_white_1").shown = false;
    tapOn(cellName(1));
    EXPECT_FALSE(cabinet_->busy);
    EXPECT_EQ(cabinet_->selectedKnight, 0);
}

// Sends pairs of taps with no time between them. The second tap of each pair would select piece 2
// or move a knight if it were accepted.
TEST_F(CabinetTest, TapsWhileBusyAreLost) {
    enterCabinet();
    tapOn(pieceName(1));
    tapOn(pieceName(2));
    EXPECT_EQ(cabinet_->selectedPiece, 1);
    advance(0.6f);
    tapOn(placeName(1));
    tapOn(pieceName(2));
    EXPECT_EQ(cabinet_->selectedPiece, 0);
    showOnly("background_knight");
    advance(0.6f);
    tapOn(cellName(1));
    tapOn(cellName(6));
    EXPECT_EQ(cabinet_->knightOnCell, kStartCells);
    EXPECT_EQ(cabinet_->selectedKnight, 1);
}

// Each case starts from the box with piece 2 placed, then switches to its own board. The counters
// are compared as whole values, because startOver clears them, unlike revisit.
TEST_F(CabinetTest, TheSkipFinishesTheBoardOnScreen) {
    const struct {
        const char* name;
        std::string board;
        bool picked;
        int boxWins;
        int knightWins;
    } cases[] = {
        {"box, nothing picked", "background_box", false, 1, 0},
        {"box, a piece picked", "background_box", true, 1, 0},
        {"knights, nothing picked", "background_knight", false, 0, 1},
        {"knights, a knight picked", "background_knight", true, 0, 1},
        {"neither", "", false, 0, 0},
    };
    enterCabinet();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        place(2);
        showOnly(c.board);
        if (c.picked) {
            // Cell 3 holds knight 2, which is why knight_white_2 is the one tested for blinking
            // below.
            tapAndWait(c.board == "background_box" ? pieceName(5) : cellName(3), 0.35f);
        }
        cabinet_->completeMinigame();
        EXPECT_EQ(variable("box_wins"), c.boxWins);
        EXPECT_EQ(variable("knight_wins"), c.knightWins);
        EXPECT_EQ(cabinet_->selectedPiece, 0);
        advance(0.35f);
        if (c.boxWins == 1) {
            // Every piece is shown in its place, while the shown flags stay as they were.
            for (int piece = 1; piece <= HXMinigameCabinet::kPieces; ++piece) {
                EXPECT_EQ(node(*cabinet_, placeName(piece)).getOpacity(), 255) << piece;
                EXPECT_EQ(node(*cabinet_, pieceName(piece)).getOpacity(), 0) << piece;
                EXPECT_FALSE(blinking(pieceName(piece))) << piece;
                EXPECT_EQ(object(*cabinet_, placeName(piece)).shown, piece == 2) << piece;
            }
        }
        if (c.knightWins == 1) {
            EXPECT_EQ(cabinet_->selectedKnight, 0);
            EXPECT_FALSE(blinking("knight_white_2"));
            // The skip runs the script without moving the knights to a solved position.
            EXPECT_EQ(cabinet_->knightOnCell, kStartCells);
        }
        startOver();
    }
}

}  // namespace
