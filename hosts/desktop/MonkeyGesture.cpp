/*
 * Gives gesture kinds their names and adds up the frames that steps take. Monkey relies on these
 * sums to tell whether a gesture still fits, so they have to agree with what playing the steps
 * adds to its record.
 */
#include "hosts/desktop/MonkeyGesture.h"

namespace hx::desktop {

std::string_view monkeyGestureName(MonkeyGestureKind kind) {
    // The kind is the index, so the order must follow MonkeyGestureKind. A missing name would
    // still compile and leave an empty one at the end.
    static constexpr std::array<std::string_view, kMonkeyGestureKinds> kNames{
        "tap", "aimedTap", "drag", "pinch", "back", "backgroundForeground", "videoFinished",
    };
    return kNames[static_cast<std::size_t>(kind)];
}

int64_t MonkeyStep::framesRun() const {
    switch (kind) {
        case Kind::touch:
        case Kind::back:
        case Kind::videoFinished:
            return 1;
        case Kind::wait:
            return frames;
        case Kind::background:
        case Kind::foreground:
            return 0;
    }
    return 0;
}

int64_t MonkeyGesture::framesRun() const {
    int64_t frames = 0;
    for (const MonkeyStep& step : steps) {
        frames += step.framesRun();
    }
    return frames;
}

}  // namespace hx::desktop
