/*
 * Runs the interval and instant actions on a node and compares its whole NodeState with states
 * worked out here. Tables pair a factory with a function giving the expected state, and the
 * parameterised tests apply a start state, run the action frame by frame and compare. Reverses are
 * tested by recording an action and its reverse in quarters and matching the two lists back to
 * front. Actions with no reverse, unusual durations, callbacks and self-removal have tests of
 * their own.
 */
#include <functional>
#include <ostream>
#include <string>

#include "ActionTestSupport.h"
#include "engine/actions/Actions.h"
#include "tests/support/TestNames.h"

namespace hx::test {
namespace {

// Being other than 1, it keeps seconds and progress apart: the quarter point falls at 0.5 s, so an
// action that mixed the two up would fail.
constexpr float kDuration = 2;

struct IntervalCase {
    std::string name;
    // Applied to the node before the run and also handed to expected, so both begin from the same
    // values.
    NodeState start;
    std::function<FiniteTimeAction*()> make;
    // The node's state at progress t, from the standard formulas.
    std::function<NodeState(NodeState state, float t)> expected;
};

void PrintTo(const IntervalCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

// Truncates instead of rounding: from 200 to 55 at a quarter is 163.75, which gives 163. The
// result must lie within 0 to 255, as converting a float outside that range to a byte is
// undefined.
uint8_t byteAt(float from, float to, float t) {
    return static_cast<uint8_t>(from + (to - from) * t);
}

// The Bernstein form of a cubic curve, for one axis. With 0, 100, 100, 0 at t = 0.5 the two middle
// terms give 37.5 each, so 75.
float cubic(float a, float b, float c, float d, float t) {
    const float u = 1 - t;
    return u * u * u * a + 3 * t * u * u * b + 3 * t * t * u * c + t * t * t * d;
}

NodeState moved(NodeState state, Vec2 by) {
    state.position += by;
    return state;
}

// The straight line to delta plus a parabola for each hop, where f is the progress within the
// current hop. For delta {100, 20}, height 50 and 3 jumps, t = 0.25 gives f = 0.75 and an arc of
// 37.5, so the offset is {25, 42.5}. At t = 1, f wraps to 0 and the node lands on delta itself.
NodeState jumped(NodeState state, Vec2 delta, float height, int jumps, float t) {
    const float f = std::fmod(t * static_cast<float>(jumps), 1.0f);
    return moved(state, {delta.x * t, delta.y * t + height * 4 * f * (1 - f)});
}

// Expects the start state, since it interpolates from the scales it is given: 2 towards 6 at a
// quarter is 3.
NodeState scaled(NodeState state, float toX, float toY, float t) {
    state.scaleX += (toX - state.scaleX) * t;
    state.scaleY += (toY - state.scaleY) * t;
    return state;
}

// Takes the starting angle separately from the state, because RotateTo may first reduce it: a node
// at 725 degrees turns from 5.
NodeState turned(NodeState state, float from, float by, float t) {
    state.rotation = from + by * t;
    return state;
}

// Position, scales, rotation, opacity, colour and visibility, in that order. The two scales differ
// and opacity is below full, so an action that swaps the axes or ignores the node's current values
// shows up.
const NodeState kStart{{10, 20}, 1, 2, 30, 200, {200, 50, 0}, true};

NodeState withRotation(float degrees) {
    NodeState state = kStart;
    state.rotation = degrees;
    return state;
}

// Two control points and the end point, as offsets from the start. BezierTo reaches the same curve
// with kStart's position {10, 20} added to each point.
const BezierConfig kCurve{{0, 100}, {100, 100}, {100, 0}};

// The RotateTo cases expect a turn of at most 180 degrees. From 350 to 10 the difference of -340
// becomes +20, so the rotation ends at 370 and not at 10. From -30 to 170 the difference of 200
// becomes -160, starting at -30 and not at 330. From 0 to 700 the target reduces to 340 and the
// turn to -20.
std::vector<IntervalCase> intervalCases() {
    return {
        {"FadeToFromTheCurrentOpacity", kStart, [] { return FadeTo::create(kDuration, 55); },
         [](NodeState s, float t) {
             s.opacity = byteAt(200, 55, t);
             return s;
         }},
        {"FadeInStartsFromZero", kStart, [] { return FadeIn::create(kDuration); },
         [](NodeState s, float t) {
             // Counts from 0 although kStart has opacity 200, so a quarter of the way gives 63.
             s.opacity = byteAt(0, 255, t);
             return s;
         }},
        {"FadeOutStartsFromFull", kStart, [] { return FadeOut::create(kDuration); },
         [](NodeState s, float t) {
             s.opacity = byteAt(255, 0, t);
             return s;
         }},
        {"MoveTo", kStart,
         [] {
             // From kStart's {10, 20} this is an offset of {90, -70}, which the expected state
             // uses.
             return MoveTo::create(kDuration, {100, -50});
         },
         [](NodeState s, float t) { return moved(s, Vec2(90, -70) * t); }},
        {"MoveBy", kStart,
         [] {
             return MoveBy::create(kDuration, {30, 40});
         },
         [](NodeState s, float t) { return moved(s, Vec2(30, 40) * t); }},
        {"JumpBy", kStart,
         [] {
             return JumpBy::create(kDuration, {100, 20}, 50, 3);
         },
         [](NodeState s, float t) {
             return jumped(s, {100, 20}, 50, 3, t);
         }},
        {"JumpTo", kStart,
         [] {
             // Lies {100, 20} from the start, so the expected path is that of JumpBy.
             return JumpTo::create(kDuration, {110, 40}, 50, 3);
         },
         [](NodeState s, float t) {
             return jumped(s, {100, 20}, 50, 3, t);
         }},
        {"BezierBy", kStart, [] { return BezierBy::create(kDuration, kCurve); },
         [](NodeState s, float t) {
             return moved(s, {cubic(0, 0, 100, 100, t), cubic(0, 100, 100, 0, t)});
         }},
        {"BezierToTheSameCurveInAbsolutePoints", kStart,
         [] {
             return BezierTo::create(kDuration, {{10, 120}, {110, 120}, {110, 20}});
         },
         [](NodeState s, float t) {
             return moved(s, {cubic(0, 0, 100, 100, t), cubic(0, 100, 100, 0, t)});
         }},
        {"ScaleToUniform", kStart, [] { return ScaleTo::create(kDuration, 3); },
         [](NodeState s, float t) { return scaled(s, 3, 3, t); }},
        {"ScaleToPerAxis", kStart, [] { return ScaleTo::create(kDuration, 0.5f, 4); },
         [](NodeState s, float t) { return scaled(s, 0.5f, 4, t); }},
        {"ScaleByMultipliesTheStart", kStart, [] { return ScaleBy::create(kDuration, 2, 3); },
         [](NodeState s, float t) { return scaled(s, 2, 6, t); }},
        {"RotateBy", kStart, [] { return RotateBy::create(kDuration, 90); },
         [](NodeState s, float t) { return turned(s, 30, 90, t); }},
        {"RotateToTurnsTheShortWayOverZero", withRotation(350), [] { return RotateTo::create(kDuration, 10); },
         [](NodeState s, float t) { return turned(s, 350, 20, t); }},
        {"RotateToTakesTheStartModulo360", withRotation(725), [] { return RotateTo::create(kDuration, -170); },
         [](NodeState s, float t) { return turned(s, 5, -175, t); }},
        {"RotateToFromANegativeAngle", withRotation(-30), [] { return RotateTo::create(kDuration, 170); },
         [](NodeState s, float t) { return turned(s, -30, -160, t); }},
        {"RotateToBringsALargeTargetIntoHalfATurn", withRotation(0), [] { return RotateTo::create(kDuration, 700); },
         [](NodeState s, float t) { return turned(s, 0, -20, t); }},
        {"TintTo", kStart, [] { return TintTo::create(kDuration, 0, 100, 255); },
         [](NodeState s, float t) {
             // Each channel is truncated separately: halfway the colour is {100, 75, 127}.
             s.color = {byteAt(200, 0, t), byteAt(50, 100, t), byteAt(0, 255, t)};
             return s;
         }},
        {"DelayTimeChangesNothing", kStart, [] { return DelayTime::create(kDuration); },
         [](NodeState s, float) { return s; }},
    };
}

// Runs each case on the node, original and clone, checking a quarter, half and the end.
class IntervalActions : public ActionsTest, public ::testing::WithParamInterface<std::tuple<IntervalCase, bool>> {};

TEST_P(IntervalActions, FollowTheFormulaAndEndExactly) {
    const auto& [testCase, useClone] = GetParam();
    applyState(*node, testCase.start);
    FiniteTimeAction* action = testCase.make();
    // The clone must behave like the original, and here it runs without the original ever having
    // started.
    node->runAction(useClone ? action->clone() : action);
    float elapsed = 0;
    for (float t : {0.25f, 0.5f, 1.0f}) {
        // The step is the difference from the time already run: 0.5, 0.5 and 1 second.
        runFrame(t * kDuration - elapsed);
        elapsed = t * kDuration;
        SCOPED_TRACE(t);
        // Computed from the start state at every step, not from the previous one, so an error at
        // one step cannot hide in the next.
        expectState(stateOf(*node), testCase.expected(testCase.start, t));
    }
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Actions, IntervalActions,
                         ::testing::Combine(::testing::ValuesIn(intervalCases()), ::testing::Bool()),
                         [](const auto& test) {
                             // Combine yields each case twice, and gtest requires unique test
                             // names, so the clone run needs its suffix.
                             return std::get<0>(test.param).name + (std::get<1>(test.param) ? "_Clone" : "");
                         });

// Progress cannot be elapsed time over duration here, so even a tiny step has to apply the whole
// movement and finish.
TEST_F(ActionsTest, ZeroDurationCompletesOnTheFirstStep) {
    node->runAction(MoveBy::create(0, {5, 7}));
    runFrame(1e-4f);
    EXPECT_EQ(node->getPosition(), Vec2(5, 7));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, NegativeDurationIsTakenAsZero) {
    FiniteTimeAction* move = MoveBy::create(-3, {5, 7});
    EXPECT_EQ(move->getDuration(), 0);
    node->runAction(move);
    runFrame(1.0f / 60);
    EXPECT_EQ(node->getPosition(), Vec2(5, 7));
}

// A quarter of 60 is 15. An action that spent its first step only on starting would still be at 0.
TEST_F(ActionsTest, TheFirstStepCountsItsTime) {
    node->runAction(MoveBy::create(1, {60, 0}));
    runFrame(0.25f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 15);
}

// --- reverse ---

struct ReverseCase {
    std::string name;
    std::function<FiniteTimeAction*()> make;
};

void PrintTo(const ReverseCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

// Each action must last kDuration in total, because recordQuarters divides that time: the sequence
// is 1.5 + 0.5, the spawn lasts as long as its longer member, and the repeat is 4 * 0.5. The
// actions are relative, since only those can be undone without knowing where they began.
std::vector<ReverseCase> retracingCases() {
    return {
        {"MoveBy",
         [] {
             return MoveBy::create(kDuration, {30, -40});
         }},
        {"JumpBy",
         [] {
             return JumpBy::create(kDuration, {100, 20}, 50, 3);
         }},
        {"BezierBy", [] { return BezierBy::create(kDuration, kCurve); }},
        {"RotateBy", [] { return RotateBy::create(kDuration, -75); }},
        {"ScaleBy", [] { return ScaleBy::create(kDuration, 2, 0.5f); }},
        {"SequenceOfSteps",
         [] {
             // The reverse has to turn back first and then move, so swapping only the members'
             // directions would fail at the inner quarters.
             return Sequence::create({MoveBy::create(1.5f, {30, 0}), RotateBy::create(0.5f, 90)});
         }},
        {"SpawnOfUnequalMembers",
         [] {
             // Forward, the turn is over after the first quarter. Its reverse must therefore wait
             // and turn only in the last quarter, while the move back runs throughout.
             return Spawn::create({MoveBy::create(kDuration, {30, 0}), RotateBy::create(0.5f, 90)});
         }},
        {"RepeatOfAStep",
         [] {
             return Repeat::create(MoveBy::create(0.5f, {10, 5}), 4);
         }},
    };
}

// The reverse, run from where the action ended, retraces it backwards: its state at t is the
// action's state at 1 - t.
class RetracingReverse : public ActionsTest, public ::testing::WithParamInterface<ReverseCase> {
protected:
    // Returns five states, the first taken before the action runs. The action must last kDuration
    // for the fifth to be its end.
    std::vector<NodeState> recordQuarters(FiniteTimeAction* action) {
        std::vector<NodeState> states{stateOf(*node)};
        node->runAction(action);
        for (int quarter = 1; quarter <= 4; ++quarter) {
            runFrame(kDuration / 4);
            states.push_back(stateOf(*node));
        }
        return states;
    }
};

TEST_P(RetracingReverse, RetracesTheActionBackwards) {
    applyState(*node, kStart);
    // Owning references, because the reverse is created now but not run until the forward action
    // has gone through its four frames.
    const RefPtr<FiniteTimeAction> action = GetParam().make();
    const RefPtr<FiniteTimeAction> reversed = action->reverse();
    ASSERT_NE(reversed, nullptr);
    EXPECT_FLOAT_EQ(reversed->getDuration(), action->getDuration());
    const std::vector<NodeState> forward = recordQuarters(action.get());
    // Starts where the forward run left the node; the state is deliberately not applied again.
    const std::vector<NodeState> backward = recordQuarters(reversed.get());
    for (std::size_t i = 0; i < forward.size(); ++i) {
        SCOPED_TRACE(i);
        // Pairs index 1 with 3, 2 with 2 and so on, which is t against 1 - t.
        expectState(backward[i], forward[forward.size() - 1 - i]);
    }
}

INSTANTIATE_TEST_SUITE_P(Actions, RetracingReverse, ::testing::ValuesIn(retracingCases()), hx::test::CaseName());

TEST(ActionReverse, AbsoluteActionsHaveNone) {
    Log::setEcho(false);
    // These know their target but not the value they leave, so there is nothing to go back to. One
    // such member is enough to deny a reverse to a whole sequence or repeat. The raw pointers are
    // used before the pool is drained.
    const std::vector<FiniteTimeAction*> absolute{FadeTo::create(1, 0),
                                                  MoveTo::create(1, {}),
                                                  JumpTo::create(1, {}, 1, 1),
                                                  BezierTo::create(1, kCurve),
                                                  ScaleTo::create(1, 2),
                                                  RotateTo::create(1, 90),
                                                  TintTo::create(1, 1, 2, 3),
                                                  Sequence::create({DelayTime::create(1), MoveTo::create(1, {})}),
                                                  Repeat::create(ScaleTo::create(1, 2), 3)};
    for (FiniteTimeAction* action : absolute) {
        EXPECT_EQ(action->reverse(), nullptr);
    }
    AutoreleasePool::shared().drain();
}

TEST(ActionReverse, FadesAndVisibilitySwapAndDelaysStay) {
    EXPECT_NE(dynamic_cast<FadeOut*>(FadeIn::create(0.4f)->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<FadeIn*>(FadeOut::create(0.4f)->reverse()), nullptr);
    EXPECT_FLOAT_EQ(FadeIn::create(0.4f)->reverse()->getDuration(), 0.4f);
    EXPECT_NE(dynamic_cast<Hide*>(Show::create()->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<Show*>(Hide::create()->reverse()), nullptr);
    DelayTime* delay = DelayTime::create(0.7f)->reverse();
    EXPECT_FLOAT_EQ(delay->getDuration(), 0.7f);
    AutoreleasePool::shared().drain();
}

// --- instants ---

struct InstantCase {
    std::string name;
    std::function<FiniteTimeAction*()> make;
    std::function<NodeState(NodeState)> expected;
};

void PrintTo(const InstantCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

std::vector<InstantCase> instantCases() {
    return {
        {"Show", [] { return Show::create(); },
         [](NodeState s) {
             s.visible = true;
             return s;
         }},
        {"Hide", [] { return Hide::create(); },
         [](NodeState s) {
             s.visible = false;
             return s;
         }},
        {"Place",
         [] {
             return Place::create({-4, 9});
         },
         [](NodeState s) {
             s.position = {-4, 9};
             return s;
         }},
    };
}

class InstantActions : public ActionsTest, public ::testing::WithParamInterface<InstantCase> {};

TEST_P(InstantActions, ActOnTheFirstFrameAndAreDone) {
    NodeState start = kStart;
    // Show starts from a hidden node and the others from a visible one; otherwise Show and Hide
    // could do nothing and still pass.
    start.visible = GetParam().name != "Show";
    applyState(*node, start);
    node->runAction(GetParam().make());
    runFrame(1.0f / 60);
    expectState(stateOf(*node), GetParam().expected(start));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Actions, InstantActions, ::testing::ValuesIn(instantCases()), hx::test::CaseName());

TEST_F(ActionsTest, CallFuncVariantsCallOnceWithTheNodeAndTheirValue) {
    int plain = 0;
    Node* seen = nullptr;
    int carried = 0;
    node->runAction(CallFunc::create([&] { ++plain; }));
    node->runAction(CallFuncN::create([&](Node* target) { seen = target; }));
    // The value travels in a std::any and must be read back as exactly int, or any_cast throws. 41
    // plus 1 for the right target makes the 42 checked below.
    CallFuncND* withValue = CallFuncND::create(
        [&](Node* target, const std::any& data) { carried += std::any_cast<int>(data) + (target == node ? 1 : 0); },
        41);
    // Only the clone runs, so the result also shows that the callback and its value were carried
    // over.
    node->runAction(withValue->clone());
    // Extra frames reveal a repeated call, since plain and carried are summed and not merely set.
    runFrames(3, 1.0f / 60);
    EXPECT_EQ(plain, 1);
    EXPECT_EQ(seen, node);
    EXPECT_EQ(carried, 42);
}

TEST_F(ActionsTest, RemoveSelfTakesTheNodeOutOfItsParent) {
    Node* child = addNode();
    child->runAction(RemoveSelf::create());
    runFrame(1.0f / 60);
    // The one child left is the fixture's own node.
    EXPECT_EQ(root()->getChildrenCount(), 1u);
}

}  // namespace
}  // namespace hx::test
