/*
 * Runs a swapping puzzle in which places records where each brick stands while the sprites show
 * it. The shuffle and the player's moves share swapBricks, which works on the pair held in
 * firstBrick and secondBrick, so these must be set before it is called. A tap selects a brick
 * through processMinigame, and a second one starts moveBricks, which fades the pair, swaps it
 * while hidden, fades it back and tests for the win.
 */
#include "game/minigames/HXMinigameBricks.h"

#include <utility>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Random.h"
#include "engine/nodes/Node.h"
#include "game/minigames/MinigameKit.h"
#include "game/state/HXGameManager.h"

namespace {

constexpr const char* kBoard = "background_brick";
constexpr const char* kBrickStem = "k";
constexpr const char* kWinScript = "minigame";
constexpr const char* kSwapSound = "rotate";
constexpr int kShuffleSwaps = 10;
// The entries run from 0 to 14, so a brick's number can serve directly as its index; those outside
// 1 to 13 stay untouched.
constexpr int kPlaceEntries = 15;
constexpr float kBusySeconds = 0.3f;
constexpr float kFadeSeconds = 0.15f;
constexpr uint8_t kBlinkLow = 100;
constexpr uint8_t kOpaque = 255;

}  // namespace

HXMinigameBricks* HXMinigameBricks::create() {
    return MinigameKit::create<HXMinigameBricks>();
}

hx::Scene* HXMinigameBricks::scene() {
    return sceneWith([] { return create(); });
}

bool HXMinigameBricks::initMinigame() {
    initWithName("garden");
    places.clear();
    for (int place = 0; place < kPlaceEntries; ++place) {
        places.push_back(place);
    }
    setInitialCondition();
    return true;
}

void HXMinigameBricks::setInitialCondition() {
    hx::Random& random = hx::Random::shared();
    for (int swap = 0; swap < kShuffleSwaps; ++swap) {
        // The remainder is 0 to 11, so adding one draws bricks 1 to 12 and leaves brick 13 at
        // home. Equal draws are skipped and still use up one of the ten rounds.
        firstBrick = static_cast<int>(random.lrand48() % kShuffled) + 1;
        secondBrick = static_cast<int>(random.lrand48() % kShuffled) + 1;
        if (firstBrick != secondBrick) {
            swapBricks();
        }
    }
    selectedBrick = 0;
}

void HXMinigameBricks::processMinigame(const std::string& name) {
    if (busy || !MinigameKit::isPresent(*this, kBoard)) {
        return;
    }
    for (int brick = 1; brick <= kBricks; ++brick) {
        if (name != MinigameKit::pieceName(kBrickStem, brick)) {
            continue;
        }
        // Tapping the selected brick again leaves it selected and blinking.
        if (brick == selectedBrick) {
            return;
        }
        if (selectedBrick != 0) {
            moveBricks(selectedBrick, brick);
            selectedBrick = 0;
        } else {
            selectedBrick = brick;
            MinigameKit::startBlink(MinigameKit::piece(*this, name), kBlinkLow, kOpaque);
        }
        return;
    }
}

void HXMinigameBricks::moveBricks(int first, int second) {
    setBusy(kBusySeconds);
    gameManager->playEffect(kSwapSound);
    firstBrick = first;
    secondBrick = second;
    fadeBricksTo(kFadeSeconds, 0);
    // The callback reads the pair from the members rather than from captured copies, so they must
    // not change during the 0.15 s fade. The 0.3 s busy time covers that fade and the equal one
    // back.
    runAction(hx::Sequence::create(hx::DelayTime::create(kFadeSeconds), hx::CallFunc::create([this] {
                                       swapBricks();
                                       fadeOutBricks();
                                       checkMinigame();
                                   })));
}

void HXMinigameBricks::swapBricks() {
    MinigameKit::swapPositions(MinigameKit::piece(*this, MinigameKit::pieceName(kBrickStem, firstBrick)),
                               MinigameKit::piece(*this, MinigameKit::pieceName(kBrickStem, secondBrick)), 0);
    // The table changes in the same step as the sprites. If places[3] is 7 and places[7] is 3,
    // swapping bricks 3 and 7 brings both home.
    std::swap(places.at(static_cast<std::size_t>(firstBrick)), places.at(static_cast<std::size_t>(secondBrick)));
}

void HXMinigameBricks::fadeBricksTo(float seconds, signed char opacity) {
    for (const int brick : {firstBrick, secondBrick}) {
        // The cast turns -1 into 255, a value that signed char itself cannot hold.
        MinigameKit::fadePiece(*this, MinigameKit::pieceName(kBrickStem, brick), static_cast<uint8_t>(opacity),
                               seconds);
    }
}

void HXMinigameBricks::fadeOutBricks() {
    // Despite the name, this brings the pair back to full opacity after the swap.
    fadeBricksTo(kFadeSeconds, -1);
}

void HXMinigameBricks::checkMinigame() {
    for (int brick = 1; brick <= kBricks; ++brick) {
        // One brick away from home is enough to leave the game running; brick 13 is tested too,
        // since the player can move it.
        if (places.at(static_cast<std::size_t>(brick)) != brick) {
            return;
        }
    }
    MinigameKit::finish(*this, kWinScript, MinigameKit::Completion::Recorded);
}

void HXMinigameBricks::completeMinigame() {
    for (int brick = 1; brick <= kBricks; ++brick) {
        if (hx::Node* sprite = MinigameKit::piece(*this, MinigameKit::pieceName(kBrickStem, brick))) {
            sprite->stopAllActions();
            // A blink stopped half way would leave the brick faded for good.
            sprite->setOpacity(kOpaque);
        }
    }
    MinigameKit::finish(*this, kWinScript, MinigameKit::Completion::Recorded);
}

nlohmann::json HXMinigameBricks::boardState() const {
    return {
        {"places", places}, {"firstBrick", firstBrick}, {"secondBrick", secondBrick}, {"selectedBrick", selectedBrick}};
}
