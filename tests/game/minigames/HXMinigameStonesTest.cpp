/*
 * Exercises a sliding-stone puzzle: five stones move along fixed paths between six spots, one of
 * them empty, until stone i lies on spot i. A small hand-written scene and atlas stand behind it;
 * enterStones builds the puzzle and waits out the fade, and slide taps a stone and waits out its
 * move. The tests compare two things that must agree: the tables stoneOnSpot and spotOfStone,
 * which change at the tap, and the sprites, which follow over time. Expected positions come from
 * the same spot table that lays out the scene.
 */
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "game/app/HXGlobals.h"
#include "game/minigames/HXMinigameStones.h"
#include "game/scene/HXSceneBuilder.h"
#include "tests/game/minigames/MinigameTestFixture.h"
#include "tests/support/TestNames.h"

namespace {

// The centres of the six spots in the close-up (design points, y downwards), as the paths join them.
constexpr std::array<std::array<int, 2>, 6> kSpots = {
    {{170, 142}, {120, 238}, {312, 120}, {389, 255}, {322, 391}, {147, 386}}};

// The board in a close-up of 510 x 510 that the start script opens; stone i on spot i, its glow under it.
// Stone 3 may start off the board, and a completion script counts its runs.
std::string stonesScene(bool stoneThreeIn = true) {
    // The stones are written at their solved places, so the scramble the tests see comes from the
    // puzzle and not from this XML.
    std::string xml = R"(<scene type="minigame"/>
        <closeup name="stones" type="2">
            <batch file="stones"/>)";
    xml += spriteXml("board", "background_kamni", 0, 0, 0);
    for (int stone = 1; stone <= 5; ++stone) {
        const auto& [x, y] = kSpots.at(static_cast<std::size_t>(stone));
        const std::string name = std::to_string(stone);
        // Subtracting 30, half of the 60-point stone, turns a centre into the corner: spot 1 at
        // (120, 238) gives (90, 208).
        xml += spriteXml("stone", name, x - 30, y - 30, 2, stone == 3 && !stoneThreeIn ? R"(shown="false")" : "");
        std::string glow = R"(<sprite frame="glow" name=")";
        glow += name;
        glow += R"(_lighten" target=")";
        glow += name;
        glow += R"(" z="1" shown="false"/>)";
        xml += glow;
    }
    xml += R"(</closeup>
        <save>1_lighten 2_lighten 3_lighten 4_lighten 5_lighten 3</save>
        <script name="start">show_closeup(stones);</script>
        <script name="minigame">increase_variable(won);</script>)";
    return xml;
}

// Spot -> stone at the start, and the taps that bring every stone home from there.
constexpr std::array<int, 6> kStart = {5, 2, 1, 0, 3, 4};
// Each tap moves a stone into the gap the one before left: stone 3 goes from spot 4 to 3, stone 4
// from 5 to 4, stone 2 from 1 to 5, and so on. The 14th tap takes stone 2 from spot 0 to 2, which
// leaves the gap on spot 0.
const std::vector<int> kSolution = {3, 4, 2, 5, 1, 3, 4, 2, 5, 1, 2, 4, 3, 2};

class StonesTest : public MinigameTest {
protected:
    void SetUp() override {
        MinigameTest::SetUp();
        addBoardAtlas();
    }

    // The sizes are tied to other numbers here: 510 x 510 is what spotOffset hands to
    // closeupScale, and the 60-point stone is why stonesScene subtracts 30.
    void addBoardAtlas() { addAtlas("stones", {{"board", 510, 510}, {"stone", 60, 60}, {"glow", 60, 60}}); }

    HXMinigameStones* enterStones(bool stoneThreeIn = true) {
        stones_ = enterMinigame<HXMinigameStones>("hall_new", stonesScene(stoneThreeIn),
                                                  [] { return HXMinigameStones::create(); });
        // The close-up has faded in.
        advance(0.35f);
        return stones_;
    }

    // The wait covers the whole time the board is busy, not just the movement; with a shorter one
    // the next tap could be lost.
    void slide(int stone) {
        tapOn(std::to_string(stone));
        advance(0.65f);
    }

    [[nodiscard]] hx::Vec2 positionOf(int stone) const { return node(*stones_, std::to_string(stone)).getPosition(); }

    // Where spot `spot` lies relative to spot `from`, in the close-up's node space (y upwards).
    [[nodiscard]] static hx::Vec2 spotOffset(int spot, int from) {
        // Design distances need the close-up's scale before they can be compared with node
        // positions. Spot 3 seen from spot 2 is (389 - 312, 120 - 255) = (77, -135), times c.
        const float c = HXSceneBuilder::closeupScale({510, 510}, screenSize, scaleFactor);
        const auto& [x, y] = kSpots.at(static_cast<std::size_t>(spot));
        const auto& [fromX, fromY] = kSpots.at(static_cast<std::size_t>(from));
        return {static_cast<float>(x - fromX) * c, static_cast<float>(fromY - y) * c};
    }

    // Every stone lies on the spot the board says, measured from stone 2's spot.
    void expectStonesOnTheirSpots() const {
        // Measuring from one of the stones cancels the close-up's own origin, so only the layout
        // of the stones among themselves is compared.
        const hx::Vec2 reference = positionOf(2);
        const int referenceSpot = stones_->spotOfStone.at(2);
        for (int stone = 1; stone <= 5; ++stone) {
            const hx::Vec2 expected =
                spotOffset(stones_->spotOfStone.at(static_cast<std::size_t>(stone)), referenceSpot);
            EXPECT_NEAR(positionOf(stone).x - reference.x, expected.x, 0.01f) << stone;
            EXPECT_NEAR(positionOf(stone).y - reference.y, expected.y, 0.01f) << stone;
        }
    }

    // Null until enterStones runs, and replaced by each further visit, so the helpers that read it
    // need a visit first.
    HXMinigameStones* stones_ = nullptr;
};

TEST_F(StonesTest, EveryVisitStartsFromTheSameScrambleWithNoGlow) {
    enterStones();
    EXPECT_EQ(stones_->stoneOnSpot, kStart);
    // The inverse of kStart: spot 0 holds stone 5, so entry 5 is 0. Entry 0 belongs to no stone
    // and does not tell where the gap is, which is spot 3 here.
    EXPECT_EQ(stones_->spotOfStone, (std::array<int, 6>{0, 2, 1, 4, 5, 0}));
    EXPECT_FLOAT_EQ(stones_->sceneScale, scaleFactor);
    expectStonesOnTheirSpots();
    for (int stone = 1; stone <= 5; ++stone) {
        const std::string glow = hx::test::numberedName("", stone) + "_lighten";
        EXPECT_FALSE(object(*stones_, glow).shown) << glow;
        EXPECT_EQ(node(*stones_, glow).getOpacity(), 0) << glow;
    }
    // Stone 3 starts on spot 4, next to the gap on its own spot 3, so a single slide brings it
    // home and lights its glow. The second visit must show neither.
    slide(3);
    EXPECT_TRUE(object(*stones_, "3_lighten").shown);
    leave();
    enterStones();
    EXPECT_EQ(stones_->stoneOnSpot, kStart);
    EXPECT_FALSE(object(*stones_, "3_lighten").shown);
}

TEST_F(StonesTest, TapsCountOnlyWhileTheBoardAndStoneThreeAreFullyThere) {
    enterStones(false);
    const std::size_t sounds = effectsPlayed();
    tapOn("1");
    EXPECT_EQ(stones_->stoneOnSpot, kStart);
    EXPECT_EQ(effectsPlayed(), sounds);
    stones_->runScript("appear(3);");
    // Stone 3 is still fading in at this point, and being partly visible is not enough for a tap
    // to count.
    advance(0.15f);
    tapOn("1");
    EXPECT_EQ(stones_->stoneOnSpot, kStart);
    advance(0.2f);
    // One step below full opacity already blocks the board, so the condition is exactly 255.
    node(*stones_, "background_kamni").setOpacity(254);
    tapOn("1");
    EXPECT_EQ(stones_->stoneOnSpot, kStart);
    node(*stones_, "background_kamni").setOpacity(255);
    tapOn("1");
    EXPECT_EQ(stones_->spotOfStone.at(1), 3);
    // A single sound more than at the start also proves that the refused taps in between were
    // silent.
    EXPECT_EQ(effectsPlayed(), sounds + 1);
}

// Stone 5 lies on spot 0, which no path joins to the gap on spot 3. The tap still plays its sound,
// but it must not make the board busy, or the next tap would be lost for nothing.
TEST_F(StonesTest, AStoneWithNoEmptyNeighbourClicksAndStays) {
    enterStones();
    const std::size_t sounds = effectsPlayed();
    const hx::Vec2 before = positionOf(5);
    tapOn("5");
    EXPECT_EQ(effectsPlayed(), sounds + 1);
    EXPECT_EQ(stones_->stoneOnSpot, kStart);
    EXPECT_FALSE(stones_->busy);
    advance(0.65f);
    EXPECT_EQ(positionOf(5), before);
}

struct SlideCase {
    const char* name;
    int stone;
    int from;
    bool waitsFirst;  // a path run forwards pauses first; one run backwards pauses at the end
};

// GoogleTest finds this overload by argument type and prints the case's name in messages instead
// of its raw bytes.
void PrintTo(const SlideCase& slide, std::ostream* out) {
    *out << slide.name;
}

class StonesSlideTest : public StonesTest, public testing::WithParamInterface<SlideCase> {};

TEST_P(StonesSlideTest, AStoneSlidesToTheEmptySpotAndItsGlowFollows) {
    enterStones();
    const SlideCase& c = GetParam();
    const hx::Vec2 start = positionOf(c.stone);
    // Spot 3 is the gap in the start arrangement, so it is the target of both cases.
    const hx::Vec2 target = start + spotOffset(3, c.from);
    tapOn(std::to_string(c.stone));
    EXPECT_EQ(stones_->stoneOnSpot.at(3), c.stone);
    EXPECT_EQ(stones_->stoneOnSpot.at(static_cast<std::size_t>(c.from)), 0);
    EXPECT_TRUE(stones_->busy);
    advance(0.1f);
    EXPECT_EQ(positionOf(c.stone) == start, c.waitsFirst);
    // The glow of a stone coming home waits for the stone.
    const bool home = c.stone == 3;
    // The shown flag is already set while the stone slides; the opacity is what waits, still 0
    // after 0.33 s and 250 after 0.62 s.
    EXPECT_EQ(object(*stones_, "3_lighten").shown, home);
    advance(0.23f);
    EXPECT_NE(positionOf(c.stone), start);
    EXPECT_EQ(node(*stones_, "3_lighten").getOpacity(), 0);
    // After 0.47 s in total the stone has arrived in either direction, with the pause before or
    // after the movement.
    advance(0.14f);
    EXPECT_NEAR(positionOf(c.stone).x, target.x, 0.01f);
    EXPECT_NEAR(positionOf(c.stone).y, target.y, 0.01f);
    advance(0.15f);
    EXPECT_EQ(node(*stones_, "3_lighten").getOpacity(), home ? 250 : 0);
}

INSTANTIATE_TEST_SUITE_P(Paths, StonesSlideTest,
                         testing::Values(SlideCase{"home_from_spot_four_backwards", 3, 4, false},
                                         SlideCase{"from_spot_two_forwards", 1, 2, true}),
                         hx::test::CaseName());

TEST_F(StonesTest, AStoneLeavingHomeTakesItsGlowAlong) {
    enterStones();
    slide(3);
    ASSERT_EQ(node(*stones_, "3_lighten").getOpacity(), 250);
    slide(3);
    // The first slide left the gap on spot 4, so the second tap sends the stone back there.
    EXPECT_EQ(stones_->spotOfStone.at(3), 4);
    EXPECT_FALSE(object(*stones_, "3_lighten").shown);
    EXPECT_EQ(node(*stones_, "3_lighten").getOpacity(), 0);
}

TEST_F(StonesTest, ASecondTapWhileAStoneSlidesIsLost) {
    enterStones();
    tapOn("3");
    // By now the stone has reached its spot, but the board stays busy for the rest of the move. At
    // 0.65 s in total the same tap is accepted.
    advance(0.5f);
    const std::size_t sounds = effectsPlayed();
    tapOn("3");
    EXPECT_EQ(stones_->spotOfStone.at(3), 3);
    EXPECT_EQ(effectsPlayed(), sounds);
    advance(0.15f);
    tapOn("3");
    EXPECT_EQ(stones_->spotOfStone.at(3), 4);
}

TEST_F(StonesTest, TheLastStoneHomeSolvesTheBoardWhileItStillSlides) {
    enterStones();
    // Stops one tap short, so that the winning tap can be looked at before its slide has run.
    for (std::size_t tap = 0; tap + 1 < kSolution.size(); ++tap) {
        ASSERT_FALSE(stones_->minigameComplete) << tap;
        slide(kSolution.at(tap));
    }
    const int last = kSolution.back();
    const hx::Vec2 before = positionOf(last);
    tapOn(std::to_string(last));
    EXPECT_TRUE(stones_->minigameComplete);
    EXPECT_EQ(variable("won"), 1);
    EXPECT_EQ(positionOf(last), before);
    advance(0.65f);
    expectStonesOnTheirSpots();
    for (int stone = 1; stone <= 5; ++stone) {
        EXPECT_EQ(node(*stones_, hx::test::numberedName("", stone) + "_lighten").getOpacity(), 250) << stone;
    }
    // Solved: the stones no longer slide.
    tapOn("1");
    // Stone 1 lies next to the gap on spot 0 and would slide there if the board still took taps.
    EXPECT_EQ(stones_->spotOfStone.at(1), 1);
    EXPECT_EQ(variable("won"), 1);
}

TEST_F(StonesTest, StonesGoingRoundAndRoundStayOnTheirSpots) {
    enterStones();
    // Spot 3 is empty: each round of the gap moves the three stones of the loop 0-2-3-4 on by one
    // place, so three rounds take each stone once round the loop; six rounds, twice.
    for (int round = 0; round < 6; ++round) {
        // Starting with the gap on 3, the taps move 2 to 3, 0 to 2, 4 to 0 and 3 to 4, which puts
        // the gap back on 3. In the first round stone 1 goes from spot 2 over 3 to 4, stone 5 from
        // 0 to 2 and stone 3 from 4 to 0. An error that adds up over the 24 slides would show in
        // the positions.
        for (const int spot : {2, 0, 4, 3}) {
            slide(stones_->stoneOnSpot.at(static_cast<std::size_t>(spot)));
        }
    }
    EXPECT_EQ(stones_->stoneOnSpot, kStart);
    expectStonesOnTheirSpots();
}

TEST_F(StonesTest, TheSkipSolvesOnceAndLeavesTheStonesWhereTheyAre) {
    const struct {
        const char* name;
        std::vector<int> taps;
    } cases[] = {{"fresh", {}}, {"two moves in", {3, 4}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        enterStones();
        for (const int stone : c.taps) {
            slide(stone);
        }
        const std::array<int, 6> before = stones_->stoneOnSpot;
        stones_->completeMinigame();
        stones_->completeMinigame();
        EXPECT_TRUE(stones_->minigameComplete);
        EXPECT_EQ(variable("won"), 1);
        EXPECT_EQ(stones_->stoneOnSpot, before);
        leave();
        // Without this the next case would start from the solved flag and the count of this one,
        // and it expects to reach 1 again.
        HXGameManager::sharedGameManager()->clearProfile();
    }
}

class StonesScreenTest : public StonesTest, public testing::WithParamInterface<hx::Size> {};

TEST_P(StonesScreenTest, PathsFollowTheBoardOnEveryTextureSet) {
    // The screen has to be set first: the atlas added in SetUp belongs to the previous screen, so
    // it is added again for the new one.
    useScreen(GetParam().width, GetParam().height);
    addBoardAtlas();
    enterStones();
    // Stone 5 lies on spot 0, which only the path to spot 1 places.
    expectStonesOnTheirSpots();
    slide(1);
    expectStonesOnTheirSpots();
}

INSTANTIATE_TEST_SUITE_P(Screens, StonesScreenTest, testing::Values(hx::Size{1280, 800}, hx::Size{480, 320}),
                         hx::test::ScreenName());

}  // namespace
