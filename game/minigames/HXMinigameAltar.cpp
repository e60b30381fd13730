/*
 * Plays melodies on an organ keyboard and checks that the player repeats them key by key. A tap
 * goes from processMinigameWithTouch to keyAt; then pressKey shows and sounds the key and judgeKey
 * compares it with the current melody. The organ's own notes reach the same pressKey through
 * playKey but skip judgeKey, so playback does not count as an answer. Progress lives in
 * currentMelody and correctKeys. Delayed calls move it on, and the busy time set beside them keeps
 * taps out while they are pending.
 */
#include "game/minigames/HXMinigameAltar.h"

#include <algorithm>
#include <array>

#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/Sequence.h"
#include "engine/nodes/Node.h"
#include "game/app/HXGlobals.h"
#include "game/minigames/MinigameKit.h"
#include "game/state/HXGameManager.h"

namespace {

constexpr const char* kFresco = "fresca";
constexpr const char* kBoard = "background_piano";
constexpr const char* kReplayButton = "button";
constexpr const char* kWhiteKeyStem = "clav";
constexpr const char* kBlackKeyStem = "bclav";
constexpr const char* kWhiteLightStem = "svet";
constexpr const char* kWhiteGlowStem = "podsvet";
constexpr const char* kBlackLightStem = "bsvet";
constexpr const char* kBlackGlowSuffix = "_svet";
constexpr const char* kNoteStem = "note";
constexpr const char* kWinScript = "minigame_piano";
constexpr const char* kWrongSound = "stop";

constexpr uint8_t kOpaque = 255;
constexpr float kKeyFadeSeconds = 0.1f;
constexpr float kKeyHoldSeconds = 0.4f;
constexpr float kGlowSeconds = 0.3f;
constexpr float kNoteSeconds = 0.3f;
constexpr float kBusyPerMelodyKey = 0.6f;
// A key's flash lasts 0.1 + 0.4 + 0.1 = 0.6 s, so with 0.7 s between notes it is over before the
// next note. A shorter interval would let two flashes overlap on one sprite if a melody repeated a
// key.
constexpr float kMelodyKeyInterval = 0.7f;
constexpr float kPressBusySeconds = 0.6f;
constexpr float kPauseSeconds = 1;

constexpr std::array<int, 5> kMelody1 = {8, 10, 12, 10, 8};
constexpr std::array<int, 5> kMelody2 = {10, 12, 14, 12, 10};
constexpr std::array<int, 7> kMelody3 = {12, 14, 12, 14, 16, 14, 12};
constexpr std::array<int, 7> kMelody4 = {8, 10, 12, 13, 12, 10, 8};
constexpr std::array<int, 9> kMelody5 = {12, 13, 14, 13, 12, 11, 10, 9, 8};
constexpr std::array<int, 8> kMelody6 = {20, 18, 20, 16, 18, 14, 16, 14};

bool isWhite(int key) {
    // Zero and negative numbers pass as white too, so the range has to be tested first, as
    // pressKey does.
    return key <= HXMinigameAltar::kWhiteKeys;
}

// The key's number within its colour, as its light, glow and note are numbered.
int numberInColour(int key) {
    return isWhite(key) ? key : key - HXMinigameAltar::kWhiteKeys;
}

// The melody keeps taps away while it plays: n x 0.6 s, and at least until its last key is down
// (that key sounds at (n - 1) x 0.7 s, which is later than n x 0.6 s for melodies of eight keys
// and more).
float melodyBusySeconds(std::size_t keyCount) {
    const auto keys = static_cast<float>(keyCount);
    // Seven keys give max(7 x 0.6, 6 x 0.7 + 0.1) = max(4.2, 4.3) = 4.3 s; five keys give max(3.0,
    // 2.9) = 3.0 s.
    const float lastKeyDown = (keys - 1) * kMelodyKeyInterval + kKeyFadeSeconds;
    return std::max(keys * kBusyPerMelodyKey, lastKeyDown);
}

// Fades to the peak, waits, then fades to the resting opacity. A key uses peak 0 and rest 255, so
// it vanishes and comes back; lights and glows do the reverse. Actions already running on the node
// are not stopped, so callers must keep two flashes of one node apart.
void flash(hx::Node* node, float in, float hold, float out, uint8_t peak, uint8_t rest) {
    if (node == nullptr) {
        return;
    }
    node->runAction(
        hx::Sequence::create(hx::FadeTo::create(in, peak), hx::DelayTime::create(hold), hx::FadeTo::create(out, rest)));
}

}  // namespace

HXMinigameAltar* HXMinigameAltar::create() {
    return MinigameKit::create<HXMinigameAltar>();
}

hx::Scene* HXMinigameAltar::scene() {
    return sceneWith([] { return create(); });
}

bool HXMinigameAltar::initMinigame() {
    initWithName("altar");
    checkMinigame();
    // Both lists are cleared before they are filled, so another initialisation does not append to
    // the old one. Whites go in before blacks because key number - 1 is the index: key 22, the
    // first black one, is at index 21.
    keyNames.clear();
    for (int n = 1; n <= kWhiteKeys; ++n) {
        keyNames.push_back(MinigameKit::pieceName(kWhiteKeyStem, n));
    }
    for (int n = 1; n <= kBlackKeys; ++n) {
        keyNames.push_back(MinigameKit::pieceName(kBlackKeyStem, n));
    }
    for (int n = 1; n <= kWhiteKeys; ++n) {
        MinigameKit::hidePiece(*this, MinigameKit::pieceName(kWhiteLightStem, n));
        MinigameKit::hidePiece(*this, MinigameKit::pieceName(kWhiteGlowStem, n));
    }
    for (int n = 1; n <= kBlackKeys; ++n) {
        MinigameKit::hidePiece(*this, MinigameKit::pieceName(kBlackLightStem, n));
        MinigameKit::hidePiece(*this, MinigameKit::pieceName(kBlackLightStem, n) + kBlackGlowSuffix);
    }
    melodies.clear();
    addMelody(kMelody1);
    addMelody(kMelody2);
    addMelody(kMelody3);
    addMelody(kMelody4);
    addMelody(kMelody5);
    addMelody(kMelody6);
    currentMelody = 0;
    correctKeys = 0;
    return true;
}

// The span lets constant arrays of different lengths, which are different types, share one
// function; the keys are copied into the list.
void HXMinigameAltar::addMelody(std::span<const int> keys) {
    melodies.emplace_back(keys.begin(), keys.end());
}

bool HXMinigameAltar::allMelodiesPlayed() const {
    return currentMelody >= static_cast<int>(melodies.size());
}

void HXMinigameAltar::pressKey(int key) {
    if (key < 1 || key > kKeys) {
        return;
    }
    // Key 25 is black key 25 - 21 = 4. The range test above also keeps the keyNames.at call below
    // within the list.
    const int n = numberInColour(key);
    const std::string light = MinigameKit::pieceName(isWhite(key) ? kWhiteLightStem : kBlackLightStem, n);
    const std::string glow = isWhite(key) ? MinigameKit::pieceName(kWhiteGlowStem, n) : light + kBlackGlowSuffix;
    flash(MinigameKit::piece(*this, keyNames.at(static_cast<std::size_t>(key - 1))), kKeyFadeSeconds, kKeyHoldSeconds,
          kKeyFadeSeconds, 0, kOpaque);
    flash(MinigameKit::piece(*this, light), kKeyFadeSeconds, kKeyHoldSeconds, kKeyFadeSeconds, kOpaque, 0);
    // With no hold, the glow takes 0.3 + 0.3 = 0.6 s and ends together with the key and its light.
    flash(MinigameKit::piece(*this, glow), kGlowSeconds, 0, kGlowSeconds, kOpaque, 0);
    gameManager->playOrganNote(MinigameKit::pieceName(isWhite(key) ? "w" : "b", n));
}

void HXMinigameAltar::playKey(int key) {
    pressKey(key);
}

void HXMinigameAltar::playMelody(const std::vector<int>& keys) {
    setBusy(melodyBusySeconds(keys.size()));
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const int key = keys[i];
        // The key is captured by value because the call comes after the loop has ended. The first
        // note has delay 0, the third 2 x 0.7 = 1.4 s.
        runAfterDelay(static_cast<float>(i) * kMelodyKeyInterval, [this, key] { playKey(key); });
    }
}

void HXMinigameAltar::playRightMelody() {
    // Once the sixth melody is repeated there is nothing left to play.
    if (allMelodiesPlayed()) {
        return;
    }
    playMelody(melodies.at(static_cast<std::size_t>(currentMelody)));
    // Any keys repeated so far are dropped, so the replay button also restarts the attempt.
    correctKeys = 0;
}

void HXMinigameAltar::setNextMelody() {
    correctKeys = 0;
    // The counter goes up before the note is named because notes are numbered from 1: finishing
    // the melody at index 0 shows note 1. After the last melody it equals the list's size, which
    // ends the puzzle instead of starting another melody.
    ++currentMelody;
    const std::string note = MinigameKit::pieceName(kNoteStem, currentMelody);
    MinigameKit::showPiece(*this, note, kNoteSeconds);
    if (allMelodiesPlayed()) {
        MinigameKit::finish(*this, kWinScript, MinigameKit::Completion::NotRecorded);
        return;
    }
    playRightMelody();
}

void HXMinigameAltar::startMinigame() {
    if (MinigameKit::isShown(*this, kFresco)) {
        playRightMelody();
    }
}

void HXMinigameAltar::processMinigameWithTouch(const hx::Vec2& point) {
    // The last test matters for judgeKey, which reads the current melody with at() and would throw
    // once the counter has passed the list.
    if (busy || !MinigameKit::isShown(*this, kFresco) || !MinigameKit::isShowing(*this, kBoard) ||
        allMelodiesPlayed()) {
        return;
    }
    const hx::Vec2 onBoard = MinigameKit::toBoardSpace(*this, kBoard, point);
    if (MinigameKit::holds(*this, kReplayButton, onBoard)) {
        playRightMelody();
        return;
    }
    const int key = keyAt(onBoard);
    if (key == 0) {
        return;
    }
    // Set before judging, since judgeKey may ask for the longer pause afterwards.
    setBusy(kPressBusySeconds);
    pressKey(key);
    judgeKey(key);
}

int HXMinigameAltar::keyAt(hx::Vec2 onBoard) const {
    // Adding one turns an index in keyNames into a key number, and a result of -1 into 0, which
    // the caller takes as no key.
    return MinigameKit::nearestHit(*this, keyNames, onBoard, screenSize.width) + 1;
}

void HXMinigameAltar::judgeKey(int key) {
    const std::vector<int>& melody = melodies.at(static_cast<std::size_t>(currentMelody));
    // With melody 8, 10, 12, 10, 8 and one key repeated, 10 is expected; pressing 8 again counts
    // as wrong.
    if (key == melody.at(static_cast<std::size_t>(correctKeys))) {
        ++correctKeys;
        if (correctKeys == static_cast<int>(melody.size())) {
            // correctKeys now equals the melody's length until setNextMelody clears it. A key
            // judged during this wait would read past the end and throw, so the busy time has to
            // cover the delay.
            setBusy(kPauseSeconds);
            runAfterDelay(kPauseSeconds, [this] { setNextMelody(); });
        }
        return;
    }
    // A wrong first key is free; a wrong key after a right start costs the attempt.
    if (correctKeys == 0) {
        return;
    }
    // correctKeys is left as it is here; playRightMelody resets it when the organ starts again
    // after the pause.
    setBusy(kPauseSeconds);
    gameManager->playEffect(kWrongSound);
    runAfterDelay(kPauseSeconds, [this] { playRightMelody(); });
}

void HXMinigameAltar::checkMinigame() {
    if (MinigameKit::isShowing(*this, kBoard)) {
        MinigameKit::finish(*this, kWinScript, MinigameKit::Completion::NotRecorded);
    }
}

void HXMinigameAltar::completeMinigame() {
    MinigameKit::finish(*this, kWinScript, MinigameKit::Completion::NotRecorded);
}

nlohmann::json HXMinigameAltar::boardState() const {
    return {{"melodies", melodies}, {"currentMelody", currentMelody}, {"correctKeys", correctKeys}};
}
