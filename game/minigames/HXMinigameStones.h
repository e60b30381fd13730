#pragma once

#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "game/scene/HXLayer.h"

namespace hx {
class Scene;
}

// The sliding stones of "hall_new": five stones ("1" to "5") on six spots joined by curved paths,
// one spot always empty. A tapped stone slides along its path to the empty spot next to it, if any;
// a glow ("1_lighten" ...) lights under a stone while it is on its own spot (stone i on spot i, spot 0
// is nobody's). Solved when every stone is home. Taps count once stone "3" has been put on the board.
class HXMinigameStones : public HXLayer {
public:
    static constexpr int kSpots = 6;
    static constexpr int kStones = 5;

    static HXMinigameStones* create();
    static hx::Scene* scene();

    // Builds "hall_new" and scrambles the board (the same start on every visit).
    bool initMinigame();
    void setInitialCondition();
    // The spots joined to `spot` by a path, in the order a stone looks for the empty one.
    [[nodiscard]] static std::vector<int> neighbourhoodByPosition(int spot);
    // Slides the stone on `spot` to the empty spot next to it, if there is one (0 seconds: at once).
    void moveStone(int spot, float duration);
    // The stone on spot `from` runs along the path to spot `to`.
    void moveStone(int to, int from, float duration);
    void processMinigame(const std::string& name) override;
    void checkMinigame();
    void completeMinigame() override;

    // {stoneOnSpot, spotOfStone} for the driver's dump.
    [[nodiscard]] nlohmann::json boardState() const;

    std::array<int, kSpots> stoneOnSpot{};         // spot -> stone, 0 empty
    std::array<int, kSpots> spotOfStone{};         // stone -> spot; index 0 unused
    float sceneScale = 0;                          // the screen's scale factor when the board was set up
    std::array<hx::Vec2, kSpots> spotPositions{};  // where each spot lies, in the board's parent space

private:
    // The factor from the board's drawing to its parent's space.
    [[nodiscard]] float pathScale() const;
    void lightGlow(int stone, float delay, float seconds);
    void darkenGlow(int stone, float seconds);
};
