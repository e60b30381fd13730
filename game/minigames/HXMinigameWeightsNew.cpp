/*
 * Supplies the rules and loads of a four-tube balance to the shared balance code.
 */
#include "game/minigames/HXMinigameWeightsNew.h"

#include "game/app/HXGlobals.h"
#include "game/minigames/MinigameKit.h"

namespace {

// Tube 3 weighs 11, matched by 5 + 6 or by 2 + 3 + 6. The weight of 15 fits no tube: three are
// lighter, and 16 would need 1 more.
const WeightsVersion kSecondBalance = {
    .tubes = 4,
    .weights = {2, 3, 5, 6, 15},
    .tubeWeights = {13, 7, 11, 16},
    .activatesAtSetUp = false,
    .activationWaitsForTubeGate = false,
    .tapGate = WeightsVersion::TapGate::WeightsAdded,
    .brokenPanStopsTest = false,
    .rotationBlocksTaps = true,
    .completingTube = 3,
};

}  // namespace

HXMinigameWeightsNew* HXMinigameWeightsNew::create() {
    return MinigameKit::create<HXMinigameWeightsNew>();
}

hx::Scene* HXMinigameWeightsNew::scene() {
    return sceneWith([] { return create(); });
}

// The base keeps a reference, so the table must outlive the layer.
HXMinigameWeightsNew::HXMinigameWeightsNew() : HXWeightsBalance(kSecondBalance) {}

bool HXMinigameWeightsNew::initMinigame() {
    // The layer takes its location's name from `nextScene`, as the loader set it.
    const std::string name = nextScene;
    return setUpBalance(name);
}
