#pragma once

#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "game/scene/HXLayer.h"

namespace hx {
class Scene;
}

// The organ of "altar": 21 white and 15 black keys. The organ plays a melody and the player
// repeats it key by key; a wrong key after a right start makes the organ play it again, a whole
// repetition lights one of six notes and the organ goes on to the next, longer melody. The organ
// plays and listens only while the fresco above it is shown. The puzzle never records itself as
// complete: its script sets what the story needs, and the melodies start again on every visit.
class HXMinigameAltar : public HXLayer {
public:
    static constexpr int kWhiteKeys = 21;
    static constexpr int kBlackKeys = 15;
    static constexpr int kKeys = kWhiteKeys + kBlackKeys;
    static constexpr int kMelodies = 6;

    static HXMinigameAltar* create();
    static hx::Scene* scene();

    // Builds "altar", hides every key light and glow and sets the first melody.
    bool initMinigame();
    // The organ plays the melody to repeat (when the fresco is shown).
    void startMinigame() override;
    void completeMinigame() override;
    void processMinigameWithTouch(const hx::Vec2& point) override;

    void addMelody(std::span<const int> keys);
    // Key 1 to 21 white, 22 to 36 black: the key goes down, its light and glow flash, its note sounds.
    void pressKey(int key);
    // The organ's own press of a melody key, one call-back per key.
    void playKey(int key);
    void playMelody(const std::vector<int>& keys);
    void playRightMelody();
    void setNextMelody();
    void checkMinigame();

    // {melodies, currentMelody, correctKeys} for the driver's dump.
    [[nodiscard]] nlohmann::json boardState() const;

    std::vector<std::string> keyNames;       // key number - 1 -> its sprite
    std::vector<std::vector<int>> melodies;  // key numbers, all on white keys
    int currentMelody = 0;                   // 0 to 5; 6 once every melody has been repeated
    int correctKeys = 0;                     // keys of the current melody repeated so far

private:
    [[nodiscard]] bool allMelodiesPlayed() const;
    // The key under the point (board space), or 0.
    [[nodiscard]] int keyAt(hx::Vec2 onBoard) const;
    void judgeKey(int key);
};
