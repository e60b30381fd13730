#pragma once

#include <array>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefVector.h"
#include "game/scene/HXLayer.h"

namespace hx {
class Scene;
}

class HXSprite;

// The steam pipes of "toilet": 41 three-way pieces fed by a fixed inlet (piece 0). Each piece has
// three sides, numbered clockwise, each open or closed and each facing a fixed neighbour: another
// piece, the inlet (0), the outlet (42) or a dead end (-1). A tap turns a piece by 120 degrees,
// which moves every opening on by one side. After each turn the steam is traced from the inlet;
// every open side that leads nowhere, or into a closed side, puffs steam. No leak solves it.
class HXMinigameTubes : public HXLayer {
public:
    static constexpr int kInlet = 0;
    static constexpr int kPieces = 41;  // the pipe pieces "tube_1" .. "tube_41"
    static constexpr int kOutlet = 42;
    static constexpr int kDeadEnd = -1;
    static constexpr int kSides = 3;
    static constexpr int kEntries = kOutlet + 1;  // pieces 0 to 42
    static constexpr int kTraced = kPieces + 1;   // pieces 0 to 41

    static HXMinigameTubes* create();
    static hx::Scene* scene();

    // Builds "toilet", fills the tables, turns the start pieces and shows the start's steam.
    bool initMinigame();
    void startMinigame() override;
    void completeMinigame() override;
    void processMinigameWithTouch(const hx::Vec2& point) override;

    // A piece's neighbours on sides 0, 1, 2, and whether each side is open (non-zero is open).
    void setConnect(int piece, int side0, int side1, int side2);
    void setStatus(int piece, int open0, int open1, int open2);
    // One turn of 120 degrees clockwise: side 0's opening moves to side 1, 1's to 2, 2's to 0.
    void rotateTube(int piece, float duration);
    // Whether `piece` has a side facing `from` and that side is open.
    [[nodiscard]] bool checkConnected(int from, int piece) const;
    // Follows the steam from `piece` through every open side, depth first; each leak shows steam.
    void checkTube(int piece);
    void showSteam(int piece, int side);
    void checkMinigame();

    // {neighbours, openSides, unvisited, leak, steam} for the driver's dump.
    [[nodiscard]] nlohmann::json boardState() const;

    std::vector<std::array<int, kSides>> neighbours;  // piece -> neighbour per side; entry 42 unused
    std::vector<std::array<bool, kSides>> openSides;  // piece -> side open; entry 42 stays all open
    std::vector<bool> unvisited;                      // pieces 0 to 41 the trace has not reached
    bool leak = false;                                // the last trace found an open side leading nowhere
    hx::RefVector<HXSprite> steam;                    // the steam sprites shown now

private:
    [[nodiscard]] bool isPiece(int piece) const;
    [[nodiscard]] hx::Vec2 steamOrigin(int piece) const;
    [[nodiscard]] float steamAngle(int piece, int side) const;
    void removeSteam();
};
