#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/scene/HXLayer.h"

namespace hx {
class Scene;
}

// The brick wall of "garden": thirteen bricks, the first twelve shuffled with the process-wide
// generator on every visit. A tapped brick blinks; tapping another swaps the two with a short
// fade. The wall is solved when every brick is back on its own place.
class HXMinigameBricks : public HXLayer {
public:
    static constexpr int kBricks = 13;
    static constexpr int kShuffled = 12;

    static HXMinigameBricks* create();
    static hx::Scene* scene();

    // Builds "garden" and shuffles the wall.
    bool initMinigame();
    void setInitialCondition();
    void processMinigame(const std::string& name) override;
    void moveBricks(int first, int second);
    void swapBricks();
    // Stops the pending pair's actions and fades both to `opacity` (-1 is 255).
    void fadeBricksTo(float seconds, signed char opacity);
    void fadeOutBricks();
    void checkMinigame();
    void completeMinigame() override;

    // {places, firstBrick, secondBrick, selectedBrick} for the driver's dump.
    [[nodiscard]] nlohmann::json boardState() const;

    std::vector<int> places;  // brick -> its place; indices 1 to 13 are used
    int firstBrick = 0;       // the pending swap
    int secondBrick = 0;
    int selectedBrick = 0;  // 0: none
};
