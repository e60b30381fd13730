#pragma once

#include <string>

#include "game/minigames/HXPowerPanel.h"

namespace hx {
class Scene;
}

// The electrical panel of "library": nine bulbs ("l1_l" to "l9_l") and fifteen wires; the end
// terminal accepts any path that has lit every bulb. The loader makes it by the location's name.
class HXMinigamePower : public HXPowerPanel {
public:
    static constexpr int kBulbs = 9;

    HXMinigamePower();

    static HXMinigamePower* createWithName(const std::string& name);
    static hx::Scene* sceneWithName(const std::string& name);

    // Builds the location `name` and sets the panel up; its first blink starts at once.
    bool initMinigame(const std::string& name);
};
