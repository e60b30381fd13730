/*
 * Runs two puzzles on one layer: swapping seven figures until the arrows between their places
 * agree, and moving five discs between three pegs. A tap is converted to board space and goes to
 * one of the boards, where one tap selects a piece and a later one moves it. The tables of places
 * and stacks change at once, while the sprites follow over half a second behind a busy window.
 * When the movement ends, a scheduled test reads those tables and finishBoard starts the board's
 * script. initMinigame has to run first, because it fills the names, places, stacks and offsets.
 */
#include "game/minigames/HXMinigameRiver.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/EaseInOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/JumpTo.h"
#include "engine/nodes/Node.h"
#include "game/app/HXGlobals.h"
#include "game/minigames/MinigameKit.h"
#include "game/state/HXGameManager.h"

namespace {

constexpr const char* kFoodChainBoard = "background_foodchain";
constexpr const char* kTowersBoard = "background_fish2";
constexpr const char* kGateFigure = "dragonfly";
constexpr const char* kArrowStem = "arrow_";
constexpr const char* kSecondArrowEnding = "_a";
constexpr const char* kDiscStem = "tower";
constexpr const char* kFoodChainScript = "minigame_foodchain";
constexpr const char* kTowersScript = "minigame_towers";
constexpr const char* kSwapSound = "rotate";
constexpr const char* kJumpSound = "lab2_weights";
// One duration for the movement, the busy window and the delay of the win test, on both boards.
// Giving them different values would let taps or the test arrive while a piece is still on its
// way.
constexpr float kMoveSeconds = 0.5f;
constexpr float kSelectBusySeconds = 0.1f;
constexpr float kFadeSeconds = 0.3f;
constexpr float kArrowSeconds = 0.5f;
constexpr float kEaseRate = 2;
constexpr float kBottomStrip = 100;
constexpr float kJumpTop = 675;
constexpr uint8_t kOpaque = 255;

// Figure 1 eats figure 2, and so on down the chain.
constexpr std::array<const char*, HXMinigameRiver::kFigures + 1> kFigureNames = {
    "", "flamingo", "snake", "lizzard", "frog", "butterfly", "dragonfly", "fly"};
// (tail place, head place): 1 -> 2, 3, 4; 2 -> 3, 4; 3 -> 5, 6, 7; 4 -> 5, 6, 7; 6 -> 7.
constexpr std::array<std::pair<int, int>, 12> kArrowTable = {
    {{1, 2}, {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 5}, {3, 6}, {3, 7}, {4, 5}, {4, 6}, {4, 7}, {6, 7}}};
// Pairs of figures, not of places, applied in this order. They leave figures 2, 6, 7, 5, 4, 1, 3
// on places 1 to 7, which satisfies five of the twelve arrows. Figure 1 moves twice, first to
// place 2 and then to place 6, so reordering the pairs can change the start.
constexpr std::array<std::pair<int, int>, 4> kStartSwaps = {{{1, 2}, {3, 7}, {4, 5}, {1, 6}}};
// Pegs 0, 1 and 2; the discs go from peg 0 to peg 1.
constexpr std::array<const char*, HXMinigameRiver::kPegs> kPegBases = {"tower0", "dest", "buf"};
constexpr int kStartPeg = 0;
constexpr int kDestinationPeg = 1;
constexpr std::array<int, HXMinigameRiver::kDiscs> kFullTower = {1, 2, 3, 4, 5};
// Design points: disc -> the height of its centre above the centre of what it rests on, before the
// difference of the two pictures' heights is added.
constexpr std::array<float, HXMinigameRiver::kDiscs + 1> kDiscOffsets = {0, 78, 23, 59, 35, 69};

std::string discName(int disc) {
    return MinigameKit::pieceName(kDiscStem, disc);
}

// The arrow's sprite fades to lit or dark and its shown flag says which. A fade still running
// towards the other state stops first, so that quick changes cannot leave an arrow lit wrongly.
void lightArrow(const HXLayer& layer, const std::string& name, bool lit, float duration) {
    hx::Node* arrow = MinigameKit::piece(layer, name);
    if (arrow == nullptr) {
        return;
    }
    const uint8_t opacity = lit ? kOpaque : 0;
    arrow->stopAllActions();
    // A fade stopped halfway leaves an opacity such as 120, which equals neither 0 nor 255, so a
    // new fade starts from there. An arrow already at its target gets no action, only its flag.
    if (arrow->getOpacity() != opacity) {
        arrow->runAction(hx::FadeTo::create(duration, opacity));
    }
    MinigameKit::setShown(layer, name, lit);
}

}  // namespace

HXMinigameRiver* HXMinigameRiver::create() {
    return MinigameKit::create<HXMinigameRiver>();
}

hx::Scene* HXMinigameRiver::scene() {
    return sceneWith([] { return create(); });
}

// The order matters: the pieces are loaded first, the names are copied before the start swaps look
// sprites up by them, and the stacks and offsets are filled before drawTowers reads them.
bool HXMinigameRiver::initMinigame() {
    initWithName("river");
    selectedFigure = 0;
    std::copy(kFigureNames.begin(), kFigureNames.end(), figureNames.begin());
    for (int figure = 0; figure <= kFigures; ++figure) {
        placeOfFigure.at(figure) = figure;
        figureOnPlace.at(figure) = figure;
    }
    arrows.assign(kArrowTable.begin(), kArrowTable.end());
    // The zero duration keeps these swaps from touching the arrows or scheduling a win test.
    for (const auto& [first, second] : kStartSwaps) {
        swapFigures(first, second, 0);
    }
    towers.at(kStartPeg).assign(kFullTower.begin(), kFullTower.end());
    // The offsets are scaled once here, so restingPosition can add them directly to sprite
    // coordinates.
    const float scale = scaleFactor * compactFactor();
    for (int disc = 0; disc <= kDiscs; ++disc) {
        discOffsets.at(disc) = kDiscOffsets.at(disc) * scale;
    }
    drawTowers();
    selectedDisc = 0;
    return true;
}

// Takes figure numbers and finds their places through placeOfFigure. With the same figure given
// twice the tables stay as they are, which is how a second tap on a selected figure merely
// deselects it.
void HXMinigameRiver::swapFigures(int first, int second, float duration) {
    MinigameKit::swapPositions(MinigameKit::piece(*this, figureNames.at(first)),
                               MinigameKit::piece(*this, figureNames.at(second)), duration);
    // placeOfFigure and figureOnPlace must stay inverse to each other. Both writes here need the
    // old places, so placeOfFigure is swapped last. With figure 1 on place 2 and figure 6 on place
    // 6, place 2 receives 6, place 6 receives 1, and then the two places are exchanged.
    figureOnPlace.at(placeOfFigure.at(first)) = second;
    figureOnPlace.at(placeOfFigure.at(second)) = first;
    std::swap(placeOfFigure.at(first), placeOfFigure.at(second));
    if (duration > 0) {
        highlightArrows(duration);
        MinigameKit::scheduleWinTest(*this, duration, [this] { checkMinigame(); });
    }
}

// In the start arrangement the arrow from place 2 to 3 joins figures 6 and 7 and is satisfied,
// while the one from 3 to 5 joins 7 and 4 and is not. Only the order counts, so several
// arrangements win: figures 3 and 4, for instance, may stand either way round on places 3 and 4.
bool HXMinigameRiver::isArrowSatisfied(const std::pair<int, int>& arrow) const {
    return figureOnPlace.at(arrow.first) < figureOnPlace.at(arrow.second);
}

void HXMinigameRiver::highlightArrows(float duration) {
    for (const std::pair<int, int>& arrow : arrows) {
        const bool lit = isArrowSatisfied(arrow);
        std::string name = MinigameKit::pieceName(kArrowStem, arrow.first, arrow.second);
        lightArrow(*this, name, lit, duration);
        // Each pair of places has two sprites, the second named with this ending, and both must
        // show the same state.
        name += kSecondArrowEnding;
        lightArrow(*this, name, lit, duration);
    }
}

// Without the base the disc keeps its present position; without the disc's own sprite the result
// is a default point.
hx::Vec2 HXMinigameRiver::restingPosition(const std::string& below, int disc) const {
    const hx::Node* base = MinigameKit::piece(*this, below);
    const hx::Node* sprite = MinigameKit::piece(*this, discName(disc));
    if (base == nullptr || sprite == nullptr) {
        return sprite != nullptr ? sprite->getPosition() : hx::Vec2();
    }
    // Half the height difference lines up the top edges of two centred sprites, and the offset
    // then lifts the disc above that. With heights 100 and 60 the centre goes up by 20 plus the
    // offset.
    const float heights = base->getBoundingBox().size.height - sprite->getBoundingBox().size.height;
    return {base->getPositionX(), base->getPositionY() + discOffsets.at(disc) + heights / 2};
}

void HXMinigameRiver::drawTowers() {
    for (int peg = 0; peg < kPegs; ++peg) {
        std::string below = kPegBases.at(peg);
        // Goes from the bottom up, since each disc is placed relative to the one below, which must
        // already stand in its final position.
        for (const int disc : towers.at(peg)) {
            if (hx::Node* sprite = MinigameKit::piece(*this, discName(disc))) {
                sprite->setPosition(restingPosition(below, disc));
            }
            below = discName(disc);
        }
    }
}

int HXMinigameRiver::getGroupByPosition(hx::Vec2 point) const {
    int nearest = 0;
    // The search starts at one screen width, so a point at least that far from every base falls to
    // peg 0.
    float nearestDistance = screenSize.width;
    for (int peg = 0; peg < kPegs; ++peg) {
        const hx::Node* base = MinigameKit::piece(*this, kPegBases.at(peg));
        if (base == nullptr) {
            continue;
        }
        const float distance = std::abs(base->getPositionX() - point.x);
        if (distance < nearestDistance) {
            nearest = peg;
            nearestDistance = distance;
        }
    }
    return nearest;
}

// Reads the top of the stack as it is now, so it has to be called before the disc is pushed;
// afterwards the disc would be measured against itself.
hx::Vec2 HXMinigameRiver::getJumpPosition(int peg, int disc) const {
    const std::vector<int>& stack = towers.at(peg);
    return restingPosition(stack.empty() ? std::string(kPegBases.at(peg)) : discName(stack.back()), disc);
}

bool HXMinigameRiver::isDragonflyBack() const {
    return MinigameKit::isShown(*this, kGateFigure);
}

void HXMinigameRiver::startMinigame() {
    if (MinigameKit::isShowing(*this, kFoodChainBoard) && isDragonflyBack()) {
        highlightArrows(kArrowSeconds);
    }
}

bool HXMinigameRiver::isFoodChainInPlay() const {
    return !foodChainSolved && MinigameKit::isShowing(*this, kFoodChainBoard) && isDragonflyBack();
}

void HXMinigameRiver::processMinigameWithTouch(const hx::Vec2& point) {
    if (busy) {
        return;
    }
    // Both boards test their pieces in the space of the food chain's parent.
    const hx::Vec2 onBoard = MinigameKit::toBoardSpace(*this, kFoodChainBoard, point);
    // The food chain comes first. Once it is solved, or while the dragonfly's flag is not set, the
    // tap can still reach the towers if their board is showing.
    if (isFoodChainInPlay()) {
        tapFoodChain(onBoard);
    } else if (!towersSolved && MinigameKit::isShowing(*this, kTowersBoard)) {
        tapTowers(onBoard);
    }
}

// Every figure under the finger counts, in number order: with a figure selected the first one
// swaps with it, and the next one becomes selected.
void HXMinigameRiver::tapFoodChain(hx::Vec2 onBoard) {
    bool swapped = false;
    for (int figure = 1; figure <= kFigures; ++figure) {
        if (!MinigameKit::holds(*this, figureNames.at(figure), onBoard)) {
            continue;
        }
        if (selectedFigure != 0) {
            setBusy(kMoveSeconds);
            swapped = true;
            if (hx::Node* selected = MinigameKit::piece(*this, figureNames.at(selectedFigure))) {
                // The blink may stop at a partial opacity, so full opacity is restored by hand.
                // This comes before the swap because stopAllActions would also end a move already
                // begun on the sprite.
                selected->stopAllActions();
                selected->setOpacity(kOpaque);
            }
            gameManager->playEffect(kSwapSound);
            swapFigures(selectedFigure, figure, kMoveSeconds);
            selectedFigure = 0;
        } else {
            // A selection right after a swap of the same tap keeps the swap's longer busy window,
            // so that no tap reaches a figure while it is still moving.
            if (!swapped) {
                setBusy(kSelectBusySeconds);
            }
            selectedFigure = figure;
            MinigameKit::startBlink(MinigameKit::piece(*this, figureNames.at(figure)));
        }
    }
}

void HXMinigameRiver::tapTowers(hx::Vec2 onBoard) {
    // Taps in the strip along the bottom edge neither pick nor drop a disc, so a selection
    // survives them.
    if (onBoard.y < kBottomStrip * scaleFactor) {
        return;
    }
    if (selectedDisc != 0) {
        dropDisc(getGroupByPosition(onBoard));
    } else {
        pickDisc(onBoard);
    }
}

// Only the top disc of its peg can be taken; among overlapping discs the one whose centre is
// nearest to the finger.
void HXMinigameRiver::pickDisc(hx::Vec2 onBoard) {
    const int disc = MinigameKit::nearestHit(*this, kDiscStem, 1, kDiscs, onBoard, screenSize.width);
    if (disc == 0) {
        return;
    }
    hx::Node* sprite = MinigameKit::piece(*this, discName(disc));
    // The peg comes from the disc's own position, not from the finger's, because a wide disc can
    // be touched at a point nearer to another peg. This relies on the disc being at rest, which
    // the busy window ensures after a jump.
    const std::vector<int>& stack = towers.at(getGroupByPosition(sprite->getPosition()));
    if (stack.empty() || stack.back() != disc) {
        return;
    }
    setBusy(kSelectBusySeconds);
    selectedDisc = disc;
    MinigameKit::startBlink(sprite);
}

// Onto a larger disc, an empty peg or back onto its own peg the disc is let go (and jumps when
// the peg is another); onto a smaller disc nothing happens and it stays selected.
void HXMinigameRiver::dropDisc(int targetPeg) {
    const int disc = selectedDisc;
    const std::vector<int>& target = towers.at(targetPeg);
    // A higher number is a smaller disc: disc 3 is refused on top of 4 but accepted on top of 2.
    // On its own peg the top is the disc itself, which is not greater, so the drop goes on and
    // only deselects it.
    if (!target.empty() && target.back() > disc) {
        return;
    }
    hx::Node* sprite = MinigameKit::piece(*this, discName(disc));
    // With no sprite to locate, the source counts as the target, and so no jump follows.
    const int sourcePeg = sprite != nullptr ? getGroupByPosition(sprite->getPosition()) : targetPeg;
    setBusy(kMoveSeconds);
    MinigameKit::stopBlink(sprite, kFadeSeconds);
    selectedDisc = 0;
    if (sourcePeg != targetPeg) {
        jumpDisc(disc, sourcePeg, targetPeg);
    }
}

// Moves the disc in the stacks immediately and lets the sprite catch up. If the disc is not on top
// of the source stack, or has no sprite, neither the stacks nor the screen change.
void HXMinigameRiver::jumpDisc(int disc, int sourcePeg, int targetPeg) {
    std::vector<int>& source = towers.at(sourcePeg);
    hx::Node* sprite = MinigameKit::piece(*this, discName(disc));
    if (source.empty() || source.back() != disc || sprite == nullptr) {
        return;
    }
    const hx::Vec2 landing = getJumpPosition(targetPeg, disc);
    // The arc's height is measured from the midpoint between start and landing. With both factors
    // at 1, a start at 200 and a landing at 300 average 250, so the height is 425 and the arc
    // reaches 675 halfway.
    const float height = (kJumpTop * scaleFactor - (sprite->getPositionY() + landing.y) / 2) * compactFactor();
    gameManager->playEffect(kJumpSound);
    source.pop_back();
    sprite->runAction(hx::EaseInOut::create(hx::JumpTo::create(kMoveSeconds, landing, height, 1), kEaseRate));
    towers.at(targetPeg).push_back(disc);
    MinigameKit::scheduleWinTest(*this, kMoveSeconds, [this] { checkMinigame(); });
}

// Compares length and order from the bottom up, so a partly built tower does not pass.
bool HXMinigameRiver::isTowerBuilt() const {
    return std::ranges::equal(towers.at(kDestinationPeg), kFullTower);
}

// Judges only the board on screen when the delayed test fires; if neither is showing by then,
// nothing is finished.
void HXMinigameRiver::checkMinigame() {
    if (MinigameKit::isShowing(*this, kFoodChainBoard)) {
        if (std::ranges::all_of(arrows, [this](const auto& arrow) { return isArrowSatisfied(arrow); })) {
            finishBoard(foodChainSolved, kFoodChainScript);
        }
    } else if (MinigameKit::isShowing(*this, kTowersBoard) && isTowerBuilt()) {
        finishBoard(towersSolved, kTowersScript);
    }
}

// Ends the showing board without solving it. The food chain returns early when solved so that its
// figures are not faded again; for the towers finishBoard makes that check, and the discs stay
// where they are.
void HXMinigameRiver::completeMinigame() {
    if (MinigameKit::isShowing(*this, kFoodChainBoard)) {
        if (foodChainSolved) {
            return;
        }
        // The figures leave the board; a selected one stops blinking first.
        for (int figure = 1; figure <= kFigures; ++figure) {
            MinigameKit::fadePiece(*this, figureNames.at(figure), 0, kFadeSeconds);
        }
        selectedFigure = 0;
        finishBoard(foodChainSolved, kFoodChainScript);
    } else if (MinigameKit::isShowing(*this, kTowersBoard)) {
        finishBoard(towersSolved, kTowersScript);
    }
}

void HXMinigameRiver::finishBoard(bool& solved, const char* script) {
    if (solved) {
        return;
    }
    // The flag is set before the script is started, so a later win test or completion call for
    // this board stops at the check above.
    solved = true;
    MinigameKit::finish(*this, script, MinigameKit::Completion::NotRecorded);
}

nlohmann::json HXMinigameRiver::boardState() const {
    return {{"figureNames", figureNames},         {"placeOfFigure", placeOfFigure},
            {"figureOnPlace", figureOnPlace},     {"arrows", arrows},
            {"selectedFigure", selectedFigure},   {"towers", towers},
            {"discOffsets", discOffsets},         {"selectedDisc", selectedDisc},
            {"foodChainSolved", foodChainSolved}, {"towersSolved", towersSolved}};
}
