/*
 * Feeds HXPowerPanel the wiring of a larger panel and starts its highlighting when the scene asks
 * for it.
 */
#include "game/minigames/HXMinigamePowerNew.h"

#include "game/minigames/MinigameKit.h"

namespace {

// A wire gives its two ends, lower number first, and then its own name, which can't be built from
// the numbers: 13 and 14 make "14_13", while 1 and 14 make "1_14". Links between bulbs are listed
// in both directions, 2 under 8 and 8 under 2; the links to the end terminal 0, from bulbs 12, 17
// and 18, stand in `wires` alone.
const PowerPanelLayout kLibraryNewPanel = {
    .bulbs = HXMinigamePowerNew::kBulbs,
    .bulbPrefix = "",
    .bulbSuffix = "l_l",
    .wires = {{10, 11, "10_11"}, {9, 11, "9_11"}, {7, 9, "7_9"},     {6, 7, "6_7"},     {11, 12, "11_12"},
              {12, 13, "12_13"}, {8, 9, "8_9"},   {2, 8, "2_8"},     {13, 14, "14_13"}, {0, 12, "12_0"},
              {0, 18, "18_0"},   {0, 17, "17_0"}, {15, 17, "15_17"}, {14, 17, "14_17"}, {1, 14, "1_14"},
              {1, 2, "1_2"},     {2, 3, "2_3"},   {3, 7, "3_7"},     {3, 4, "3_4"},     {15, 16, "15_16"},
              {4, 5, "4_5"},     {5, 16, "5_16"}, {16, 18, "16_18"}, {10, 18, "10_18"}, {6, 10, "6_10"},
              {5, 6, "5_6"}},
    .nextBulbs = {{},
                  {2, 14},
                  {1, 3, 8},
                  {2, 4, 7},
                  {3, 5},
                  {4, 6, 16},
                  {5, 7, 10},
                  {3, 6, 9},
                  {2, 9},
                  {8, 7, 11},
                  {6, 11, 18},
                  {9, 10, 12},
                  {11, 13},
                  {12, 14},
                  {1, 13, 17},
                  {16, 17},
                  {5, 15, 18},
                  {14, 15},
                  {10, 16}},
    .secondGate = "11l",
    .resetButton = "reset_button",
    .resetStopsActions = true,
    .endLightsWire = true,
};

}  // namespace

HXMinigamePowerNew::HXMinigamePowerNew() : HXPowerPanel(kLibraryNewPanel) {}

HXMinigamePowerNew* HXMinigamePowerNew::create() {
    return MinigameKit::create<HXMinigamePowerNew>();
}

hx::Scene* HXMinigamePowerNew::scene() {
    return sceneWith([] { return create(); });
}

bool HXMinigamePowerNew::initMinigame() {
    initWithName("library_new");
    setUpPanel();
    return true;
}

// With the fuse missing at set-up nothing was blinking yet, so this call is what brings the panel
// to life.
void HXMinigamePowerNew::startMinigame() {
    highlightAvaliable();
}
