/*
 * Describes one bulb panel as data and hands it to HXPowerPanel, which does the playing; the class
 * itself adds just the factory calls and the set-up.
 */
#include "game/minigames/HXMinigamePower.h"

#include "game/minigames/MinigameKit.h"

namespace {

// Number 0 is the end terminal, wired to bulbs 4, 6 and 8. `nextBulbs` is indexed by bulb, so slot
// 0 is empty and bulb 1 leads to 5 or 4. Neither the end terminal nor bulb 1 appears in any of
// these lists.
const PowerPanelLayout kLibraryPanel = {
    .bulbs = HXMinigamePower::kBulbs,
    .bulbPrefix = "l",
    .bulbSuffix = "_l",
    .wires = {{0, 4, "04"},
              {0, 6, "06"},
              {0, 8, "08"},
              {1, 4, "14"},
              {1, 5, "15"},
              {2, 5, "25"},
              {2, 7, "27"},
              {3, 7, "37"},
              {3, 8, "38"},
              {4, 5, "45"},
              {4, 9, "49"},
              {5, 6, "56"},
              {6, 7, "67"},
              {7, 8, "78"},
              {8, 9, "89"}},
    .nextBulbs = {{}, {5, 4}, {5, 7}, {7, 8}, {5, 9}, {2, 4, 6}, {5, 7}, {6, 8, 3, 2}, {3, 7, 9}, {8, 4}},
    .secondGate = "",
    .resetButton = "",
    .resetStopsActions = false,
    .endLightsWire = false,
};

}  // namespace

HXMinigamePower::HXMinigamePower() : HXPowerPanel(kLibraryPanel) {}

HXMinigamePower* HXMinigamePower::createWithName(const std::string& name) {
    return MinigameKit::create<HXMinigamePower>(name);
}

hx::Scene* HXMinigamePower::sceneWithName(const std::string& name) {
    return sceneWith([name] { return createWithName(name); });
}

bool HXMinigamePower::initMinigame(const std::string& name) {
    initWithName(name);
    setUpPanel();
    return true;
}
