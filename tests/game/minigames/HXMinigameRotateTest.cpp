/*
 * Tests a picture puzzle of nine pieces on a three by three grid, where each of four knobs turns
 * the four cells around it by a quarter. The tests read pieceOnCell for the rules and node
 * positions for the picture, and a script counter for the win. The turn helper waits out the
 * movement, since taps made during it are ignored.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "game/app/HXGlobals.h"
#include "game/minigames/HXMinigameRotate.h"
#include "tests/game/minigames/MinigameTestFixture.h"
#include "tests/support/TestNames.h"

namespace {

// The nine pieces 135 design points apart (at 1280 x 800 the cell step is 180 x 0.75 design points), the four knobs
// between them, and a completion script that counts its runs.
std::string pictureScene() {
    std::string xml = R"(<scene type="minigame"/>
        <batch file="picture">)";
    // Cells are numbered row by row from the top left: cell 6 gives row 1, column 2. Piece n is
    // described on cell n, which is the solved picture.
    for (int cell = 1; cell <= 9; ++cell) {
        const int row = (cell - 1) / 3;
        const int column = (cell - 1) % 3;
        xml += spriteXml("piece", hx::test::numberedName("k", cell), 440 + 135 * column, 200 + 135 * row);
    }
    // Knob 1 sits between cells 1, 2, 4 and 5, knob 2 between 2, 3, 5 and 6, knob 3 between 4, 5,
    // 7 and 8, knob 4 between 5, 6, 8 and 9.
    const std::array<std::array<int, 2>, 4> knobs = {{{575, 335}, {710, 335}, {575, 470}, {710, 470}}};
    for (int knob = 1; knob <= 4; ++knob) {
        const auto& [x, y] = knobs.at(static_cast<std::size_t>(knob - 1));
        xml += spriteXml("knob", hx::test::numberedName("rot", knob), x - 20, y - 20, 2);
    }
    xml += R"(</batch>
        <script name="minigame">increase_variable(pictures);</script>)";
    return xml;
}

// Indexed by cell, giving the piece on it, with slot 0 unused. The rows read 4 7 1, 9 2 3 and 8 5
// 6.
constexpr std::array<int, 10> kScrambled = {0, 4, 7, 1, 9, 2, 3, 8, 5, 6};

class RotateTest : public MinigameTest {
protected:
    void SetUp() override {
        MinigameTest::SetUp();
        addAtlas("picture", {{"piece", 130, 130}, {"knob", 40, 40}});
    }

    HXMinigameRotate* enterPicture() {
        rotate_ = enterMinigame<HXMinigameRotate>("kaktus", pictureScene(), [] { return HXMinigameRotate::create(); });
        return rotate_;
    }

    void turn(int knob) {
        tapOn(hx::test::numberedName("rot", knob));
        advance(0.6f);
    }

    HXMinigameRotate* rotate_ = nullptr;
};

TEST_F(RotateTest, StartsFromTheFixedScrambleWithThePiecesWhereTheCellsSay) {
    enterPicture();
    EXPECT_EQ(rotate_->pieceOnCell, kScrambled);
    // Piece 4 is on cell 1, piece 7 on cell 2 to its right and piece 9 on cell 4 below it.
    const hx::Vec2 four = node(*rotate_, "k4").getPosition();
    EXPECT_NEAR(node(*rotate_, "k7").getPositionX() - four.x, rotate_->step, 0.01f);
    EXPECT_NEAR(node(*rotate_, "k7").getPositionY(), four.y, 0.01f);
    EXPECT_NEAR(four.y - node(*rotate_, "k9").getPositionY(), rotate_->step, 0.01f);
    EXPECT_NEAR(node(*rotate_, "k9").getPositionX(), four.x, 0.01f);
    // Two quarter turns, matching the two times that knob 3 has to be undone in the next test.
    EXPECT_FLOAT_EQ(node(*rotate_, "rot3").getRotation(), 180);
}

TEST_F(RotateTest, UndoingTheScrambleSolvesItOnce) {
    enterPicture();
    // A knob turns clockwise only, so three turns stand for one turn back. Undoing knob 2 changes
    // the rows to 4 1 3, 9 7 2, 8 5 6; knob 3 twice, knob 4 and knob 1 then finish the picture.
    for (const int knob : {2, 3, 3, 4, 1}) {
        for (int times = 0; times < 3; ++times) {
            // Checked before each of the 15 turns, so an early win would fail here.
            ASSERT_FALSE(rotate_->minigameComplete);
            turn(knob);
        }
    }
    EXPECT_TRUE(rotate_->minigameComplete);
    EXPECT_EQ(variable("pictures"), 1);
    // Every piece is back on the grid where the description put it.
    const hx::Vec2 first = node(*rotate_, "k1").getPosition();
    for (int cell = 1; cell <= 9; ++cell) {
        const hx::Vec2 at = node(*rotate_, hx::test::numberedName("k", cell)).getPosition();
        EXPECT_NEAR(at.x - first.x, static_cast<float>((cell - 1) % 3) * rotate_->step, 0.01f) << cell;
        EXPECT_NEAR(first.y - at.y, static_cast<float>((cell - 1) / 3) * rotate_->step, 0.01f) << cell;
    }
}

TEST_F(RotateTest, ATurnBlocksTapsAndTestsForTheWinWhileThePiecesMove) {
    enterPicture();
    tapOn("rot2");
    const std::array<int, 10> afterOne = rotate_->pieceOnCell;
    advance(0.2f);
    tapOn("rot2");
    EXPECT_EQ(rotate_->pieceOnCell, afterOne);
    // Taps on the pieces do nothing.
    advance(0.4f);
    tapOn("k5");
    EXPECT_EQ(rotate_->pieceOnCell, afterOne);
}

// Fading either of these knobs blocks knob 2 as well, although knob 2 itself is opaque. Each is
// restored before the other is tried, so both conditions are tested alone.
TEST_F(RotateTest, KnobsMustBothBeOpaque) {
    enterPicture();
    for (const char* faded : {"rot1", "rot4"}) {
        SCOPED_TRACE(faded);
        node(*rotate_, faded).setOpacity(200);
        turn(2);
        EXPECT_EQ(rotate_->pieceOnCell, kScrambled);
        node(*rotate_, faded).setOpacity(255);
    }
}

// One turn first gives an arrangement that is neither the scramble nor the solution; the skip must
// leave it exactly so.
TEST_F(RotateTest, SkipCompletesWithoutMovingAPiece) {
    enterPicture();
    turn(1);
    const std::array<int, 10> before = rotate_->pieceOnCell;
    rotate_->completeMinigame();
    EXPECT_TRUE(rotate_->minigameComplete);
    EXPECT_EQ(rotate_->pieceOnCell, before);
    EXPECT_EQ(variable("pictures"), 1);
}

struct StepCase {
    const char* name;
    float height;
    float scale;
    float step;
};

class RotateStepTest : public RotateTest, public testing::WithParamInterface<StepCase> {};

TEST_P(RotateStepTest, TheCellStepShrinksOnShortScreens) {
    // Both globals are changed before entering, so that the scene is set up with them.
    screenSize.height = GetParam().height;
    scaleFactor = GetParam().scale;
    enterPicture();
    EXPECT_NEAR(rotate_->step, GetParam().step, 0.001f);
}

// At scale 0.8 the step is 180 * 0.8 = 144, and the 800-point design just fits 640. At 0.85 it
// would need 680, and the step is 180 * 0.85 * 0.75 = 114.75.
INSTANTIATE_TEST_SUITE_P(Screens, RotateStepTest,
                         testing::Values(StepCase{"tall_enough", 640, 0.8f, 144},
                                         StepCase{"short", 640, 0.85f, 114.75f}, StepCase{"design", 800, 1, 180}),
                         hx::test::CaseName());

}  // namespace
