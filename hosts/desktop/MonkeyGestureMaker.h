#pragma once

#include <array>

#include "hosts/desktop/MonkeyGesture.h"
#include "hosts/desktop/MonkeyRandom.h"
#include "hosts/desktop/MonkeyStage.h"

namespace hx::desktop {

// Picks the monkey's next gesture, kinds weighted, and builds its steps from what the stage
// shows: taps aimed at what can be tapped move it through the story, the rest shakes the game.
class MonkeyGestureMaker {
public:
    // Chances of the kinds, in the order of MonkeyGestureKind. Aimed taps need a target;
    // video-finished comes only while a video plays, and then often.
    static constexpr std::array<int, kMonkeyGestureKinds> kWeights{20, 50, 10, 7, 5, 2, 0};
    static constexpr int kVideoFinishedWeight = 40;
    // Chances of what an aimed tap aims at, in the order of MonkeyTarget::Kind.
    static constexpr std::array<int, kMonkeyTargetKinds> kTargetWeights{60, 15, 25};
    // After a tap on an inventory item, the chance that the next gesture uses it on an object.
    static constexpr float kUseItemChance = 0.7f;
    // Fingers of a pinch start at least this far from their centre, so that they zoom.
    static constexpr float kMinPinchRadius = 60;

    explicit MonkeyGestureMaker(MonkeyRandom& random) : random_(random) {}

    [[nodiscard]] MonkeyGesture next(const MonkeyStage& stage);

private:
    [[nodiscard]] MonkeyGestureKind pickKind(const MonkeyStage& stage);
    [[nodiscard]] const MonkeyTarget& pickTarget(const MonkeyStage& stage);
    // One of the targets of that kind (there is one at least), by their weights.
    [[nodiscard]] const MonkeyTarget& pickOfKind(const MonkeyStage& stage, MonkeyTarget::Kind kind);
    [[nodiscard]] std::vector<MonkeyStep> stepsOf(MonkeyGestureKind kind, const MonkeyStage& stage);
    [[nodiscard]] std::vector<MonkeyStep> tap(Vec2 point);
    [[nodiscard]] std::vector<MonkeyStep> drag(const MonkeyStage& stage);
    [[nodiscard]] std::vector<MonkeyStep> pinch(const MonkeyStage& stage);
    [[nodiscard]] std::vector<MonkeyStep> stayInBackground();
    // Frames to wait after a gesture: mostly a moment, sometimes long enough for a change of
    // location or an animation to end.
    [[nodiscard]] int64_t pauseFrames();
    // How a gesture's fingers leave the screen: usually lifted, sometimes cancelled.
    [[nodiscard]] TouchEvent::Phase liftPhase();

    [[nodiscard]] Vec2 anywhere(const Size& screen);
    [[nodiscard]] Vec2 inside(const Rect& box);

    MonkeyRandom& random_;
    // The previous gesture tapped an inventory item, which is now selected.
    bool itemSelected_ = false;
    // This gesture taps an object with the selected item.
    bool usingItem_ = false;
};

}  // namespace hx::desktop
