/*
 * Runs two puzzles, rotating plates with gems and frogs to be sorted among flasks, and serves the
 * one whose board is in the scene. Each keeps its logical state in an array, gems or flaskOfFrog,
 * which changes at once while the sprites follow over the given duration. Setup makes its starting
 * position with the same rotateThree and swapFrogs that taps use, at duration 0, so state and
 * picture stay together. After a tap the board is busy for the length of the move, and
 * checkMinigame then reads the arrays.
 */
#include "game/minigames/HXMinigameKunst.h"

#include <utility>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseInOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/Sequence.h"
#include "engine/nodes/Node.h"
#include "game/minigames/MinigameKit.h"
#include "game/state/HXGameManager.h"

namespace {

constexpr const char* kGemsBoard = "background_picture";
constexpr const char* kFrogsBoard = "background_frogs";
constexpr const char* kPlateStem = "rot";
constexpr const char* kFrogStem = "frog";
constexpr const char* kFlaskStem = "frogs_kolba";
constexpr const char* kFrogsGate = "hint_minigame_frogs";
constexpr const char* kGemsScript = "minigame_rot";
constexpr const char* kFrogsScript = "minigame_frogs";
constexpr const char* kTurnSound = "kunst_rot";
constexpr const char* kSwapSound = "lab2_weights";
constexpr float kHalfTurn = 180;
constexpr float kEaseRate = 2;
constexpr float kMoveSeconds = 0.5f;
constexpr uint8_t kOpaque = 255;
// These are five different plates turned once each. A turn flips three gems between two states, so
// turning the same five again, in any order, lights every gem.
constexpr std::array<int, 5> kStartTurns = {1, 2, 4, 6, 3};

std::string gemName(int plate) {
    std::string name = MinigameKit::pieceName(kPlateStem, plate);
    name += "_gem";
    return name;
}

int ringNeighbour(int plate, int step) {
    // Made for steps of -1 and 1: from plate 1 a step of -1 gives 0, which becomes the last plate.
    // A longer step would land on the end plate instead of wrapping by the right amount.
    const int next = plate + step;
    if (next < 1) {
        return HXMinigameKunst::kPlates;
    }
    return next > HXMinigameKunst::kPlates ? 1 : next;
}

// The plate's turn: a pause, then the eased half turn; at once when the duration is 0, so the
// start turns of one plate add up.
void turnAfterPause(hx::Node* node, float angle, float duration) {
    if (node == nullptr) {
        return;
    }
    if (duration == 0) {
        MinigameKit::turn(node, 0, angle);
        return;
    }
    // For a 0.5 s move the plate waits 0.1 s and turns for 0.3 s, so it stands still again at 0.4
    // s.
    node->runAction(
        hx::Sequence::create(hx::DelayTime::create(0.2f * duration),
                             hx::EaseInOut::create(hx::RotateBy::create(0.6f * duration, angle), kEaseRate)));
}

void fadeGem(hx::Node* gem, bool lit, float duration) {
    if (gem == nullptr) {
        return;
    }
    if (duration == 0) {
        gem->setOpacity(lit ? kOpaque : 0);
        return;
    }
    // The gem changes while the plate is at rest: in a 0.5 s move it goes dark during the first
    // 0.1 s, before the turn, or lights up from 0.4 s to 0.5 s, after it.
    if (lit) {
        gem->runAction(
            hx::Sequence::create(hx::DelayTime::create(0.8f * duration), hx::FadeTo::create(0.2f * duration, kOpaque)));
    } else {
        gem->runAction(hx::FadeTo::create(0.2f * duration, 0));
    }
}

}  // namespace

HXMinigameKunst* HXMinigameKunst::create() {
    return MinigameKit::create<HXMinigameKunst>();
}

hx::Scene* HXMinigameKunst::scene() {
    return sceneWith([] { return create(); });
}

bool HXMinigameKunst::initMinigame() {
    initWithName("kunstkamera");
    selectedFrog = 0;
    // Each frog starts in the flask of its own number. The two swaps below then put frogs 1 and 3
    // in each other's flasks and do the same with 2 and 5; the other frogs are at home from the
    // start.
    for (int frog = 0; frog <= kFrogs; ++frog) {
        flaskOfFrog.at(frog) = frog;
    }
    swapFrogs(1, 3, 0);
    swapFrogs(2, 5, 0);
    // 1 is lit and -1 dark. Entry 0 belongs to no plate, so plate numbers can be used as indices.
    gems.fill(1);
    gems.at(0) = 0;
    for (const int plate : kStartTurns) {
        rotateThree(plate, 0);
    }
    return true;
}

void HXMinigameKunst::rotateThree(int plate, float duration) {
    gameManager->playEffect(kTurnSound);
    const int left = ringNeighbour(plate, -1);
    const int right = ringNeighbour(plate, 1);
    for (const int turned : {plate, left, right}) {
        // The angle uses the state before rotateOne flips it: a lit gem turns by 180 degrees and a
        // dark one by -180, so two turns bring a plate back to its first angle.
        rotateOne(turned, static_cast<float>(gems.at(turned)) * kHalfTurn, duration);
    }
}

void HXMinigameKunst::rotateOne(int plate, float angle, float duration) {
    int& state = gems.at(plate);
    // Flipped first, so that everything below works from the new state. Turning plate 2 flips gems
    // 1, 2 and 3.
    state = -state;
    const std::string gem = gemName(plate);
    turnAfterPause(MinigameKit::piece(*this, MinigameKit::pieceName(kPlateStem, plate)), angle, duration);
    // The gem is a sprite apart from its plate and needs the same turn to stay aligned with it.
    turnAfterPause(MinigameKit::piece(*this, gem), angle, duration);
    const bool lit = state > 0;
    fadeGem(MinigameKit::piece(*this, gem), lit, duration);
    // The shown flag follows the new state immediately, while the opacity may still be fading.
    MinigameKit::setShown(*this, gem, lit);
}

// Swaps two different frogs; tapFrog sorts out a second tap on the same one before calling. The
// flasks stay where they are, and just the frogs trade positions.
void HXMinigameKunst::swapFrogs(int first, int second, float duration) {
    gameManager->playEffect(kSwapSound);
    hx::Node* firstFrog = MinigameKit::piece(*this, MinigameKit::pieceName(kFrogStem, first));
    hx::Node* secondFrog = MinigameKit::piece(*this, MinigameKit::pieceName(kFrogStem, second));
    const float half = duration / 2;
    for (const int frog : {first, second}) {
        if (hx::Node* sprite = MinigameKit::piece(*this, MinigameKit::pieceName(kFrogStem, frog))) {
            // Ends the blink of a selected frog, which would otherwise go on changing its opacity
            // during the swap.
            sprite->stopAllActions();
        }
        // The flask flashes where it stands.
        if (hx::Node* flask = MinigameKit::piece(*this, MinigameKit::pieceName(kFlaskStem, flaskOfFrog.at(frog)))) {
            MinigameKit::reappearAt(flask, half, flask->getPosition(), kOpaque);
        }
    }
    if (firstFrog != nullptr && secondFrog != nullptr) {
        // The first position is copied before either frog is sent off, since the second frog needs
        // it after the first may have moved.
        const hx::Vec2 firstPosition = firstFrog->getPosition();
        MinigameKit::reappearAt(firstFrog, half, secondFrog->getPosition(), kOpaque);
        MinigameKit::reappearAt(secondFrog, half, firstPosition, kOpaque);
    }
    // Done last, because the flask flashes above look up the flasks the frogs are leaving.
    std::swap(flaskOfFrog.at(first), flaskOfFrog.at(second));
}

void HXMinigameKunst::startMinigame() {
    checkMinigame();
}

void HXMinigameKunst::processMinigameWithTouch(const hx::Vec2& point) {
    if (busy) {
        return;
    }
    if (MinigameKit::isShowing(*this, kGemsBoard)) {
        tapPlates(point);
    } else if (MinigameKit::isShowing(*this, kFrogsBoard)) {
        tapFrog(point);
    }
}

void HXMinigameKunst::tapPlates(const hx::Vec2& point) {
    for (int plate = 1; plate <= kPlates; ++plate) {
        const std::string name = MinigameKit::pieceName(kPlateStem, plate);
        const hx::Node* sprite = MinigameKit::piece(*this, name);
        // The box is compared in the parent's coordinates, so a sprite without a parent has to be
        // skipped before the conversion.
        if (sprite == nullptr || sprite->getParent() == nullptr ||
            !sprite->getBoundingBox().containsPoint(sprite->getParent()->convertToNodeSpace(point))) {
            continue;
        }
        setBusy(kMoveSeconds);
        rotateThree(plate, kMoveSeconds);
        MinigameKit::scheduleWinTest(*this, kMoveSeconds, [this] { checkMinigame(); });
    }
}

void HXMinigameKunst::tapFrog(const hx::Vec2& point) {
    const int frog =
        MinigameKit::firstHit(*this, kFrogStem, 1, kFrogs, MinigameKit::toBoardSpace(*this, kFrogsBoard, point));
    if (frog == 0) {
        return;
    }
    setBusy(kMoveSeconds);
    // The first tap only marks a frog, which changes no flask, so no win test is scheduled.
    if (selectedFrog == 0) {
        selectedFrog = frog;
        MinigameKit::startBlink(MinigameKit::piece(*this, MinigameKit::pieceName(kFrogStem, frog)), 0, kOpaque);
        return;
    }
    if (selectedFrog != frog) {
        swapFrogs(selectedFrog, frog, kMoveSeconds);
    } else if (hx::Node* sprite = MinigameKit::piece(*this, MinigameKit::pieceName(kFrogStem, frog))) {
        // The blink can stop at any opacity between 0 and 255, so full opacity is restored by
        // hand.
        sprite->stopAllActions();
        sprite->setOpacity(kOpaque);
    }
    selectedFrog = 0;
    MinigameKit::scheduleWinTest(*this, kMoveSeconds, [this] { checkMinigame(); });
}

void HXMinigameKunst::checkMinigame() {
    if (MinigameKit::isPresent(*this, kGemsBoard)) {
        bool allLit = true;
        for (int plate = 1; plate <= kPlates; ++plate) {
            // A single -1 is enough to fail.
            allLit = allLit && gems.at(plate) != -1;
        }
        if (allLit) {
            MinigameKit::finish(*this, kGemsScript, MinigameKit::Completion::NotRecorded);
        }
    }
    if (MinigameKit::isPresent(*this, kFrogsBoard)) {
        bool home = true;
        // Entry 0 keeps the value 0 from setup and passes; it stands for no frog.
        for (int frog = 0; frog <= kFrogs; ++frog) {
            home = home && flaskOfFrog.at(frog) == frog;
        }
        // The right order alone does not finish the frogs: the gate must be active too. If it is
        // not, a later call, from startMinigame or after another tap, can still end the puzzle.
        if (home && MinigameKit::isActive(*this, kFrogsGate)) {
            MinigameKit::finish(*this, kFrogsScript, MinigameKit::Completion::NotRecorded);
        }
    }
}

// Finishes whichever board is present without touching gems or flaskOfFrog, so boardState still
// reports the position the player had reached.
void HXMinigameKunst::completeMinigame() {
    if (MinigameKit::isPresent(*this, kGemsBoard)) {
        MinigameKit::finish(*this, kGemsScript, MinigameKit::Completion::NotRecorded);
    }
    if (MinigameKit::isPresent(*this, kFrogsBoard)) {
        MinigameKit::finish(*this, kFrogsScript, MinigameKit::Completion::NotRecorded);
    }
}

nlohmann::json HXMinigameKunst::boardState() const {
    return {{"gems", gems}, {"flaskOfFrog", flaskOfFrog}, {"selectedFrog", selectedFrog}};
}
