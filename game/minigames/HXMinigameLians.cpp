/*
 * Turns taps into broken knots and tests after each one whether a liana, and then the whole board,
 * is finished. A tap goes through knotAt to breakKnot, which swaps the knot's sprites and then
 * calls checkLian before checkMinigame, because dropping a liana lowers the count the win test
 * reads. Apart from currentLian there is no board model: the state is read back from the sprites.
 * completeMinigame skips this path and fades the sprites itself.
 */
#include "game/minigames/HXMinigameLians.h"

#include <vector>

#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/Sequence.h"
#include "engine/nodes/Node.h"
#include "game/app/HXGlobals.h"
#include "game/minigames/MinigameKit.h"
#include "game/state/HXGameManager.h"

namespace {

using Knot = HXMinigameLians::Knot;

constexpr const char* kBoard = "background_lians";
constexpr const char* kLianStem = "l";
constexpr const char* kWinScript = "minigame";
constexpr const char* kDropSound = "hog_effect";
constexpr float kBreakSeconds = 0.3f;
constexpr float kDropBusySeconds = 1;
constexpr float kDropDelay = 0.7f;
constexpr float kDropFadeSeconds = 0.3f;

// "l3".
std::string lianName(int lian) {
    return MinigameKit::pieceName(kLianStem, lian);
}

// "l3c2", the knot whole, and "l3b2", broken.
std::string wholeName(Knot knot) {
    return MinigameKit::pieceName(lianName(knot.lian) + "c", knot.knot);
}

std::string brokenName(Knot knot) {
    return MinigameKit::pieceName(lianName(knot.lian) + "b", knot.knot);
}

// A knot is there when its whole sprite is.
bool exists(const HXLayer& layer, Knot knot) {
    // A liana may have fewer than seven knots, so a loop over all seven numbers needs this test
    // before it touches a knot.
    return MinigameKit::piece(layer, wholeName(knot)) != nullptr;
}

// Still tied and on the board: shown and fully opaque.
bool isWhole(const HXLayer& layer, Knot knot) {
    return MinigameKit::isShown(layer, wholeName(knot)) && MinigameKit::isPresent(layer, wholeName(knot));
}

}  // namespace

HXMinigameLians* HXMinigameLians::createWithName(const std::string& name) {
    return MinigameKit::create<HXMinigameLians>(name);
}

hx::Scene* HXMinigameLians::sceneWithName(const std::string& name) {
    return sceneWith([name] { return createWithName(name); });
}

bool HXMinigameLians::initMinigame(const std::string& name) {
    initWithName(name);
    // With no current liana the first tap ties nothing again, so knots left broken on an earlier
    // visit stay broken.
    currentLian = 0;
    checkMinigame();
    return true;
}

void HXMinigameLians::startMinigame() {
    checkMinigame();
}

void HXMinigameLians::processMinigameWithTouch(const hx::Vec2& point) {
    if (busy) {
        return;
    }
    const Knot knot = knotAt(MinigameKit::toBoardSpace(*this, kBoard, point));
    if (knot.lian != 0) {
        breakKnot(knot);
    }
}

Knot HXMinigameLians::knotAt(hx::Vec2 point) const {
    std::vector<std::string> names;
    std::vector<Knot> knots;
    for (int lian = 1; lian <= kLians; ++lian) {
        for (int number = 1; number <= kKnots; ++number) {
            const Knot knot{lian, number};
            if (isWhole(*this, knot)) {
                names.push_back(wholeName(knot));
                knots.push_back(knot);
            }
        }
    }
    // names and knots grow together, so the index found in one picks the knot from the other; a
    // negative index means no hit.
    const int nearest = MinigameKit::nearestHit(*this, names, point, screenSize.width);
    return nearest < 0 ? Knot{} : knots.at(static_cast<std::size_t>(nearest));
}

void HXMinigameLians::breakKnot(Knot knot) {
    // resetLian works on the old currentLian, so it has to run before the new number is stored.
    // Going from liana 3 to 5 ties the knots of 3 again; a further tap on 5 skips this block.
    if (knot.lian != currentLian) {
        resetLian();
        currentLian = knot.lian;
    }
    setBusy(kBreakSeconds);
    MinigameKit::removePiece(*this, wholeName(knot), kBreakSeconds);
    MinigameKit::showPiece(*this, brokenName(knot), kBreakSeconds);
    // Once more when the fades are over; a liana taken away now is then taken away again.
    runAfterDelay(kBreakSeconds, [this] { checkLian(); });
    // When this drops the last liana, its flag is cleared before the win test below counts the
    // flags.
    checkLian();
    checkMinigame();
}

void HXMinigameLians::resetLian() {
    // A dropped liana keeps its number in currentLian but has lost its shown flag; without this
    // test its knots would come back with no liana to hold.
    if (currentLian == 0 || !MinigameKit::isShown(*this, lianName(currentLian))) {
        return;
    }
    for (int number = 1; number <= kKnots; ++number) {
        const Knot knot{currentLian, number};
        if (exists(*this, knot) && !MinigameKit::isShown(*this, wholeName(knot))) {
            MinigameKit::showPiece(*this, wholeName(knot), kBreakSeconds);
            MinigameKit::removePiece(*this, brokenName(knot), kBreakSeconds);
        }
    }
}

void HXMinigameLians::checkLian() {
    if (currentLian == 0) {
        return;
    }
    for (int number = 1; number <= kKnots; ++number) {
        if (isWhole(*this, {currentLian, number})) {
            return;
        }
    }
    // One second covers the whole fall: 0.7 s of pause plus 0.3 s of fading.
    setBusy(kDropBusySeconds);
    gameManager->playEffect(kDropSound);
    dropLian(currentLian);
}

void HXMinigameLians::dropLian(int lian) {
    const hx::Sequence* fall =
        hx::Sequence::create(hx::DelayTime::create(kDropDelay), hx::FadeTo::create(kDropFadeSeconds, 0));
    // The whole sprites are left out, since a liana drops only when none of its knots is whole.
    std::vector<std::string> names = {lianName(lian)};
    for (int number = 1; number <= kKnots; ++number) {
        if (exists(*this, {lian, number})) {
            names.push_back(brokenName({lian, number}));
        }
    }
    for (const std::string& name : names) {
        if (hx::Node* node = MinigameKit::piece(*this, name)) {
            node->runAction(fall->clone());
        }
        // The flag goes at once, while the sprite stays visible for up to a second more, so
        // liansLeft does not have to wait for the fade.
        MinigameKit::setShown(*this, name, false);
    }
}

int HXMinigameLians::liansLeft() const {
    int left = 0;
    for (int lian = 1; lian <= kLians; ++lian) {
        left += MinigameKit::isShown(*this, lianName(lian)) ? 1 : 0;
    }
    return left;
}

// Solved once: the complete flag is saved with the location, so a visit after the win does not run
// the completion script again.
void HXMinigameLians::checkMinigame() {
    if (minigameComplete || liansLeft() > 0) {
        return;
    }
    MinigameKit::finish(*this, kWinScript, MinigameKit::Completion::Recorded);
}

void HXMinigameLians::completeMinigame() {
    for (int lian = 1; lian <= kLians; ++lian) {
        MinigameKit::fadePiece(*this, lianName(lian), 0);
        for (int number = 1; number <= kKnots; ++number) {
            MinigameKit::fadePiece(*this, wholeName({lian, number}), 0);
            MinigameKit::fadePiece(*this, brokenName({lian, number}), 0);
        }
    }
    // A board already won has run its script, so a skip after the win only fades the sprites.
    if (!minigameComplete) {
        MinigameKit::finish(*this, kWinScript, MinigameKit::Completion::Recorded);
    }
}

nlohmann::json HXMinigameLians::boardState() const {
    return {{"currentLian", currentLian}, {"liansLeft", liansLeft()}};
}
