#pragma once

#include "game/minigames/HXWeightsBalance.h"

namespace hx {
class Scene;
}

// The beam balance of "lab2_new": four tubes and other weights; it takes taps once the story
// variable "gir_added" says the weights are there.
class HXMinigameWeightsNew : public HXWeightsBalance {
public:
    static HXMinigameWeightsNew* create();
    static hx::Scene* scene();

    HXMinigameWeightsNew();
    // Builds the location named by `nextScene`; its pieces are activated by "start_minigame".
    bool initMinigame();
};
