/*
 * Tests a close-up of three lianas held by knots, where breaking the last knot of a liana makes it
 * fall and the last liana solves the puzzle. A tap changes the shown flags and the current liana
 * at once, and the opacity follows in fades, so the tests look at flags right after a tap and at
 * opacity after a wait. Half-finished work on a liana is undone by touching another one, which
 * makes the order of taps matter. The flags are saved between visits, but the current liana is
 * not.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/minigames/HXMinigameLians.h"
#include "tests/game/minigames/MinigameTestFixture.h"
#include "tests/support/TestNames.h"

namespace {

using Knot = HXMinigameLians::Knot;

// Three lianas in an open close-up: liana 3 with knots 1 to 3, liana 5 with knots 1 and 7, liana 11
// with knot 1, which overlaps knot 1 of liana 5 (its centre 30 right and 20 down). The broken knots
// lie on the whole ones, hidden. Knots are 60 x 60, placed by their top-left corners.
constexpr const char* kDen = R"(<scene type="minigame"/>
<closeup name="lians" type="1">
    <batch file="den_test"/>
    <sprite frame="board" name="background_lians" x="0" y="0"/>
    <sprite frame="vine" name="l3" x="110" y="50"/>
    <sprite frame="vine" name="l5" x="310" y="50"/>
    <sprite frame="vine" name="l11" x="340" y="50"/>
    <sprite frame="knot" name="l3c1" x="100" y="100" z="2"/>
    <sprite frame="knot" name="l3c2" x="100" y="250" z="2"/>
    <sprite frame="knot" name="l3c3" x="100" y="400" z="2"/>
    <sprite frame="knot" name="l5c1" x="300" y="100" z="2"/>
    <sprite frame="knot" name="l5c7" x="300" y="400" z="2"/>
    <sprite frame="knot" name="l11c1" x="330" y="120" z="3"/>
    <sprite frame="broken" name="l3b1" target="l3c1" z="2" shown="false"/>
    <sprite frame="broken" name="l3b2" target="l3c2" z="2" shown="false"/>
    <sprite frame="broken" name="l3b3" target="l3c3" z="2" shown="false"/>
    <sprite frame="broken" name="l5b1" target="l5c1" z="2" shown="false"/>
    <sprite frame="broken" name="l5b7" target="l5c7" z="2" shown="false"/>
    <sprite frame="broken" name="l11b1" target="l11c1" z="3" shown="false"/>
</closeup>
<save>l3 l3c1 l3c2 l3c3 l3b1 l3b2 l3b3 l5 l5c1 l5c7 l5b1 l5b7 l11 l11c1 l11b1</save>
<script name="start">show_closeup(lians); start_minigame;</script>
<script name="minigame">increase_variable(won);</script>)";

// Matches the knots in the scene and has to be changed with it. Knot numbers may have gaps, as
// liana 5 has 1 and 7, so code must not count up from 1 to find them.
const std::vector<Knot> kKnots = {{3, 1}, {3, 2}, {3, 3}, {5, 1}, {5, 7}, {11, 1}};
const std::vector<int> kLianas = {3, 5, 11};

std::string lianName(int lian) {
    return hx::test::numberedName("l", lian);
}

// Knot {5, 7} gives l5c7, and brokenName gives l5b7 for the same knot.
std::string wholeName(Knot knot) {
    return hx::test::numberedName(lianName(knot.lian) + "c", knot.knot);
}

std::string brokenName(Knot knot) {
    return hx::test::numberedName(lianName(knot.lian) + "b", knot.knot);
}

// Opens the den before each test, so a test body starts with the close-up fully faded in and
// nothing touched.
class LiansTest : public MinigameTest {
protected:
    void SetUp() override {
        MinigameTest::SetUp();
        addAtlas("den_test", {{"board", 800, 600}, {"vine", 40, 500}, {"knot", 60, 60}, {"broken", 60, 60}});
        // Set before the first opening so that revisit and startOver enter the den in the same
        // way.
        openPuzzle = [this] { open(); };
        open();
    }

    // Enters "den" as the loader would and lets the close-up fade in.
    void open() {
        lians_ = enterMinigame<HXMinigameLians>("den", kDen, [] { return HXMinigameLians::createWithName("den"); });
        // Knots that are not yet fully opaque take no taps, so the fade has to end first.
        advance(0.35f);
    }

    // Taps the knot and lets its busy window pass.
    void breakKnot(Knot knot) const {
        tapOn(wholeName(knot));
        advance(0.35f);
    }

    // Breaks every knot of the liana and waits until it has fallen away.
    void dropLian(int lian) const {
        for (const Knot& knot : kKnots) {
            if (knot.lian == lian) {
                breakKnot(knot);
            }
        }
        advance(1.1f);
    }

    [[nodiscard]] bool shown(const std::string& name) const { return object(*lians_, name).shown; }
    [[nodiscard]] int opacityOf(const std::string& name) const { return node(*lians_, name).getOpacity(); }

    // The shown flags of every liana and knot, in a fixed order.
    [[nodiscard]] std::vector<bool> flags() const {
        // Holds 3 liana flags and then a whole and a broken flag for each of the 6 knots, 15 in
        // all. Comparing two such lists shows whether a tap changed the board anywhere.
        std::vector<bool> all;
        all.reserve(kLianas.size() + 2 * kKnots.size());
        for (const int lian : kLianas) {
            all.push_back(shown(lianName(lian)));
        }
        for (const Knot& knot : kKnots) {
            all.push_back(shown(wholeName(knot)));
            all.push_back(shown(brokenName(knot)));
        }
        return all;
    }

    HXMinigameLians* lians_ = nullptr;
};

// The flags swap with the tap, the sprites by the end of the fade. Liana 3 stays up because its
// knots 1 and 3 are still whole.
TEST_F(LiansTest, ATapBreaksTheKnotAndMakesItsLianaTheCurrentOne) {
    EXPECT_EQ(lians_->currentLian, 0);
    tapOn("l3c2");
    EXPECT_EQ(lians_->currentLian, 3);
    EXPECT_FALSE(shown("l3c2"));
    EXPECT_TRUE(shown("l3b2"));
    EXPECT_TRUE(lians_->busy);
    advance(0.35f);
    EXPECT_EQ(opacityOf("l3c2"), 0);
    EXPECT_EQ(opacityOf("l3b2"), 255);
    EXPECT_FALSE(lians_->busy);
    EXPECT_TRUE(shown("l3"));
}

// Both broken knots of liana 3 have their flags restored by the same tap that breaks a knot of
// liana 5, before any fade has run.
TEST_F(LiansTest, TouchingAnotherLianaTiesThePreviousOneAgain) {
    breakKnot({3, 1});
    breakKnot({3, 2});
    tapOn("l5c7");
    EXPECT_EQ(lians_->currentLian, 5);
    for (const Knot knot : {Knot{3, 1}, Knot{3, 2}}) {
        EXPECT_TRUE(shown(wholeName(knot))) << wholeName(knot);
        EXPECT_FALSE(shown(brokenName(knot))) << brokenName(knot);
    }
    advance(0.35f);
    EXPECT_EQ(opacityOf("l3c1"), 255);
    EXPECT_EQ(opacityOf("l3b2"), 0);
    EXPECT_EQ(opacityOf("l5b7"), 255);
}

// Liana 5 has two knots, so the second tap is the last one. The liana and its broken knots lose
// their flags at once, while the sprites remain for the time being.
TEST_F(LiansTest, TheLastKnotDropsTheLianaAfterAPauseAndBlocksTapsMeanwhile) {
    breakKnot({5, 1});
    const std::size_t sounds = effectsPlayed();
    tapOn("l5c7");
    for (const char* name : {"l5", "l5b1", "l5b7"}) {
        EXPECT_FALSE(shown(name)) << name;
    }
    EXPECT_EQ(effectsPlayed(), sounds + 1);
    EXPECT_EQ(lians_->liansLeft(), 2);
    // The removal runs again once the knot's fade is over: its sound a second time, and taps stay
    // blocked for a second from then on.
    advance(0.32f);
    EXPECT_EQ(effectsPlayed(), sounds + 2);
    EXPECT_EQ(opacityOf("l5"), 255);
    // This is 1.17 seconds after the tap. The block counts from the second removal at about 0.3,
    // so it ends near 1.3, between this check and the one at 1.37.
    advance(0.85f);
    EXPECT_TRUE(lians_->busy);
    EXPECT_LT(opacityOf("l5"), 255);
    advance(0.2f);
    EXPECT_FALSE(lians_->busy);
    EXPECT_EQ(opacityOf("l5"), 0);
    EXPECT_EQ(opacityOf("l5b1"), 0);
    EXPECT_FALSE(lians_->minigameComplete);
}

TEST_F(LiansTest, OfOverlappingKnotsTheOneNearestToTheFingerBreaks) {
    struct Case {
        const char* what;
        const char* aimedAt;
        hx::Vec2 offset;
        Knot broken;
    };
    // The first two offsets stay close to the centre aimed at, inside the area the two knots
    // share. The third goes left from x 330, which is where liana 11's knot begins, so it touches
    // liana 5's alone.
    const Case cases[] = {
        {"on both, nearer liana 5's", "l5c1", {5, -5}, {5, 1}},
        {"on both, nearer liana 11's", "l11c1", {-5, 5}, {11, 1}},
        {"on liana 5's alone", "l5c1", {-20, 20}, {5, 1}},
    };
    for (const Case& c : cases) {
        tapOn(c.aimedAt, c.offset);
        EXPECT_EQ(lians_->currentLian, c.broken.lian) << c.what;
        EXPECT_FALSE(shown(wholeName(c.broken))) << c.what;
        startOver();
    }
}

TEST_F(LiansTest, TapsThatBreakNothing) {
    struct Case {
        const char* what;
        std::function<void()> before;
        const char* aimedAt;
        hx::Vec2 offset;
    };
    const Case cases[] = {
        {"beside every knot", [] {}, "l3c3", {0, -100}},
        {"a broken knot's place",
         [this] {
             breakKnot({3, 2});
         },
         "l3c2",
         {}},
        {"a knot still fading in", [this] { node(*lians_, "l3c1").setOpacity(200); }, "l3c1", {}},
        {"the close-up closed",
         [this] {
             lians_->hideCloseUp();
             advance(0.35f);
         },
         "l3c1",
         {}},
    };
    for (const Case& c : cases) {
        c.before();
        // Taken after the case's preparation, which may already have broken a knot and made liana
        // 3 current.
        const int current = lians_->currentLian;
        const std::vector<bool> before = flags();
        tapOn(c.aimedAt, c.offset);
        EXPECT_EQ(flags(), before) << c.what;
        EXPECT_EQ(lians_->currentLian, current) << c.what;
        EXPECT_FALSE(lians_->busy) << c.what;
        startOver();
    }
}

// Either extra tap would show if it were accepted: l3c1 would tie liana 5 again, and l5c7 would
// break its last knot and drop it.
TEST_F(LiansTest, ATapWhileBusyDoesNothing) {
    tapOn("l5c1");
    const std::vector<bool> before = flags();
    const std::size_t sounds = effectsPlayed();
    // Through the layer, and straight to the handler past the layer's own test.
    tapOn("l3c1");
    lians_->processMinigameWithTouch(screenPointOf("l5c7"));
    EXPECT_EQ(flags(), before);
    EXPECT_EQ(lians_->currentLian, 5);
    EXPECT_EQ(effectsPlayed(), sounds);
}

// Liana 5 is left for last with one knot whole, so a single tap decides. The final wait runs past
// the second removal, which must not run the script again.
TEST_F(LiansTest, TheLastLianaCompletesAtOnceAndOnlyThen) {
    dropLian(3);
    dropLian(11);
    breakKnot({5, 1});
    EXPECT_FALSE(lians_->minigameComplete);
    EXPECT_EQ(variable("won"), 0);
    tapOn("l5c7");
    EXPECT_TRUE(lians_->minigameComplete);
    EXPECT_EQ(variable("won"), 1);
    // Before the liana has faded.
    EXPECT_EQ(opacityOf("l5"), 255);
    advance(1.5f);
    EXPECT_EQ(variable("won"), 1);
}

// The skip changes what is drawn and not the flags, so they are compared with a copy taken before
// it. In the solved state the script has run already, and the count has to stay at 1.
TEST_F(LiansTest, TheSkipClearsTheBoardFromAnyStateAndCompletesOnce) {
    const std::vector<PuzzleState> states = {
        {"untouched", [] {}},
        {"half way along a liana",
         [this] {
             breakKnot({3, 1});
         }},
        {"a liana gone", [this] { dropLian(11); }},
        {"already solved",
         [this] {
             dropLian(3);
             dropLian(5);
             dropLian(11);
             EXPECT_EQ(variable("won"), 1);
         }},
    };
    fromEachState(states, [this] {
        const std::vector<bool> before = flags();
        lians_->completeMinigame();
        EXPECT_TRUE(lians_->minigameComplete);
        EXPECT_EQ(variable("won"), 1);
        EXPECT_EQ(flags(), before);
        advance(0.35f);
        for (const Knot& knot : kKnots) {
            EXPECT_EQ(opacityOf(wholeName(knot)), 0) << wholeName(knot);
            EXPECT_EQ(opacityOf(brokenName(knot)), 0) << brokenName(knot);
        }
        EXPECT_EQ(opacityOf("l3"), 0);
        // The puzzle no longer takes taps.
        tapOn("l3c3");
        EXPECT_EQ(flags(), before);
    });
}

// With no current liana after the return, the first tap on liana 3 must not tie its broken knots
// again. Two are already broken, so l3c3 is the last, and with liana 11 gone just liana 5 is left.
TEST_F(LiansTest, BrokenKnotsAndFallenLianasAreKeptBetweenVisits) {
    dropLian(11);
    breakKnot({3, 1});
    breakKnot({3, 2});
    revisit();
    EXPECT_EQ(lians_->currentLian, 0);
    EXPECT_FALSE(shown("l11"));
    EXPECT_EQ(opacityOf("l11"), 0);
    EXPECT_FALSE(shown("l3c1"));
    EXPECT_TRUE(shown("l3b2"));
    EXPECT_EQ(opacityOf("l3b2"), 255);
    EXPECT_EQ(opacityOf("l3c2"), 0);
    // The liana left half broken still falls once its last knot breaks.
    tapOn("l3c3");
    EXPECT_FALSE(shown("l3"));
    EXPECT_EQ(lians_->liansLeft(), 1);
}

// The solved state is worked out again from the saved flags on entry. The script must stay silent
// both then and when the minigame is started once more, or its effects would repeat on each visit.
TEST_F(LiansTest, ASolvedDenStaysSolvedWithoutCompletingAgain) {
    dropLian(3);
    dropLian(5);
    dropLian(11);
    ASSERT_EQ(variable("won"), 1);
    revisit();
    EXPECT_TRUE(lians_->minigameComplete);
    EXPECT_EQ(lians_->liansLeft(), 0);
    EXPECT_EQ(variable("won"), 1);
    lians_->startMinigame();
    EXPECT_EQ(variable("won"), 1);
}

}  // namespace
