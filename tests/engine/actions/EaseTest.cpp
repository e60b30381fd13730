/*
 * Checks the engine's easing curves against reference formulas written here, then the actions that
 * wrap them. Each EaseCase pairs a factory with its formula, and the Eases test evaluates the
 * curve directly before running it on a node to see the inner action receive the eased progress.
 * Further tests cover overshoot on byte-sized properties and points with known values. A second
 * table covers reverse(), judging the result first by type and parameter and then by how it moves
 * a node.
 */
#include <cmath>
#include <functional>
#include <numbers>
#include <ostream>
#include <string>

#include "ActionTestSupport.h"
#include "engine/actions/Actions.h"
#include "engine/actions/Easing.h"
#include "tests/support/TestNames.h"

namespace hx::test {
namespace {

constexpr double kPi = std::numbers::pi;

// The standard easing equations, written out independently of the engine's.
double elasticInReference(double t, double p) {
    return -std::pow(2, 10 * (t - 1)) * std::sin((t - 1 - p / 4) * 2 * kPi / p);
}
double elasticOutReference(double t, double p) {
    return std::pow(2, -10 * t) * std::sin((t - p / 4) * 2 * kPi / p) + 1;
}
double elasticInOutReference(double t, double p) {
    // u runs from -1 to 1 over the whole ease and serves both halves. At t = 0.5 it is 0 and the
    // wave is sin(-pi / 2) = -1, so the left form tends to 0.5 and the right one gives -0.5 + 1 =
    // 0.5: the halves join for any period.
    const double u = 2 * t - 1;
    const double wave = std::sin((u - p / 4) * 2 * kPi / p);
    return u < 0 ? -0.5 * std::pow(2, 10 * u) * wave : 0.5 * std::pow(2, -10 * u) * wave + 1;
}

struct EaseCase {
    std::string name;
    std::function<ActionEase*(ActionInterval*)> make;
    std::function<double(double t)> expected;  // for 0 < t < 1; the ends stay exact
};

// gtest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// EaseCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const EaseCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

std::vector<EaseCase> easeCases() {
    return {
        {"InRate2", [](ActionInterval* a) { return EaseIn::create(a, 2); }, [](double t) { return t * t; }},
        {"InRate0_5", [](ActionInterval* a) { return EaseIn::create(a, 0.5f); }, [](double t) { return std::sqrt(t); }},
        {"OutRate2", [](ActionInterval* a) { return EaseOut::create(a, 2); }, [](double t) { return std::sqrt(t); }},
        {"OutRate3", [](ActionInterval* a) { return EaseOut::create(a, 3); }, [](double t) { return std::cbrt(t); }},
        {"InOutRate2", [](ActionInterval* a) { return EaseInOut::create(a, 2); },
         [](double t) { return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t); }},
        {"InOutRate3", [](ActionInterval* a) { return EaseInOut::create(a, 3); },
         [](double t) { return t < 0.5 ? 4 * t * t * t : 1 - 4 * std::pow(1 - t, 3); }},
        {"SineInOut", [](ActionInterval* a) { return EaseSineInOut::create(a); },
         [](double t) { return (1 - std::cos(kPi * t)) / 2; }},
        {"ElasticInDefault", [](ActionInterval* a) { return EaseElasticIn::create(a); },
         [](double t) { return elasticInReference(t, 0.3f); }},
        {"ElasticOutPeriod1_1", [](ActionInterval* a) { return EaseElasticOut::create(a, 1.1f); },
         [](double t) { return elasticOutReference(t, 1.1f); }},
        {"ElasticInOutDefault", [](ActionInterval* a) { return EaseElasticInOut::create(a); },
         [](double t) { return elasticInOutReference(t, 0.3f); }},
        {"ElasticInOutPeriod0_85", [](ActionInterval* a) { return EaseElasticInOut::create(a, 0.85f); },
         [](double t) { return elasticInOutReference(t, 0.85f); }},
    };
}

class Eases : public ActionsTest, public ::testing::WithParamInterface<EaseCase> {};

TEST_P(Eases, FollowTheirCurveAndKeepTheEnds) {
    // One second over 1000 units makes x read as 1000 times the eased progress, so the 1e-2
    // tolerance below is 1e-5 of progress.
    ActionEase* ease = GetParam().make(MoveBy::create(1, {1000, 0}));
    EXPECT_EQ(ease->ease(0), 0);
    EXPECT_EQ(ease->ease(1), 1);
    for (double t : {0.25, 0.5, 0.75}) {
        EXPECT_NEAR(ease->ease(t), GetParam().expected(t), 1e-9) << "t = " << t;
    }
    // Run on a node, the inner action gets the eased progress.
    node->runAction(ease);
    float elapsed = 0;
    for (float t : {0.25f, 0.5f, 1.0f}) {
        // runFrame takes a time step, not a time, so the steps are 0.25, 0.25 and 0.5.
        runFrame(t - elapsed);
        elapsed = t;
        // The end is exactly 1 whatever the formula says. Elastic out with period 1.1 gives about
        // 0.99918 at t = 1, which would put x at 999.18.
        const double expected = t == 1 ? 1 : GetParam().expected(t);
        EXPECT_NEAR(node->getPositionX(), 1000 * expected, 1e-2) << "t = " << t;
    }
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Actions, Eases, ::testing::ValuesIn(easeCases()), hx::test::CaseName());

TEST_F(ActionsTest, OpacityAndColourStayInRangeWhenAnEaseOvershoots) {
    // Elastic out passes 1 at t = 0.1 (1.25); elastic in dips below 0 at t = 0.9 (-0.25).
    ASSERT_GT(easing::elasticOut(0.1, 0.3f), 1.2);
    ASSERT_LT(easing::elasticIn(0.9, 0.3f), -0.2);
    // From 0 towards 255 the overshoot of 1.25 asks for 318.75, which does not fit a byte and has
    // to stop at 255.
    node->setOpacity(0);
    node->setColor({0, 0, 0});
    Node* other = addNode();
    node->runAction(EaseElasticOut::create(FadeTo::create(1, 255)));
    node->runAction(EaseElasticOut::create(TintTo::create(1, 255, 255, 255)));
    other->runAction(EaseElasticIn::create(FadeIn::create(1)));
    runFrame(0.1f);
    EXPECT_EQ(node->getOpacity(), 255);
    EXPECT_EQ(node->getColor(), Color3B::white());
    // Brings the total to 0.9, where the fade in asks for -0.25 * 255 = -63.75 and has to stop at
    // 0.
    runFrame(0.8f);
    EXPECT_EQ(other->getOpacity(), 0);
}

TEST(Easing, SineInOutAtTheQuarterPoints) {
    EXPECT_DOUBLE_EQ(easing::sineInOut(0), 0);
    // cos(pi / 4) is the square root of 0.5, so the expected value is about 0.1464.
    EXPECT_NEAR(easing::sineInOut(0.25), (1 - std::sqrt(0.5)) / 2, 1e-12);
    EXPECT_DOUBLE_EQ(easing::sineInOut(0.5), 0.5);
    EXPECT_DOUBLE_EQ(easing::sineInOut(1), 1);
}

TEST(Easing, ElasticInOutMeetsAtTheMiddle) {
    EXPECT_NEAR(easing::elasticInOut(0.5, 0.3), 0.5, 1e-12);
    EXPECT_NEAR(easing::elasticInOut(0.5, 0.45), 0.5, 1e-12);
}

// --- reverse rules ---

struct EaseReverseCase {
    std::string name;
    std::function<ActionEase*()> make;
    // Checks the type and parameter of the reverse.
    std::function<bool(ActionEase*)> isExpectedReverse;
};

void PrintTo(const EaseReverseCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

// The cast gives null for another ease type, which fails the check before the rate is read. The
// tolerance allows for a rate that was computed as a reciprocal.
template <typename Ease>
bool hasRate(ActionEase* ease, float rate) {
    auto* typed = dynamic_cast<Ease*>(ease);
    return typed != nullptr && std::abs(typed->getRate() - rate) < 1e-6f;
}

// Compares exactly, since a reverse hands the period on without calculating with it.
template <typename Ease>
bool hasPeriod(ActionEase* ease, float period) {
    auto* typed = dynamic_cast<Ease*>(ease);
    return typed != nullptr && typed->getPeriod() == period;
}

// A relative move, because an inner action without a reverse would leave the ease without one as
// well.
ActionInterval* step() {
    return MoveBy::create(0.5f, {10, 20});
}

// Power eases keep their type; in and out take the reciprocal rate, 4 becoming 0.25. Elastic in
// and out change places because out(t) = 1 - in(1 - t) for the same period, while the in-out
// curves are their own mirror image.
std::vector<EaseReverseCase> easeReverseCases() {
    return {
        {"InInvertsItsRate", [] { return EaseIn::create(step(), 4); },
         [](ActionEase* r) { return hasRate<EaseIn>(r, 0.25f); }},
        {"OutInvertsItsRate", [] { return EaseOut::create(step(), 2); },
         [](ActionEase* r) { return hasRate<EaseOut>(r, 0.5f); }},
        {"InOutKeepsItsRate", [] { return EaseInOut::create(step(), 3); },
         [](ActionEase* r) { return hasRate<EaseInOut>(r, 3); }},
        {"SineInOutStays", [] { return EaseSineInOut::create(step()); },
         [](ActionEase* r) { return dynamic_cast<EaseSineInOut*>(r) != nullptr; }},
        {"ElasticInBecomesOut", [] { return EaseElasticIn::create(step(), 0.9f); },
         [](ActionEase* r) { return hasPeriod<EaseElasticOut>(r, 0.9f); }},
        {"ElasticOutBecomesIn", [] { return EaseElasticOut::create(step(), 1.1f); },
         [](ActionEase* r) { return hasPeriod<EaseElasticIn>(r, 1.1f); }},
        {"ElasticInOutStays", [] { return EaseElasticInOut::create(step(), 0.3f); },
         [](ActionEase* r) { return hasPeriod<EaseElasticInOut>(r, 0.3f); }},
    };
}

class EaseReverse : public ActionsTest, public ::testing::WithParamInterface<EaseReverseCase> {};

TEST_P(EaseReverse, FollowsTheRuleAroundTheReversedAction) {
    ActionEase* reversed = GetParam().make()->reverse();
    ASSERT_NE(reversed, nullptr);
    EXPECT_TRUE(GetParam().isExpectedReverse(reversed));
    // The inner action is reversed too: running it moves the other way.
    node->runAction(reversed);
    // Covers the whole duration of step(), where the ease is exactly 1, so the expected position
    // does not depend on the curve.
    runFrame(0.5f);
    EXPECT_NEAR(node->getPositionX(), -10, 1e-4);
    EXPECT_NEAR(node->getPositionY(), -20, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Actions, EaseReverse, ::testing::ValuesIn(easeReverseCases()), hx::test::CaseName());

// The parameterised suite is registered as Actions/EaseReverse, so this plain test forms a suite
// of its own and has no node or fixture. It therefore drains the shared pool itself, after the
// last use of the pointers.
TEST(EaseReverse, EaseOfAnActionWithoutReverseHasNone) {
    Log::setEcho(false);
    EXPECT_EQ(EaseInOut::create(MoveTo::create(1, {}), 2)->reverse(), nullptr);
    AutoreleasePool::shared().drain();
}

TEST(EaseCreation, WithoutAnInnerActionIsNullAndABadPeriodFallsBack) {
    Log::setEcho(false);
    EXPECT_EQ(EaseIn::create(nullptr, 2), nullptr);
    EXPECT_EQ(EaseElasticOut::create(nullptr), nullptr);
    // The elastic formulas divide by the period, so zero and negative values are replaced by the
    // default when the action is created.
    EXPECT_FLOAT_EQ(EaseElasticIn::create(step(), 0)->getPeriod(), EaseElastic::kDefaultPeriod);
    EXPECT_FLOAT_EQ(EaseElasticInOut::create(step(), -1)->getPeriod(), EaseElastic::kDefaultPeriod);
    AutoreleasePool::shared().drain();
}

}  // namespace
}  // namespace hx::test
