/*
 * Keeps the dialled numbers in digits and mirrors them in the sprites. A tap goes to turnWheel,
 * which fades the old digit out and the next one in, updates the flags and the value, and has
 * checkMinigame compare all six wheels with the code. The vector alone decides the win; the
 * sprites only show it. completeMinigame skips the comparison and fades in the code's sprites
 * itself.
 */
#include "game/minigames/HXMinigameLock.h"

#include <array>
#include <string>

#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/nodes/Node.h"
#include "game/minigames/MinigameKit.h"
#include "game/state/HXGameManager.h"

namespace {

constexpr const char* kBoard = "background_lock";
constexpr const char* kWinScript = "minigame";
constexpr const char* kTurnSound = "terrace_lock";
constexpr std::array<char, HXMinigameLock::kWheels> kLetters = {'a', 'b', 'c', 'd', 'e', 'f'};
// Indexed like kLetters. Wheel d needs 0 and so matches from the start; the shortest way to open
// the lock is 1 + 2 + 3 + 0 + 5 + 6 = 17 taps.
constexpr std::array<int, HXMinigameLock::kWheels> kCode = {1, 2, 3, 0, 5, 6};
constexpr int kDigits = 10;
// A little longer than the 0.15 s fade, so one turn is finished before the next tap counts.
constexpr float kBusySeconds = 0.2f;
constexpr float kTurnFadeSeconds = 0.15f;
constexpr float kSkipFadeSeconds = 0.3f;
constexpr uint8_t kOpaque = 255;

// "a0" to "f9".
std::string digitSprite(int wheel, int digit) {
    std::string name(1, kLetters.at(static_cast<std::size_t>(wheel)));
    name += std::to_string(digit);
    return name;
}

void fadeTo(const HXLayer& layer, const std::string& name, uint8_t opacity) {
    if (hx::Node* sprite = MinigameKit::piece(layer, name)) {
        sprite->runAction(hx::FadeTo::create(kSkipFadeSeconds, opacity));
    }
}

}  // namespace

HXMinigameLock* HXMinigameLock::create() {
    return MinigameKit::create<HXMinigameLock>();
}

hx::Scene* HXMinigameLock::scene() {
    return sceneWith([] { return create(); });
}

bool HXMinigameLock::initMinigame() {
    initWithName("terrace");
    digits.insert(digits.end(), kWheels, 0);
    // Only the flags: the restored opacities stay as they are.
    for (int wheel = 0; wheel < kWheels; ++wheel) {
        // Starts at 1 because the 0 sprite is the one each wheel begins with.
        for (int digit = 1; digit < kDigits; ++digit) {
            MinigameKit::setShown(*this, digitSprite(wheel, digit), false);
        }
    }
    return true;
}

void HXMinigameLock::resetMinigame() {}

void HXMinigameLock::processMinigameWithTouch(const hx::Vec2& point) {
    if (busy || !MinigameKit::isPresent(*this, kBoard) || MinigameKit::isActive(*this, kBoard)) {
        return;
    }
    const hx::Vec2 onBoard = MinigameKit::toBoardSpace(*this, kBoard, point);
    for (int wheel = 0; wheel < kWheels; ++wheel) {
        if (MinigameKit::holds(*this, digitSprite(wheel, 0), onBoard)) {
            turnWheel(wheel);
        }
    }
}

void HXMinigameLock::turnWheel(int wheel) {
    setBusy(kBusySeconds);
    // A reference into digits, so the step below changes the board itself. The old sprite has to
    // be dealt with before that step, since its name is made from the digit.
    int& digit = digits.at(static_cast<std::size_t>(wheel));
    if (hx::Node* shown = MinigameKit::piece(*this, digitSprite(wheel, digit))) {
        shown->runAction(hx::FadeOut::create(kTurnFadeSeconds));
    }
    MinigameKit::setShown(*this, digitSprite(wheel, digit), false);
    digit = (digit + 1) % kDigits;
    if (hx::Node* next = MinigameKit::piece(*this, digitSprite(wheel, digit))) {
        next->runAction(hx::FadeIn::create(kTurnFadeSeconds));
    }
    MinigameKit::setShown(*this, digitSprite(wheel, digit), true);
    checkMinigame();
    gameManager->playEffect(kTurnSound);
}

void HXMinigameLock::checkMinigame() {
    for (int wheel = 0; wheel < kWheels; ++wheel) {
        if (digits.at(static_cast<std::size_t>(wheel)) != kCode.at(static_cast<std::size_t>(wheel))) {
            return;
        }
    }
    MinigameKit::finish(*this, kWinScript, MinigameKit::Completion::Recorded);
}

void HXMinigameLock::completeMinigame() {
    for (int wheel = 0; wheel < kWheels; ++wheel) {
        for (int digit = 1; digit < kDigits; ++digit) {
            fadeTo(*this, digitSprite(wheel, digit), 0);
        }
    }
    // a1, b2, c3, e5 and f6 get this fade on top of the one above; d0 had none, because that loop
    // starts at 1.
    for (int wheel = 0; wheel < kWheels; ++wheel) {
        fadeTo(*this, digitSprite(wheel, kCode.at(static_cast<std::size_t>(wheel))), kOpaque);
    }
    MinigameKit::finish(*this, kWinScript, MinigameKit::Completion::Recorded);
}

nlohmann::json HXMinigameLock::boardState() const {
    return {{"digits", digits}};
}
