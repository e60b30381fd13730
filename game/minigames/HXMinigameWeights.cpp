/*
 * Supplies the rules and loads of a three-tube balance to the shared balance code, plus the ways
 * to create the layer.
 */
#include "game/minigames/HXMinigameWeights.h"

#include "game/minigames/MinigameKit.h"

namespace {

// Tube 3 weighs 10, which weights 1, 2 and 4 match (4 + 5 + 1); the fourth tube entry is padding,
// as loops stop at tubes.
const WeightsVersion kFirstBalance = {
    .tubes = 3,
    .weights = {4, 5, 2, 1, 1},
    .tubeWeights = {11, 9, 10, 0},
    .activatesAtSetUp = true,
    .activationWaitsForTubeGate = true,
    .tapGate = WeightsVersion::TapGate::PanInPlace,
    .brokenPanStopsTest = true,
    .rotationBlocksTaps = false,
    .completingTube = 3,
};

}  // namespace

HXMinigameWeights* HXMinigameWeights::createWithName(const std::string& name) {
    return MinigameKit::create<HXMinigameWeights>(name);
}

hx::Scene* HXMinigameWeights::sceneWithName(const std::string& name) {
    return sceneWith([&name] { return createWithName(name); });
}

HXMinigameWeights::HXMinigameWeights() : HXWeightsBalance(kFirstBalance) {}

bool HXMinigameWeights::initMinigame(const std::string& name) {
    return setUpBalance(name);
}
