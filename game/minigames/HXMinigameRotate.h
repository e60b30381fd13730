#pragma once

#include <array>
#include <nlohmann/json.hpp>
#include <string>

#include "game/scene/HXLayer.h"

namespace hx {
class Scene;
}

// The turning picture of "kaktus": nine pieces on a 3 x 3 grid and four knobs between them; a
// knob turns the 2 x 2 block around it a quarter turn clockwise. Solved when every piece is on
// its own cell (cells numbered row by row from the top left).
class HXMinigameRotate : public HXLayer {
public:
    static constexpr int kCells = 9;
    static constexpr int kKnobs = 4;

    static HXMinigameRotate* create();
    static hx::Scene* scene();

    // Builds "kaktus" and scrambles it with five instant turns.
    bool initMinigame();
    void setInitialCondition();
    void rotateOverPoint(int knob, float duration);
    void processMinigame(const std::string& name) override;
    void checkMinigame();
    void completeMinigame() override;

    // {pieceOnCell, step} for the driver's dump.
    [[nodiscard]] nlohmann::json boardState() const;

    std::array<int, kCells + 1> pieceOnCell{};  // cell -> piece; index 0 unused
    float step = 0;                             // the distance between neighbouring cells
};
