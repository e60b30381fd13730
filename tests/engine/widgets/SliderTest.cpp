/*
 * Tests the slider as a value holder and as a touch control. Values go in through the setters or
 * through the shared touch dispatcher, and the results are read from the getters, the positions of
 * the parts and the list of values the change callback reported. Tests that send touches first put
 * the slider on the running stage, while the others work on it directly. Two limits matter
 * throughout: the full range bounds what code may set, and the narrower allowed range bounds what
 * a touch may reach.
 */
#include <gtest/gtest.h>

#include "engine/nodes/ProgressBar.h"
#include "engine/nodes/Slider.h"
#include "engine/nodes/Sprite.h"
#include "tests/engine/widgets/WidgetTestSupport.h"

namespace hx::test {
namespace {

// A 200 x 20 track and progress and a 30 x 40 thumb; the slider's centre at (500, 300), so its
// left end is at x 400 on the screen.
class SliderTest : public WidgetTest {
protected:
    static constexpr float kLeft = 400;
    static constexpr float kMiddle = 300;

    void SetUp() override {
        // Comes first because it resets the shared engine objects and drains the autorelease pool;
        // the slider and its textures have to be made after that.
        WidgetTest::SetUp();
        slider = Slider::create(Sprite::createWithTexture(makeTexture(200, 20)),
                                Sprite::createWithTexture(makeTexture(200, 20)),
                                Sprite::createWithTexture(makeTexture(30, 40)));
        slider->setPosition({500, kMiddle});
        // Keeps every reported value in order, so a test can check how often the callback ran as
        // well as what it was given.
        slider->setValueChangedCallback([this](Slider* sender) { changes.push_back(sender->getValue()); });
    }

    // The volume slider's range.
    void useVolumeRange() {
        slider->setMinimumValue(0);
        slider->setMaximumValue(1);
        // Lower than the maximum on purpose: a drag stops at 0.98, while setValue can still reach
        // 1.
        slider->setMaximumAllowedValue(0.98f);
    }

    void putOnStage() { stage()->addChild(slider); }

    Slider* slider = nullptr;
    std::vector<float> changes;
};

TEST_F(SliderTest, SizeAndPartsFollowTheValue) {
    EXPECT_EQ(slider->getContentSize(), Size(200, 40));
    // The box is centred on (500, 300): 500 - 200 / 2 = 400 and 300 - 40 / 2 = 280. The height is
    // the thumb's 40, not the track's 20.
    EXPECT_EQ(slider->getBoundingBox(), Rect(400, 280, 200, 40));
    EXPECT_EQ(slider->getThumb()->getPosition(), Vec2(0, 20));
    slider->setValue(0.25f);
    // A quarter of the 200 wide track; y stays at half of the height of 40.
    EXPECT_EQ(slider->getThumb()->getPosition(), Vec2(50, 20));
    EXPECT_FLOAT_EQ(slider->getProgress()->getPercentage(), 25);
    EXPECT_EQ(changes, (std::vector<float>{0.25f}));
}

TEST_F(SliderTest, SetValueClampsToTheFullRangeAndReportsOnlyChanges) {
    useVolumeRange();
    slider->setValue(1);
    slider->setValue(1);
    slider->setValue(7);
    slider->setValue(-3);
    // Four calls give two reports: 1 is new, the second 1 is no change, 7 is clamped to the same
    // 1, and -3 is clamped to 0.
    EXPECT_EQ(changes, (std::vector<float>{1, 0}));
    EXPECT_FLOAT_EQ(slider->getValue(), 0);
}

TEST_F(SliderTest, RangeSettersKeepTheRangeNonEmpty) {
    // A minimum above the old maximum pushes the maximum to one more, 5 + 1 = 6, and lifts the
    // value to 5.
    slider->setMinimumValue(5);
    EXPECT_FLOAT_EQ(slider->getMaximumValue(), 6);
    EXPECT_FLOAT_EQ(slider->getValue(), 5);
    // The other way round, a maximum below the minimum pulls the minimum down to 2 - 1 = 1, and
    // the allowed maximum comes down with it.
    slider->setMaximumValue(2);
    EXPECT_FLOAT_EQ(slider->getMinimumValue(), 1);
    EXPECT_FLOAT_EQ(slider->getMaximumAllowedValue(), 2);
}

struct LocationCase {
    float x;  // in the slider's space
    float value;
};

class SliderLocationTest : public SliderTest, public ::testing::WithParamInterface<LocationCase> {};

TEST_P(SliderLocationTest, LocationsGiveValuesWithinTheAllowedRange) {
    useVolumeRange();
    slider->setMinimumAllowedValue(0.1f);
    EXPECT_NEAR(slider->valueForLocation({GetParam().x, 20}), GetParam().value, 1e-6);
}

// The value is x / 200 held within 0.1 to 0.98. So 10 gives 0.05 and is raised to 0.1, 195 gives
// 0.975 and stays, and 200 gives 1 and is cut to 0.98.
INSTANTIATE_TEST_SUITE_P(Cases, SliderLocationTest,
                         ::testing::Values(LocationCase{-50, 0.1f}, LocationCase{10, 0.1f}, LocationCase{100, 0.5f},
                                           LocationCase{195, 0.975f}, LocationCase{200, 0.98f},
                                           LocationCase{500, 0.98f}));

TEST_F(SliderTest, DraggingTheThumbStopsAtTheMaximumAllowedValue) {
    useVolumeRange();
    putOnStage();
    TouchDispatcher& touches = TouchDispatcher::shared();
    // 150 / 200 = 0.75; 15 above the middle is still inside the half height of 20.
    touches.touchBegan(1, {kLeft + 150, kMiddle + 15});
    EXPECT_TRUE(slider->isDragging());
    EXPECT_FLOAT_EQ(slider->getValue(), 0.75f);
    touches.touchMoved(1, {kLeft + 260, kMiddle + 200});  // a drag may leave the track
    EXPECT_FLOAT_EQ(slider->getValue(), 0.98f);
    touches.touchEnded(1, {kLeft + 400, kMiddle});
    EXPECT_FALSE(slider->isDragging());
    EXPECT_FLOAT_EQ(slider->getValue(), 0.98f);
    // Lifting the finger even further right adds no third report, as the value already stands at
    // its limit.
    EXPECT_EQ(changes, (std::vector<float>{0.75f, 0.98f}));
}

TEST_F(SliderTest, TouchesOutsideOrWhileDisabledAreIgnored) {
    useVolumeRange();
    putOnStage();
    TouchDispatcher& touches = TouchDispatcher::shared();
    touches.touchBegan(1, {kLeft + 100, kMiddle + 25});  // above the slider
    touches.touchEnded(1, {kLeft + 100, kMiddle + 25});
    // The track is widened by half the thumb, 15 on each side, so 20 to the left misses it.
    touches.touchBegan(2, {kLeft - 20, kMiddle});  // left of the widened track
    touches.touchEnded(2, {kLeft - 20, kMiddle});
    EXPECT_TRUE(changes.empty());

    slider->setTouchEnabled(false);
    touches.touchBegan(3, {kLeft + 100, kMiddle});
    touches.touchEnded(3, {kLeft + 100, kMiddle});
    EXPECT_TRUE(changes.empty());

    slider->setTouchEnabled(true);
    touches.touchBegan(4, {kLeft - 10, kMiddle});  // within half a thumb of the left end
    touches.touchEnded(4, {kLeft - 10, kMiddle});
    // The value was already 0, so the touch before could not show any change. Moving to 0.5 first
    // lets the same touch prove that it is taken.
    slider->setValue(0.5f);
    touches.touchBegan(5, {kLeft - 10, kMiddle});
    EXPECT_FLOAT_EQ(slider->getValue(), 0);
}

TEST_F(SliderTest, OnlyTheFirstFingerDragsAndACancelLetsGo) {
    useVolumeRange();
    putOnStage();
    TouchDispatcher& touches = TouchDispatcher::shared();
    touches.touchBegan(1, {kLeft + 20, kMiddle});
    touches.touchBegan(2, {kLeft + 180, kMiddle});
    touches.touchMoved(2, {kLeft + 190, kMiddle});
    // Still the first finger's 20 / 200; the second finger neither takes over nor moves the thumb.
    EXPECT_FLOAT_EQ(slider->getValue(), 0.1f);
    touches.touchCancelled(1, {kLeft + 40, kMiddle});
    EXPECT_FALSE(slider->isDragging());
    // The cancel came at x 40, which would be 0.2, but its location is not used.
    EXPECT_FLOAT_EQ(slider->getValue(), 0.1f);
}

TEST_F(SliderTest, OpacityAndColourReachEveryPart) {
    slider->setOpacity(0);
    slider->setColor({5, 6, 7});
    EXPECT_EQ(slider->getTrack()->getOpacity(), 0);
    EXPECT_EQ(slider->getProgress()->getOpacity(), 0);
    EXPECT_EQ(slider->getThumb()->getOpacity(), 0);
    EXPECT_EQ(slider->getThumb()->getColor(), (Color3B{5, 6, 7}));
}

TEST_F(SliderTest, MissingFramesGiveAnEmptyButSafeSlider) {
    Slider* empty = Slider::create("none-track.png", "none-progress.png", "none-thumb.png");
    EXPECT_EQ(empty->getContentSize(), Size());
    empty->setValue(0.5f);
    // With no width there is no ratio to work out, so the answer is 0 and not the 0.5 set just
    // before.
    EXPECT_FLOAT_EQ(empty->valueForLocation({10, 0}), 0);
}

}  // namespace
}  // namespace hx::test
