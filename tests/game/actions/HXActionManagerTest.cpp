/*
 * Runs named animations through the action library on the fixture's node and checks where the node
 * ends up. The tests cover how names are looked up, how screen size and sprite scale enter an
 * action at build time, and pairs of animations that undo each other. The ant walk has its own
 * fixture: a second random generator with the same seed repeats the library's draws, so each
 * random target is known before the ant gets there. Times given to runUntil count from the start
 * of the test, not from the latest action.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/actions/FadeTo.h"
#include "game/actions/HXActionManager.h"
#include "tests/game/actions/AnimationFixture.h"

namespace {

using ActionLibrary = AnimationFixture;

TEST_F(ActionLibrary, IsOneObjectForTheWholeGame) {
    EXPECT_EQ(HXActionManager::sharedActionManager(), HXActionManager::sharedActionManager());
    EXPECT_EQ(library().getActionIds().size(), 97u);
    EXPECT_EQ(library().getActionIds().at("fadeIn"), 0u);
}

TEST_F(ActionLibrary, EveryCallBuildsANewAction) {
    hx::FiniteTimeAction* first = library().getActionByName("fadeOut");
    hx::FiniteTimeAction* second = library().getActionByName("fadeOut");
    EXPECT_NE(first, second);
}

// These names are in the table but have no action behind them. That differs from a name the table
// lacks, which falls back to a fade, as the next test shows.
TEST_F(ActionLibrary, NamesWithoutAnAnimationShowAnErrorAndBuildNothing) {
    for (const char* name : {"greenhouseAntlerL2", "greenhouseAntlerR2", "courtyardSquirrelHead", "courtyardOwlHead"}) {
        SCOPED_TRACE(name);
        // Emptied for every name, so that exactly one box can be expected each time round.
        hx::MessageBox::clearShownBoxes();
        EXPECT_EQ(start(name), nullptr);
        ASSERT_EQ(hx::MessageBox::shownBoxes().size(), 1u);
        EXPECT_EQ(hx::MessageBox::shownBoxes()[0].title, "Action error");
        EXPECT_EQ(hx::MessageBox::shownBoxes()[0].text, std::string("Unknown action:") + name);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ActionLibrary, AnUnlistedNameFadesInAndIsRemembered) {
    // Starts transparent, since a fade to 255 would not show on an opaque node.
    node->setOpacity(0);
    hx::FiniteTimeAction* action = start("gardenHnad");
    ASSERT_NE(action, nullptr);
    EXPECT_NE(dynamic_cast<hx::FadeTo*>(action), nullptr);
    EXPECT_NEAR(action->getDurationSeconds(), 0.3, 1e-6);
    EXPECT_TRUE(hx::MessageBox::shownBoxes().empty());
    // The unknown name was entered in the table under the number of fadeIn, so a later lookup
    // finds it there.
    EXPECT_EQ(library().getActionIds().at("gardenHnad"), library().getActionIds().at("fadeIn"));
    runUntil(0.3);
    EXPECT_EQ(node->getOpacity(), 255);
}

TEST_F(ActionLibrary, GardenHandTwoBringsTheSpriteBack) {
    start("gardenHand");
    runUntil(0.5);
    // 150 x 2 x 0.75 = 225 points up; gardenHand2 then takes the same 225 off again.
    EXPECT_NEAR(node->getPositionY(), kStart.y + 150 * kS * kC, 1e-3);
    start("gardenHand2");
    runUntil(1.0);
    EXPECT_NEAR(node->getPositionX(), kStart.x, 1e-3);
    EXPECT_NEAR(node->getPositionY(), kStart.y, 1e-3);
}

TEST_F(ActionLibrary, TreeSpikesLeftUndoesTreeSpikesRight) {
    start("treeSpikesRight");
    runUntil(0.7);
    start("treeSpikesLeft");
    // The clock goes on from 0.7, so this gives the second action its own 0.7 s.
    runUntil(1.4);
    EXPECT_NEAR(node->getPositionX(), kStart.x, 1e-3);
}

// Offsets marked with the compact factor shrink to three quarters on screens shorter than
// 600 x scaleFactor / 0.75; the hall professor and the statue stones never shrink.
TEST_F(ActionLibrary, CompactScreensShrinkOnlyTheMarkedOffsets) {
    struct Case {
        hx::Size screen;
        float scale;
        // The expected upward offset in points.
        float gardenHand;
    };
    const Case cases[] = {
        {{1280, 800}, 1, 150},     // 600 is not more than 600
        {{1280, 720}, 1, 112.5f},  // 600 > 540
        {{2560, 1600}, 2, 300},    // 1200 is not more than 1200
        {{2560, 1440}, 2, 225},    // 1200 > 1080
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen.height);
        // The library reads the display when it starts afresh, so each case needs new globals and
        // a new library.
        setDisplay(c.screen, c.scale, 1);
        // Uses a new node for each name, so offsets do not add up. It makes one update more than
        // the time needs, 31 for half a second, so rounding in the summed frame times cannot leave
        // the action short of its end.
        const auto offsetOf = [](const char* name, double seconds) {
            hx::RefPtr<hx::Node> target = makeNode();
            target->runAction(library().getActionByName(name));
            for (int frame = 0; frame < std::ceil(seconds * 60) + 1; ++frame) {
                hx::ActionManager::shared().update(kFrame);
            }
            return target->getPosition() - kStart;
        };
        EXPECT_NEAR(offsetOf("gardenHand", 0.5).y, c.gardenHand, 1e-3);
        // This and the next check hold for all four screens, the short ones included: the offset
        // depends on the scale alone.
        EXPECT_NEAR(offsetOf("hallProf", 6).x, -100 * c.scale, 1e-3);
        EXPECT_NEAR(offsetOf("statueStoneDown", 0.5).y, -300 * c.scale, 1e-3);
    }
}

// The three courtyard doors use the sprite scale taken at start-up; the other scaled rows read it
// when they are built.
TEST_F(ActionLibrary, CourtyardDoorsUseTheStoredSpriteScale) {
    EXPECT_FLOAT_EQ(library().getStoredSpriteScale(), kK);
    // Changed after the library was made, which is what separates the stored scale from the
    // current one.
    spriteScale = 1;  // k is now 2, the stored one still 4
    start("courtyardDoor2");
    runUntil(1);
    // The door still ends at the stored 4, not at the present 2.
    EXPECT_NEAR(node->getScaleX(), kK, 1e-4);
    hx::RefPtr<hx::Node> lamp = makeNode();
    start("houseLamplight", lamp.get());
    // The lamp started when the clock stood at 1, hence the sum.
    runUntil(1 + 0.27);
    // The current scale is 2 x 1, equal to kS, so the lamp is at 1.6 by 2.1 here.
    EXPECT_NEAR(lamp->getScaleX(), 0.8f * kS, 1e-4);
    EXPECT_NEAR(lamp->getScaleY(), 1.05f * kS, 1e-4);
}

// --- the ant walk ---

class AntWalk : public AnimationFixture {
protected:
    void SetUp() override {
        AnimationFixture::SetUp();
        // Same seed as the shared generator, so both give the same numbers as long as they are
        // drawn from equally often.
        reference.seed(kSeed);
        node->setPosition(kAntStart);
    }

    // The walking area on the 2560 x 1440 screen: centre (1280, 835.2), 1600 x 1200 points.
    static constexpr float kLeft = 1280 - 800;
    static constexpr float kBottom = 835.2f - 600;
    static constexpr float kTop = 835.2f + 600;
    inline static const hx::Vec2 kAntStart{700, 500};

    // Foretells the library's next target, and uses up two numbers doing so. It must be called
    // once for each leg, with x drawn before y. The draws give 20 to 79 hundredths of the width
    // and 20 to 59 of the height, so x lies between 800 and 1744.
    hx::Vec2 nextTarget() {
        const double x = kLeft + (reference.lrand48() % 60 + 20) * 0.01 * 1600;
        const double y = kBottom + (reference.lrand48() % 40 + 20) * 0.01 * 1200;
        return {static_cast<float>(x), static_cast<float>(y)};
    }
    static double headingDegrees(hx::Vec2 from, hx::Vec2 to) {
        // The x difference comes first, so 0 degrees points up and the angle grows clockwise: a
        // walk straight to the right gives 90.
        return std::atan2(to.x - from.x, to.y - from.y) * 180 / std::numbers::pi;
    }
    // 400 points a second at this scale; 800 points take 2 s.
    static double walkSeconds(hx::Vec2 from, hx::Vec2 to) { return from.distance(to) / (200 * kS); }

    hx::Random reference;
};

TEST_F(AntWalk, WalkingAreaFollowsTheScreen) {
    const hx::Rect area = library().getWalkingArea();
    EXPECT_FLOAT_EQ(area.getMinX(), kLeft);
    EXPECT_FLOAT_EQ(area.getMinY(), kBottom);
    EXPECT_FLOAT_EQ(area.getMaxX(), 1280 + 800);
    EXPECT_NEAR(area.getMaxY(), kTop, 1e-3);
}

TEST_F(AntWalk, WandersFromRandomPointToRandomPoint) {
    start("courtyardAnt");
    runUntil(kFrame);  // the call-back starts the first leg, which runs from the next frame
    hx::Vec2 from = kAntStart;
    double legStart = kFrame;
    for (int leg = 0; leg < 4; ++leg) {
        SCOPED_TRACE(leg);
        const hx::Vec2 target = nextTarget();
        // The small allowance is for rounding when the draw is 0 and the target lies right on the
        // edge.
        EXPECT_GE(target.x, kLeft + 0.2f * 1600 - 1e-3);
        EXPECT_LE(target.x, kLeft + 0.8f * 1600);
        EXPECT_GE(target.y, kBottom + 0.2f * 1200 - 1e-3);
        EXPECT_LE(target.y, kBottom + 0.6f * 1200);
        runUntil(legStart + 0.2);
        // The turn goes the short way, so the heading is reached modulo 360.
        EXPECT_NEAR(std::remainder(node->getRotation() - headingDegrees(from, target), 360), 0, 1e-3);
        // The ant turns on the spot for 0.2 s and sets off only after that.
        EXPECT_NEAR(node->getPositionX(), from.x, 1e-3);
        const double arrival = legStart + 0.2 + walkSeconds(from, target);
        runUntil(arrival);
        EXPECT_NEAR(node->getPositionX(), target.x, 0.05);
        EXPECT_NEAR(node->getPositionY(), target.y, 0.05);
        // The call-back at the arrival adds the next leg, which counts its time from then on.
        legStart = arrival;
        // The real position, not the computed target, so small errors do not build up from leg to
        // leg.
        from = node->getPosition();
        // The finished leg is gone and just its successor is running.
        EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    }
}

TEST_F(AntWalk, FinalWalkEndsPastItsTargetAndStops) {
    const hx::Vec2 target(kLeft + 325 * kS, kTop - 210 * kS);
    const double theta = std::atan2(target.x - kAntStart.x, target.y - kAntStart.y);
    const hx::Vec2 end(target.x + 50 * kS * static_cast<float>(std::cos(theta)),
                       target.y + 50 * kS * static_cast<float>(std::sin(theta)));
    start("courtyardAntFinal");
    runUntil(kFrame);
    runUntil(kFrame + 0.2);
    EXPECT_NEAR(node->getRotation(), theta * 180 / std::numbers::pi, 1e-3);
    runUntil(kFrame + 0.2 + walkSeconds(kAntStart, target) + kFrame);
    EXPECT_NEAR(node->getPositionX(), end.x, 0.05);
    EXPECT_NEAR(node->getPositionY(), end.y, 0.05);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // Both generators still give the same next number, so the final walk took none from the shared
    // one.
    EXPECT_EQ(hx::Random::shared().lrand48(), reference.lrand48());  // no draws
}

TEST_F(AntWalk, StoppingTheAntsActionsEndsTheWalk) {
    start("courtyardAnt");
    runUntil(1);
    // Each leg is started by the call-back of the one before. Stopping everything removes that
    // call-back as well, so nothing is left to set the ant going again.
    node->stopAllActions();
    const hx::Vec2 stopped = node->getPosition();
    runUntil(10);
    EXPECT_EQ(node->getPosition(), stopped);
}

}  // namespace
