/*
 * Exercises a pipe puzzle whose three-sided pieces turn by 120 degrees until a trace from the
 * inlet, piece 0, finds no leak. A turn changes openSides at once and the sprite follows; then a
 * win test walks the wall through neighbours and openSides, adds a steam sprite for each leak, and
 * counts the wall as solved if there is none. The tests drive this by taps, by direct calls on
 * small hand-made layouts and by the skip, and count runs of the completion script through a
 * variable. Steam is shared state: win tests add to it and an accepted tap empties it, so tests
 * take a baseline or clear it first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/backends/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/SpriteBatch.h"
#include "game/app/HXGlobals.h"
#include "game/minigames/HXMinigameTubes.h"
#include "game/widgets/HXSprite.h"
#include "tests/game/minigames/MinigameTestFixture.h"
#include "tests/support/TestNames.h"

namespace {

constexpr float kPi = 3.1415925f;
constexpr int kColumns = 7;
// With 80-point pieces, neighbours in a row share a strip 20 points wide, which the test of
// overlapping boxes relies on.
constexpr int kSpacing = 60;  // between the pieces' corners; their 80-point boxes overlap
constexpr int kMargin = 40;

// The solved arrangement's start turns, each piece needing two more.
constexpr std::array<int, 12> kStartTurns = {9, 12, 15, 17, 20, 23, 28, 30, 33, 37, 40, 41};

// The pipes' close-up "bath": the board, then tube_1 .. tube_41 on a grid, odd pieces drawn with
// their junction right of the middle (anchor 0.55), even ones left of it (0.45).
std::string toiletScene() {
    std::string xml = R"(<scene type="minigame"/>
        <batch file="toilet_room"><sprite frame="toilet_wall" x="0" y="0"/></batch>
        <closeup name="bath" type="1">
            <batch file="toilet_bath"/>
            <sprite frame="board" name="background_bath" x="0" y="0"/>)";
    for (int piece = 1; piece <= HXMinigameTubes::kPieces; ++piece) {
        const bool right = piece % 2 == 1;
        // Piece 9, for instance, falls in column 1 of row 1, with its corner at (40 + 60, 40 + 60)
        // = (100, 100) and its junction at x = 100 + 0.55 * 80 = 144. Odd and even pieces also
        // differ in the angles of their sides, so the parity here must match the one the puzzle
        // uses.
        xml += "<sprite frame=\"" + std::string(right ? "pipe_right" : "pipe_left") + "\" name=\"tube_" +
               std::to_string(piece) + "\" x=\"" + std::to_string(kMargin + kSpacing * ((piece - 1) % kColumns)) +
               "\" y=\"" + std::to_string(kMargin + kSpacing * ((piece - 1) / kColumns)) + "\" xAnc=\"" +
               (right ? "0.55" : "0.45") + "\" z=\"1\"/>";
    }
    // The completion script adds one on each run, so the variable tells whether the story ran, and
    // whether it ran twice.
    xml += R"(</closeup>
        <script name="minigame">increase_variable(puzzles_solved);</script>)";
    return xml;
}

// The copies hold references of their own, so a puff can still be examined after the puzzle has
// dropped it.
std::vector<hx::RefPtr<HXSprite>> steamOf(const HXMinigameTubes& tubes) {
    return tubes.steam.snapshot();
}

// The helpers are public because lambdas in the test bodies call them through a TubesTest
// reference; a class derived from this one could not reach protected members that way.
class TubesTest : public MinigameTest {
public:
    void SetUp() override {
        MinigameTest::SetUp();
        addToiletAtlases();
        writeScene("toilet", toiletScene());
    }

    // The room's atlases for the texture set of the current screen.
    void addToiletAtlases() {
        addAtlas("toilet_room", {{"toilet_wall", 1280, 800}});
        addAtlas("toilet_bath",
                 {{"board", 800, 600}, {"pipe_right", 80, 80}, {"pipe_left", 80, 80}, {"steam", 40, 20}});
    }

    // Builds "toilet" through the class, with a recording HUD, and enters it.
    HXMinigameTubes& enterToilet() {
        tubes_ = reenter<HXMinigameTubes>("toilet");
        return *tubes_;
    }

    // Opens the pipes' close-up and waits until it takes taps.
    HXMinigameTubes& openBoard() {
        HXMinigameTubes& tubes = enterToilet();
        tubes.runScript("show_closeup(bath)");
        advance(0.4f);
        return tubes;
    }

    void tapPiece(int piece, hx::Vec2 offset = {}) const {
        // Calls the puzzle's touch handler directly, at the piece's place on the screen plus the
        // offset. enterToilet or openBoard must have set tubes_ before.
        tubes_->processMinigameWithTouch(screenPointOf("tube_" + std::to_string(piece), offset));
    }

    // Each start piece twice, waiting out every turn and its win test.
    void solveByTaps() {
        for (const int piece : kStartTurns) {
            for (int turn = 0; turn < 2; ++turn) {
                tapPiece(piece);
                // The wait has to outlast the turn and the win test after it, since a tap on a
                // busy board is refused and the piece would end up a turn short.
                advance(0.35f);
            }
        }
    }

    // A puff is entered twice, as a child of this batch and in the close-up's node list below, so
    // tests of its removal look at both.
    [[nodiscard]] hx::SpriteBatch* bathBatch() const { return tubes_->closeupBatches.at("bath"); }
    [[nodiscard]] const hx::RefVector<hx::Node>& bathNodes() const { return tubes_->closeupNodes.at("bath"); }

    // Where steam for (piece, side) starts: a steam distance from the piece along the side.
    [[nodiscard]] hx::Vec2 expectedSteamPosition(hx::Vec2 origin, float degrees) const {
        // The distance grows with the screen's scale factor. At 60 degrees the offset is about
        // (12.5, 21.7) times scaleFactor, with y upwards.
        const float r = 25 * scaleFactor;
        return {origin.x + r * std::cos(degrees * kPi / 180), origin.y + r * std::sin(degrees * kPi / 180)};
    }

    // A running total, to which entering the room adds as well, so tests compare it with a value
    // taken just before the step they look at.
    static int turnSounds() { return timesPlayed("kunst_rot"); }

    // Seals every side of every piece, so a test can lay out a few pipes of its own.
    static void closeEverything(HXMinigameTubes& tubes) {
        // Begins at 0 so that the inlet is closed too; a test then has to open it again for the
        // trace to get anywhere. A neighbour of -1 means a dead end, which leaks once the side is
        // open.
        for (int piece = 0; piece <= HXMinigameTubes::kPieces; ++piece) {
            tubes.setConnect(piece, -1, -1, -1);
            tubes.setStatus(piece, 0, 0, 0);
        }
    }

    HXMinigameTubes* tubes_ = nullptr;  // the puzzle on the stage, owned by the fixture
};

// --- set-up ---

TEST_F(TubesTest, TheStartArrangementLeaksOnlyAtTheInlet) {
    const int soundsBefore = turnSounds();
    HXMinigameTubes& tubes = enterToilet();
    // Entering gives each of the twelve start pieces one turn, and each turn plays the sound.
    EXPECT_EQ(turnSounds() - soundsBefore, 12);
    EXPECT_TRUE(tubes.leak);
    EXPECT_FALSE(tubes.minigameComplete);
    ASSERT_EQ(tubes.steam.size(), 1U);
    // Piece 9 no longer opens towards the inlet, so the trace stops there.
    EXPECT_EQ(std::count(tubes.unvisited.begin(), tubes.unvisited.end(), false), 1);
    // One turn on from the solved state. Side 2, the closed one, is the side that faces the inlet.
    EXPECT_EQ(tubes.openSides.at(9), (std::array<bool, 3>{true, true, false}));

    const HXSprite& puff = *tubes.steam.at(0);
    const hx::Vec2 upper = node(tubes, "tube_5").getPosition();
    const hx::Vec2 lower = node(tubes, "tube_21").getPosition();
    // The inlet has no sprite of its own in the scene, so its steam is placed by two pieces: at
    // tube_5's x and halfway between the heights of tube_5 and tube_21. Its angle follows the rule
    // for even pieces, 180 - 120 * 1 = 60 for side 1.
    const hx::Vec2 expected = expectedSteamPosition({upper.x, (upper.y + lower.y) / 2}, 60);
    EXPECT_NEAR(puff.getPositionX(), expected.x, 1e-3);
    EXPECT_NEAR(puff.getPositionY(), expected.y, 1e-3);
    // The angle runs counter-clockwise while a node's rotation runs clockwise, hence the minus
    // sign.
    EXPECT_FLOAT_EQ(puff.getRotation(), -60);
    EXPECT_EQ(puff.getTag(), 55);
    EXPECT_TRUE(puff.shown);
    EXPECT_EQ(puff.getParent(), bathBatch());
    EXPECT_TRUE(bathNodes().contains(&puff));
    // Made while the close-up was shut: it shows with the close-up.
    EXPECT_FALSE(puff.isVisible());
    tubes.runScript("show_closeup(bath)");
    EXPECT_TRUE(puff.isVisible());

    for (const int piece : kStartTurns) {
        EXPECT_FLOAT_EQ(node(tubes, "tube_" + std::to_string(piece)).getRotation(), 120) << piece;
    }
    EXPECT_FLOAT_EQ(node(tubes, "tube_10").getRotation(), 0);
}

// Each turn moves the three flags on by one side, the last going to the front: {1, 0, 1} becomes
// {1, 1, 0}, then {0, 1, 1}, then {1, 0, 1} again. The sprite's rotation is not wrapped and ends
// at 360. With 0 as the second argument the rotation is in place without any time passing.
TEST_F(TubesTest, ThreeTurnsBringAPieceBack) {
    HXMinigameTubes& tubes = enterToilet();
    const std::array<bool, 3> before = tubes.openSides.at(2);
    ASSERT_EQ(before, (std::array<bool, 3>{true, false, true}));
    tubes.rotateTube(2, 0);
    EXPECT_EQ(tubes.openSides.at(2), (std::array<bool, 3>{true, true, false}));
    tubes.rotateTube(2, 0);
    EXPECT_EQ(tubes.openSides.at(2), (std::array<bool, 3>{false, true, true}));
    tubes.rotateTube(2, 0);
    EXPECT_EQ(tubes.openSides.at(2), before);
    EXPECT_FLOAT_EQ(node(tubes, "tube_2").getRotation(), 360);
}

// Numbers past either end must leave both tables as they were and, in the query, give false. The
// copies are taken by value, so they cannot change along with the tables.
TEST_F(TubesTest, TablesOutsideTheBoardAreRefused) {
    HXMinigameTubes& tubes = enterToilet();
    const auto neighbours = tubes.neighbours;
    const auto open = tubes.openSides;
    tubes.setConnect(43, 1, 2, 3);
    tubes.setStatus(-1, 1, 1, 1);
    tubes.checkTube(42);
    tubes.checkTube(-5);
    EXPECT_EQ(tubes.neighbours, neighbours);
    EXPECT_EQ(tubes.openSides, open);
    EXPECT_FALSE(tubes.checkConnected(1, 99));
}

// --- the trace ---

struct TraceCase {
    const char* what;
    std::function<void(HXMinigameTubes&)> layOut;
    bool leaks;
    std::vector<std::array<int, 2>> steamAt;  // (piece, side) of each puff, in trace order
};

class TubesTraceTest : public TubesTest, public ::testing::WithParamInterface<TraceCase> {};

// Replaces the whole wall by a layout of one or two pieces behind the inlet and runs a single win
// test on it. Both the number of puffs and their order are compared, so a change in the order of
// the trace shows up here too.
TEST_P(TubesTraceTest, LeaksShowSteamOnTheOpenSide) {
    HXMinigameTubes& tubes = enterToilet();
    closeEverything(tubes);
    // The inlet opens on side 1 only, towards piece 1, so in each layout the trace enters through
    // piece 1.
    tubes.setConnect(0, -1, 1, -1);
    tubes.setStatus(0, 0, 1, 0);
    GetParam().layOut(tubes);
    // The win test does not remove older steam. The puff from entering the room is still in the
    // list, so the new ones start at this index.
    const std::size_t before = tubes.steam.size();
    tubes.checkMinigame();
    EXPECT_EQ(tubes.leak, GetParam().leaks);
    EXPECT_EQ(tubes.minigameComplete, !GetParam().leaks);
    const std::vector<hx::RefPtr<HXSprite>> puffs = steamOf(tubes);
    ASSERT_EQ(puffs.size() - before, GetParam().steamAt.size());
    for (std::size_t i = 0; i < GetParam().steamAt.size(); ++i) {
        const auto [piece, side] = GetParam().steamAt[i];
        // Sides lie 120 degrees apart: at 120, 0 and -120 on odd pieces, and at 180, 60 and -60 on
        // even ones.
        const float base = piece % 2 == 1 ? 120 : 180;
        const float degrees = base - 120 * static_cast<float>(side);
        const hx::Vec2 expected =
            expectedSteamPosition(node(tubes, "tube_" + std::to_string(piece)).getPosition(), degrees);
        const HXSprite& puff = *puffs[before + i];
        EXPECT_NEAR(puff.getPositionX(), expected.x, 1e-3) << piece << "/" << side;
        EXPECT_NEAR(puff.getPositionY(), expected.y, 1e-3) << piece << "/" << side;
        EXPECT_FLOAT_EQ(puff.getRotation(), -degrees) << piece << "/" << side;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, TubesTraceTest,
    ::testing::Values(TraceCase{"sides facing the inlet and the outlet are sealed, open or not",
                                [](HXMinigameTubes& pipes) {
                                    // Neighbour 0 is the inlet and 42 the outlet; an open side
                                    // towards either of them needs no partner that opens back.
                                    pipes.setConnect(1, 0, 42, 0);
                                    pipes.setStatus(1, 1, 1, 1);
                                },
                                false,
                                {}},
                      TraceCase{"an open side into a dead end",
                                [](HXMinigameTubes& pipes) {
                                    // Side 1 is open with nothing behind it and leaks. Side 2 is
                                    // closed, so its neighbour does not matter.
                                    pipes.setConnect(1, 0, -1, 42);
                                    pipes.setStatus(1, 1, 1, 0);
                                },
                                true,
                                {{1, 1}}},
                      TraceCase{"into a neighbour whose facing side is closed: steam on this side, not the neighbour's",
                                [](HXMinigameTubes& pipes) {
                                    pipes.setConnect(1, 0, 2, -1);
                                    pipes.setStatus(1, 1, 1, 0);
                                    // Piece 2 points back at piece 1 but is closed there. Its own
                                    // open side 0 leads nowhere, yet gives no steam, because the
                                    // trace never passes into piece 2.
                                    pipes.setConnect(2, -1, 1, -1);
                                    pipes.setStatus(2, 1, 0, 0);
                                },
                                true,
                                {{1, 1}}},
                      TraceCase{"into a neighbour with no side facing back",
                                [](HXMinigameTubes& pipes) {
                                    pipes.setConnect(1, 0, 2, -1);
                                    pipes.setStatus(1, 1, 1, 0);
                                    // None of piece 2's sides names piece 1, so the join fails
                                    // even though all its sides are open.
                                    pipes.setConnect(2, -1, 3, -1);
                                    pipes.setStatus(2, 1, 1, 1);
                                },
                                true,
                                {{1, 1}}},
                      TraceCase{"through an open pair on to the leaks behind it, depth first",
                                [](HXMinigameTubes& pipes) {
                                    pipes.setConnect(1, 0, 2, -1);
                                    pipes.setStatus(1, 1, 1, 1);
                                    // Piece 2 opens back to piece 1, so the trace goes on into it
                                    // and finds the leak on its side 1 before it returns to side 2
                                    // of piece 1. That gives the order (2, 1), (1, 2).
                                    pipes.setConnect(2, 1, -1, 42);
                                    pipes.setStatus(2, 1, 1, 1);
                                },
                                true,
                                {{2, 1}, {1, 2}}},
                      TraceCase{"a neighbour number outside the wall counts as sealed",
                                [](HXMinigameTubes& pipes) {
                                    // Among the numbers that are no piece, only -1 is a dead end;
                                    // 99 and -7 are treated like the inlet and the outlet and do
                                    // not leak.
                                    pipes.setConnect(1, 0, 99, -7);
                                    pipes.setStatus(1, 1, 1, 1);
                                },
                                false,
                                {}}),
    [](const ::testing::TestParamInfo<TraceCase>& test) {
        // The descriptions contain spaces and punctuation, which GoogleTest does not accept in
        // test names, so the cases are numbered instead.
        return hx::test::numberedName("Case", static_cast<int>(test.index));
    });

TEST_F(TubesTest, TheInletsOwnLeakPointsAtPieceNine) {
    HXMinigameTubes& tubes = enterToilet();
    closeEverything(tubes);
    // With -1 behind its open side the inlet itself leaks, and the trace ends before it reaches a
    // piece.
    tubes.setConnect(0, -1, -1, -1);
    tubes.setStatus(0, 0, 1, 0);
    tubes.steam.clear();
    tubes.checkMinigame();
    ASSERT_EQ(tubes.steam.size(), 1U);
    EXPECT_FLOAT_EQ(tubes.steam.at(0)->getRotation(), -60);
}

// --- steam ---

struct SteamCase {
    int piece;
    int side;
    float degrees;
    // True for the sides whose puff is drawn at half size.
    bool half;
};

class TubesSteamTest : public TubesTest, public ::testing::WithParamInterface<SteamCase> {};

// The anchor in the middle of the left edge makes a puff start at its position and stretch away
// along the side. The scale is read before any time passes, because the running actions may change
// it afterwards.
TEST_P(TubesSteamTest, PointsAlongTheSideAndShrinksAtTheEdge) {
    HXMinigameTubes& tubes = openBoard();
    tubes.steam.clear();
    const SteamCase& c = GetParam();
    tubes.showSteam(c.piece, c.side);
    ASSERT_EQ(tubes.steam.size(), 1U);
    const HXSprite& puff = *tubes.steam.at(0);
    EXPECT_FLOAT_EQ(puff.getRotation(), -c.degrees);
    EXPECT_FLOAT_EQ(puff.getAnchorPoint().x, 0);
    EXPECT_FLOAT_EQ(puff.getAnchorPoint().y, 0.5f);
    const float full = 0.75f * scaleFactor * spriteScale;
    EXPECT_FLOAT_EQ(puff.getScale(), c.half ? full / 2 : full);
    EXPECT_TRUE(puff.isVisible());
    EXPECT_EQ(puff.getNumberOfRunningActions(), 2U);
}

// The angles are written out rather than computed, so they check the rule independently: piece 41
// is odd, and side 2 gives 120 - 240 = -120. Piece 0, the inlet, counts as even.
INSTANTIATE_TEST_SUITE_P(Sides, TubesSteamTest,
                         ::testing::Values(SteamCase{1, 0, 120, true}, SteamCase{1, 1, 0, false},
                                           SteamCase{3, 2, -120, false}, SteamCase{2, 1, 60, true},
                                           SteamCase{2, 2, -60, false}, SteamCase{6, 0, 180, false},
                                           SteamCase{41, 2, -120, true}, SteamCase{0, 1, 60, false}));

// The small texture set halves every picture and the location doubles its sprites' scale; steam
// made at run time is scaled the same way, so it keeps its size next to the pipes.
TEST_F(TubesTest, SteamKeepsItsSizeOnTheSmallTextureSet) {
    // SetUp has already added atlases for the previous screen, so they must be added again after
    // the switch and before the puzzle is built.
    useScreen(480, 320);
    addToiletAtlases();
    ASSERT_FLOAT_EQ(spriteScale, 2);
    // Built but not entered yet, so the puff has not started to pulse.
    nextScene = "toilet";
    // Building the puzzle already runs the first win test, which is why a puff exists before the
    // room is entered.
    minigame_ = HXMinigameTubes::create();
    layer_ = minigame_.get();
    HXMinigameTubes& tubes = *static_cast<HXMinigameTubes*>(layer_);
    ASSERT_EQ(tubes.steam.size(), 1U);
    EXPECT_FLOAT_EQ(tubes.steam.at(0)->getScale(), 0.75f * scaleFactor * 2);
    EXPECT_FLOAT_EQ(node(tubes, "tube_1").getScale(), 2 * scaleFactor);
}

// A puff takes its visibility from the board at the moment it is made. The first one, made visible
// earlier, stays so; the second, added by a win test while the board is hidden, does not show.
TEST_F(TubesTest, SteamOfAHiddenBoardStaysInvisibleUntilTheNextTapReplacesIt) {
    HXMinigameTubes& tubes = openBoard();
    node(tubes, "background_bath").setVisible(false);
    tubes.checkMinigame();
    const std::vector<hx::RefPtr<HXSprite>> puffs = steamOf(tubes);
    ASSERT_EQ(puffs.size(), 2U);
    EXPECT_TRUE(puffs[0]->isVisible());
    EXPECT_FALSE(puffs[1]->isVisible());
    // Taps wait for the board.
    tapPiece(9);
    EXPECT_EQ(tubes.steam.size(), 2U);
    node(tubes, "background_bath").setVisible(true);
    tapPiece(9);
    EXPECT_TRUE(tubes.steam.empty());
}

TEST_F(TubesTest, TwoWinTestsLeaveTwoSetsThatTheNextTapRemoves) {
    HXMinigameTubes& tubes = openBoard();
    // Runs the win test again without a tap, so the same leak gets a second puff exactly on top of
    // the first.
    tubes.startMinigame();
    const std::vector<hx::RefPtr<HXSprite>> puffs = steamOf(tubes);
    ASSERT_EQ(puffs.size(), 2U);
    EXPECT_EQ(puffs[0]->getPosition(), puffs[1]->getPosition());
    tapPiece(9);
    EXPECT_TRUE(tubes.steam.empty());
    // Removal has to reach the batch, the close-up's node list and the running actions. The copies
    // keep the puffs alive so that all three can be read.
    for (const hx::RefPtr<HXSprite>& puff : puffs) {
        EXPECT_EQ(puff->getParent(), nullptr);
        EXPECT_FALSE(bathNodes().contains(puff.get()));
        EXPECT_EQ(puff->getNumberOfRunningActions(), 0U);
    }
}

// --- taps ---

TEST_F(TubesTest, ATapTurnsThePieceAndTestsOnceTheTurnIsOver) {
    HXMinigameTubes& tubes = openBoard();
    const int soundsBefore = turnSounds();
    tapPiece(9);
    EXPECT_EQ(turnSounds() - soundsBefore, 1);
    EXPECT_TRUE(tubes.busy);
    // The flags turn at once, the sprite follows.
    EXPECT_EQ(tubes.openSides.at(9), (std::array<bool, 3>{false, true, true}));
    EXPECT_FLOAT_EQ(node(tubes, "tube_9").getRotation(), 120);
    EXPECT_TRUE(tubes.steam.empty());
    // The sprite has finished its turn from 120 to 240 degrees, but the win test has not run yet,
    // so the old steam is gone and no new steam is there.
    advance(0.25f);
    EXPECT_FLOAT_EQ(node(tubes, "tube_9").getRotation(), 240);
    EXPECT_TRUE(tubes.steam.empty());
    advance(0.1f);
    EXPECT_FALSE(tubes.busy);
    // Steam now reaches past piece 9 into the turned pieces.
    EXPECT_FALSE(tubes.steam.empty());
    // An entry turns false once the trace has been there. Piece 9 now opens on side 2, so more
    // than the inlet is reached.
    EXPECT_GT(std::count(tubes.unvisited.begin(), tubes.unvisited.end(), false), 1);
}

TEST_F(TubesTest, RefusedTapsMoveNothingAndPlayNothing) {
    struct Case {
        const char* what;
        std::function<void(TubesTest&, HXMinigameTubes&)> prepare;
        hx::Vec2 point;  // offset from tube_9
    };
    const std::vector<Case> cases = {
        {"while busy", [](TubesTest&, HXMinigameTubes& t) { t.setBusy(1); }, {}},
        {"with the board hidden",
         [](TubesTest&, HXMinigameTubes& t) { node(t, "background_bath").setVisible(false); },
         {}},
        {"outside every piece", [](TubesTest&, HXMinigameTubes&) {}, {-2000, -2000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HXMinigameTubes& tubes = openBoard();
        c.prepare(*this, tubes);
        // Compared with its earlier value rather than with false, since in the first case the
        // board is busy before the tap and has to stay so.
        const bool busyBefore = tubes.busy;
        const auto open = tubes.openSides;
        const std::size_t steamBefore = tubes.steam.size();
        const int soundsBefore = turnSounds();
        tapPiece(9, c.point);
        EXPECT_EQ(turnSounds(), soundsBefore);
        EXPECT_EQ(tubes.openSides, open);
        EXPECT_EQ(tubes.steam.size(), steamBefore);
        EXPECT_EQ(tubes.busy, busyBefore);
        EXPECT_FLOAT_EQ(node(tubes, "tube_9").getRotation(), 120);
        leave();
    }
}

// The opacity of the pieces is restored before the tap is matched to one, so it happens even when
// nothing is hit, and the board does not become busy.
TEST_F(TubesTest, AMissStillResetsThePiecesOpacity) {
    HXMinigameTubes& tubes = openBoard();
    node(tubes, "tube_4").setOpacity(40);
    tapPiece(9, {-2000, -2000});
    EXPECT_EQ(node(tubes, "tube_4").getOpacity(), 255);
    EXPECT_FALSE(tubes.busy);
}

TEST_F(TubesTest, WhereBoxesOverlapTheNearerPieceTurns) {
    struct Case {
        float share;  // of the way from tube_9's junction to tube_10's
        int turned;
    };
    for (const Case& c : {Case{0.3f, 9}, Case{0.49f, 9}, Case{0.55f, 10}, Case{0.9f, 10}}) {
        SCOPED_TRACE(c.share);
        HXMinigameTubes& tubes = openBoard();
        const hx::Vec2 nine = node(tubes, "tube_9").getPosition();
        const hx::Vec2 ten = node(tubes, "tube_10").getPosition();
        const hx::Vec2 tapped = {nine.x + c.share * (ten.x - nine.x), nine.y};
        // Both boxes hold the two middle taps.
        if (c.share > 0.4f && c.share < 0.6f) {
            ASSERT_TRUE(node(tubes, "tube_9").getBoundingBox().containsPoint(tapped));
            ASSERT_TRUE(node(tubes, "tube_10").getBoundingBox().containsPoint(tapped));
        }
        const auto before = tubes.openSides;
        tapPiece(9, {tapped.x - nine.x, 0});
        const int other = c.turned == 9 ? 10 : 9;
        // The other piece is checked as well, because a tap in the shared strip must not turn
        // both.
        EXPECT_NE(tubes.openSides.at(c.turned), before.at(c.turned));
        EXPECT_EQ(tubes.openSides.at(other), before.at(other));
        leave();
    }
}

// --- the win and the skip ---

TEST_F(TubesTest, TwoMoreTurnsOfEachStartPieceSolveItOnlyAtTheLastTurn) {
    HXMinigameTubes& tubes = openBoard();
    for (std::size_t i = 0; i < kStartTurns.size(); ++i) {
        for (int turn = 0; turn < 2; ++turn) {
            tapPiece(kStartTurns.at(i));
            // Only the last of the 24 taps may solve the wall; after every other one the win test
            // must still find a leak.
            const bool last = i + 1 == kStartTurns.size() && turn == 1;
            advance(0.2f);
            // The win test waits for the turn.
            EXPECT_FALSE(tubes.minigameComplete);
            advance(0.15f);
            EXPECT_EQ(tubes.minigameComplete, last) << kStartTurns.at(i) << " turn " << turn;
        }
    }
    EXPECT_FALSE(tubes.leak);
    EXPECT_TRUE(tubes.steam.empty());
    EXPECT_EQ(variable("puzzles_solved"), 1);
    // A second test of the sealed wall does not run the story again.
    tubes.startMinigame();
    // The skip after a real win must not run the completion script a second time either.
    tubes.completeMinigame();
    EXPECT_EQ(variable("puzzles_solved"), 1);
}

TEST_F(TubesTest, TheSkipSolvesFromEveryStateOnce) {
    struct Case {
        const char* what;
        std::function<void(TubesTest&)> reach;
    };
    const std::vector<Case> cases = {
        {"at the start", [](TubesTest&) {}},
        {"in the middle of a turn", [](TubesTest& test) { test.tapPiece(9); }},
        {"after a few turns",
         [](TubesTest& test) {
             test.tapPiece(9);
             advance(0.35f);
             test.tapPiece(12);
             advance(0.35f);
         }},
        {"after the win", [](TubesTest& test) { test.solveByTaps(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The variable also outlives a visit, so it is set back here for each case to count from
        // zero.
        HXGameManager::sharedGameManager()->setVariable("puzzles_solved", "0");
        HXMinigameTubes& tubes = openBoard();
        // The case before left the flag in the profile.
        tubes.minigameComplete = false;
        c.reach(*this);
        const auto open = tubes.openSides;
        tubes.completeMinigame();
        EXPECT_TRUE(tubes.minigameComplete);
        // The pipes stay as they are.
        EXPECT_EQ(tubes.openSides, open);
        // Gives a pending turn and its win test time to finish before the count is read; a late
        // second run of the script would make it 2.
        advance(0.5f);
        EXPECT_EQ(variable("puzzles_solved"), 1);
        leave();
    }
}

// Only the solved flag comes back from the earlier visit. The pieces are turned and traced afresh,
// so the inlet leaks again although the flag is set, and that must neither clear the flag nor run
// the script again.
TEST_F(TubesTest, TheBoardStartsAgainOnEveryVisitWhileTheFlagIsKept) {
    HXMinigameTubes& solved = openBoard();
    solved.completeMinigame();
    leave();
    HXMinigameTubes& again = enterToilet();
    EXPECT_TRUE(again.minigameComplete);
    EXPECT_EQ(again.openSides.at(9), (std::array<bool, 3>{true, true, false}));
    EXPECT_EQ(again.steam.size(), 1U);
    EXPECT_EQ(variable("puzzles_solved"), 1);
}

// --- nothing left behind ---

// Whatever the way out, once the location is gone every steam sprite it made has left the batch,
// stopped puffing and is held by nothing but the test (the sanitizer build reports anything leaked).
TEST_F(TubesTest, SteamLeavesWithTheLayerAtEveryEnd) {
    struct Case {
        const char* what;
        std::function<void(TubesTest&, HXMinigameTubes&)> play;
    };
    const std::vector<Case> cases = {
        {"after a tap that removed the steam", [](TubesTest& test, HXMinigameTubes&) { test.tapPiece(9); }},
        {"with steam still shown",
         [](TubesTest& test, HXMinigameTubes&) {
             test.tapPiece(9);
             advance(0.35f);
         }},
        {"after the win", [](TubesTest& test, HXMinigameTubes&) { test.solveByTaps(); }},
        {"after the skip", [](TubesTest&, HXMinigameTubes& t) { t.completeMinigame(); }},
        {"with the board hidden",
         [](TubesTest&, HXMinigameTubes& t) {
             t.hideCloseUp();
             advance(0.5f);
             t.checkMinigame();
             // The last entry is the puff the win test has just added while the close-up was shut.
             EXPECT_FALSE(t.steam.at(t.steam.size() - 1)->isVisible());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HXMinigameTubes& tubes = openBoard();
        // Taken before the case plays, because a tap drops these puffs from the puzzle's list and
        // they could not be collected afterwards.
        std::vector<hx::RefPtr<HXSprite>> seen = steamOf(tubes);
        c.play(*this, tubes);
        for (const hx::RefPtr<HXSprite>& puff : steamOf(tubes)) {
            seen.push_back(puff);
        }
        ASSERT_FALSE(seen.empty());
        leave();
        for (const hx::RefPtr<HXSprite>& puff : seen) {
            EXPECT_EQ(puff->getParent(), nullptr);
            EXPECT_EQ(puff->getNumberOfRunningActions(), 0U);
        }
        // Counted once per entry of `seen`: only the test holds them now.
        for (const hx::RefPtr<HXSprite>& puff : seen) {
            // A puff present both before and after the case is in the list twice, so its reference
            // count must be 2, not 1. A higher count would mean that something besides the test
            // still holds it.
            const auto copies = static_cast<uint32_t>(std::count_if(
                seen.begin(), seen.end(), [&](const hx::RefPtr<HXSprite>& other) { return other == puff; }));
            EXPECT_EQ(puff->referenceCount(), copies);
        }
    }
}

}  // namespace
