#pragma once

#include <cstdint>

#include "hosts/desktop/MonkeyGestureMaker.h"
#include "hosts/desktop/MonkeyRandom.h"
#include "hosts/desktop/MonkeyRecord.h"

namespace hx::desktop {

class MonkeyVideoWatch;
class Player;

// Plays the game at random for a number of frames: taps anywhere and on what can be tapped,
// drags, pinches, the back key, trips to the background, and the end of a video while one plays.
// Its dice are its own (MonkeyRandom), so one seed plays the same run every time.
class Monkey {
public:
    Monkey(Player& player, uint64_t seed);

    // Plays whole gestures until `frames` frames of the player's clock have passed (frames in the
    // background count); a gesture that would not fit is replaced by waiting. Stops early when
    // the game ends itself or the player is asked to quit.
    [[nodiscard]] MonkeyRecord play(int64_t frames);

private:
    void playGesture(const MonkeyGesture& gesture, MonkeyVideoWatch& watch);
    void playStep(const MonkeyStep& step, MonkeyVideoWatch& watch);
    // Runs frames one by one, noting the location after each.
    void wait(int64_t frames);
    void noteLocation();
    [[nodiscard]] bool isStopped() const;

    Player& player_;
    MonkeyRandom random_;
    MonkeyGestureMaker maker_{random_};
    MonkeyRecord record_;
};

}  // namespace hx::desktop
