#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "hosts/desktop/TouchEvent.h"

namespace hx::desktop {

// What the monkey does, by kind; its record counts the gestures of each.
enum class MonkeyGestureKind {
    tap,                   // anywhere on the screen
    aimedTap,              // on something that can be tapped now
    drag,                  // one finger across the screen
    pinch,                 // two fingers spreading or closing
    back,                  // the device's back key
    backgroundForeground,  // away to the background for a while and back
    videoFinished,         // the host's video player reports the end of a video
};
inline constexpr std::size_t kMonkeyGestureKinds = 7;

// The dump's name of a kind ("aimedTap").
[[nodiscard]] std::string_view monkeyGestureName(MonkeyGestureKind kind);

// One thing delivered to the player. Touches, the back key and video-finished each run one
// frame; `wait` runs `frames`; the lifecycle changes run none.
struct MonkeyStep {
    enum class Kind { touch, back, background, foreground, videoFinished, wait };
    Kind kind = Kind::wait;
    TouchEvent touch;
    int64_t frames = 0;

    [[nodiscard]] int64_t framesRun() const;
};

// A gesture is played whole: it ends with every finger it put down lifted (or cancelled) and
// the application in the foreground, followed by a pause that lets the game answer.
struct MonkeyGesture {
    MonkeyGestureKind kind = MonkeyGestureKind::tap;
    std::vector<MonkeyStep> steps;

    [[nodiscard]] int64_t framesRun() const;
};

}  // namespace hx::desktop
