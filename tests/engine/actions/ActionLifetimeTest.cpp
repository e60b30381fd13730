/*
 * Checks what becomes of running actions when they are stopped, when their node is paused, removed
 * or destroyed, or when a call-back does this from inside the container that is running it. The
 * first part crosses three ways of letting go with four container shapes and expects that no later
 * step runs. The others use single scenarios on the fixture's nodes, with times counted in frames
 * of 1/60 s. Tag 7 marks the action under test wherever a call-back stops it by tag.
 */
#include <functional>
#include <ostream>
#include <string>

#include "ActionTestSupport.h"
#include "engine/actions/Actions.h"

namespace hx::test {
namespace {

constexpr float kFrame = 1.0f / 60;

// --- a call-back that lets go of its own action in the middle of a container ---

struct LettingGoCase {
    std::string name;
    // What the call-back does to the node that runs it.
    std::function<void(Node*)> letGo;
    // Tells the test whether it may still touch the node after the frames have run.
    bool nodeSurvives;
};

// googletest finds this by argument lookup and prints the name instead of the raw bytes of the
// struct.
void PrintTo(const LettingGoCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

std::vector<LettingGoCase> lettingGoCases() {
    return {
        {"RemovesItsNodeWithCleanup", [](Node* n) { n->removeFromParent(true); }, false},
        {"StopsAllActionsOfItsNode", [](Node* n) { n->stopAllActions(); }, true},
        {"StopsItsOwnActionOnly", [](Node* n) { n->stopActionByTag(7); }, true},
    };
}

struct ShapeCase {
    std::string name;
    // Wraps (call-back that lets go, step after it) in a container shape.
    std::function<FiniteTimeAction*(FiniteTimeAction* letGo, FiniteTimeAction* after)> make;
};

void PrintTo(const ShapeCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

std::vector<ShapeCase> shapeCases() {
    return {
        {"Sequence",
         [](auto* letGo, auto* after) {
             return Sequence::create({DelayTime::create(0.1f), letGo, after});
         }},
        {"NestedInARepeat",
         [](auto* letGo, auto* after) {
             // Five rounds, so a repeat that wrongly went on would show up in this round or in a
             // later one.
             return Repeat::create(Sequence::create({DelayTime::create(0.1f), letGo, after}), 5);
         }},
        {"SpawnMember",
         [](auto* letGo, auto* after) {
             // Here the step after is in a sibling that comes due at the same time. The
             // call-back's member is listed first, and its stop has to hold back the sibling too.
             return Spawn::create(
                 {Sequence::create(DelayTime::create(0.1f), letGo), Sequence::create(DelayTime::create(0.1f), after)});
         }},
        {"UnderAnEase",
         [](auto* letGo, auto* after) {
             return EaseIn::create(Sequence::create({DelayTime::create(0.1f), letGo, after}), 2);
         }},
    };
}

// Runs each of the 3 ways of letting go with each of the 4 shapes, 12 tests in all.
class LettingGo : public ActionsTest, public ::testing::WithParamInterface<std::tuple<LettingGoCase, ShapeCase>> {};

TEST_P(LettingGo, NothingAfterTheCallbackRunsAndNothingBreaks) {
    const auto& [how, shape] = GetParam();
    Node* child = addNode();
    // Lasts 10 s, far longer than the 1 s run below, so it is still going when the call-back
    // fires.
    child->runAction(MoveBy::create(10, {100, 0}))->setTag(3);  // another action of the node
    int after = 0;
    FiniteTimeAction* action = shape.make(CallFuncN::create(how.letGo), CallFunc::create([&] { ++after; }));
    child->runAction(action)->setTag(7);
    // Holds the node only where it is meant to survive. An extra reference in the other case would
    // keep it alive and hide the case where the call-back removes the last owner of the node it
    // runs on.
    RefPtr<Node> watch = how.nodeSurvives ? child : nullptr;
    runFrames(60, kFrame);
    EXPECT_EQ(after, 0);
    if (how.nodeSurvives) {
        EXPECT_EQ(child->getActionByTag(7), nullptr);
    } else {
        EXPECT_EQ(root()->getChildrenCount(), 1u);  // only the fixture's node
    }
}

INSTANTIATE_TEST_SUITE_P(Actions, LettingGo,
                         ::testing::Combine(::testing::ValuesIn(lettingGoCases()), ::testing::ValuesIn(shapeCases())),
                         [](const auto& test) {
                             // Joins both names, as in StopsAllActionsOfItsNode_Sequence.
                             return std::get<0>(test.param).name + "_" + std::get<1>(test.param).name;
                         });

TEST_F(ActionsTest, StoppingOneActionLeavesTheOthersRunning) {
    Node* child = addNode();
    child->runAction(MoveBy::create(1, {60, 0}));
    child
        ->runAction(Sequence::create(DelayTime::create(0.1f), CallFuncN::create([](Node* n) { n->stopActionByTag(7); }),
                                     RotateBy::create(1, 90)))
        ->setTag(7);
    runFrames(30, kFrame);
    // 30 frames are 0.5 s, and the move covers 60 a second. The turn stays at 0 because the
    // sequence was stopped after 0.1 s, before its last member began.
    EXPECT_NEAR(child->getPositionX(), 30, 1e-3);
    EXPECT_EQ(child->getRotation(), 0);
}

TEST_F(ActionsTest, CallbackMayRunANewActionOnItsNode) {
    int chained = 0;
    // The function refers to itself by reference, so it has to outlive the frames that call it.
    // The first two calls start another move and the third does not, which makes three moves of 1.
    std::function<void(Node*)> again = [&](Node* n) {
        if (++chained < 3) {
            n->runAction(Sequence::create(MoveBy::create(0.1f, {1, 0}), CallFuncN::create(again)));
        }
    };
    node->runAction(Sequence::create(MoveBy::create(0.1f, {1, 0}), CallFuncN::create(again)));
    runFrames(60, kFrame);
    EXPECT_EQ(chained, 3);
    EXPECT_NEAR(node->getPositionX(), 3, 1e-4);
}

TEST_F(ActionsTest, DestroyingTheNodeDropsItsActions) {
    bool called = false;
    {
        RefPtr<Node> lonely = Node::create();
        lonely->onEnter();
        lonely->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { called = true; })));
        // The frame drains the pool, which leaves `lonely` as the node's owner, so the end of the
        // block destroys it while its delay is still running.
        runFrame(kFrame);
        EXPECT_EQ(ActionManager::shared().numberOfRunningActions(), 1u);
        lonely->onExit();
    }
    runFrames(20, kFrame);
    EXPECT_FALSE(called);
    EXPECT_EQ(ActionManager::shared().numberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, PausedNodeHoldsItsSequenceUntilResumed) {
    int firedOn = 0;
    node->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { firedOn = frame; })));
    runFrames(3, kFrame);
    node->pause();
    runFrames(20, kFrame);
    EXPECT_EQ(firedOn, 0);
    node->resume();
    runFrames(3, kFrame);
    // The delay needs 6 frames: 3 before the pause and 3 after it, with 20 held frames between, so
    // the call comes on frame 26.
    EXPECT_EQ(firedOn, 26);
}

TEST_F(ActionsTest, CleanupStopsEveryActionOfTheSubtree) {
    Node* parent = addNode();
    Node* child = Node::create();
    parent->addChild(child);
    parent->runAction(MoveBy::create(1, {10, 0}));
    child->runAction(RepeatForever::create(RotateBy::create(1, 10)));
    // Removal with cleanup has to reach the child as well, or its endless action would stay with
    // the manager.
    parent->removeFromParent(true);
    EXPECT_EQ(ActionManager::shared().numberOfRunningActions(), 0u);
    runFrame(kFrame);
}

TEST_F(ActionsTest, NodeStoppedMidSequenceCanRunItAgainFromTheStart) {
    Sequence* sequence = Sequence::create(MoveBy::create(0.2f, {10, 0}), MoveBy::create(0.2f, {0, 10}));
    // Keeps the sequence alive for its second run, as the frames drain the pool and stopping makes
    // the manager let go.
    RefPtr<Sequence> keep = sequence;
    node->runAction(sequence);
    // 18 frames are 0.3 s: the first move is complete and the second is half done, so the node
    // stops at (10,5).
    runFrames(18, kFrame);
    node->stopAllActions();
    EXPECT_NEAR(node->getPositionX(), 10, 1e-4);
    EXPECT_NEAR(node->getPositionY(), 5, 1e-3);
    // The moves are relative, so the node goes back to the origin for the second run to end at
    // (10,10).
    node->setPosition(Vec2());
    node->runAction(sequence);
    runFrames(24, kFrame);
    EXPECT_NEAR(node->getPositionX(), 10, 1e-4);
    EXPECT_NEAR(node->getPositionY(), 10, 1e-4);
}

}  // namespace
}  // namespace hx::test
