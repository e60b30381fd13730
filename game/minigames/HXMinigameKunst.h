#pragma once

#include <array>
#include <nlohmann/json.hpp>

#include "engine/base/Geometry.h"
#include "game/scene/HXLayer.h"

namespace hx {
class Scene;
}

// The cabinet of curiosities ("kunstkamera"), two boards:
// - gems: eight turning plates in a ring, each with a gem lit or dark; a tap turns a plate and its
//   two ring neighbours by half a turn, switching their gems; solved when every gem is lit;
// - frogs: five frogs in five flasks, swapped two at a time until each sits in its own flask; the
//   win also needs the sprite "hint_minigame_frogs" to be active.
// Neither board records completion: their scripts end them.
class HXMinigameKunst : public HXLayer {
public:
    static constexpr int kPlates = 8;
    static constexpr int kFrogs = 5;

    static HXMinigameKunst* create();
    static hx::Scene* scene();

    // Builds "kunstkamera" with both boards in their start arrangements.
    bool initMinigame();
    // Turns plate `plate` and its two neighbours.
    void rotateThree(int plate, float duration);
    void rotateOne(int plate, float angle, float duration);
    void swapFrogs(int first, int second, float duration);
    void startMinigame() override;
    void processMinigameWithTouch(const hx::Vec2& point) override;
    void checkMinigame();
    void completeMinigame() override;

    // {gems, flaskOfFrog, selectedFrog} for the driver's dump.
    [[nodiscard]] nlohmann::json boardState() const;

    std::array<int, kPlates + 1> gems{};        // plate -> +1 lit, -1 dark; index 0 unused
    std::array<int, kFrogs + 1> flaskOfFrog{};  // frog -> the flask it sits in; index 0 always 0
    int selectedFrog = 0;                       // 0: none

private:
    void tapPlates(const hx::Vec2& point);
    void tapFrog(const hx::Vec2& point);
};
