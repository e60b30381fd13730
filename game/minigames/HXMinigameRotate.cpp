/*
 * Keeps a picture of nine pieces as a table from cell to piece and moves table and sprites
 * together, four cells at a time. Setup fills the table and the step length, then scrambles
 * through the same turning method that a tapped knob uses. A tap turns one block and schedules a
 * win test, which reads the table alone and not the sprite positions.
 */
#include "game/minigames/HXMinigameRotate.h"

#include "engine/nodes/Node.h"
#include "game/app/HXGlobals.h"
#include "game/minigames/MinigameKit.h"
#include "game/state/HXGameManager.h"

namespace {

constexpr const char* kPieceStem = "k";
constexpr const char* kKnobStem = "rot";
constexpr const char* kWinScript = "minigame";
constexpr const char* kTurnSound = "rotate";
constexpr float kCellStep = 180;
constexpr float kTurnRate = 3;
constexpr float kTurnSeconds = 0.5f;
constexpr float kWinTestDelay = 0.4f;
constexpr float kQuarterTurn = 90;

struct Block {
    int topLeft;
    int topRight;
    int bottomLeft;
    int bottomRight;
};

// The cells each knob turns (index = knob - 1).
constexpr std::array<Block, HXMinigameRotate::kKnobs> kBlocks = {
    {{1, 2, 4, 5}, {2, 3, 5, 6}, {4, 5, 7, 8}, {5, 6, 8, 9}}};
// The five instant turns that scramble the solved picture.
constexpr std::array<int, 5> kScramble = {1, 4, 3, 3, 2};

}  // namespace

HXMinigameRotate* HXMinigameRotate::create() {
    return MinigameKit::create<HXMinigameRotate>();
}

hx::Scene* HXMinigameRotate::scene() {
    return sceneWith([] { return create(); });
}

bool HXMinigameRotate::initMinigame() {
    initWithName("kaktus");
    for (int cell = 0; cell <= kCells; ++cell) {
        pieceOnCell.at(cell) = cell;
    }
    // The turns read this distance, so it must be set before the scramble, as must the table
    // above.
    step = kCellStep * scaleFactor * compactFactor();
    setInitialCondition();
    return true;
}

// Takes the solved table to 4 7 1, 9 2 3, 8 5 6 (row by row), where no piece is at home.
void HXMinigameRotate::setInitialCondition() {
    for (const int knob : kScramble) {
        rotateOverPoint(knob, 0);
    }
}

void HXMinigameRotate::rotateOverPoint(int knob, float duration) {
    setBusy(duration);
    const Block& block = kBlocks.at(static_cast<std::size_t>(knob - 1));
    const auto pieceAt = [this](int cell) {
        return MinigameKit::piece(*this, MinigameKit::pieceName(kPieceStem, pieceOnCell.at(cell)));
    };
    // The scramble turns at once, several times over some pieces; its moves must add up.
    MinigameKit::shift(pieceAt(block.topLeft), duration, {step, 0}, kTurnRate);
    // The shifts find their pieces through pieceOnCell, so all four must come before the table
    // changes below.
    MinigameKit::shift(pieceAt(block.topRight), duration, {0, -step}, kTurnRate);
    MinigameKit::shift(pieceAt(block.bottomLeft), duration, {0, step}, kTurnRate);
    MinigameKit::shift(pieceAt(block.bottomRight), duration, {-step, 0}, kTurnRate);
    // The writes run against the turn, so that each reads a cell not yet overwritten and only the
    // top left needs saving. On a solved board knob 1 changes cells 1, 2, 4, 5 to hold 4, 1, 5, 2.
    const int oldTopLeft = pieceOnCell.at(block.topLeft);
    pieceOnCell.at(block.topLeft) = pieceOnCell.at(block.bottomLeft);
    pieceOnCell.at(block.bottomLeft) = pieceOnCell.at(block.bottomRight);
    pieceOnCell.at(block.bottomRight) = pieceOnCell.at(block.topRight);
    pieceOnCell.at(block.topRight) = oldTopLeft;
    MinigameKit::turn(MinigameKit::piece(*this, MinigameKit::pieceName(kKnobStem, knob)), duration, kQuarterTurn,
                      kTurnRate);
    if (duration != 0) {
        gameManager->playEffect(kTurnSound);
    }
}

void HXMinigameRotate::processMinigame(const std::string& name) {
    // A tap during a turn is dropped, not queued.
    if (busy || !MinigameKit::isPresent(*this, MinigameKit::pieceName(kKnobStem, 1)) ||
        !MinigameKit::isPresent(*this, MinigameKit::pieceName(kKnobStem, kKnobs))) {
        return;
    }
    for (int knob = 1; knob <= kKnobs; ++knob) {
        if (name == MinigameKit::pieceName(kKnobStem, knob)) {
            rotateOverPoint(knob, kTurnSeconds);
            // The table already holds the new order, so the test can run at 0.4 s, before the 0.5
            // s turn ends.
            MinigameKit::scheduleWinTest(*this, kWinTestDelay, [this] { checkMinigame(); });
            return;
        }
    }
}

void HXMinigameRotate::checkMinigame() {
    for (int cell = 1; cell <= kCells; ++cell) {
        if (pieceOnCell.at(cell) != cell) {
            return;
        }
    }
    MinigameKit::finish(*this, kWinScript, MinigameKit::Completion::Recorded);
}

void HXMinigameRotate::completeMinigame() {
    MinigameKit::finish(*this, kWinScript, MinigameKit::Completion::Recorded);
}

nlohmann::json HXMinigameRotate::boardState() const {
    return {{"pieceOnCell", pieceOnCell}, {"step", step}};
}
