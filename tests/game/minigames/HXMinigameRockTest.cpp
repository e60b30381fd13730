/*
 * Tests a ring puzzle in which twelve flowers must reach their own places, with the centre as the
 * one spare spot. A tapped ring flower goes into the empty centre; after that, a neighbour of the
 * gap can slide into it, or the centre flower can drop back there. The tests follow this through
 * two inverse arrays, the free place and each flower's rotation. The fixture's move helper waits
 * after each tap, because a tap during the busy window is ignored.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "game/minigames/HXMinigameRock.h"
#include "tests/game/minigames/MinigameTestFixture.h"
#include "tests/support/TestNames.h"

namespace {

// The clock in the location's own batch: the centre stone, the twelve flowers at their home places
// (radius 180 design points) and a completion script that counts its runs.
std::string rockScene() {
    std::string xml = R"(<scene type="minigame"/>
        <batch file="rock">
            <sprite frame="board" name="background_flowerclock" x="385" y="145"/>
            <sprite frame="stone" name="kamen" x="590" y="350"/>)";
    // Flower n's home is entry n - 1, going clockwise from the top around (640, 400), the middle
    // of the stone. Place 2, for instance, is 90 right and 156 up, which is 30 degrees at radius
    // 180.
    const std::array<std::array<int, 2>, 12> homes = {{{640, 220},
                                                       {730, 244},
                                                       {796, 310},
                                                       {820, 400},
                                                       {796, 490},
                                                       {730, 556},
                                                       {640, 580},
                                                       {550, 556},
                                                       {484, 490},
                                                       {460, 400},
                                                       {484, 310},
                                                       {550, 244}}};
    for (int flower = 1; flower <= 12; ++flower) {
        const auto& [x, y] = homes.at(flower - 1);
        // The table holds centres and the scene wants top left corners, so half of the 80-point
        // flower is taken off.
        xml += spriteXml("flower", hx::test::numberedName("cvet_", flower), x - 40, y - 40);
    }
    xml += R"(</batch>
        <script name="minigame_flowerclock">increase_variable(clock_wins);</script>)";
    return xml;
}

class RockTest : public MinigameTest {
protected:
    void SetUp() override {
        MinigameTest::SetUp();
        addAtlas("rock", {{"board", 510, 510}, {"stone", 100, 100}, {"flower", 80, 80}});
    }

    HXMinigameRock* enterRock() {
        rock_ = enterMinigame<HXMinigameRock>("rock", rockScene(), [] { return HXMinigameRock::create(); });
        return rock_;
    }

    void tapFlower(int flower) { tapOn(hx::test::numberedName("cvet_", flower)); }
    // A tap, then time for the slide, the busy window and the win test.
    void move(int flower) {
        tapFlower(flower);
        advance(0.6f);
    }

    [[nodiscard]] float rotationOf(int flower) const {
        return node(*rock_, hx::test::numberedName("cvet_", flower)).getRotation();
    }

    HXMinigameRock* rock_ = nullptr;
};

// Indexed by flower, giving its place: flower 1 starts on place 12. Slot 0 is 0, so that the table
// can be compared with placeOfFlower as a whole.
constexpr std::array<int, 13> kStart = {0, 12, 3, 1, 2, 6, 7, 8, 11, 4, 9, 5, 10};
// 24 moves from the start arrangement to the solved clock.
constexpr std::array<int, 24> kSolution = {9, 11, 5,  6, 7, 9, 11, 2, 4, 3,  1,  11,
                                           8, 12, 10, 9, 8, 2, 4,  3, 2, 11, 12, 11};

TEST_F(RockTest, SetUpMeasuresTheRingAndPlacesTheStartArrangement) {
    enterRock();
    EXPECT_NEAR(rock_->radius, 180 * scaleFactor, 0.01f);
    for (int flower = 1; flower <= 12; ++flower) {
        const int place = kStart.at(flower);
        EXPECT_EQ(rock_->placeOfFlower.at(flower), place) << flower;
        EXPECT_EQ(rock_->flowerAtPlace.at(place), flower) << flower;
        // A flower is upright at home and turns 30 degrees for each place away from it: flower 1
        // on place 12 stands at 330, flower 3 on place 1 at -60.
        EXPECT_FLOAT_EQ(rotationOf(flower), static_cast<float>(place - flower) * 30) << flower;
        const hx::Vec2 at = node(*rock_, hx::test::numberedName("cvet_", flower)).getPosition();
        const hx::Vec2 expected = rock_->placePosition(place);
        EXPECT_NEAR(at.x, expected.x, 0.01f) << flower;
        EXPECT_NEAR(at.y, expected.y, 0.01f) << flower;
    }
    EXPECT_EQ(rock_->flowerAtPlace.at(HXMinigameRock::kCentre), 0);
}

// Place 1 is at the top, not place 12, and y grows upwards. One place from each quarter is enough
// to fix both the start and the direction.
TEST_F(RockTest, PlacesRunClockwiseFromTheTop) {
    enterRock();
    const hx::Vec2 centre = rock_->placePosition(0);
    const struct {
        int place;
        float dx;
        float dy;
    } cases[] = {{1, 0, 1}, {4, 1, 0}, {7, 0, -1}, {10, -1, 0}};
    for (const auto& c : cases) {
        const hx::Vec2 at = rock_->placePosition(c.place);
        EXPECT_NEAR(at.x - centre.x, c.dx * rock_->radius, 0.01f) << c.place;
        EXPECT_NEAR(at.y - centre.y, c.dy * rock_->radius, 0.01f) << c.place;
    }
}

// The wrap serves the neighbours of places 1 and 12, which are one step past the ring. It is not a
// modulo: -1 and 14 come back unchanged.
TEST_F(RockTest, CellIndexWrapsOnlyJustPastTheRing) {
    const std::array<std::array<int, 2>, 6> cases = {{{0, 12}, {13, 1}, {1, 1}, {12, 12}, {-1, -1}, {14, 14}}};
    for (const auto& [place, wrapped] : cases) {
        EXPECT_EQ(HXMinigameRock::getCellIndex(place), wrapped) << place;
    }
}

// Flower 3 into the centre, then flower 1 across the top of the ring into place 1: it turns upright
// and the centre flower turns to the new free place.
TEST_F(RockTest, SlideAcrossTheTopTurnsBothFlowers) {
    enterRock();
    move(3);
    EXPECT_EQ(rock_->flowerAtPlace.at(0), 3);
    EXPECT_EQ(rock_->freePlace, 1);
    EXPECT_FLOAT_EQ(rotationOf(3), -60);
    move(1);
    EXPECT_EQ(rock_->placeOfFlower.at(1), 1);
    EXPECT_EQ(rock_->freePlace, 12);
    // Turns are relative, not set from the place: 330 plus 30 gives 360, not 0. The centre flower
    // follows the gap from place 1 back to 12, so it goes from -60 to -90.
    EXPECT_FLOAT_EQ(rotationOf(1), 360);
    EXPECT_FLOAT_EQ(rotationOf(3), -90);
}

// The gap has not moved while flower 5 was in the centre, so it keeps the 30 degrees it had on
// place 6.
TEST_F(RockTest, CentreFlowerGoesBackWithoutTurning) {
    enterRock();
    move(5);
    move(5);
    EXPECT_EQ(rock_->placeOfFlower.at(5), 6);
    EXPECT_EQ(rock_->flowerAtPlace.at(0), 0);
    EXPECT_FLOAT_EQ(rotationOf(5), 30);
}

TEST_F(RockTest, RefusedSlideMovesNothingButBlocksAndTestsLater) {
    enterRock();
    move(9);  // place 4 is free
    const auto before = rock_->placeOfFlower;
    const std::size_t sounds = effectsPlayed();
    const std::size_t actions = rock_->getNumberOfRunningActions();
    tapFlower(1);  // on place 12, far from place 4
    EXPECT_EQ(rock_->placeOfFlower, before);
    EXPECT_EQ(effectsPlayed(), sounds);
    EXPECT_TRUE(rock_->busy);
    EXPECT_GT(rock_->getNumberOfRunningActions(), actions);  // the busy window and the win test wait
}

// The two refusals differ from a refused slide: neither a busy board nor a hidden one starts a new
// busy window, as the last check shows.
TEST_F(RockTest, TapsWhileBusyOrWithTheBoardHiddenDoNothing) {
    enterRock();
    rock_->setBusy(1);
    const std::size_t sounds = effectsPlayed();
    tapFlower(3);
    EXPECT_EQ(rock_->flowerAtPlace.at(0), 0);
    EXPECT_EQ(effectsPlayed(), sounds);

    advance(1.1f);
    node(*rock_, "background_flowerclock").setVisible(false);
    tapFlower(3);
    EXPECT_EQ(rock_->flowerAtPlace.at(0), 0);
    EXPECT_FALSE(rock_->busy);
}

TEST_F(RockTest, SolvedOnlyWhenEveryFlowerIsHome) {
    enterRock();
    // Stops one move short, so that the last move alone can bring the win.
    for (std::size_t i = 0; i + 1 < kSolution.size(); ++i) {
        move(kSolution.at(i));
        ASSERT_FALSE(rock_->minigameComplete) << "after move " << i;
    }
    move(kSolution.back());
    EXPECT_TRUE(rock_->minigameComplete);
    EXPECT_EQ(variable("clock_wins"), 1);
    // The puzzle no longer hears taps.
    move(3);
    EXPECT_EQ(rock_->flowerAtPlace.at(0), 0);
    EXPECT_EQ(variable("clock_wins"), 1);
}

struct SkipCase {
    const char* name;
    int movesFirst;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// SkipCase; failures then print the case's name.
void PrintTo(const SkipCase& c, std::ostream* out) {
    *out << c.name;
}

class RockSkipTest : public RockTest, public testing::WithParamInterface<SkipCase> {};

// Covers a full ring, a taken centre, the solution's midpoint and a board already won. In the
// last, the counter must stay at 1. Flower 1 passed through 360 on its way, yet the angle expected
// here is exactly 0.
TEST_P(RockSkipTest, PutsEveryFlowerHomeAndCompletesOnce) {
    enterRock();
    for (int i = 0; i < GetParam().movesFirst; ++i) {
        move(kSolution.at(static_cast<std::size_t>(i)));
    }
    rock_->completeMinigame();
    EXPECT_TRUE(rock_->minigameComplete);
    EXPECT_EQ(variable("clock_wins"), 1);
    for (int flower = 1; flower <= 12; ++flower) {
        EXPECT_FLOAT_EQ(rotationOf(flower), 0) << flower;
        const hx::Vec2 at = node(*rock_, hx::test::numberedName("cvet_", flower)).getPosition();
        EXPECT_NEAR(at.x, rock_->placePosition(flower).x, 0.01f) << flower;
        EXPECT_NEAR(at.y, rock_->placePosition(flower).y, 0.01f) << flower;
    }
}

INSTANTIATE_TEST_SUITE_P(FromEveryState, RockSkipTest,
                         testing::Values(SkipCase{"start", 0}, SkipCase{"centre_taken", 1}, SkipCase{"half_way", 12},
                                         SkipCase{"already_solved", 24}),
                         hx::test::CaseName());

// The completed flag outlives the visit, but the arrangement does not: the flowers stand scrambled
// again.
TEST_F(RockTest, ComingBackKeepsTheFlagAndRestartsTheBoard) {
    enterRock();
    rock_->completeMinigame();
    leave();
    enterRock();
    EXPECT_TRUE(rock_->minigameComplete);
    EXPECT_EQ(rock_->placeOfFlower, kStart);
}

}  // namespace
