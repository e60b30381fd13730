#pragma once

#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Geometry.h"
#include "game/scene/HXLayer.h"

namespace hx {
class Scene;
}

// The river ("river"), two boards, each served while its sprite is visible:
// - food chain: seven animal figures on seven places joined by arrows; an arrow is lit while the
//   figure at its tail comes earlier in the chain (a smaller number) than the one at its head.
//   Figures are swapped two at a time until every arrow is lit. The board takes taps only once
//   the dragonfly figure is back in place (its shown flag set).
// - towers: five discs, largest (1) to smallest (5), stacked on peg 0, moved one top disc at a
//   time and never onto a smaller one until all five stand on peg 1.
// Neither board records completion: each one's script ends it. A board whose script has run
// takes no more taps and is not finished again during the visit.
class HXMinigameRiver : public HXLayer {
public:
    static constexpr int kFigures = 7;
    static constexpr int kDiscs = 5;
    static constexpr int kPegs = 3;

    static HXMinigameRiver* create();
    static hx::Scene* scene();

    // Builds "river" with both boards in their start arrangements; the arrows stay as they are
    // until `startMinigame` lights them.
    bool initMinigame();
    // Figures `first` and `second` trade places. A timed swap relights the arrows and runs the
    // win test once it is over.
    void swapFigures(int first, int second, float duration);
    // Every satisfied arrow fades in, every other one out.
    void highlightArrows(float duration);
    // Stands every disc on the disc below it, or on its peg's base.
    void drawTowers();
    // The peg whose base is horizontally nearest to `point` (board space); the first on a tie.
    [[nodiscard]] int getGroupByPosition(hx::Vec2 point) const;
    // Where disc `disc` comes to rest on top of peg `peg`.
    [[nodiscard]] hx::Vec2 getJumpPosition(int peg, int disc) const;
    // Lights the arrows once the food chain is open with its dragonfly in place.
    void startMinigame() override;
    void processMinigameWithTouch(const hx::Vec2& point) override;
    void checkMinigame();
    void completeMinigame() override;

    // {figureNames, placeOfFigure, figureOnPlace, arrows, selectedFigure, towers, discOffsets,
    //  selectedDisc, foodChainSolved, towersSolved} for the driver's dump.
    [[nodiscard]] nlohmann::json boardState() const;

    std::array<std::string, kFigures + 1> figureNames{};  // figure -> its sprite; index 0 empty
    std::array<int, kFigures + 1> placeOfFigure{};        // figure -> place; index 0 unused
    std::array<int, kFigures + 1> figureOnPlace{};        // place -> figure; index 0 unused
    std::vector<std::pair<int, int>> arrows;              // (tail place, head place)
    int selectedFigure = 0;                               // 0: none
    std::array<std::vector<int>, kPegs> towers{};         // peg -> its discs from the bottom
    std::array<float, kDiscs + 1> discOffsets{};          // disc -> its centre above what it rests on
    int selectedDisc = 0;                                 // 0: none
    bool foodChainSolved = false;                         // its script ran during this visit
    bool towersSolved = false;

private:
    // The dragonfly's shown flag gates the food chain.
    [[nodiscard]] bool isDragonflyBack() const;
    [[nodiscard]] bool isFoodChainInPlay() const;
    [[nodiscard]] bool isArrowSatisfied(const std::pair<int, int>& arrow) const;
    [[nodiscard]] bool isTowerBuilt() const;
    void tapFoodChain(hx::Vec2 onBoard);
    void tapTowers(hx::Vec2 onBoard);
    void pickDisc(hx::Vec2 onBoard);
    void dropDisc(int targetPeg);
    void jumpDisc(int disc, int sourcePeg, int targetPeg);
    // Where `disc` stands on the sprite `below` (a disc or a peg's base).
    [[nodiscard]] hx::Vec2 restingPosition(const std::string& below, int disc) const;
    // The completion steps of one board, at most once per visit.
    void finishBoard(bool& solved, const char* script);
};
