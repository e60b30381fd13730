/*
 * Feeds random gestures to the player until a budget of frames is spent. play() looks at the
 * stage, lets the maker build a gesture from it, and hands the steps to the player one at a time.
 * The record's frame count is the loop's clock, so playStep() has to add what framesRun() promised
 * for the step. The record is a member that play() does not reset, so its counts run on over the
 * object's life.
 */
#include "hosts/desktop/Monkey.h"

#include "engine/runtime/Director.h"
#include "game/scene/HXLayer.h"
#include "hosts/desktop/MonkeyStage.h"
#include "hosts/desktop/MonkeyVideoWatch.h"
#include "hosts/desktop/Player.h"
#include "hosts/desktop/StageQuery.h"

namespace hx::desktop {

Monkey::Monkey(Player& player, uint64_t seed) : player_(player), random_(seed) {
    record_.seed = seed;
}

bool Monkey::isStopped() const {
    return player_.isQuitRequested() || Director::shared().hasEnded();
}

MonkeyRecord Monkey::play(int64_t frames) {
    MonkeyVideoWatch watch;
    noteLocation();
    while (record_.frames < frames && !isStopped()) {
        const MonkeyGesture gesture = maker_.next(MonkeyStage::look(watch.isVideoPlaying()));
        // The length is checked before the first step is delivered, so the budget cannot cut a
        // gesture in half. With 1000 frames asked for and 990 played, a tap of 2 frames with a
        // pause of 20 would end at 1012, so the last 10 frames are waited out and the tap is not
        // counted.
        if (record_.frames + gesture.framesRun() > frames) {
            wait(frames - record_.frames);
            break;
        }
        // Counted before it is played, so a gesture that a stop cuts short is in the counts too.
        record_.countGesture(gesture.kind);
        playGesture(gesture, watch);
    }
    record_.gameEnded = Director::shared().hasEnded();
    return record_;
}

void Monkey::playGesture(const MonkeyGesture& gesture, MonkeyVideoWatch& watch) {
    for (const MonkeyStep& step : gesture.steps) {
        if (isStopped()) {
            return;
        }
        playStep(step, watch);
    }
}

void Monkey::playStep(const MonkeyStep& step, MonkeyVideoWatch& watch) {
    switch (step.kind) {
        case MonkeyStep::Kind::touch:
            player_.touch(step.touch);
            break;
        case MonkeyStep::Kind::back:
            player_.back();
            break;
        case MonkeyStep::Kind::background:
            player_.enterBackground();
            break;
        case MonkeyStep::Kind::foreground:
            player_.enterForeground();
            break;
        case MonkeyStep::Kind::videoFinished:
            watch.videoFinished();
            player_.videoFinished();
            break;
        case MonkeyStep::Kind::wait:
            // wait() counts its own frames and notes the location itself; going on to the lines
            // below the switch would count the frames twice.
            wait(step.frames);
            return;
    }
    record_.frames += step.framesRun();
    noteLocation();
}

void Monkey::wait(int64_t frames) {
    for (int64_t i = 0; i < frames && !isStopped(); ++i) {
        player_.runFrame(Player::kFrameSeconds);
        ++record_.frames;
        noteLocation();
    }
}

void Monkey::noteLocation() {
    if (const auto* layer = dynamic_cast<const HXLayer*>(StageQuery::locationLayer())) {
        record_.noteLocation(layer->locationName);
    }
}

}  // namespace hx::desktop
