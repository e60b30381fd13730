#pragma once

#include "game/minigames/HXPowerPanel.h"

namespace hx {
class Scene;
}

// The electrical panel of "library_new": eighteen bulbs ("1l_l" to "18l_l"), twenty-six wires, a
// reset button and a fuse ("11l") without which the panel stays dead. Only a path that ends on a
// bulb wired to the end terminal (12, 17 or 18) closes the circuit.
class HXMinigamePowerNew : public HXPowerPanel {
public:
    static constexpr int kBulbs = 18;

    HXMinigamePowerNew();

    static HXMinigamePowerNew* create();
    static hx::Scene* scene();

    // Builds "library_new" and sets the panel up; it blinks at once only while the fuse shows.
    bool initMinigame();
    // The scene's "start_minigame": the blinking starts (the fuse has just been put in).
    void startMinigame() override;
};
