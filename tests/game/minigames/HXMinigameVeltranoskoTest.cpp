/*
 * Checks a word puzzle through simulated taps: eleven letter sprites must be tapped in order, and
 * an arrow turns to each right one. Each test enters the location with the scene text of
 * portraitScene(), taps objects by name and moves time forward itself, because turns, busy windows
 * and the win test take time. Results come from the game's own fields, from the nodes in layer_
 * and from the script variable "spelt", which counts completions. Taps count only once the
 * close-up is open, so tests begin with open() unless the board's state is what they test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/minigames/HXMinigameVeltranosko.h"
#include "tests/game/minigames/MinigameTestFixture.h"

namespace {

// The portrait in a 800 x 600 close-up; the dial's centre is (400, 300). The first five letters lie
// where the arrow's turn takes each of its branches: right, up-right, the third letter down-left,
// straight up, up-left. The others stand in a row below.
std::string portraitScene(const std::string& latchActive = "false", const std::string& gateShown = "true") {
    // The raw string is closed and reopened so that the two flags land inside their attributes;
    // they are passed as text because they are pasted into the XML. The script adds one to "spelt"
    // each time it runs, which lets a test tell one completion from two.
    return R"(<scene type="minigame"/>
        <closeup name="portrait" type="1">
            <batch file="t2"/>
            <sprite frame="board" name="background_veltranosko" x="0" y="0"/>
            <sprite frame="arrow" name="strelka" x="390" y="250"/>
            <sprite frame="letter" name="v" x="570" y="270"/>
            <sprite frame="letter" name="e" x="511" y="129"/>
            <sprite frame="letter" name="l" x="229" y="411"/>
            <sprite frame="letter" name="t" x="370" y="70" shown=")" +
           gateShown + R"("/>
            <sprite frame="letter" name="r" x="229" y="129"/>
            <sprite frame="letter" name="a" x="70" y="530"/>
            <sprite frame="letter" name="n" x="150" y="530"/>
            <sprite frame="letter" name="o" x="310" y="530"/>
            <sprite frame="letter" name="s" x="390" y="530"/>
            <sprite frame="letter" name="k" x="470" y="530"/>
            <sprite frame="letter" name="o2" x="550" y="530"/>
            <sprite frame="lever" name="rychka" x="670" y="470" active=")" +
           latchActive + R"("/>
        </closeup>
        <save>rychka</save>
        <script name="minigame">increase_variable(spelt);</script>)";
}

// Serves both as the expected object list and as the tap sequence that solves the puzzle, so its
// order matters. The last entry is a second sprite for the letter "o", named apart from the
// eighth.
const std::vector<std::string> kWord = {"v", "e", "l", "t", "r", "a", "n", "o", "s", "k", "o2"};

class VeltranoskoTest : public MinigameTest {
protected:
    void SetUp() override {
        MinigameTest::SetUp();
        addPortraitAtlas();
    }

    void addPortraitAtlas() {
        // The scene places sprites by their corner, so these sizes fix the centres: the 20 x 100
        // arrow at (390, 250) is centred on (400, 300), and the 60 x 60 "v" at (570, 270) on (600,
        // 300), straight to its right. Another size would shift the angles the tests expect.
        addAtlas("t2", {{"board", 800, 600}, {"arrow", 20, 100}, {"letter", 60, 60}, {"lever", 60, 60}});
    }

    // Opens the close-up by script and lets 0.4 s pass before the first tap, since a tap on a
    // closed board is ignored. The returned game is the same object as layer_.
    HXMinigameVeltranosko* open(const std::string& xml = portraitScene()) {
        auto* game = enterMinigame<HXMinigameVeltranosko>("terrace2", xml);
        game->runScript("show_closeup(portrait);");
        advance(0.4f);
        return game;
    }

    // Taps each object and lets its animation and the win test's delay pass.
    void spell(const std::vector<std::string>& objects) {
        for (const std::string& name : objects) {
            tapOn(name);
            advance(0.6f);
        }
    }

    // Tests compare this with the arrow's scale, which stands for the normal size because the
    // arrow is not one of the objects that get pressed.
    [[nodiscard]] float scaleOf(const std::string& name) const { return node(*layer_, name).getScaleX(); }
    [[nodiscard]] float dialTurn() const {
        // std::fmod keeps the sign of its first argument, so a dial at -90 yields -90 and is
        // lifted to 270, the same direction. The tests therefore need not care which way round, or
        // through how many full turns, the arrow got there.
        const float turn = std::fmod(node(*layer_, "strelka").getRotation(), 360.0f);
        return turn < 0 ? turn + 360 : turn;
    }
};

TEST_F(VeltranoskoTest, SetUpNamesTheObjectsAndKeepsTheDialCentre) {
    HXMinigameVeltranosko* game = open();
    EXPECT_EQ(game->codeWord, "veltranosko");
    EXPECT_EQ(game->objectNames, kWord);
    // A step of -1 means that no letter has been accepted; after that it is the index of the last
    // right one.
    EXPECT_EQ(game->step, -1);
    EXPECT_EQ(game->dialCentre, node(*layer_, "strelka").getPosition());
}

TEST_F(VeltranoskoTest, TheDialTurnsToEachRightObject) {
    open();
    // Clockwise from down, left is 90, up is 180 and right is 270. The "v", centred at (600, 300),
    // so expects 270. The "l", centred at (259, 441), lies 141 to the left and 141 below the
    // dial's centre and expects 45.
    const struct {
        const char* object;
        float turn;  // degrees clockwise from pointing down
    } taps[] = {{"v", 270}, {"e", 225}, {"l", 45}, {"t", 180}, {"r", 135}};
    for (const auto& tap : taps) {
        tapOn(tap.object);
        advance(0.6f);
        EXPECT_NEAR(dialTurn(), tap.turn, 0.01f) << tap.object;
        // A pressed object shrinks to 0.8 of its normal size.
        EXPECT_NEAR(scaleOf(tap.object), 0.8f * scaleOf("strelka"), 1e-4f) << tap.object;
    }
    // Five right taps raise the step from -1 to 4.
    EXPECT_EQ(static_cast<HXMinigameVeltranosko*>(layer_)->step, 4);
}

TEST_F(VeltranoskoTest, TheWholeWordCompletesOnceHalfASecondAfterTheLastTap) {
    HXMinigameVeltranosko* game = open();
    // The first ten letters each get their 0.6 s, so only the last letter's delay is still open
    // when the clock is checked below.
    spell({kWord.begin(), kWord.end() - 1});
    tapOn(kWord.back());
    advance(0.4f);
    EXPECT_FALSE(game->minigameComplete);
    EXPECT_EQ(variable("spelt"), 0);
    // Brings the time since the last tap from 0.4 s to 0.6 s, across the half-second mark.
    advance(0.2f);
    EXPECT_TRUE(game->minigameComplete);
    EXPECT_EQ(variable("spelt"), 1);
    // The objects and the arrow stay as they are; further taps do nothing.
    const float turn = dialTurn();
    spell({"v", "e"});
    // 10 is the index of the eleventh letter, where the word ended.
    EXPECT_EQ(game->step, 10);
    EXPECT_FLOAT_EQ(dialTurn(), turn);
    EXPECT_EQ(variable("spelt"), 1);
}

// The eleventh letter repeats the eighth: either "o" object is accepted first.
class VeltranoskoEndingTest : public VeltranoskoTest, public ::testing::WithParamInterface<std::vector<std::string>> {};

TEST_P(VeltranoskoEndingTest, EitherUnpressedOStandsForTheEighthLetter) {
    HXMinigameVeltranosko* game = open();
    // Seven letters leave the eighth, an "o", due with both "o" sprites unpressed. Whichever is
    // tapped now, the other is left for the end; a game that compared object names instead of
    // letters would refuse "o2" here.
    spell({"v", "e", "l", "t", "r", "a", "n"});
    spell(GetParam());
    EXPECT_TRUE(game->minigameComplete);
    EXPECT_EQ(variable("spelt"), 1);
}

INSTANTIATE_TEST_SUITE_P(BothOrders, VeltranoskoEndingTest,
                         ::testing::Values(std::vector<std::string>{"o", "s", "k", "o2"},
                                           std::vector<std::string>{"o2", "s", "k", "o"}));

TEST_F(VeltranoskoTest, AWrongObjectUndoesTheAttemptAndThePressedOnesCountAgain) {
    HXMinigameVeltranosko* game = open();
    const float normal = scaleOf("strelka");
    spell({"v", "e", "l"});
    // The fourth letter, "t", is due, so "a" is wrong although it belongs to the word. The step
    // falls back within the tap itself, while the sizes and the arrow return during the busy
    // window.
    tapOn("a");
    EXPECT_TRUE(game->busy);
    EXPECT_EQ(game->step, -1);
    advance(0.6f);
    for (const std::string& name : kWord) {
        EXPECT_NEAR(scaleOf(name), normal, 1e-4f) << name;
    }
    EXPECT_NEAR(dialTurn(), 0, 0.01f);
    // Spelling the whole word from here shows that "v", "e" and "l" were released, since an object
    // that is still pressed is ignored.
    spell(kWord);
    EXPECT_TRUE(game->minigameComplete);
}

TEST_F(VeltranoskoTest, AWrongFirstTapMovesNothingButBlocksTaps) {
    HXMinigameVeltranosko* game = open();
    tapOn("k");
    EXPECT_TRUE(game->busy);
    EXPECT_EQ(game->step, -1);
    // Still busy: the right first letter is dropped by the class itself.
    advance(0.2f);
    game->processMinigameWithTouch(screenPointOf("v"));
    EXPECT_EQ(game->step, -1);
    // Makes 0.6 s since the wrong tap, so a dropped "v" that had been queued would show by now as
    // a turned dial or a shrunken letter.
    advance(0.4f);
    EXPECT_NEAR(dialTurn(), 0, 0.01f);
    EXPECT_NEAR(scaleOf("v"), scaleOf("strelka"), 1e-4f);
}

// Taps that must not take a step and set no busy window.
struct IgnoredTap {
    const char* why;
    std::string xml;
    bool openBoard;
    std::vector<std::string> before;
    const char* tapped;
    // The step expected after the ignored tap, which is the one the earlier taps reached: 1 after
    // "v" and "e".
    int step;
};

class VeltranoskoIgnoredTapTest : public VeltranoskoTest, public ::testing::WithParamInterface<IgnoredTap> {};

TEST_P(VeltranoskoIgnoredTapTest, TakesNoStepAndSetsNoBusyWindow) {
    const IgnoredTap& c = GetParam();
    // Enters without open(), because one case needs the close-up to stay closed.
    auto* game = enterMinigame<HXMinigameVeltranosko>("terrace2", c.xml);
    if (c.openBoard) {
        game->runScript("show_closeup(portrait);");
    }
    advance(0.4f);
    spell(c.before);
    tapOn(c.tapped);
    EXPECT_EQ(game->step, c.step) << c.why;
    // Read with no time passing after the tap, so a window set by that tap could not have run out
    // yet. Windows of the earlier taps ended inside spell().
    EXPECT_FALSE(game->busy) << c.why;
}

// The first three rows hold back the whole board, so even the right first letter is refused. In
// the last two the board is ready and the tapped object itself is the reason.
INSTANTIATE_TEST_SUITE_P(
    Cases, VeltranoskoIgnoredTapTest,
    ::testing::Values(IgnoredTap{"the latch is active", portraitScene("true"), true, {}, "v", -1},
                      IgnoredTap{"the fourth letter is not shown", portraitScene("false", "false"), true, {}, "v", -1},
                      IgnoredTap{"the board is closed", portraitScene(), false, {}, "v", -1},
                      IgnoredTap{"the object was pressed already", portraitScene(), true, {"v", "e"}, "e", 1},
                      IgnoredTap{"no object under the finger", portraitScene(), true, {"v"}, "strelka", 0}));

// The skip, from a fresh board, in the middle of the word and after a wrong letter: once only.
class VeltranoskoSkipTest : public VeltranoskoTest, public ::testing::WithParamInterface<std::vector<std::string>> {};

TEST_P(VeltranoskoSkipTest, CompletesOnceAndLeavesTheBoardAsItIs) {
    HXMinigameVeltranosko* game = open();
    spell(GetParam());
    const float turn = dialTurn();
    // Taken before the skip because the cases differ: 2 after three right letters, but -1 both on
    // a fresh board and after the wrong "k".
    const int stepBefore = game->step;
    game->completeMinigame();
    EXPECT_TRUE(game->minigameComplete);
    EXPECT_FLOAT_EQ(dialTurn(), turn);
    EXPECT_EQ(game->step, stepBefore);
    game->completeMinigame();
    EXPECT_EQ(variable("spelt"), 1);
}

INSTANTIATE_TEST_SUITE_P(States, VeltranoskoSkipTest,
                         ::testing::Values(std::vector<std::string>{}, std::vector<std::string>{"v", "e", "l"},
                                           std::vector<std::string>{"v", "k"}));

TEST_F(VeltranoskoTest, ComingBackKeepsTheFlagAndStartsTheWordAgain) {
    HXMinigameVeltranosko* game = open();
    spell(kWord);
    ASSERT_TRUE(game->minigameComplete);
    // The pointer is replaced because the new visit has its own game. Completion is carried over,
    // while the step, the pressed sizes and the dial start afresh.
    game = reenter<HXMinigameVeltranosko>("terrace2");
    EXPECT_TRUE(game->minigameComplete);
    EXPECT_EQ(game->step, -1);
    EXPECT_NEAR(scaleOf("v"), scaleOf("strelka"), 1e-4f);
    EXPECT_NEAR(dialTurn(), 0, 0.01f);
}

// Objects return to the size the scene gives them, which on compact screens is three quarters.
class VeltranoskoScreenTest : public VeltranoskoTest, public ::testing::WithParamInterface<hx::Size> {};

TEST_P(VeltranoskoScreenTest, ResetSizeMatchesTheArrow) {
    useScreen(GetParam().width, GetParam().height);
    addPortraitAtlas();
    HXMinigameVeltranosko* game = open();
    // Called with nothing pressed, so a reset that aimed at a fixed scale instead of the scene's
    // own would change the letter's size and show up against the arrow.
    game->resetButtons();
    advance(0.3f);
    EXPECT_FLOAT_EQ(scaleOf("v"), scaleOf("strelka"));
    EXPECT_FLOAT_EQ(scaleOf("v"), scaleFactor * spriteScale * compactFactor());
}

INSTANTIATE_TEST_SUITE_P(Screens, VeltranoskoScreenTest,
                         ::testing::Values(hx::Size{1280, 800}, hx::Size{1200, 800}, hx::Size{480, 320}));

}  // namespace
