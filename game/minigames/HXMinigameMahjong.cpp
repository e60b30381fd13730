/*
 * Finds the stone under a tap and lets the player match the two sides of a pair. stoneAt picks one
 * free stone, pickStone compares it with the selected one, and a match removes the pair after a
 * delay and then runs the win test. The selection lives in selectedPair and selectedSide; the
 * delayed removal reads the pair again, so it must not change in between. What is left on the
 * table is counted from the stones' shown flags.
 */
#include "game/minigames/HXMinigameMahjong.h"

#include <array>
#include <string>

#include "engine/actions/FadeTo.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/nodes/Node.h"
#include "game/minigames/MinigameKit.h"

namespace {

using Stone = HXMinigameMahjong::Stone;

constexpr const char* kBoard = "background_mahjong";
constexpr const char* kGate = "nasos";
constexpr const char* kStoneStem = "buk_";
constexpr const char* kOverlaySuffix = "_s";
constexpr const char* kWinScript = "minigame";
constexpr float kSelectSeconds = 0.3f;
// The 0.5 s wait and the 0.5 s of vanishing fill this second. Three wobbles of twice 0.07 s take
// 0.42 s and so end within the vanishing.
constexpr float kMatchBusySeconds = 1;
constexpr float kRemoveDelay = 0.5f;
constexpr float kVanishSeconds = 0.5f;
constexpr float kWobbleSeconds = 0.07f;
constexpr float kWobbleDegrees = 15;
constexpr unsigned kWobbles = 3;
constexpr uint8_t kHighlighted = 255;

// The stone cannot be picked while its blocker is present. The rules form a chain: 40/1 holds 42/2
// and 42/2 holds 30/1, so in play pair 40 goes before pair 42, and pair 42 before pair 30.
struct Blocker {
    Stone stone;
    Stone blocker;
};

// Stones held down while another stone lies on them.
constexpr std::array<Blocker, 5> kBlockers = {{
    {{42, 2}, {40, 1}},
    {{34, 1}, {28, 2}},
    {{31, 2}, {10, 2}},
    {{21, 1}, {12, 2}},
    {{30, 1}, {42, 2}},
}};

std::string stoneName(Stone stone) {
    return MinigameKit::pieceName(kStoneStem, stone.pair, stone.side);
}

std::string overlayName(Stone stone) {
    return stoneName(stone) + kOverlaySuffix;
}

}  // namespace

HXMinigameMahjong* HXMinigameMahjong::create() {
    return MinigameKit::create<HXMinigameMahjong>();
}

hx::Scene* HXMinigameMahjong::scene() {
    return sceneWith([] { return create(); });
}

bool HXMinigameMahjong::initMinigame() {
    initWithName("tree");
    checkMinigame();
    // A highlight is never saved: every overlay starts dark.
    for (int pair = 1; pair <= kPairs; ++pair) {
        for (int side = 1; side <= 2; ++side) {
            MinigameKit::setShown(*this, overlayName({pair, side}), false);
        }
    }
    selectedPair = 0;
    selectedSide = 0;
    return true;
}

void HXMinigameMahjong::startMinigame() {}

bool HXMinigameMahjong::isGateClosed() const {
    return MinigameKit::isActive(*this, kGate);
}

void HXMinigameMahjong::processMinigameWithTouch(const hx::Vec2& point) {
    if (busy || isGateClosed() || !MinigameKit::isShowing(*this, kBoard)) {
        return;
    }
    const Stone picked = stoneAt(MinigameKit::toBoardSpace(*this, kBoard, point));
    if (picked.pair != 0) {
        pickStone(picked);
    }
}

Stone HXMinigameMahjong::stoneAt(hx::Vec2 point) const {
    Stone best;
    for (int pair = 1; pair <= kPairs; ++pair) {
        for (int side = 1; side <= 2; ++side) {
            const Stone stone{pair, side};
            // The overlay sprite serves as the hit area, while presence is asked of the stone
            // itself.
            if (!MinigameKit::holds(*this, overlayName(stone), point)) {
                continue;
            }
            // Where stones overlap the highest pair number wins, and side 1 wins over side 2 of
            // the same pair. A blocked stone is passed over, so a tap on both 34/1 and 28/2 gives
            // 28/2 while that one is present.
            if (pair > best.pair && MinigameKit::isPresent(*this, stoneName(stone)) && !isBlocked(stone)) {
                best = stone;
            }
        }
    }
    return best;
}

bool HXMinigameMahjong::isBlocked(Stone stone) const {
    for (const Blocker& rule : kBlockers) {
        if (rule.stone == stone && MinigameKit::isPresent(*this, stoneName(rule.blocker))) {
            return true;
        }
    }
    return false;
}

void HXMinigameMahjong::pickStone(Stone stone) {
    // Another pair, or nothing selected yet: the new stone takes over the selection. After a match
    // selectedPair still holds the removed pair, so the next pick comes through here too.
    if (stone.pair != selectedPair) {
        setBusy(kSelectSeconds);
        if (selectedPair != 0) {
            fadeOverlay({selectedPair, selectedSide}, kSelectSeconds, 0);
        }
        fadeOverlay(stone, kSelectSeconds, kHighlighted);
        selectedPair = stone.pair;
        selectedSide = stone.side;
    } else if (stone.side == selectedSide) {
        fadeOverlay(stone, kSelectSeconds, 0);
        selectedPair = 0;
        selectedSide = 0;
    } else {
        // The other side of the selected pair. selectedPair stays set because removeStones reads
        // it 0.5 s later, and the busy second keeps taps from changing it before then.
        setBusy(kMatchBusySeconds);
        fadeOverlay(stone, kSelectSeconds, kHighlighted);
        runAfterDelay(kRemoveDelay, [this] { removeStones(); });
    }
}

void HXMinigameMahjong::fadeOverlay(Stone stone, float seconds, uint8_t opacity) {
    if (hx::Node* overlay = MinigameKit::piece(*this, overlayName(stone))) {
        overlay->runAction(hx::FadeTo::create(seconds, opacity));
    }
}

void HXMinigameMahjong::removeStones() {
    removePair(selectedPair);
    checkMinigame();
}

void HXMinigameMahjong::removePair(int pair) {
    if (pair == 0) {
        return;
    }
    // Each swing of -15 degrees is undone by one of 15, so the wobbles leave the angle as it was.
    auto* wobble = hx::Sequence::create(hx::RotateBy::create(kWobbleSeconds, -kWobbleDegrees),
                                        hx::RotateBy::create(kWobbleSeconds, kWobbleDegrees));
    const hx::Spawn* vanish =
        hx::Spawn::create(hx::FadeTo::create(kVanishSeconds, 0), hx::Repeat::create(wobble, kWobbles));
    for (int side = 1; side <= 2; ++side) {
        const Stone stone{pair, side};
        // Cleared at once, ahead of the fade, so the win test right after the removal no longer
        // counts this stone.
        MinigameKit::setShown(*this, stoneName(stone), false);
        for (const std::string& name : {stoneName(stone), overlayName(stone)}) {
            if (hx::Node* node = MinigameKit::piece(*this, name)) {
                node->runAction(vanish->clone());
            }
        }
    }
}

int HXMinigameMahjong::stonesLeft() const {
    int left = 0;
    for (int pair = 1; pair <= kPairs; ++pair) {
        for (int side = 1; side <= 2; ++side) {
            left += MinigameKit::isShown(*this, stoneName({pair, side})) ? 1 : 0;
        }
    }
    return left;
}

void HXMinigameMahjong::checkMinigame() {
    // While the board is not showing the test does not pass, even with an empty table.
    if (!MinigameKit::isShowing(*this, kBoard) || stonesLeft() > 0) {
        return;
    }
    MinigameKit::finish(*this, kWinScript, MinigameKit::Completion::NotRecorded);
}

// Every pair is taken away, then the table is tested once: a win test after each pair would run
// the completion script again for every pair that was gone before the skip.
void HXMinigameMahjong::completeMinigame() {
    for (int pair = 1; pair <= kPairs; ++pair) {
        selectedPair = pair;
        selectedSide = 1;
        // The blocking rules are not asked here, so the pairs can go in plain number order.
        removePair(pair);
    }
    checkMinigame();
}

nlohmann::json HXMinigameMahjong::boardState() const {
    return {{"selectedPair", selectedPair}, {"selectedSide", selectedSide}, {"stonesLeft", stonesLeft()}};
}
