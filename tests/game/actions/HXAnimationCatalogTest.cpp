/*
 * Checks the animations of the catalog by name, row by row, in three groups: fixed ones, ones with
 * random draws, and ones that show sprite frames. A row gives the expected type, length and node
 * states, and the tests start the animation, advance the clock and compare. Random rows are
 * predicted by a second generator seeded like the shared one, which must draw the same numbers in
 * the same order. A last test compares the catalog with the names covered here and in the action
 * manager's tests, so an added animation has to be entered in one of these lists.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/actions/Animate.h"
#include "engine/actions/CallFuncN.h"
#include "engine/actions/EaseElasticIn.h"
#include "engine/actions/EaseElasticOut.h"
#include "engine/actions/EaseIn.h"
#include "engine/actions/EaseInOut.h"
#include "engine/actions/EaseOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/assets/SpriteFrame.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/backends/audio/AudioEngine.h"
#include "engine/nodes/Sprite.h"
#include "game/actions/HXAnimationCatalog.h"
#include "game/state/HXGameManager.h"
#include "tests/game/actions/AnimationFixture.h"

namespace {

constexpr float kS = AnimationFixture::kS;
constexpr float kK = AnimationFixture::kK;
constexpr float kC = AnimationFixture::kC;
// 2 x 0.75 = 1.5 on the fixture's screen.
constexpr float kU = kS * kC;  // the offsets marked with the compact factor

// What the node should look like `time` seconds after the animation starts.
struct Probe {
    double time;
    NodeState state;
};

// A row whose action depends on neither random draws nor sprite frames. `duration` is the whole
// action's or, for an endless row, one cycle's.
struct Row {
    std::string name;
    // The class of the outermost action. It is compared exactly, so a derived class does not
    // match.
    std::type_index kind;
    double duration;
    // Endless rows are expected to be a Repeat that runs kEndlessTimes.
    bool endless;
    // In rising order of time, because the clock only moves forward. For a row that ends, the last
    // probe has to lie at its end, as the test then expects no running action.
    std::vector<Probe> probes;
    // Set before the animation starts. Rows that fade in use 0, since from 255 their fade would
    // not show.
    int startOpacity = 255;
};

// Turns an action class into a value that a row can store and compare.
template <typename T>
std::type_index kind() {
    return typeid(T);
}

// An offset from the start position; rotation and scale keep the values of an untouched node.
NodeState moved(float x, float y, int opacity = 255) {
    return {.offset = {x, y}, .opacity = opacity};
}
NodeState turned(float degrees, int opacity = 255) {
    return {.rotation = degrees, .opacity = opacity};
}
// The scales are absolute, not factors on what the node had before. A node starts at 1.
NodeState scaled(float x, float y, int opacity = 255) {
    return {.scaleX = x, .scaleY = y, .opacity = opacity};
}
NodeState faded(int opacity) {
    return {.opacity = opacity};
}

// A one-way move of d seconds by (x, y) under an ease (or none).
Row move(const std::string& name, std::type_index type, double d, float x, float y) {
    // Only the end is probed, where the ease makes no difference; rows that test the curve itself
    // are written out with a probe on the way.
    return {name, type, d, false, {{d, moved(x, y)}}};
}

// Holds one row for each animation whose result is fixed. Rows that repeat forever give the length
// of one cycle and may be probed in the second: greenhouseHogPalm1 lasts 4.7 s and is probed at
// 7.3, which is 2.6 s into its next round. Rows that repeat a set number of times give the whole
// length, so hallRotate has 3 s for its three turns of 1 s. Factors of kU mark offsets that shrink
// on a compact screen, and factors of kS those that do not.
const std::vector<Row>& deterministicRows() {
    const auto seq = kind<hx::Sequence>();
    const auto spawn = kind<hx::Spawn>();
    const auto rep = kind<hx::Repeat>();
    const auto inOut = kind<hx::EaseInOut>();
    const auto easeOut = kind<hx::EaseOut>();
    const auto easeIn = kind<hx::EaseIn>();
    const auto fade = kind<hx::FadeTo>();
    const auto moveBy = kind<hx::MoveBy>();
    // The full scale of riverLilly, 4 x 0.75 = 3.
    const float lilly = kK * kC;
    // Half-way probes show which ease is in use. Ease-in squares the time, so treeSpikesRight has
    // covered a quarter, 240 x 1.5 / 4 = 90 points, at half time. Ease-out takes the square root,
    // so statueStoneUp has risen 600 x 0.707 = 424 by then. Ease-in-out is at one half:
    // courtyardDoor1 goes from 1 to 2.8 in width and stands at 1.9. The 2.044444 of treeSmoke is
    // 0.1 + 7/9 x (2.6 - 0.1).
    static const std::vector<Row> rows = {
        {"fadeIn", fade, 0.3, false, {{0.15, faded(127)}, {0.3, faded(255)}}, 0},
        {"fadeOut", fade, 0.3, false, {{0.15, faded(128)}, {0.3, faded(0)}}},
        {"fastFadeIn", fade, 0.1, false, {{0.1, faded(255)}}, 0},
        {"fastFadeOut", fade, 0.1, false, {{0.1, faded(0)}}},
        {"disappear", fade, 0, false, {{0, faded(0)}}},
        {"greenhouseAntlerL1", seq, 0.37, false, {{0.3, turned(30)}, {0.37, turned(0)}}},
        {"greenhouseAntlerR1", seq, 0.37, false, {{0.3, turned(-30)}, {0.37, turned(0)}}},
        {"greenhouseCutLeft", seq, 1.0, false, {{0.5, turned(30)}, {1.0, turned(30, 0)}}},
        {"greenhouseCutRight", seq, 1.0, false, {{0.5, turned(-30)}, {1.0, turned(-30, 0)}}},
        {"greenhouseHogPalm1", rep, 4.7, true, {{2.6, turned(5)}, {4.7, turned(0)}, {7.3, turned(5)}}},
        {"greenhouseHogPalm2", rep, 4.0, true, {{2.3, turned(-5)}, {4.0, turned(0)}}},
        {"courtyardDoor0", inOut, 0, false, {{0, scaled(0.7f * kK, kK)}}},
        {"courtyardDoor1",
         inOut,
         1,
         false,
         {{0.5, scaled(1 + (0.7f * kK - 1) / 2, 1 + (kK - 1) / 2)}, {1, scaled(0.7f * kK, kK)}}},
        {"courtyardDoor2", inOut, 1, false, {{1, scaled(kK, kK)}}},
        {"courtyardCrotchet", seq, 0.8, false, {{0.4, turned(-300)}, {0.8, turned(-270)}}},
        {"courtyardRuler",
         spawn,
         1.9,
         false,
         {{0.2, faded(255)}, {0.7, moved(30 * kU, 0)}, {1.9, moved(30 * kU, 100 * kU, 0)}},
         0},
        {"hallPlantFall", spawn, 1, false, {{0.9, turned(-100 * 0.383022f)}, {1, turned(-100, 0)}}},
        {"hallRotate", rep, 3, false, {{0.5, turned(40)}, {1, turned(0)}, {2.5, turned(40)}, {3, turned(0)}}},
        {"hallProf",
         spawn,
         6,
         false,
         {{0.5, {.offset = {-100 * kS / 6, 0}, .rotation = -15}}, {6, moved(-100 * kS, 0)}}},
        move("hallHogKnife", kind<hx::EaseElasticIn>(), 1.3, 0, -100 * kS),
        {"hallHogApple", easeIn, 1, false, {{0.5, moved(0, -25 * kS)}, {1, moved(0, -100 * kS)}}},
        {"labEye", rep, 6.73, true, {{6.53, faded(255)}, {6.73, faded(0)}, {13.26, faded(255)}}, 0},
        {"labPin", rep, 1, false, {{0.25, turned(-30)}, {0.5, turned(0)}, {0.75, turned(-30)}, {1, turned(0)}}},
        {"lab2Pestle",
         spawn,
         1.5,
         false,
         {{0.25, {.offset = {0, 40 * kS}, .rotation = 30}}, {0.5, moved(0, 0)}, {1.5, moved(0, 0)}}},
        move("libraryKnife", kind<hx::EaseElasticIn>(), 0.3, -50 * kS, 50 * kS),
        {"libraryBroom",
         easeIn,
         0.5,
         false,
         {{0.25, moved(30 * kS / 4, -100 * kS / 4)}, {0.5, moved(30 * kS, -100 * kS)}}},
        {"arrivalStone", seq, 1.3, false, {{1, moved(90 * kS, -50 * kS)}, {1.3, moved(0, 0)}}},
        move("arrivalNail", kind<hx::EaseElasticOut>(), 0.5, 90 * kS, -50 * kS),
        {"statueStoneDown", inOut, 0.5, false, {{0.25, moved(-15 * kS, -150 * kS)}, {0.5, moved(-30 * kS, -300 * kS)}}},
        move("statueStone9Down", inOut, 0.5, -120 * kS, -250 * kS),
        move("statueStone10Down", inOut, 0.5, -70 * kS, -200 * kS),
        move("statueStone11Down", inOut, 0.5, -30 * kS, -100 * kS),
        {"statueStoneUp",
         easeOut,
         0.5,
         false,
         {{0.25, moved(30 * kS * std::sqrt(0.5f), 300 * kS * std::sqrt(0.5f))}, {0.5, moved(30 * kS, 300 * kS)}}},
        move("statueStone9Up", easeOut, 0.5, 120 * kS, 250 * kS),
        move("statueStone10Up", easeOut, 0.5, 70 * kS, 200 * kS),
        move("statueStone11Up", easeOut, 0.5, 30 * kS, 100 * kS),
        move("statueStone12Up", easeOut, 0.5, -35 * kS, 0),
        move("statueStoneDownInstant", moveBy, 0, -30 * kS, -300 * kS),
        move("statueStone9DownInstant", moveBy, 0, -120 * kS, -250 * kS),
        move("statueStone10DownInstant", moveBy, 0, -70 * kS, -200 * kS),
        move("statueStone11DownInstant", moveBy, 0, -30 * kS, -100 * kS),
        move("statueStone12UpInstant", easeOut, 0, -35 * kS, 0),
        // The elastic in-out eases the whole 13 s sequence; its value at one half is one half.
        {"houseWindow",
         rep,
         13,
         true,
         {{6.5, scaled(1 + (0.9f * kK - 1) * (6.5f / 7.3f), 1 + (kK - 1) * (6.5f / 7.3f))}, {13, scaled(kK, kK)}}},
        {"houseLamplight",
         rep,
         0.62,
         true,
         {{0.27, scaled(0.8f * kK, 1.05f * kK)}, {0.62, scaled(1.2f * kK, 0.95f * kK)}}},
        {"houseCorkscrew",
         seq,
         1.7,
         false,
         {{0.1, turned(-5)}, {0.3, turned(5)}, {1.3, turned(-5)}, {1.4, turned(0)}, {1.7, moved(-50 * kS, 0)}}},
        {"houseTweezersPart1", kind<hx::RotateBy>(), 0.3, false, {{0.3, turned(5)}}},
        move("houseTweezersMoveIn", inOut, 0.5, 100 * kS, 22 * kS),
        move("houseTweezersMoveOut", inOut, 0.5, -150 * kS, -33 * kS),
        {"owlWing1", rep, 2, true, {{0.8, turned(0)}, {1, turned(-50)}, {2, turned(0)}}},
        {"owlWing2", rep, 2, true, {{0.8, turned(0)}, {1, turned(50)}, {2, turned(0)}}},
        move("gardenKolba", inOut, 0.5, 0, -100 * kU),
        move("gardenHand", inOut, 0.5, 0, 150 * kU),
        move("gardenHand2", inOut, 0.5, 0, -150 * kU),
        move("gargoyleHand", inOut, 0.5, 0, 75 * kU),
        {"riverLilly",
         seq,
         0.5,
         false,
         {{0.25, scaled(0.55f * lilly, 0.55f * lilly, 127)}, {0.5, scaled(lilly, lilly)}},
         0},
        move("riverCover", inOut, 0.5, -75 * kU, 75 * kU),
        move("riverUp", inOut, 1, 0, 500 * kS),
        move("riverDown", inOut, 1, 0, -500 * kS),
        move("hallDoor", inOut, 0.7, -300 * kU, 0),
        {"theatreRotate", inOut, 1, false, {{0.5, turned(45)}, {1, turned(90)}}},
        {"toiletBath",
         spawn,
         1,
         false,
         {{0.3, {.offset = {0, -700 * kS * std::sqrt(0.3f)}, .rotation = -40}},
          {1, {.offset = {0, -700 * kS}, .rotation = -40}}}},
        {"toiletSaw",
         rep,
         1.8,
         false,
         {{0.3, moved(-140 * kU, 140 * kU)},
          {0.6, moved(0, 0)},
          {1.5, moved(-140 * kU, 140 * kU)},
          {1.8, moved(0, 0)}}},
        move("waterfallDoor", inOut, 0.7, -300 * kU, -20 * kU),
        move("altarLeft", inOut, 0.7, 120 * kS, 0),
        move("altarRight", inOut, 0.7, -80 * kS, 0),
        {"liftJawUp", rep, 0.85, true, {{0.75, moved(0, 5 * kU)}, {0.85, moved(0, 0)}, {1.6, moved(0, 5 * kU)}}},
        {"liftJawDown", rep, 0.85, true, {{0.75, moved(0, -5 * kU)}, {0.85, moved(0, 0)}}},
        {"treeSmoke",
         spawn,
         2.5,
         false,
         {{0.75,
           {.offset = {0, 200 * kS * 0.3f},
            .scaleX = 0.1f + (1.3f * kS - 0.1f) / 2,
            .scaleY = 0.1f + (1.3f * kS - 0.1f) / 2,
            .opacity = 191}},
          {1, {.offset = {0, 200 * kS * 0.4f}, .scaleX = 2.044444f, .scaleY = 2.044444f, .opacity = 255}},
          {2.5, {.offset = {0, 200 * kS}, .scaleX = 1.3f * kS, .scaleY = 1.3f * kS, .opacity = 0}}},
         0},
        {"treeStone", spawn, 1, false, {{1, {.offset = {-100 * kS, -200 * kS}, .rotation = -540, .opacity = 0}}}},
        move("treeSteps", inOut, 1, 0, 70 * kS),
        {"treePump", rep, 2.2, false, {{0.2, moved(0, -50 * kS)}, {0.55, moved(0, 0)}, {2.2, moved(0, 0)}}},
        {"treeFall", spawn, 0.3, false, {{0.3, turned(-30, 0)}}},
        {"treeSpikesRight", easeIn, 0.7, false, {{0.35, moved(240 * kU / 4, 0)}, {0.7, moved(240 * kU, 0)}}},
        // The reverse of ease-in(2) is ease-in(1/2).
        {"treeSpikesLeft",
         easeIn,
         0.7,
         false,
         {{0.35, moved(-240 * kU * std::sqrt(0.5f), 0)}, {0.7, moved(-240 * kU, 0)}}},
        {"treeGlow", fade, 1, false, {{0.5, faded(127)}, {1, faded(255)}}, 0},
    };
    return rows;
}

using NamedAnimation = AnimationFixture;

TEST_F(NamedAnimation, EveryPlainRowBuildsItsActionAndEndsInItsState) {
    for (const Row& row : deterministicRows()) {
        SCOPED_TRACE(row.name);
        // The fixture is rebuilt by hand for each row, so each one gets a fresh node and library
        // and a clock at 0. The last row is left set up for the TearDown that the test framework
        // calls.
        TearDown();
        SetUp();
        // Has to come before the start, because a fade begins from the opacity the node has.
        node->setOpacity(static_cast<uint8_t>(row.startOpacity));
        hx::FiniteTimeAction* action = start(row.name);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(std::type_index(typeid(*action)), row.kind);
        if (row.endless) {
            auto* repeat = dynamic_cast<hx::Repeat*>(action);
            ASSERT_NE(repeat, nullptr);
            EXPECT_EQ(repeat->getTimes(), kEndlessTimes);
            // One cycle is measured here; the length of the Repeat itself would be that cycle
            // times 2147483647.
            EXPECT_NEAR(repeat->getInnerAction()->getDurationSeconds(), row.duration, 1e-5);
        } else {
            EXPECT_NEAR(action->getDurationSeconds(), row.duration, 1e-5);
        }
        for (const Probe& probe : row.probes) {
            // Actions of length 0, such as disappear, still need one update to take effect.
            // runUntil(0) would make none, so the earliest probe is moved to the first frame.
            runUntil(std::max<double>(probe.time, kFrame));
            expectState(*node, probe.state, row.name + " at " + std::to_string(probe.time) + " s");
        }
        // A finished action has been removed from the node, while an endless one must still be
        // there.
        EXPECT_EQ(node->getNumberOfRunningActions(), row.endless ? 1u : 0u);
    }
}

// --- rows with random draws: the draws are made in the stated order from the 48-bit generator ---

class RandomAnimation : public AnimationFixture {
protected:
    void SetUp() override {
        AnimationFixture::SetUp();
        // The fixture seeds the shared generator with the same number. From here on the two stay
        // in step only if the test draws as often as the library does.
        reference.seed(kSeed);
    }
    // Gives 0 to n - 1 and moves the reference on by one number, whatever n is. Calls must
    // therefore follow the order in which the library draws.
    int draw(int n) { return static_cast<int>(reference.lrand48() % n); }

    hx::Random reference;
};

struct ShakeRow {
    std::string name;
    // A value is its base plus its step times a draw from 0 to 99. For slowShake the duration runs
    // from 1.5 to 2.49 s and the angle from 4 to 5.98 degrees.
    double dBase, dStep, aBase, aStep;
};

TEST_F(RandomAnimation, ShakesDrawTheirDurationThenTheirAngle) {
    const std::vector<ShakeRow> rows = {
        {"slowShake", 1.5, 0.01, 4, 0.02},
        {"slowShake2", 2.5, 0.01, 2, 0.02},
        {"slowShake3", 3.5, 0.015, 2, 0.01},
    };
    for (const ShakeRow& row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        // Seeds both generators again, so the draws for a row must come after it and every row
        // starts from the same first number.
        SetUp();
        // Duration first, then angle. Swapping these two lines would give each the other's number.
        const double d = row.dBase + row.dStep * draw(100);
        const double a = row.aBase + row.aStep * draw(100);
        auto* repeat = dynamic_cast<hx::Repeat*>(start(row.name));
        ASSERT_NE(repeat, nullptr);
        EXPECT_EQ(repeat->getTimes(), kEndlessTimes);
        // One cycle swings out for d seconds and back for d seconds.
        EXPECT_NEAR(repeat->getInnerAction()->getDurationSeconds(), 2 * d, 1e-5);
        runUntil(d / 2);
        EXPECT_NEAR(node->getRotation(), -a / 2, 1e-3);  // ease-in-out is one half at one half
        runUntil(d);
        EXPECT_NEAR(node->getRotation(), -a, 1e-3);
        runUntil(2 * d);
        // The end of the first cycle is also the start of the second, and the node is upright in
        // both.
        EXPECT_NEAR(node->getRotation(), 0, 1e-3);
    }
}

struct PulseRow {
    std::string name;
    // The half period in seconds before the draw is added. The draw adds up to range - 1
    // hundredths, so waterFlow takes 0.2 to 0.39 s and skyLight 1 to 1.99 s.
    double base;
    int range;
    // The opacity at the dim end; the bright end is 255 in both rows.
    int low;
};

TEST_F(RandomAnimation, PulsesDrawTheirHalfPeriod) {
    const std::vector<PulseRow> rows = {{"skyLight", 1, 100, 0}, {"waterFlow", 0.2, 20, 200}};
    for (const PulseRow& row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        const double d = row.base + 0.01 * draw(row.range);
        auto* repeat = dynamic_cast<hx::Repeat*>(start(row.name));
        ASSERT_NE(repeat, nullptr);
        EXPECT_EQ(repeat->getTimes(), kEndlessTimes);
        // The first half period goes down to `low`, the second back up to 255.
        runUntil(d);
        EXPECT_NEAR(node->getOpacity(), row.low, 1);
        runUntil(2 * d);
        EXPECT_NEAR(node->getOpacity(), 255, 1);
    }
}

struct RhythmRow {
    std::string name;
    int range;
    // The shortest delay of each of the two rhythms, in seconds; up to range - 1 hundredths are
    // drawn on top.
    double firstBase, secondBase;
    // The length of the flicker itself, which follows the delay in each cycle.
    double beat;
};

// Gives the length of one cycle of a branch, and checks on the way that the branch repeats without
// end. It cannot use ASSERT, which needs a function that returns nothing. A branch that is no
// Repeat is therefore reported and gives 0, a length that no row here expects.
double branchCycle(hx::Spawn& spawn, std::size_t branch) {
    auto* repeat = dynamic_cast<hx::Repeat*>(spawn.getMember(branch));
    EXPECT_NE(repeat, nullptr);
    if (repeat == nullptr) {
        return 0;
    }
    EXPECT_EQ(repeat->getTimes(), 2147483647u);
    return repeat->getInnerAction()->getDurationSeconds();
}

TEST_F(RandomAnimation, FlickersRunTwoRhythmsWithTheirOwnDelays) {
    const std::vector<RhythmRow> rows = {
        {"lampLight", 200, 1.5, 1.5, 0.1},
        {"lightningLight", 200, 1.5, 1.5, 0.1},
        {"courtyardOwlEyes", 300, 3, 2, 0.2},
        {"labLightning", 200, 1.5, 1.5, 0.1},
    };
    for (const RhythmRow& row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        // Both draws happen before either cycle is compared, the first branch taking the first
        // number.
        const int r1 = draw(row.range);
        const int r2 = draw(row.range);
        auto* spawn = dynamic_cast<hx::Spawn*>(start(row.name));
        ASSERT_NE(spawn, nullptr);
        ASSERT_EQ(spawn->getMemberCount(), 2u);
        // For courtyardOwlEyes the first cycle is 3 + 0.01 x r1 + 0.2, somewhere from 3.2 to 6.19
        // s; the second starts from 2 and is from 2.2 to 5.19 s.
        EXPECT_NEAR(branchCycle(*spawn, 0), row.firstBase + 0.01 * r1 + row.beat, 1e-5);
        EXPECT_NEAR(branchCycle(*spawn, 1), row.secondBase + 0.01 * r2 + row.beat, 1e-5);
    }
}

TEST_F(RandomAnimation, LampLightGoesDarkWhenItsFirstRhythmBeats) {
    const double first = 1.5 + 0.01 * draw(200);
    const double second = 1.5 + 0.01 * draw(200);
    start("lampLight");
    // Either branch may be the one that beats first, depending on the draws.
    const double earlier = std::min(first, second);
    runUntil(earlier - 0.01);
    EXPECT_EQ(node->getOpacity(), 255);
    // If the beats were less than 0.1 s apart they would overlap, and the opacity could not be put
    // down to one of them. The fixed seed gives the same draws on each run, so the same checks are
    // made each time.
    if (std::abs(first - second) > 0.1) {
        // The middle of the beat, well away from both of its edges.
        runUntil(earlier + 0.05);
        EXPECT_EQ(node->getOpacity(), 0);
        runUntil(earlier + 0.1);
        EXPECT_EQ(node->getOpacity(), 255);
    }
}

TEST_F(RandomAnimation, LabLightningPlaysTheThunderOnEachBeat) {
    // Empties the record of played sounds, so the counts below start from 0.
    hx::AudioEngine::resetShared();
    HXGameManager::resetShared();
    const double first = 1.5 + 0.01 * draw(200);
    const double second = 1.5 + 0.01 * draw(200);
    start("labLightning");
    const auto thunders = [] {
        const auto played = hx::AudioEngine::shared().snapshot().played;
        // Only the end of the path is compared, so the folder in front of it does not matter.
        return std::count_if(played.begin(), played.end(),
                             [](const std::string& file) { return file.ends_with("SFX/Sounds/lab_lightning.wav"); });
    };
    // Just short of the earlier beat, when no delay has run out yet.
    runUntil(std::min(first, second) - 0.01);
    EXPECT_EQ(thunders(), 0);
    runUntil(std::max(first, second) + 0.01);
    // One thunder from each rhythm. The count is two as long as the earlier rhythm has not come
    // round again before the later one first beats. The seed fixes both delays, so another seed
    // may need this looked at again.
    EXPECT_EQ(thunders(), 2);
    // The base fixture does not reset the game manager, so this test does it to leave nothing
    // behind.
    HXGameManager::resetShared();
}

TEST_F(RandomAnimation, LianJumpsByItsDrawnDistances) {
    // Across first, then down. The factor is 2 x 0.75 = 1.5, so h is from 150 to 298.5 points and
    // v from 300 to 598.5.
    const double h = (100 + draw(100)) * kS * kC;
    const double v = (200 + draw(200)) * kS * kC;
    hx::FiniteTimeAction* action = start("courtyardLian");
    ASSERT_NE(action, nullptr);
    EXPECT_NEAR(action->getDurationSeconds(), 1.7, 1e-5);
    runUntil(1.7);
    // The jump ends 0.7 v below its start, after two full turns and fully faded out.
    expectState(*node, {.offset = {static_cast<float>(h), static_cast<float>(-0.7 * v)}, .rotation = 720, .opacity = 0},
                "courtyardLian at its end");
}

TEST_F(RandomAnimation, EachBuildDrawsAfresh) {
    // Two sprites given the same flicker get their own delays: the second takes the next draws.
    draw(200);
    // This draw and the one before stand for the two delays of the first build and are thrown
    // away.
    draw(200);
    const int third = draw(200);
    start("lampLight");
    // Built but not run, as the drawn delay can be read from the action's structure.
    auto* spawn = dynamic_cast<hx::Spawn*>(library().getActionByName("lampLight"));
    ASSERT_NE(spawn, nullptr);
    // The third number of the sequence is the first delay of the second build. Had the library
    // kept its earlier draws or its action, the first number would show up here instead.
    EXPECT_NEAR(branchCycle(*spawn, 0), 1.5 + 0.01 * third + 0.1, 1e-5);
}

// --- frame animations: frames come from the sprite-frame cache by name ---

struct FrameRow {
    std::string name;
    // The frame name, with %d where the number goes.
    std::string format;
    // Both ends are included: 1 and 6 mean six frames.
    int first, last;
    double secondsPerFrame;
    uint64_t times;  // 0: played once, without a repeat
    // Whether the sprite gets its own frame back at the end. It is checked just for rows that play
    // once, since an endless row has no end to look at.
    bool restores;
};

class FrameAnimation : public AnimationFixture {
protected:
    void SetUp() override {
        AnimationFixture::SetUp();
        // Leaves the cache empty, so a test sees no frames but those it adds itself.
        hx::SpriteFrameCache::resetShared();
        // Frames here have no texture. The tests compare frame pointers and never draw, so none is
        // needed.
        original = hx::SpriteFrame::create(nullptr, hx::Rect(0, 0, 8, 8));
        sprite = hx::Sprite::createWithSpriteFrame(original.get());
        // Actions of a node that is not on the stage stay paused, so the sprite has to enter like
        // the fixture's own node.
        sprite->onEnter();
    }
    void TearDown() override {
        // Lets go of the sprite and its frame before the base class drains the pool and resets the
        // action manager, so the sprite drops its actions while that manager is still there.
        sprite = nullptr;
        original = nullptr;
        AnimationFixture::TearDown();
        hx::SpriteFrameCache::resetShared();
    }
    static void addFrames(const std::string& format, int first, int last) {
        for (int i = first; i <= last; ++i) {
            std::string name = format;
            // Puts the number in place of the two characters of %d: door%d.png and 3 give
            // door3.png. A format without %d would make replace throw.
            name.replace(name.find("%d"), 2, std::to_string(i));
            hx::SpriteFrameCache::shared().addSpriteFrame(hx::SpriteFrame::create(nullptr, hx::Rect(8.0f * i, 0, 8, 8)),
                                                          name);
        }
    }
    // Returns the cached object itself, so tests can compare it with the sprite's frame by
    // address.
    static hx::SpriteFrame* cached(const std::string& format, int number) {
        std::string name = format;
        name.replace(name.find("%d"), 2, std::to_string(number));
        return hx::SpriteFrameCache::shared().findSpriteFrame(name);
    }

    hx::RefPtr<hx::SpriteFrame> original;
    hx::RefPtr<hx::Sprite> sprite;
};

TEST_F(FrameAnimation, EveryFrameRowShowsItsFramesInTurn) {
    const std::vector<FrameRow> rows = {
        {"greenhouseDoorOpen", "door%d.png", 1, 6, 0.07, 0, false},
        {"courtyardAnts", "ant%d.png", 1, 4, 0.1, kEndlessTimes, false},
        {"courtyardAntAnim", "ant_anim_%d.png", 1, 3, 0.1, kEndlessTimes, false},
        {"hallSign", "sign%d.png", 1, 7, 0.1, 0, true},
        {"hallHogCoffee", "coffee-anim-%d.png", 1, 10, 0.1, 2, true},
        {"lab2Bubbles", "pusiri%d.png", 1, 4, 0.1, kEndlessTimes, false},
    };
    for (const FrameRow& row : rows) {
        SCOPED_TRACE(row.name);
        // The fresh set-up also empties the frame cache, which is why the frames of a row are
        // added after it.
        TearDown();
        SetUp();
        addFrames(row.format, row.first, row.last);
        hx::FiniteTimeAction* action = start(row.name, sprite.get());
        ASSERT_NE(action, nullptr);
        // Points at the action that shows the frames: the whole action for a row played once, the
        // inner one for a repeated row.
        hx::FiniteTimeAction* animation = action;
        if (row.times == 0) {
            EXPECT_EQ(dynamic_cast<hx::Repeat*>(action), nullptr);
        } else {
            auto* repeat = dynamic_cast<hx::Repeat*>(action);
            ASSERT_NE(repeat, nullptr);
            EXPECT_EQ(repeat->getTimes(), row.times);
            animation = repeat->getInnerAction();
        }
        ASSERT_NE(dynamic_cast<hx::Animate*>(animation), nullptr);
        const int count = row.last - row.first + 1;
        EXPECT_NEAR(animation->getDurationSeconds(), count * row.secondsPerFrame, 1e-5);
        for (int i = 0; i < count; ++i) {
            // Looks at the middle of each frame's time, at 0.25 s for the third frame of 0.1 s. At
            // the moment of the change itself, rounding could show either neighbour.
            runUntil((i + 0.5) * row.secondsPerFrame);
            EXPECT_EQ(sprite->getSpriteFrame(), cached(row.format, row.first + i)) << "frame " << i;
        }
        if (row.times == 0) {
            // A little past the end, so the action has finished and a restoring one has put the
            // first picture back.
            runUntil(count * row.secondsPerFrame + 0.01);
            EXPECT_EQ(sprite->getSpriteFrame(), row.restores ? original.get() : cached(row.format, row.last));
        }
    }
}

TEST_F(FrameAnimation, MissingFramesHoldThePreviousOneAndKeepTheLength) {
    // Out of the seven signs only 2, 3 and 6 exist.
    addFrames("sign%d.png", 2, 3);
    addFrames("sign%d.png", 6, 6);
    hx::FiniteTimeAction* action = start("hallSign", sprite.get());
    ASSERT_NE(action, nullptr);
    // All seven places count, present or not: 7 x 0.1 s.
    EXPECT_NEAR(action->getDurationSeconds(), 0.7, 1e-5);
    // Sign 1 has nothing before it and takes the first frame found, 2. Signs 4 and 5 hold 3, and
    // sign 7 holds 6.
    const int shown[] = {2, 2, 3, 3, 3, 6, 6};
    for (int i = 0; i < 7; ++i) {
        runUntil((i + 0.5) * 0.1);
        EXPECT_EQ(sprite->getSpriteFrame(), cached("sign%d.png", shown[i])) << "frame " << i;
    }
}

TEST_F(FrameAnimation, WithoutAnyFrameTheSpriteKeepsItsPictureForTheLength) {
    hx::FiniteTimeAction* action = start("greenhouseDoorOpen", sprite.get());
    ASSERT_NE(action, nullptr);
    // Nothing was added to the cache, yet the six places of 0.07 s still make 0.42 s, so whatever
    // is timed to follow the animation is not moved.
    EXPECT_NEAR(action->getDurationSeconds(), 6 * 0.07, 1e-5);
    runUntil(0.2);
    EXPECT_EQ(sprite->getSpriteFrame(), original.get());
}

TEST_F(FrameAnimation, RepeatCountMinusOneIsEndless) {
    addFrames("drop%d.png", 1, 2);
    // Frames 1 to 2 at 0.25 s each make a cycle of 0.5 s, and the count of -1 becomes
    // kEndlessTimes.
    auto* repeat = dynamic_cast<hx::Repeat*>(library().animateAction("drop%d.png", 1, 2, 0.25f, -1, false));
    ASSERT_NE(repeat, nullptr);
    EXPECT_EQ(repeat->getTimes(), kEndlessTimes);
    EXPECT_NEAR(repeat->getInnerAction()->getDurationSeconds(), 0.5, 1e-6);
}

// --- every name of the table is covered by one of the tests ---

TEST(AnimationCatalog, EveryNameIsListedOnceAndTested) {
    // Kept by hand: a new animation that is not a plain row has to be added here as well as to the
    // test that covers it.
    std::set<std::string> tested = {"slowShake", "slowShake2", "slowShake3", "skyLight", "waterFlow", "lampLight",
                                    "lightningLight", "courtyardOwlEyes", "labLightning", "courtyardLian",
                                    // frame rows
                                    "greenhouseDoorOpen", "courtyardAnts", "courtyardAntAnim", "hallSign",
                                    "hallHogCoffee", "lab2Bubbles",
                                    // tested in HXActionManagerTest: the ant walk and the names without an animation
                                    "courtyardAnt", "courtyardAntFinal", "greenhouseAntlerL2", "greenhouseAntlerR2",
                                    "courtyardSquirrelHead", "courtyardOwlHead"};
    for (const Row& row : deterministicRows()) {
        // insert reports false for a name that is already in the set, which catches a row entered
        // twice or one that also stands in the list above.
        EXPECT_TRUE(tested.insert(row.name).second) << row.name << " is tested twice";
    }
    std::set<std::string> listed;
    for (const HXAnimationCatalog::Entry& entry : HXAnimationCatalog::entries()) {
        EXPECT_TRUE(listed.insert(entry.name).second) << entry.name << " is listed twice";
    }
    // Equal sets rule out both mistakes, an animation that no list mentions and a listed name that
    // the catalog no longer has.
    EXPECT_EQ(listed, tested);
    // The action manager's test expects the same 97 ids, so both numbers change together.
    EXPECT_EQ(HXAnimationCatalog::entries().size(), 97u);
    // The place in the table matters, as the action manager's test expects fadeIn to have the id
    // 0.
    EXPECT_EQ(HXAnimationCatalog::entries().front().name, "fadeIn");
}

}  // namespace
