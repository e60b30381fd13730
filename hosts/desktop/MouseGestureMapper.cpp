/*
 * Works as a small state machine: gesture_ says which gesture owns the fingers, and lastPoint_
 * where finger 0 was last reported. The input methods deliver nothing themselves; they return the
 * touch events, in the order the caller must send them. A gesture that began with down events ends
 * through endGesture(), so its fingers are lifted or cancelled once. No timer runs here, so the
 * caller has to keep calling tick() for a resting wheel pinch to end.
 */
#include "hosts/desktop/MouseGestureMapper.h"

#include <algorithm>
#include <cmath>

namespace hx::desktop {

using Phase = TouchEvent::Phase;

// In a 1280x800 view the centre is (640, 400), so (700, 450) mirrors to (580, 350).
Vec2 MouseGestureMapper::mirrored(Vec2 point) const {
    const Vec2 c = centre();
    return {2 * c.x - point.x, 2 * c.y - point.y};
}

float MouseGestureMapper::maxPinchRadius() const {
    // Half the shorter side keeps both wheel fingers inside the view. The outer max() keeps the
    // limit from falling below kMinPinchRadius, as std::clamp in ctrlWheel() needs a lower bound
    // no greater than the upper one.
    return std::max(kMinPinchRadius, std::min(viewSize_.width, viewSize_.height) / 2);
}

std::vector<TouchEvent> MouseGestureMapper::pinchFingers(Phase phase, Vec2 first) const {
    return {{phase, kFirstFinger, first}, {phase, kSecondFinger, mirrored(first)}};
}

std::vector<TouchEvent> MouseGestureMapper::endGesture(Phase phase) {
    // The state is cleared first but its old value kept, as that value decides whether one finger
    // or two must end.
    const Gesture ending = gesture_;
    gesture_ = Gesture::none;
    switch (ending) {
        case Gesture::none:
            return {};
        case Gesture::finger:
            return {{phase, kFirstFinger, lastPoint_}};
        case Gesture::drag:
        case Gesture::wheel:
            return pinchFingers(phase, lastPoint_);
    }
    return {};
}

std::vector<TouchEvent> MouseGestureMapper::leftDown(Vec2 point) {
    // A running wheel pinch is lifted first, and its up events precede the new down because both
    // use finger 0. endGesture() leaves gesture_ at none, so the check below then lets the press
    // through.
    std::vector<TouchEvent> events = gesture_ == Gesture::wheel ? endGesture(Phase::up) : std::vector<TouchEvent>{};
    if (gesture_ != Gesture::none) {
        return events;
    }
    gesture_ = Gesture::finger;
    lastPoint_ = point;
    events.push_back({Phase::down, kFirstFinger, point});
    return events;
}

std::vector<TouchEvent> MouseGestureMapper::leftUp(Vec2 point) {
    // The release of a press that was ignored, such as a left click during a right drag, must not
    // lift the drag's fingers.
    if (gesture_ != Gesture::finger) {
        return {};
    }
    lastPoint_ = point;
    return endGesture(Phase::up);
}

std::vector<TouchEvent> MouseGestureMapper::rightDown(Vec2 point) {
    std::vector<TouchEvent> events = gesture_ == Gesture::wheel ? endGesture(Phase::up) : std::vector<TouchEvent>{};
    if (gesture_ != Gesture::none) {
        return events;
    }
    gesture_ = Gesture::drag;
    lastPoint_ = point;
    const auto fingers = pinchFingers(Phase::down, point);
    events.insert(events.end(), fingers.begin(), fingers.end());
    return events;
}

std::vector<TouchEvent> MouseGestureMapper::rightUp(Vec2 point) {
    if (gesture_ != Gesture::drag) {
        return {};
    }
    lastPoint_ = point;
    return endGesture(Phase::up);
}

std::vector<TouchEvent> MouseGestureMapper::motion(Vec2 point) {
    if (gesture_ == Gesture::finger) {
        lastPoint_ = point;
        return {{Phase::move, kFirstFinger, point}};
    }
    if (gesture_ == Gesture::drag) {
        lastPoint_ = point;
        return pinchFingers(Phase::move, point);
    }
    return {};
}

std::vector<TouchEvent> MouseGestureMapper::ctrlWheel(int steps, double now) {
    if (steps == 0 || (gesture_ != Gesture::none && gesture_ != Gesture::wheel)) {
        return {};
    }
    std::vector<TouchEvent> events;
    if (gesture_ == Gesture::none) {
        gesture_ = Gesture::wheel;
        wheelRadius_ = std::min(kPinchStartRadius, maxPinchRadius());
        // The fingers go down at the starting radius and move in the same batch, so the first step
        // already counts as a spread or a close.
        lastPoint_ = centre() + Vec2(wheelRadius_, 0);
        events = pinchFingers(Phase::down, lastPoint_);
    }
    lastWheelTime_ = now;
    // Steps multiply: two up from 100 give about 121, one down about 90.9.
    wheelRadius_ = std::clamp(wheelRadius_ * std::pow(kWheelStepFactor, static_cast<float>(steps)), kMinPinchRadius,
                              maxPinchRadius());
    lastPoint_ = centre() + Vec2(wheelRadius_, 0);
    const auto moves = pinchFingers(Phase::move, lastPoint_);
    events.insert(events.end(), moves.begin(), moves.end());
    return events;
}

std::vector<TouchEvent> MouseGestureMapper::ctrlReleased() {
    return gesture_ == Gesture::wheel ? endGesture(Phase::up) : std::vector<TouchEvent>{};
}

std::vector<TouchEvent> MouseGestureMapper::tick(double now) {
    if (gesture_ == Gesture::wheel && now - lastWheelTime_ >= kWheelIdleSeconds) {
        return endGesture(Phase::up);
    }
    return {};
}

std::vector<TouchEvent> MouseGestureMapper::cancelAll() {
    return endGesture(Phase::cancel);
}

}  // namespace hx::desktop
