/*
 * Deals, swaps and solves a row of thirteen bricks and compares the layer with a shuffle worked
 * out separately here. places maps a brick's number to the place it stands on, and the wall is
 * solved when every brick has its own number there. enterWall seeds the shared generator before
 * the scene is entered, which makes the deal repeatable. A first tap selects, a tap on another
 * brick swaps the two over 0.3 s, and a run of the completion script shows up in the variable
 * walls.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/base/Random.h"
#include "game/minigames/HXMinigameBricks.h"
#include "tests/game/minigames/MinigameTestFixture.h"
#include "tests/support/TestNames.h"

namespace {

// Thirteen bricks in one row on their places and a completion script that counts its runs.
std::string wallScene() {
    std::string xml = R"(<scene type="minigame"/>
        <batch file="wall">
            <sprite frame="wall" name="background_brick" x="40" y="200"/>)";
    // Places are 90 apart starting at 50, so brick 13 stands at 50 + 90 * 12 = 1130.
    for (int brick = 1; brick <= 13; ++brick) {
        xml += spriteXml("brick", hx::test::numberedName("k", brick), 50 + 90 * (brick - 1), 300);
    }
    xml += R"(</batch>
        <script name="minigame">increase_variable(walls);</script>)";
    return xml;
}

// The places the shuffle gives after seeding the generator with `seed`: ten draws of two bricks.
std::vector<int> dealOf(int64_t seed) {
    hx::Random generator;
    generator.seed(seed);
    std::vector<int> places;
    // Bricks index the list by their own number. The draws below reach 1 to 12, so entries 0, 13
    // and 14 keep their values.
    for (int place = 0; place < 15; ++place) {
        places.push_back(place);
    }
    for (int swap = 0; swap < 10; ++swap) {
        // Two separate statements fix the order of the draws. Both may give the same brick; the
        // swap then changes nothing but has still used up two numbers.
        const auto first = static_cast<std::size_t>(generator.lrand48() % 12 + 1);
        const auto second = static_cast<std::size_t>(generator.lrand48() % 12 + 1);
        std::swap(places.at(first), places.at(second));
    }
    return places;
}

class BricksTest : public MinigameTest {
protected:
    void SetUp() override {
        MinigameTest::SetUp();
        addAtlas("wall", {{"wall", 1200, 200}, {"brick", 80, 60}});
    }

    HXMinigameBricks* enterWall(int64_t seed) {
        hx::Random::shared().seed(seed);
        bricks_ = enterMinigame<HXMinigameBricks>("garden", wallScene(), [] { return HXMinigameBricks::create(); });
        return bricks_;
    }

    void tapBrick(int brick) { tapOn(hx::test::numberedName("k", brick)); }
    void swap(int first, int second) {
        tapBrick(first);
        advance(0.1f);
        tapBrick(second);
        // Waits out the 0.3 s of the swap, during which taps are lost.
        advance(0.35f);
    }
    // Swaps bricks until every one is home.
    void putInOrder() {
        for (int brick = 1; brick <= 13; ++brick) {
            // Finds the brick that stands on this brick's home. With places[2] = 5 and places[7] =
            // 2, brick 2 finds 7, and swapping them gives places[2] = 2 and places[7] = 5. Bricks
            // already home are not found again, so one pass is enough.
            const int atHome = static_cast<int>(std::find(bricks_->places.begin(), bricks_->places.end(), brick) -
                                                bricks_->places.begin());
            if (atHome != brick) {
                swap(brick, atHome);
            }
        }
    }

    HXMinigameBricks* bricks_ = nullptr;
};

TEST_F(BricksTest, TheDealIsTheGeneratorsDraws) {
    for (const int64_t seed : {1, 5, 42, 2024}) {
        SCOPED_TRACE(seed);
        enterWall(seed);
        EXPECT_EQ(bricks_->places, dealOf(seed));
        EXPECT_EQ(bricks_->places.at(13), 13);
        EXPECT_EQ(bricks_->selectedBrick, 0);
        // The sprites stand where their entries say: brick n on place p lies where place p is.
        const std::vector<int>& places = bricks_->places;
        for (int brick = 1; brick <= 13; ++brick) {
            const float x = node(*bricks_, hx::test::numberedName("k", brick)).getPositionX();
            // Brick 13 is never dealt away, so its sprite marks place 13 and the others are
            // measured from it. Place 4 lies 9 * 90 = 810 scene units to its left.
            const float expected =
                node(*bricks_, "k13").getPositionX() -
                static_cast<float>(13 - places.at(static_cast<std::size_t>(brick))) * 90 * scaleFactor;
            EXPECT_NEAR(x, expected, 0.01f) << brick;
        }
        leave();
    }
}

TEST_F(BricksTest, TheSelectedBrickStaysSelectedAndASecondOneSwaps) {
    enterWall(5);
    const std::vector<int> dealt = bricks_->places;
    tapBrick(3);
    advance(0.1f);
    tapBrick(3);
    // A second tap on the same brick does not deselect it, and its animation goes on.
    EXPECT_EQ(bricks_->selectedBrick, 3);
    EXPECT_GT(node(*bricks_, "k3").getNumberOfRunningActions(), 0u);
    tapBrick(13);
    EXPECT_EQ(bricks_->selectedBrick, 0);
    // Taps within the swap's 0.3 s are lost.
    tapBrick(1);
    EXPECT_EQ(bricks_->selectedBrick, 0);
    advance(0.35f);
    EXPECT_EQ(bricks_->places.at(3), dealt.at(13));
    EXPECT_EQ(bricks_->places.at(13), dealt.at(3));
    EXPECT_EQ(node(*bricks_, "k3").getOpacity(), 255);
}

TEST_F(BricksTest, SolvedOnlyOnceEveryBrickIsBackAfterASwap) {
    enterWall(5);
    putInOrder();
    EXPECT_TRUE(bricks_->minigameComplete);
    EXPECT_EQ(variable("walls"), 1);
}

TEST_F(BricksTest, SwappingTwoHomeBricksTakesThemAway) {
    enterWall(5);
    putInOrder();
    // Reset by hand so that the second solution can be told from the first. Brick 13 is left out
    // of the deal but can be swapped like the others.
    bricks_->minigameComplete = false;
    swap(13, 1);
    EXPECT_EQ(bricks_->places.at(13), 1);
    EXPECT_FALSE(bricks_->minigameComplete);
    swap(13, 1);
    EXPECT_TRUE(bricks_->minigameComplete);
    EXPECT_EQ(variable("walls"), 2);
}

TEST_F(BricksTest, TheBoardMustBeOpaque) {
    enterWall(5);
    // One step below full opacity is already enough for taps to be refused.
    node(*bricks_, "background_brick").setOpacity(254);
    tapBrick(2);
    EXPECT_EQ(bricks_->selectedBrick, 0);
}

TEST_F(BricksTest, SkipStopsEveryBrickAsItIs) {
    enterWall(5);
    const std::vector<int> dealt = bricks_->places;
    tapBrick(4);
    advance(0.3f);
    bricks_->completeMinigame();
    EXPECT_TRUE(bricks_->minigameComplete);
    EXPECT_EQ(variable("walls"), 1);
    // Skipping does not sort the wall: the bricks stay as dealt, and just the selected brick's
    // animation is ended and its opacity restored.
    EXPECT_EQ(bricks_->places, dealt);
    EXPECT_EQ(node(*bricks_, "k4").getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node(*bricks_, "k4").getOpacity(), 255);
}

}  // namespace
