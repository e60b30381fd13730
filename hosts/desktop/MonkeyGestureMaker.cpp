/*
 * Turns a look at the stage into one gesture: next() picks a kind by weight, builds its steps,
 * moves the touches out of the forbidden boxes and adds a pause. pickKind() has to run before the
 * steps are built, because it sets usingItem_, which pickTarget() reads. pickTarget() in turn
 * leaves itemSelected_ for the pickKind() of the next call. The chances are drawn from one shared
 * MonkeyRandom, so adding, dropping or reordering a draw changes the run a seed gives.
 */
#include "hosts/desktop/MonkeyGestureMaker.h"

#include <cmath>
#include <numbers>

namespace hx::desktop {

namespace {

using Kind = MonkeyGestureKind;
using Step = MonkeyStep;

Step touchStep(TouchEvent::Phase phase, int id, Vec2 point) {
    return {Step::Kind::touch, {phase, id, point}, 0};
}

Step bareStep(Step::Kind kind) {
    return {kind, {}, 0};
}

Vec2 between(Vec2 from, Vec2 to, float t) {
    return {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
}

// A point in a box the touches must stay out of moves just below it (or above it at the bottom
// of the screen).
Vec2 outsideKeepOut(Vec2 point, const std::vector<Rect>& keepOut) {
    constexpr float kMargin = 2;
    for (const Rect& box : keepOut) {
        if (box.containsPoint(point)) {
            // A box from y 100 to 150 sends the point to y 98. A box starting at y 1 would send it
            // to -1, off the screen, so the point goes 2 above the box's top instead. Boxes are
            // taken in turn, and a moved point is not tested again against earlier ones.
            point.y = box.getMinY() - kMargin >= 0 ? box.getMinY() - kMargin : box.getMaxY() + kMargin;
        }
    }
    return point;
}

std::array<int, kMonkeyTargetKinds> countByKind(const MonkeyStage& stage) {
    std::array<int, kMonkeyTargetKinds> counts{};
    for (const MonkeyTarget& target : stage.targets) {
        ++counts[static_cast<std::size_t>(target.kind)];
    }
    return counts;
}

// Moves and lifts are shifted as well as the first touch, so a drag across a box cannot end with a
// lift inside it. Points are moved one by one; the rest of the path stays as it was.
void keepTouchesOut(std::vector<Step>& steps, const std::vector<Rect>& keepOut) {
    for (Step& step : steps) {
        if (step.kind == Step::Kind::touch) {
            step.touch.point = outsideKeepOut(step.touch.point, keepOut);
        }
    }
}

}  // namespace

MonkeyGesture MonkeyGestureMaker::next(const MonkeyStage& stage) {
    MonkeyGesture gesture;
    gesture.kind = pickKind(stage);
    gesture.steps = stepsOf(gesture.kind, stage);
    keepTouchesOut(gesture.steps, stage.keepOut);
    gesture.steps.push_back({Step::Kind::wait, {}, pauseFrames()});
    return gesture;
}

MonkeyGestureKind MonkeyGestureMaker::pickKind(const MonkeyStage& stage) {
    // The dice are thrown last, only when an item is selected and an object is there to use it on.
    // Putting the throw first would use up a draw in each call and change the runs of existing
    // seeds.
    usingItem_ = itemSelected_ && countByKind(stage)[static_cast<std::size_t>(MonkeyTarget::Kind::object)] > 0 &&
                 random_.chance(kUseItemChance);
    // Cleared whatever was decided, so the item is used by the very next gesture or not at all,
    // unless an item is tapped again.
    itemSelected_ = false;
    if (usingItem_) {
        return Kind::aimedTap;
    }
    std::array<int, kMonkeyGestureKinds> weights = kWeights;
    if (stage.targets.empty()) {
        // pickTarget() needs at least one target: with none it would index into an empty vector.
        weights[static_cast<std::size_t>(Kind::aimedTap)] = 0;
    }
    if (stage.videoPlaying) {
        // The usual weights add up to 94, with 0 for this kind. While a video plays the sum is
        // 134, so its end is reported in about 30 of 100 gestures.
        weights[static_cast<std::size_t>(Kind::videoFinished)] = kVideoFinishedWeight;
    }
    return static_cast<Kind>(random_.weighted(weights));
}

std::vector<MonkeyStep> MonkeyGestureMaker::stepsOf(MonkeyGestureKind kind, const MonkeyStage& stage) {
    switch (kind) {
        case Kind::tap:
            return tap(anywhere(stage.screen));
        case Kind::aimedTap:
            return tap(inside(pickTarget(stage).box));
        case Kind::drag:
            return drag(stage);
        case Kind::pinch:
            return pinch(stage);
        case Kind::back:
            return {bareStep(Step::Kind::back)};
        case Kind::backgroundForeground:
            return stayInBackground();
        case Kind::videoFinished:
            return {bareStep(Step::Kind::videoFinished)};
    }
    return {};
}

const MonkeyTarget& MonkeyGestureMaker::pickTarget(const MonkeyStage& stage) {
    const std::array<int, kMonkeyTargetKinds> counts = countByKind(stage);
    // Stays `object` when the selected item is to be used; pickKind() has made sure that there is
    // one.
    MonkeyTarget::Kind kind = MonkeyTarget::Kind::object;
    if (!usingItem_) {
        std::array<int, kMonkeyTargetKinds> weights{};
        for (std::size_t i = 0; i < kMonkeyTargetKinds; ++i) {
            // Kinds with no target drop out and the others share their chance: with objects and
            // controls but no items, an object is picked 60 times in 85. If an absent kind were
            // picked, pickOfKind() would have no positive weight and return the first target, of a
            // different kind.
            weights[i] = counts[i] > 0 ? kTargetWeights[i] : 0;
        }
        kind = static_cast<MonkeyTarget::Kind>(random_.weighted(weights));
    }
    const MonkeyTarget& target = pickOfKind(stage, kind);
    itemSelected_ = target.kind == MonkeyTarget::Kind::item;
    return target;
}

const MonkeyTarget& MonkeyGestureMaker::pickOfKind(const MonkeyStage& stage, MonkeyTarget::Kind kind) {
    std::vector<int> weights;
    weights.reserve(stage.targets.size());
    for (const MonkeyTarget& target : stage.targets) {
        // One weight per target, zeros included, so that the index drawn is also the index into
        // the targets. A hint glow of weight 60 beside four objects of weight 10 gets 60 picks in
        // 100. The reference returned points into the stage and lives no longer than it.
        weights.push_back(target.kind == kind ? target.weight : 0);
    }
    return stage.targets[random_.weighted(weights)];
}

std::vector<MonkeyStep> MonkeyGestureMaker::tap(Vec2 point) {
    return {touchStep(TouchEvent::Phase::down, 0, point), touchStep(TouchEvent::Phase::up, 0, point)};
}

std::vector<MonkeyStep> MonkeyGestureMaker::drag(const MonkeyStage& stage) {
    const Vec2 start = anywhere(stage.screen);
    const float angle = random_.between(0.0f, 2 * std::numbers::pi_v<float>);
    const float length = stage.screen.width * random_.between(0.05f, 0.6f);
    // The end is not held to the screen: from x 900 on a screen 1000 wide, a drag of 300 to the
    // right ends at x 1200.
    const Vec2 end{start.x + length * std::cos(angle), start.y + length * std::sin(angle)};
    const int moves = random_.between(2, 12);
    std::vector<Step> steps{touchStep(TouchEvent::Phase::down, 0, start)};
    for (int i = 1; i <= moves; ++i) {
        // With 4 moves the finger passes 1/4, 2/4, 3/4 and 4/4 of the way, so the last move
        // already reaches the point where it lifts.
        steps.push_back(touchStep(TouchEvent::Phase::move, 0, between(start, end, float(i) / float(moves))));
    }
    steps.push_back(touchStep(liftPhase(), 0, end));
    return steps;
}

std::vector<MonkeyStep> MonkeyGestureMaker::pinch(const MonkeyStage& stage) {
    const Size& screen = stage.screen;
    const Vec2 centre{screen.width * random_.between(0.25f, 0.75f), screen.height * random_.between(0.3f, 0.8f)};
    // Half a turn covers all directions, since the fingers sit on opposite sides of the centre;
    // the other half would merely swap them.
    const float angle = random_.between(0.0f, std::numbers::pi_v<float>);
    const Vec2 direction{std::cos(angle), std::sin(angle)};
    // On a screen narrower than 240 a quarter of the width is less than the minimum. The max then
    // makes both ends 60 instead of turning the range upside down.
    const float startRadius = random_.between(kMinPinchRadius, std::max(kMinPinchRadius, screen.width * 0.25f));
    // A factor below 1 closes the fingers and one above 1 spreads them: a start of 100 ends
    // between 40 and 220.
    const float endRadius = startRadius * random_.between(0.4f, 2.2f);
    const auto finger = [&](int id, float radius) {
        const float side = id == 0 ? 1.0f : -1.0f;
        return Vec2{centre.x + side * radius * direction.x, centre.y + side * radius * direction.y};
    };
    std::vector<Step> steps{touchStep(TouchEvent::Phase::down, 0, finger(0, startRadius)),
                            touchStep(TouchEvent::Phase::down, 1, finger(1, startRadius))};
    const int moves = random_.between(2, 10);
    for (int i = 1; i <= moves; ++i) {
        const float radius = startRadius + (endRadius - startRadius) * float(i) / float(moves);
        // The fingers move in separate steps of one frame each, so a pinch with 10 moves takes 2 +
        // 20 + 2 = 24 frames.
        steps.push_back(touchStep(TouchEvent::Phase::move, 0, finger(0, radius)));
        steps.push_back(touchStep(TouchEvent::Phase::move, 1, finger(1, radius)));
    }
    // Drawn once for both fingers, so they are either both lifted or both cancelled.
    const TouchEvent::Phase lift = liftPhase();
    steps.push_back(touchStep(lift, 0, finger(0, endRadius)));
    steps.push_back(touchStep(lift, 1, finger(1, endRadius)));
    return steps;
}

std::vector<MonkeyStep> MonkeyGestureMaker::stayInBackground() {
    constexpr int kMaxFramesAway = 600;
    // The wait between the two lifecycle steps is what makes the stay last, as they run no frames
    // themselves. Its frames count towards the run.
    return {bareStep(Step::Kind::background),
            {Step::Kind::wait, {}, random_.between(1, kMaxFramesAway)},
            bareStep(Step::Kind::foreground)};
}

int64_t MonkeyGestureMaker::pauseFrames() {
    // The weights add up to 100 and so read as percentages.
    const std::array<int, 3> chances{70, 25, 5};
    switch (random_.weighted(chances)) {
        case 0:
            return random_.between(2, 30);
        case 1:
            return random_.between(30, 120);
        default:
            return random_.between(120, 400);
    }
}

TouchEvent::Phase MonkeyGestureMaker::liftPhase() {
    constexpr float kCancelChance = 0.1f;
    return random_.chance(kCancelChance) ? TouchEvent::Phase::cancel : TouchEvent::Phase::up;
}

Vec2 MonkeyGestureMaker::anywhere(const Size& screen) {
    // Braces are evaluated from left to right, so x is drawn before y with any compiler. Plain
    // function arguments would leave that order open, and one seed could then give different
    // points.
    return {random_.between(0.0f, screen.width), random_.between(0.0f, screen.height)};
}

Vec2 MonkeyGestureMaker::inside(const Rect& box) {
    // Away from the edges, where rounding could put the point just outside.
    return {box.getMinX() + box.size.width * random_.between(0.15f, 0.85f),
            box.getMinY() + box.size.height * random_.between(0.15f, 0.85f)};
}

}  // namespace hx::desktop
