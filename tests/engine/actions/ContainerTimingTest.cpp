/*
 * Checks that containers of actions keep exact time, whatever the frame lengths and the nesting.
 * One group expects call-backs on exact frames over long chains. Another compares the node after
 * each uneven frame with a formula of the total time, which fails if a container loses the part of
 * a frame left over when a member ends. The rest cover endless and zero-length repeats, missing
 * members, and containers placed by an ease's progress, which may go backwards or leave the range
 * 0 to 1.
 */
#include <algorithm>
#include <functional>
#include <ostream>
#include <string>

#include "ActionTestSupport.h"
#include "engine/actions/Actions.h"
#include "engine/actions/Easing.h"
#include "tests/support/TestNames.h"

namespace hx::test {
namespace {

constexpr float kFrame = 1.0f / 60;
// Neither 0.1f nor 1/60 is exact in binary, so a chain of 600 frames gives small rounding errors
// time to add up to a wrong frame.
constexpr int kChainLength = 100;

// --- exact timing: 100 x (delay 0.1, call-back) at 60 frames a second ---

struct ChainCase {
    std::string name;
    // A chain of kChainLength x (delay 0.1 s, then `callback`).
    std::function<FiniteTimeAction*(const std::function<void()>& callback)> make;
};

// googletest prints a failing parameter through this, by name rather than as raw bytes.
void PrintTo(const ChainCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

// Returns delay, call, delay, call and so on, `count` pairs in one flat list. A count of 1 gives
// the single pair that the nested and repeated shapes are built from.
std::vector<FiniteTimeAction*> delayedCalls(int count, const std::function<void()>& callback) {
    std::vector<FiniteTimeAction*> steps;
    for (int i = 0; i < count; ++i) {
        steps.push_back(DelayTime::create(0.1f));
        steps.push_back(CallFunc::create(callback));
    }
    return steps;
}

std::vector<ChainCase> chainCases() {
    return {
        {"FlatSequence", [](const auto& callback) { return Sequence::create(delayedCalls(kChainLength, callback)); }},
        {"NestedSequences",
         [](const auto& callback) {
             std::vector<FiniteTimeAction*> pairs;
             for (int i = 0; i < kChainLength; ++i) {
                 pairs.push_back(Sequence::create(delayedCalls(1, callback)));
             }
             return Sequence::create(pairs);
         }},
        {"RepeatOfASequence",
         [](const auto& callback) {
             return Repeat::create(Sequence::create(delayedCalls(1, callback)), kChainLength);
         }},
        {"RepeatForeverOfASequence",
         [](const auto& callback) { return RepeatForever::create(Sequence::create(delayedCalls(1, callback))); }},
        {"SpawnOfRepeats",
         [](const auto& callback) {
             // The short delay ends within the first step, and the spawn must not end with it.
             return Spawn::create(
                 {Repeat::create(Sequence::create(delayedCalls(1, callback)), kChainLength), DelayTime::create(0.05f)});
         }},
    };
}

class ExactChains : public ActionsTest, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(ExactChains, TheKthCallbackFiresOnFrameSixK) {
    std::vector<int> firedOn;
    node->runAction(GetParam().make([&] { firedOn.push_back(frame); }));
    // The last call is due on frame 600; five more frames leave room to see a late one.
    runFrames(6 * kChainLength + 5, kFrame);
    // Asks for at least this many, because the endless repeat has no last call.
    ASSERT_GE(firedOn.size(), std::size_t{kChainLength});
    for (int k = 1; k <= kChainLength; ++k) {
        ASSERT_EQ(firedOn[k - 1], 6 * k) << "callback " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Actions, ExactChains, ::testing::ValuesIn(chainCases()), hx::test::CaseName());

TEST_F(ActionsTest, CallbackAfterADelayFiresOnTheFrameTheDelayEnds) {
    int firedOn = 0;
    node->runAction(Sequence::create(DelayTime::create(0.3f), CallFunc::create([&] { firedOn = frame; })));
    runFrames(30, kFrame);
    // 0.3 s at 60 frames a second is 18 frames, and the call must not slip to the 19th.
    EXPECT_EQ(firedOn, 18);
}

// --- left-over time across members, on frames of uneven length ---

const std::vector<float> kUnevenFrames{0.007f, 0.031f, 0.016f, 0.05f, 0.0213f, 0.0004f, 0.083f};

// In the formulas below this holds a member at its start before its turn and at its end
// afterwards.
double clamp01(double x) {
    return std::clamp(x, 0.0, 1.0);
}

struct TimingCase {
    std::string name;
    std::function<FiniteTimeAction*()> make;
    // Used both to stop the frame loop and to say from when the action must be gone.
    double duration;
    // The node's x, y and rotation after `seconds`.
    std::function<NodeState(double seconds)> expected;
};

void PrintTo(const TimingCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

// Only position and rotation are set. The other fields stay at the values of a new node, so the
// comparison also shows that the action left them alone.
NodeState at(float x, float y, float rotation = 0) {
    NodeState state;
    state.position = {x, y};
    state.rotation = rotation;
    return state;
}

std::vector<TimingCase> timingCases() {
    return {
        {"SequenceHandsOnTheRestOfAFrame",
         [] {
             return Sequence::create(MoveBy::create(0.3f, {30, 0}), MoveBy::create(0.2f, {0, 20}));
         },
         0.5,
         [](double s) {
             // The second move starts where the first ends: at 0.4 s, x is at its full 30 and y is
             // half-way, at 10.
             return at(static_cast<float>(30 * clamp01(s / 0.3f)), static_cast<float>(20 * clamp01((s - 0.3f) / 0.2f)));
         }},
        {"SequenceRunsAllMembersAFrameSpans",
         [] {
             // The second frame runs from 0.007 s to 0.038 s. It has to finish the first member,
             // run the whole second one and take the third 0.026 s along.
             return Sequence::create(
                 {MoveBy::create(0.01f, {1, 0}), MoveBy::create(0.002f, {0, 1}), MoveBy::create(0.3f, {10, 0})});
         },
         0.312,
         [](double s) {
             return at(static_cast<float>(clamp01(s / 0.01f) + 10 * clamp01((s - 0.012f) / 0.3f)),
                       static_cast<float>(clamp01((s - 0.01f) / 0.002f)));
         }},
        {"RepeatCarriesTimeAcrossIterations",
         [] {
             return Repeat::create(MoveBy::create(0.25f, {10, 0}), 4);
         },
         1.0, [](double s) { return at(static_cast<float>(10 * std::min(s, 1.0) / 0.25f), 0); }},
        {"RepeatRestartsFromTheNodeState",
         [] {
             return Repeat::create(Sequence::create(MoveBy::create(0.1f, {0, 5}), RotateBy::create(0.15f, 30)), 3);
         },
         0.75,
         [](double s) {
             // At 0.4 s one round is done and 0.15 s of the next has passed: y is 5 x 2 = 10, and
             // the rotation is 30 x (1 + 1/3) = 40.
             const double each = 0.25f;
             // The small addition keeps a time that falls on the end of a round from being rounded
             // down into the round before. The cap of 3 stops the count when the repeat ends.
             const double done = std::min(std::floor(s / each + 1e-9), 3.0);
             const double local = std::min(s, 0.75) - done * each;
             return at(0, static_cast<float>(5 * (done + clamp01(local / 0.1f))),
                       static_cast<float>(30 * (done + clamp01((local - 0.1f) / 0.15f))));
         }},
        {"SpawnLastsItsLongestMember",
         [] {
             return Spawn::create(MoveBy::create(0.5f, {50, 0}), RotateBy::create(0.2f, 90));
         },
         0.5,
         [](double s) {
             // At 0.3 s the turn has been at 90 for 0.1 s while the move goes on, at 30.
             return at(static_cast<float>(50 * clamp01(s / 0.5f)), 0, static_cast<float>(90 * clamp01(s / 0.2f)));
         }},
        {"SequenceOfARepeatAndAMove",
         [] {
             return Sequence::create(Repeat::create(RotateBy::create(0.1f, 10), 3), MoveBy::create(0.2f, {0, 40}));
         },
         0.5,
         [](double s) {
             // The move begins once three turns of 0.1 s are over: at 0.4 s the rotation is 30 and
             // y is half-way, at 20.
             return at(0, static_cast<float>(40 * clamp01((s - 3 * double{0.1f}) / 0.2f)),
                       static_cast<float>(10 * std::min(s, 0.3) / 0.1f));
         }},
    };
}

class UnevenFrames : public ActionsTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(UnevenFrames, StateFollowsTheTotalTimeAndEndsOnTime) {
    const TimingCase& testCase = GetParam();
    node->runAction(testCase.make());
    double seconds = 0;
    // Goes on 0.1 s past the end, so that a node that moves after its action ended is caught too.
    for (int i = 0; seconds < testCase.duration + 0.1; ++i) {
        const float delta = kUnevenFrames[i % kUnevenFrames.size()];
        runFrame(delta);
        // Summed in double, so that the expected time does not pick up float error of its own.
        seconds += delta;
        SCOPED_TRACE(seconds);
        expectState(stateOf(*node), testCase.expected(seconds), 1e-3f);
        // The slack of a microsecond allows for rounding in the sum of the frames. From then on
        // the action must have been removed, and not one frame before.
        const bool ended = seconds >= testCase.duration - 1e-6;
        ASSERT_EQ(node->getNumberOfRunningActions(), ended ? 0u : 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(Actions, UnevenFrames, ::testing::ValuesIn(timingCases()), hx::test::CaseName());

TEST_F(ActionsTest, CallbacksOnUnevenFramesFireOnTheFirstFrameAtOrPastTheirTime) {
    std::vector<double> firedAt;
    double seconds = 0;
    std::vector<FiniteTimeAction*> steps;
    for (float delay : {0.05f, 0.0f, 0.12f, 0.033f, 0.2f}) {
        steps.push_back(DelayTime::create(delay));
        // The call-back reads `seconds` by reference and so records the end of the frame in which
        // it fires.
        steps.push_back(CallFunc::create([&] { firedAt.push_back(seconds); }));
    }
    node->runAction(Sequence::create(steps));
    std::vector<double> frameEnds;
    for (int i = 0; seconds < 0.5; ++i) {
        // Must come before runFrame(), or the call-backs would record the end of the previous
        // frame.
        seconds += kUnevenFrames[i % kUnevenFrames.size()];
        frameEnds.push_back(seconds);
        runFrame(kUnevenFrames[i % kUnevenFrames.size()]);
    }
    // The calls fall due at 0.05, 0.05, 0.17, 0.203 and 0.403 s. The zero delay makes the first
    // two fire in the same frame, the one that ends at 0.054 s.
    double due = 0;
    std::size_t k = 0;
    for (float delay : {0.05f, 0.0f, 0.12f, 0.033f, 0.2f}) {
        due += delay;
        // A match always exists, because the frames ran to at least 0.5 s and the last call is due
        // at 0.403 s.
        const double expected =
            *std::find_if(frameEnds.begin(), frameEnds.end(), [&](double end) { return end >= due; });
        ASSERT_LT(k, firedAt.size());
        EXPECT_DOUBLE_EQ(firedAt[k++], expected);
    }
}

// --- endless repeats ---

TEST_F(ActionsTest, RepeatOfTheLargestCountHasItsDurationAndNeverFinishes) {
    constexpr unsigned kEndless = 2147483647;
    Repeat* endless =
        Repeat::create(Sequence::create(MoveBy::create(0.5f, {4, 0}), MoveBy::create(0.5f, {-4, 0})), kEndless);
    // One round takes 1 s, so the count is also the length in seconds. The nested repeat
    // multiplies two such lengths, which needs the range of a double.
    EXPECT_DOUBLE_EQ(endless->getDurationSeconds(), 2147483647.0);
    EXPECT_FLOAT_EQ(endless->getDuration(), 2147483647.0f);
    // Works on a clone, because the original runs on another node at the same time and an action
    // keeps its progress in itself.
    Repeat* nested = Repeat::create(endless->clone(), kEndless);
    EXPECT_DOUBLE_EQ(nested->getDurationSeconds(), 2147483647.0 * 2147483647.0);
    node->runAction(endless);
    Node* other = addNode();
    // The call after the nested repeat fails the test if the repeat ever counts as finished.
    other->runAction(Sequence::create(nested, CallFunc::create([] { FAIL() << "an endless repeat finished"; })));
    runFrames(2970, kFrame);  // 49.5 s
    EXPECT_EQ(endless->getCompletedIterations(), 49u);
    EXPECT_NEAR(node->getPositionX(), 4, 1e-3);  // half-way through the 50th iteration
    EXPECT_NEAR(other->getPositionX(), 4, 1e-3);
    for (int i = 0; i < 10; ++i) {
        runFrame(1000);  // long frames too
    }
    // Ten frames of 1000 s add 10000 rounds of 1 s to the 49 already complete.
    EXPECT_EQ(endless->getCompletedIterations(), 10049u);
    EXPECT_FALSE(endless->isDone());
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(other->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionsTest, RepeatOfAnInstantRunsAllItsIterationsAtOnce) {
    int calls = 0;
    node->runAction(Sequence::create(Repeat::create(CallFunc::create([&] { ++calls; }), 3),
                                     CallFunc::create([&] { calls += 100; })));
    runFrame(kFrame);
    // All three rounds and the step after them take no time, so one frame does them all: 3 + 100.
    EXPECT_EQ(calls, 103);
}

TEST_F(ActionsTest, EndlessRepeatOfAnInstantDoesNotStallTheFrame) {
    int calls = 0;
    node->runAction(Repeat::create(CallFunc::create([&] { ++calls; }), 2147483647));
    runFrames(2, kFrame);
    // Rounds without length never use up a frame, so the number run in one step is capped. Two
    // frames give twice the cap, and the action stays for the next.
    EXPECT_EQ(calls, 2 * static_cast<int>(Repeat::kMaxIterationsPerStep));
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionsTest, RepeatZeroTimesDoesNothing) {
    node->runAction(Repeat::create(MoveBy::create(1, {5, 0}), 0));
    runFrame(kFrame);
    EXPECT_EQ(node->getPositionX(), 0);
    // A repeat of zero rounds is over after the first frame rather than waiting for ever.
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, NothingAfterRepeatForeverRuns) {
    bool reached = false;
    node->runAction(Sequence::create(RepeatForever::create(MoveBy::create(0.1f, {1, 0})),
                                     CallFunc::create([&] { reached = true; })));
    runFrames(120, kFrame);
    EXPECT_FALSE(reached);
    // 120 frames are 2 s, or 20 rounds of 0.1 s that move 1 each.
    EXPECT_NEAR(node->getPositionX(), 20, 1e-3);
}

TEST_F(ActionsTest, MissingMembersAreLeftOut) {
    std::vector<FiniteTimeAction*> steps{MoveBy::create(0.1f, {1, 0}), nullptr, MoveBy::create(0.1f, {0, 1})};
    Sequence* sequence = Sequence::create(steps);
    // A null member is skipped rather than counted. A repeat has nothing to run without its one
    // action, so its create() returns null.
    EXPECT_EQ(sequence->getMemberCount(), 2u);
    EXPECT_EQ(Spawn::create(steps)->getMemberCount(), 2u);
    EXPECT_EQ(Repeat::create(nullptr, 3), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    node->runAction(sequence);
    // One frame covers both moves of 0.1 s, so a gap left in place of the null would show in the
    // end position.
    runFrame(0.2f);
    EXPECT_EQ(node->getPosition(), Vec2(1, 1));
}

// --- containers under an ease: driven by progress ---

TEST_F(ActionsTest, EasedSequenceFiresItsCallbackOnceAndEndsExactly) {
    int calls = 0;
    node->runAction(EaseInOut::create(Sequence::create({MoveBy::create(1, {100, 0}), CallFunc::create([&] { ++calls; }),
                                                        MoveBy::create(1, {0, 100})}),
                                      2));
    runFrame(0.5f);  // eased 0.125 of 2 s: a quarter into the first move
    EXPECT_NEAR(node->getPositionX(), 25, 1e-3);
    EXPECT_EQ(calls, 0);
    // These frames take the progress from 0.25 to 1, past the call-back at the middle and on to
    // the end.
    runFrames(3, 0.5f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getPosition(), Vec2(100, 100));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, ElasticEasedSequenceOvershootsAndSettles) {
    // Two scale steps of 7.3 s and 5.7 s under an elastic in-out ease.
    node->runAction(
        EaseElasticInOut::create(Sequence::create(ScaleTo::create(7.3f, 0.9f, 1), ScaleTo::create(5.7f, 1, 1)), 0.3f));
    // The two steps last 13 s together, so 3.25 s is a quarter of the ease.
    runFrame(3.25f);  // t = 0.25: the eased time falls in the first step, below its start
    const double eased = easing::elasticInOut(0.25, 0.3f);
    EXPECT_LT(eased, 0);
    // The first step goes from 1 to 0.9. A progress below 0 carries it the other way, so the scale
    // is above 1 here.
    EXPECT_NEAR(node->getScaleX(), 1 - 0.1 * (eased * 13 / 7.3f), 1e-4);
    // Brings the time to exactly 13 s, where the overshoot must be gone and the scale back at 1.
    runFrame(9.75f);
    EXPECT_FLOAT_EQ(node->getScaleX(), 1);
    EXPECT_FLOAT_EQ(node->getScaleY(), 1);
}

TEST_F(ActionsTest, EasedSpawnAndRepeatPlaceTheirMembersByTheEasedTime) {
    Node* other = addNode();
    node->runAction(EaseIn::create(Spawn::create(MoveBy::create(1, {100, 0}), RotateBy::create(0.5f, 90)), 2));
    other->runAction(EaseIn::create(Repeat::create(MoveBy::create(0.25f, {10, 0}), 4), 2));
    // Rate 2 squares the progress, so 0.5 gives 0.25. The half-second turn is half done at 45, and
    // the repeat has finished one of its four moves.
    runFrame(0.5f);  // eased time 0.25 s
    EXPECT_NEAR(node->getPositionX(), 25, 1e-3);
    EXPECT_NEAR(node->getRotation(), 45, 1e-3);
    EXPECT_NEAR(other->getPositionX(), 10, 1e-3);
    // 0.75 squared is 0.5625: the turn is over at 90, and the repeat is at 2.25 rounds, which is
    // 22.5.
    runFrame(0.25f);  // eased time 0.5625 s
    EXPECT_NEAR(node->getRotation(), 90, 1e-3);
    EXPECT_NEAR(other->getPositionX(), 22.5, 1e-3);
    runFrame(0.25f);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-4);
    EXPECT_NEAR(other->getPositionX(), 40, 1e-4);
    EXPECT_EQ(ActionManager::shared().numberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, EndlessElasticLoopRepeatsTheSameCurve) {
    // An endless elastic in-out ease over two scale steps, as a breathing window does.
    node->runAction(Repeat::create(
        EaseElasticInOut::create(Sequence::create(ScaleTo::create(7.3f, 0.9f, 1), ScaleTo::create(5.7f, 1, 1)), 0.3f),
        2147483647));
    // A loop lasts 13 s: 5 s in, then 8 s more to its end, then 5 s into the next. Both readings
    // fall on the same point of the curve, and they agree only if the second loop starts from a
    // scale of 1 again.
    runFrame(5);
    const float firstLoop = node->getScaleX();
    runFrame(8);
    EXPECT_NEAR(node->getScaleX(), 1, 1e-6);
    runFrame(5);
    EXPECT_NEAR(node->getScaleX(), firstLoop, 1e-5);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionsTest, SequenceDrivenBackAndForthKeepsTheStartOfEachMember) {
    int calls = 0;
    RefPtr<Sequence> sequence =
        Sequence::create({MoveBy::create(1, {10, 0}), CallFunc::create([&] { ++calls; }), RotateBy::create(1, 90)});
    // The sequence is started and placed by hand, without the ActionManager, so the test holds its
    // own reference and has to call stop() at the end.
    sequence->startWithTarget(node);
    struct Placement {
        float t, x, rotation;
    };
    // The sequence lasts 2 s, so t = 0.75 is 1.5 s: the move is done and the turn half done at 45.
    // Going back to 0.25 must undo the turn and put x at 5. Outside the range the end members run
    // on: -0.1 is -0.2 s and gives x = -2, and 1.2 is 2.4 s and gives 1.4 x 90 = 126.
    for (const Placement& p : {Placement{0.75f, 10, 45}, Placement{0.25f, 5, 0}, Placement{0.75f, 10, 45},
                               Placement{1, 10, 90}, Placement{-0.1f, -2, 0}, Placement{1.2f, 10, 126}}) {
        sequence->update(p.t);
        SCOPED_TRACE(p.t);
        EXPECT_NEAR(node->getPositionX(), p.x, 1e-4);
        EXPECT_NEAR(node->getRotation(), p.rotation, 1e-3);
    }
    // The progress passes the middle several times in both directions, yet the call-back runs on
    // the first pass only.
    EXPECT_EQ(calls, 1);
    sequence->stop();
}

}  // namespace
}  // namespace hx::test
