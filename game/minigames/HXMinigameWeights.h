#pragma once

#include <string>

#include "game/minigames/HXWeightsBalance.h"

namespace hx {
class Scene;
}

// The beam balance of "lab2": three tubes; while the broken pan is in place the balance does not
// move. The loader makes it by the location's name.
class HXMinigameWeights : public HXWeightsBalance {
public:
    static HXMinigameWeights* createWithName(const std::string& name);
    static hx::Scene* sceneWithName(const std::string& name);

    HXMinigameWeights();
    // Builds the location and sets up the balance, activating its pieces once the tube rack is there.
    bool initMinigame(const std::string& name);
};
