/*
 * Feeds mouse input to a mapper and checks the touch events it returns. The left button acts as
 * one finger, while a right drag or the wheel with Ctrl acts as two fingers placed symmetrically
 * about the window's centre. The mapper keeps the gesture in progress between calls, so the order
 * of calls matters: a second button is ignored while one is held, and a wheel pinch stays open
 * until something ends it. Times are passed in by the caller, so no test has to wait.
 */
#include <gtest/gtest.h>

#include "hosts/desktop/MouseGestureMapper.h"

namespace hx::desktop {
namespace {

using Phase = TouchEvent::Phase;
using Events = std::vector<TouchEvent>;

class MouseGestureMapperTest : public ::testing::Test {
protected:
    MouseGestureMapper mapper{Size(1000, 800)};  // centre (500, 400)
};

TEST_F(MouseGestureMapperTest, TheLeftButtonIsOneFinger) {
    EXPECT_EQ(mapper.motion({1, 1}), Events{});  // hovering touches nothing
    EXPECT_EQ(mapper.leftDown({10, 20}), (Events{{Phase::down, 0, {10, 20}}}));
    EXPECT_EQ(mapper.motion({15, 25}), (Events{{Phase::move, 0, {15, 25}}}));
    EXPECT_EQ(mapper.leftUp({16, 26}), (Events{{Phase::up, 0, {16, 26}}}));
    EXPECT_FALSE(mapper.isGestureActive());
    EXPECT_EQ(mapper.leftUp({16, 26}), Events{});
}

// The second finger is the first one mirrored through the centre: (700, 500) gives (2 * 500 - 700,
// 2 * 400 - 500) = (300, 300).
TEST_F(MouseGestureMapperTest, ARightDragPinchesAboutTheCentre) {
    EXPECT_EQ(mapper.rightDown({600, 400}), (Events{{Phase::down, 0, {600, 400}}, {Phase::down, 1, {400, 400}}}));
    EXPECT_EQ(mapper.motion({700, 500}), (Events{{Phase::move, 0, {700, 500}}, {Phase::move, 1, {300, 300}}}));
    EXPECT_EQ(mapper.rightUp({700, 500}), (Events{{Phase::up, 0, {700, 500}}, {Phase::up, 1, {300, 300}}}));
}

TEST_F(MouseGestureMapperTest, OneGestureAtATime) {
    mapper.leftDown({10, 10});
    EXPECT_EQ(mapper.rightDown({20, 20}), Events{});
    EXPECT_EQ(mapper.ctrlWheel(1, 0), Events{});
    // The right press was not accepted, so its release must not lift the left button's finger.
    EXPECT_EQ(mapper.rightUp({20, 20}), Events{});
    EXPECT_EQ(mapper.leftUp({10, 10}).size(), 1u);
}

TEST_F(MouseGestureMapperTest, CtrlWheelSpreadsAndClosesTwoFingers) {
    const Events start = mapper.ctrlWheel(1, 0.0);
    // The first notch does two things in one call: both fingers come down 100 from the centre,
    // then both move by one step.
    ASSERT_EQ(start.size(), 4u);
    EXPECT_EQ(start[0], (TouchEvent{Phase::down, 0, {600, 400}}));
    EXPECT_EQ(start[1], (TouchEvent{Phase::down, 1, {400, 400}}));
    EXPECT_EQ(start[2].phase, Phase::move);
    EXPECT_FLOAT_EQ(start[2].point.x, 500 + 100 * MouseGestureMapper::kWheelStepFactor);
    EXPECT_FLOAT_EQ(start[3].point.x, 500 - 100 * MouseGestureMapper::kWheelStepFactor);

    const Events closer = mapper.ctrlWheel(-1, 0.1);
    ASSERT_EQ(closer.size(), 2u);
    // One notch back undoes the factor of the first, which returns the finger to 500 + 100.
    EXPECT_FLOAT_EQ(closer[0].point.x, 600);
    EXPECT_EQ(mapper.tick(0.2), Events{});  // still within the rest time

    const Events end = mapper.ctrlReleased();
    ASSERT_EQ(end.size(), 2u);
    EXPECT_EQ(end[0].phase, Phase::up);
    EXPECT_EQ(end[1].phase, Phase::up);
    EXPECT_FALSE(mapper.isGestureActive());
}

TEST_F(MouseGestureMapperTest, AWheelPinchEndsByRestingOrAClick) {
    mapper.ctrlWheel(1, 1.0);
    // The time is 0.1 past the rest period counted from the notch at 1.0.
    EXPECT_EQ(mapper.tick(1.1 + MouseGestureMapper::kWheelIdleSeconds).size(), 2u);
    EXPECT_FALSE(mapper.isGestureActive());

    mapper.ctrlWheel(1, 2.0);
    const Events click = mapper.leftDown({5, 5});
    ASSERT_EQ(click.size(), 3u);  // both pinch fingers lift, then the click's finger comes down
    EXPECT_EQ(click[0].phase, Phase::up);
    EXPECT_EQ(click[2], (TouchEvent{Phase::down, 0, {5, 5}}));
}

// The pinch is already active after the first call, so the later calls return moves only and index
// 0 is finger 0. Up to 800 / 2 = 400 the radius may grow, and closing stops at the smallest
// radius.
TEST_F(MouseGestureMapperTest, TheWheelPinchStaysInsideTheWindow) {
    mapper.ctrlWheel(100, 0);
    const Events wide = mapper.ctrlWheel(1, 0);
    EXPECT_FLOAT_EQ(wide[0].point.x, 500 + 400);  // half the smaller side
    const Events narrow = mapper.ctrlWheel(-200, 0);
    EXPECT_FLOAT_EQ(narrow[0].point.x, 500 + MouseGestureMapper::kMinPinchRadius);
}

TEST_F(MouseGestureMapperTest, LosingFocusCancelsTheFingersDown) {
    EXPECT_EQ(mapper.cancelAll(), Events{});
    mapper.rightDown({600, 400});
    mapper.motion({650, 400});
    // The cancels carry the last known points; the mirrored finger is at 2 * 500 - 650 = 350.
    EXPECT_EQ(mapper.cancelAll(), (Events{{Phase::cancel, 0, {650, 400}}, {Phase::cancel, 1, {350, 400}}}));
    EXPECT_FALSE(mapper.isGestureActive());
}

}  // namespace
}  // namespace hx::desktop
