/*
 * Handles two puzzles in one scene and picks the one to serve by which board is showing, both for
 * taps and for the win test. In the box, a tap picks a loose piece or puts the picked one into its
 * place, and the win is read from the scene's shown flags. The knights are kept in two tables,
 * knightOnCell and cellOfKnight, which mirror each other and must change together. Moves in both
 * puzzles schedule checkMinigame with a delay, so their animations end before the result is
 * tested.
 */
#include "game/minigames/HXMinigameCabinet.h"

#include <algorithm>

#include "engine/actions/MoveTo.h"
#include "engine/nodes/Node.h"
#include "game/minigames/MinigameKit.h"

namespace {

constexpr const char* kBoxBoard = "background_box";
constexpr const char* kLoosePieceStem = "kartina_part";
constexpr const char* kPlaceStem = "kartina_p";
constexpr const char* kKnightBoard = "background_knight";
constexpr const char* kCellStem = "p";
constexpr const char* kBoxScript = "minigame_box";
constexpr const char* kKnightScript = "minigame_knight";
constexpr float kBoxBusySeconds = 0.5f;
constexpr float kKnightBusySeconds = 0.3f;
constexpr float kWinTestDelay = 0.5f;
constexpr float kFadeSeconds = 0.3f;
constexpr float kJumpSeconds = 0.2f;
constexpr uint8_t kOpaque = 255;
constexpr uint8_t kKnightBlinkLow = 50;
constexpr uint8_t kKnightBlinkHigh = 250;
constexpr uint8_t kMarkBright = 200;

// The whites start on the top corners, the blacks on the bottom ones; knight 1 is the sprite the
// knights' board waits for.
constexpr std::array<const char*, HXMinigameCabinet::kKnights + 1> kKnightSprites = {
    "", "knight_white_1", "knight_white_2", "knight_black_1", "knight_black_2"};
// Indexed by knight, with entry 0 as padding: knights 1 and 2 start on cells 1 and 3, knights 3
// and 4 on cells 7 and 9.
constexpr std::array<int, HXMinigameCabinet::kKnights + 1> kStartCells = {0, 1, 3, 7, 9};

// Two knights stand on the two cells, either way round.
bool standOn(int firstCell, int secondCell, int cellA, int cellB) {
    return (firstCell == cellA && secondCell == cellB) || (firstCell == cellB && secondCell == cellA);
}

}  // namespace

HXMinigameCabinet* HXMinigameCabinet::create() {
    return MinigameKit::create<HXMinigameCabinet>();
}

hx::Scene* HXMinigameCabinet::scene() {
    return sceneWith([] { return create(); });
}

bool HXMinigameCabinet::initMinigame() {
    initWithName("cabinet");
    // The knight tables are still empty here, so only a finished box can win.
    checkMinigame();
    selectedPiece = 0;
    // Cells are emptied first, then both tables are filled from the same start cell, so that they
    // agree from the first tap on.
    knightOnCell.fill(0);
    for (int knight = 1; knight <= kKnights; ++knight) {
        cellOfKnight.at(knight) = kStartCells.at(knight);
        knightOnCell.at(kStartCells.at(knight)) = knight;
        knightNames.at(knight) = kKnightSprites.at(knight);
    }
    selectedKnight = 0;
    return true;
}

void HXMinigameCabinet::startMinigame() {
    checkMinigame();
}

// Cells are numbered row by row from 1, so cell 1 reaches 6 and 8. The moves form one ring,
// 1-6-7-2-9-4-3-8 and back to 1, on which knights cannot pass each other. Each jump is listed from
// both ends, and a change here has to keep that.
std::vector<int> HXMinigameCabinet::getMoves(int cell) {
    switch (cell) {
        case 1:
            return {6, 8};
        case 2:
            return {7, 9};
        case 3:
            return {4, 8};
        case 4:
            return {3, 9};
        case 6:
            return {1, 7};
        case 7:
            return {2, 6};
        case 8:
            return {1, 3};
        case 9:
            return {2, 4};
        default:
            return {};
    }
}

void HXMinigameCabinet::highlightMoves(const std::vector<int>& cells) {
    for (const int cell : cells) {
        // An occupied cell gets no mark, which matches tapKnights: a tap there selects the knight
        // on it instead of moving.
        if (knightOnCell.at(cell) != 0) {
            continue;
        }
        hx::Node* mark = MinigameKit::piece(*this, MinigameKit::pieceName(kCellStem, cell));
        if (mark != nullptr) {
            // stopHighlight may just have started a fade on this mark; left running, it would work
            // against the blink.
            mark->stopAllActions();
            MinigameKit::startBlink(mark, kMarkBright, 0);
        }
    }
}

void HXMinigameCabinet::stopHighlight() {
    // This reads selectedKnight without clearing it, so callers must call it before they change
    // the selection, or the old knight goes on blinking.
    if (selectedKnight != 0) {
        MinigameKit::stopBlink(knightSprite(selectedKnight), kFadeSeconds);
    }
    for (int cell = 1; cell <= kCells; ++cell) {
        MinigameKit::fadePiece(*this, MinigameKit::pieceName(kCellStem, cell), 0, kFadeSeconds);
    }
}

void HXMinigameCabinet::processMinigameWithTouch(const hx::Vec2& point) {
    if (busy) {
        return;
    }
    if (MinigameKit::isShowing(*this, kBoxBoard)) {
        tapBox(point);
        return;
    }
    // The knights take taps only once knight 1 is shown as well as their board.
    if (MinigameKit::isShowing(*this, kKnightBoard) && MinigameKit::isShown(*this, knightNames.at(1))) {
        tapKnights(point);
    }
}

void HXMinigameCabinet::tapBox(const hx::Vec2& point) {
    const hx::Vec2 onBoard = MinigameKit::toBoardSpace(*this, kBoxBoard, point);
    for (int piece = 1; piece <= kPieces; ++piece) {
        const std::string loose = MinigameKit::pieceName(kLoosePieceStem, piece);
        // A placed piece has been removed from the scene, so the presence test keeps it from being
        // picked again.
        if (piece != selectedPiece && MinigameKit::holds(*this, loose, onBoard) &&
            MinigameKit::isPresent(*this, loose)) {
            pickPiece(piece);
            return;
        }
        // With piece 3 picked, a tap on place 5 does nothing and 3 stays picked, while a tap on
        // loose piece 5 changes the pick to 5.
        if (piece == selectedPiece && MinigameKit::holds(*this, MinigameKit::pieceName(kPlaceStem, piece), onBoard)) {
            placePiece(piece);
            return;
        }
    }
}

void HXMinigameCabinet::pickPiece(int piece) {
    setBusy(kBoxBusySeconds);
    // The old piece stops blinking before its number is overwritten below; afterwards nothing
    // would remember which one it was.
    if (selectedPiece != 0) {
        MinigameKit::stopBlink(MinigameKit::piece(*this, MinigameKit::pieceName(kLoosePieceStem, selectedPiece)),
                               kFadeSeconds);
    }
    selectedPiece = piece;
    MinigameKit::startBlink(MinigameKit::piece(*this, MinigameKit::pieceName(kLoosePieceStem, piece)));
}

void HXMinigameCabinet::placePiece(int piece) {
    setBusy(kBoxBusySeconds);
    const std::string loose = MinigameKit::pieceName(kLoosePieceStem, piece);
    if (hx::Node* sprite = MinigameKit::piece(*this, loose)) {
        // The blink ends first, because it changes the same opacity as the fade that follows.
        sprite->stopAllActions();
    }
    MinigameKit::removePiece(*this, loose, kFadeSeconds);
    MinigameKit::showPiece(*this, MinigameKit::pieceName(kPlaceStem, piece), kFadeSeconds);
    selectedPiece = 0;
    // The 0.5 s delay leaves room for the 0.3 s fades, and the busy time of the same length keeps
    // taps away meanwhile.
    MinigameKit::scheduleWinTest(*this, kWinTestDelay, [this] { checkMinigame(); });
}

void HXMinigameCabinet::tapKnights(const hx::Vec2& point) {
    const hx::Vec2 onBoard = MinigameKit::toBoardSpace(*this, kKnightBoard, point);
    for (int cell = 1; cell <= kCells; ++cell) {
        if (!MinigameKit::holds(*this, MinigameKit::pieceName(kCellStem, cell), onBoard)) {
            continue;
        }
        // Occupied cells are handled before moves, so the player can change knights at will;
        // tapping another knight needs no deselecting first.
        if (knightOnCell.at(cell) != 0) {
            selectKnight(cell);
            return;
        }
        if (selectedKnight != 0) {
            // With a knight on cell 1, a tap on empty cell 8 moves it, while a tap on cell 5
            // changes nothing and keeps the knight selected.
            const std::vector<int> moves = getMoves(cellOfKnight.at(selectedKnight));
            if (std::find(moves.begin(), moves.end(), cell) != moves.end()) {
                moveKnight(cell);
                return;
            }
        }
    }
}

void HXMinigameCabinet::selectKnight(int cell) {
    setBusy(kKnightBusySeconds);
    // The order counts: the old highlight goes while selectedKnight still names the old knight,
    // and the new marks start after the general fade so that it does not wipe them out.
    stopHighlight();
    highlightMoves(getMoves(cell));
    selectedKnight = knightOnCell.at(cell);
    MinigameKit::startBlink(knightSprite(selectedKnight), kKnightBlinkLow, kKnightBlinkHigh);
}

void HXMinigameCabinet::moveKnight(int cell) {
    setBusy(kKnightBusySeconds);
    stopHighlight();
    const hx::Node* mark = MinigameKit::piece(*this, MinigameKit::pieceName(kCellStem, cell));
    hx::Node* knight = knightSprite(selectedKnight);
    if (knight != nullptr && mark != nullptr) {
        knight->runAction(hx::MoveTo::create(kJumpSeconds, mark->getPosition()));
    }
    // The old cell is looked up and emptied before cellOfKnight is overwritten. Knight 1 going
    // from 1 to 8 sets knightOnCell[1] to 0, knightOnCell[8] to 1 and cellOfKnight[1] to 8. The
    // tables change even if a sprite is absent.
    knightOnCell.at(cellOfKnight.at(selectedKnight)) = 0;
    knightOnCell.at(cell) = selectedKnight;
    cellOfKnight.at(selectedKnight) = cell;
    selectedKnight = 0;
    MinigameKit::scheduleWinTest(*this, kWinTestDelay, [this] { checkMinigame(); });
}

bool HXMinigameCabinet::knightsChangedSides() const {
    // Knights of one colour are interchangeable here: 1 on 9, 2 on 7, 3 on 3 and 4 on 1 is a win.
    return standOn(cellOfKnight.at(1), cellOfKnight.at(2), 7, 9) &&
           standOn(cellOfKnight.at(3), cellOfKnight.at(4), 1, 3);
}

hx::Node* HXMinigameCabinet::knightSprite(int knight) const {
    return MinigameKit::piece(*this, knightNames.at(knight));
}

void HXMinigameCabinet::checkMinigame() {
    if (MinigameKit::isShowing(*this, kBoxBoard)) {
        bool allPlaced = true;
        for (int piece = 1; piece <= kPieces; ++piece) {
            // The places' shown flags are the only record of progress, so a box completed earlier
            // also passes when the scene is built again.
            allPlaced = allPlaced && MinigameKit::isShown(*this, MinigameKit::pieceName(kPlaceStem, piece));
        }
        if (allPlaced) {
            MinigameKit::finish(*this, kBoxScript, MinigameKit::Completion::NotRecorded);
        }
    } else if (MinigameKit::isShowing(*this, kKnightBoard) && knightsChangedSides()) {
        MinigameKit::finish(*this, kKnightScript, MinigameKit::Completion::NotRecorded);
    }
}

void HXMinigameCabinet::completeMinigame() {
    if (MinigameKit::isShowing(*this, kBoxBoard)) {
        // Every piece goes into its frame (a picked one stops blinking): nothing is left to pick.
        selectedPiece = 0;
        for (int piece = 1; piece <= kPieces; ++piece) {
            MinigameKit::fadePiece(*this, MinigameKit::pieceName(kPlaceStem, piece), kOpaque, kFadeSeconds);
            MinigameKit::fadePiece(*this, MinigameKit::pieceName(kLoosePieceStem, piece), 0, kFadeSeconds);
        }
        MinigameKit::finish(*this, kBoxScript, MinigameKit::Completion::NotRecorded);
    } else if (MinigameKit::isShowing(*this, kKnightBoard)) {
        // The marks and the selected knight stop blinking on the finished board.
        stopHighlight();
        // Cleared after stopHighlight, which needs the number to find the blinking sprite.
        selectedKnight = 0;
        MinigameKit::finish(*this, kKnightScript, MinigameKit::Completion::NotRecorded);
    }
}

nlohmann::json HXMinigameCabinet::boardState() const {
    return {{"selectedPiece", selectedPiece},
            {"knightOnCell", knightOnCell},
            {"cellOfKnight", cellOfKnight},
            {"knightNames", knightNames},
            {"selectedKnight", selectedKnight}};
}
