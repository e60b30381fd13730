#pragma once

#include <nlohmann/json.hpp>

#include "engine/base/Geometry.h"
#include "game/scene/HXLayer.h"

namespace hx {
class Scene;
}

// The stone pairs of "tree": 84 stones in overlapping heaps, 42 pairs. A tap picks the topmost
// present stone under the finger (a higher pair number lies above a lower one) that no blocker
// holds down; picking both stones of a pair one after the other takes the pair away. A stone's
// shown flag is its presence, so cleared pairs stay cleared when the player comes back; the
// completion is not recorded, the completion script ends the puzzle.
class HXMinigameMahjong : public HXLayer {
public:
    static constexpr int kPairs = 42;

    // Stone (pair, side), side 1 or 2; pair 0 is no stone.
    struct Stone {
        int pair = 0;
        int side = 0;
        bool operator==(const Stone&) const = default;
    };

    static HXMinigameMahjong* create();
    static hx::Scene* scene();

    // Builds "tree", runs the win test once and starts with no highlight and no selection.
    bool initMinigame();
    void startMinigame() override;
    void completeMinigame() override;
    void processMinigameWithTouch(const hx::Vec2& point) override;

    // Takes the selected pair off the table, then tests for a win.
    void removeStones();
    void checkMinigame();

    // The stone a tap at `point` (the board's space) picks: the highest pair whose overlay holds the
    // point, present and not blocked; of one pair's two stones the first. {0, 0} when none.
    [[nodiscard]] Stone stoneAt(hx::Vec2 point) const;
    // Held down while its blocker is present.
    [[nodiscard]] bool isBlocked(Stone stone) const;
    // How many stones still have their shown flag set.
    [[nodiscard]] int stonesLeft() const;
    // {selectedPair, selectedSide, stonesLeft} for the driver's dump.
    [[nodiscard]] nlohmann::json boardState() const;

    int selectedPair = 0;  // 0: none
    int selectedSide = 0;  // 1 or 2; 0: none

private:
    [[nodiscard]] bool isGateClosed() const;
    void pickStone(Stone stone);
    void fadeOverlay(Stone stone, float seconds, uint8_t opacity);
    // Fades and wobbles both stones of `pair` and their overlays away and clears the stones' shown flags.
    void removePair(int pair);
};
