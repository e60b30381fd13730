#pragma once

#include <vector>

#include "engine/base/Geometry.h"
#include "hosts/desktop/TouchEvent.h"

namespace hx::desktop {

// Turns the mouse into fingers, in engine points (origin bottom left):
//  - the left button is one finger (id 0);
//  - a right-button drag is a pinch: finger 0 under the pointer and finger 1 mirrored about the
//    window centre, so moving away from the centre spreads the fingers;
//  - Ctrl + wheel pinches about the centre: two fingers start kPinchStartRadius either side of it
//    and each wheel step spreads them (up) or closes them (down) by kWheelStepFactor; the pinch
//    ends when Ctrl is released, a button is pressed, or the wheel rests for kWheelIdleSeconds.
// One gesture at a time: input that would start another while one runs is ignored.
class MouseGestureMapper {
public:
    static constexpr int kFirstFinger = 0;
    static constexpr int kSecondFinger = 1;
    static constexpr float kPinchStartRadius = 100;
    static constexpr float kMinPinchRadius = 10;
    static constexpr float kWheelStepFactor = 1.1f;
    static constexpr double kWheelIdleSeconds = 0.4;

    explicit MouseGestureMapper(Size viewSize) : viewSize_(viewSize) {}

    std::vector<TouchEvent> leftDown(Vec2 point);
    std::vector<TouchEvent> leftUp(Vec2 point);
    std::vector<TouchEvent> rightDown(Vec2 point);
    std::vector<TouchEvent> rightUp(Vec2 point);
    std::vector<TouchEvent> motion(Vec2 point);
    // `steps` > 0: wheel up (spread). `now` in seconds of any steady clock.
    std::vector<TouchEvent> ctrlWheel(int steps, double now);
    std::vector<TouchEvent> ctrlReleased();
    // Ends a wheel pinch that has rested long enough.
    std::vector<TouchEvent> tick(double now);
    // Every finger down is cancelled (the window lost focus).
    std::vector<TouchEvent> cancelAll();

    [[nodiscard]] bool isGestureActive() const { return gesture_ != Gesture::none; }

private:
    enum class Gesture { none, finger, drag, wheel };

    [[nodiscard]] Vec2 centre() const { return {viewSize_.width / 2, viewSize_.height / 2}; }
    [[nodiscard]] Vec2 mirrored(Vec2 point) const;
    [[nodiscard]] float maxPinchRadius() const;
    // Both pinch fingers at `first` and its mirror.
    std::vector<TouchEvent> pinchFingers(TouchEvent::Phase phase, Vec2 first) const;
    std::vector<TouchEvent> endGesture(TouchEvent::Phase phase);

    Size viewSize_;
    Gesture gesture_ = Gesture::none;
    Vec2 lastPoint_;
    float wheelRadius_ = kPinchStartRadius;
    double lastWheelTime_ = 0;
};

}  // namespace hx::desktop
