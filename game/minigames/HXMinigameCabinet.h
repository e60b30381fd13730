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

// The cabinet ("cabinet"), two boards; the one on screen takes the taps, the picture box first:
// - picture box: twelve loose pieces beside a frame of twelve places; a picked piece goes only to
//   its own place. Placed pieces live in the places' shown flags, so the box keeps its progress;
// - knights: two white and two black knights in the corners of a 3 by 3 board move like chess
//   knights to empty cells until the colours have changed sides. They start again on every visit.
// Neither board records completion: their scripts end them.
class HXMinigameCabinet : public HXLayer {
public:
    static constexpr int kPieces = 12;
    static constexpr int kCells = 9;
    static constexpr int kKnights = 4;

    static HXMinigameCabinet* create();
    static hx::Scene* scene();

    // Builds "cabinet", tests the visible board once and puts the knights in their corners.
    bool initMinigame();
    void startMinigame() override;
    void processMinigameWithTouch(const hx::Vec2& point) override;
    void checkMinigame();
    void completeMinigame() override;

    // The cells a knight on `cell` jumps to; none from the centre or from a cell off the board.
    [[nodiscard]] static std::vector<int> getMoves(int cell);
    // The empty ones among `cells` blink as move marks.
    void highlightMoves(const std::vector<int>& cells);
    // The selected knight stops blinking and every move mark fades out.
    void stopHighlight();

    // {selectedPiece, knightOnCell, cellOfKnight, knightNames, selectedKnight} for the driver's dump.
    [[nodiscard]] nlohmann::json boardState() const;

    int selectedPiece = 0;                                // 0: none
    std::array<int, kCells + 1> knightOnCell{};           // cell -> knight 1..4, 0 empty; index 0 unused
    std::array<int, kKnights + 1> cellOfKnight{};         // knight -> cell; index 0 unused
    std::array<std::string, kKnights + 1> knightNames{};  // knight -> sprite name; index 0 unused
    int selectedKnight = 0;                               // 0: none

private:
    void tapBox(const hx::Vec2& point);
    void pickPiece(int piece);
    void placePiece(int piece);
    void tapKnights(const hx::Vec2& point);
    void selectKnight(int cell);
    void moveKnight(int cell);
    [[nodiscard]] bool knightsChangedSides() const;
    [[nodiscard]] hx::Node* knightSprite(int knight) const;
};
