/*
 * Runs three puzzles on one layer: sorting flasks, tuning with knobs and fitting parts. The board
 * that is showing decides where a tap, a win test or a skip goes, and processMinigameWithTouch(),
 * checkMinigame() and completeMinigame() ask in the same order, flasks first. A swap, a turn or a
 * fitting changes its state at once (`flaskPlaces`, `tunerValue` or the parts' shown flags),
 * blocks taps with setBusy() and schedules the test for the end of that time. Sorting the flasks
 * is recorded as completion; the other two just run their scripts.
 */
#include "game/minigames/HXMinigameRadio.h"

#include <array>
#include <string>
#include <utility>

#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Sequence.h"
#include "engine/nodes/Node.h"
#include "game/app/HXGlobals.h"
#include "game/minigames/MinigameKit.h"
#include "game/scene/HXTapResolver.h"
#include "game/state/HXGameManager.h"
#include "game/widgets/HXObject.h"

namespace {

constexpr const char* kFlasksBoard = "background_rostki";
constexpr const char* kTunerBoard = "background_radio2";
constexpr const char* kPartsBoard = "background_radio1";
constexpr const char* kPartsCloseup = "radio1";
constexpr const char* kFlaskStem = "banca";
constexpr const char* kKnobStem = "s";
constexpr const char* kNeedle = "hint_minigame_radio2";
constexpr const char* kPartStem = "details";
constexpr const char* kFlasksScript = "minigame_rostki";
constexpr const char* kTunerScript = "minigame_tune";
constexpr const char* kPartsScript = "minigame_parts";
constexpr const char* kFitSound = "hog_effect";

constexpr uint8_t kOpaque = 255;
constexpr uint8_t kMisplaced = 100;
// A selected flask blinks between 150 and 200, clear of both 100 for a misplaced flask and 255 for
// one at home.
constexpr uint8_t kSelectedLow = 150;
constexpr uint8_t kSelectedHigh = 200;
constexpr float kSwapSeconds = 0.5f;
constexpr float kKnobSeconds = 0.3f;
constexpr float kNeedleSeconds = 0.2f;
constexpr float kPressSeconds = 0.1f;
constexpr float kPartSeconds = 0.3f;
// Screen points per unit of the scale on a screen of scale factor 1, before the compact factor.
constexpr float kNeedlePointsPerUnit = 0.671428f;

// The start swaps: every flask stands on another's place.
constexpr std::array<std::pair<int, int>, 8> kStartSwaps = {
    {{1, 12}, {2, 9}, {3, 14}, {4, 13}, {5, 15}, {6, 11}, {7, 16}, {8, 10}}};
// Indexed by knob number, slot 0 unused. Knob 2 is the one that turns down: knob 1 and then knob 2
// twice leave the tune 100 higher, unless an end of the scale cuts a step.
constexpr std::array<float, HXMinigameRadio::kKnobs + 1> kKnobSteps = {0, 300, -100, 150};

std::string withSuffix(const char* stem, int number, const char* suffix) {
    std::string name = MinigameKit::pieceName(stem, number);
    name += suffix;
    return name;
}

std::string flaskName(int flask) {
    return MinigameKit::pieceName(kFlaskStem, flask);
}

std::string fittedPartName(int part) {
    return MinigameKit::pieceName(kPartStem, part);
}

std::string loosePartName(int part) {
    return withSuffix(kPartStem, part, "_c");
}

// The piece exists and its bounding box holds the tap, taken in the piece's parent's space.
bool tapHits(const HXLayer& layer, const std::string& name, hx::Vec2 screenPoint) {
    const hx::Node* node = MinigameKit::piece(layer, name);
    return node != nullptr && HXTapResolver::boxContains(*node, screenPoint);
}

// Changes the sprite's opacity and leaves the shown flag alone; a missing piece is skipped.
void fadeTo(const HXLayer& layer, const std::string& name, float seconds, uint8_t opacity) {
    if (hx::Node* node = MinigameKit::piece(layer, name)) {
        node->runAction(hx::FadeTo::create(seconds, opacity));
    }
}

// A pressed knob: its picture goes out while its pressed look comes in, and back.
void pressKnob(const HXLayer& layer, int knob) {
    // Three steps of 0.1 second fill the 0.3 seconds for which turnKnob() blocks taps, so the knob
    // looks released again by the time it can be turned once more.
    if (hx::Node* face = MinigameKit::piece(layer, MinigameKit::pieceName(kKnobStem, knob))) {
        face->runAction(hx::Sequence::create(hx::FadeOut::create(kPressSeconds), hx::DelayTime::create(kPressSeconds),
                                             hx::FadeIn::create(kPressSeconds)));
    }
    if (hx::Node* pressed = MinigameKit::piece(layer, withSuffix(kKnobStem, knob, "_v"))) {
        pressed->runAction(hx::Sequence::create(hx::FadeIn::create(kPressSeconds), hx::DelayTime::create(kPressSeconds),
                                                hx::FadeOut::create(kPressSeconds)));
    }
}

}  // namespace

HXMinigameRadio* HXMinigameRadio::create() {
    return MinigameKit::create<HXMinigameRadio>();
}

hx::Scene* HXMinigameRadio::scene() {
    return sceneWith([] { return create(); });
}

bool HXMinigameRadio::initMinigame() {
    initWithName("lab_new");
    selectedPart = 0;
    tunerValue = kLowestTune;
    // The tuner's close-up shrinks on compact screens, and its scale with it.
    needleScale = scaleFactor * kNeedlePointsPerUnit * compactFactor();
    knobSteps = kKnobSteps;
    // The list starts out sorted and the swaps below mix it; slot 0 is filled as well, so that
    // flask numbers serve directly as indexes.
    for (int flask = 0; flask <= kFlasks; ++flask) {
        flaskPlaces.at(flask) = flask;
    }
    for (const auto& [first, second] : kStartSwaps) {
        // The eight pairs cover 1 to 16 once each, so no flask is left at home: flask 1 now stands
        // on place 12 and flask 12 on place 1.
        swapFlasks(first, second, 0);
    }
    selectedFlask = 0;
    checkMinigame();
    return true;
}

// `flaskPlaces` maps a flask to the place it stands on. The places are exchanged even when a
// sprite is missing, so the win test doesn't depend on the pictures.
void HXMinigameRadio::swapFlasks(int first, int second, float duration) {
    hx::Node* firstFlask = MinigameKit::piece(*this, flaskName(first));
    hx::Node* secondFlask = MinigameKit::piece(*this, flaskName(second));
    for (hx::Node* flask : {firstFlask, secondFlask}) {
        if (flask != nullptr) {
            // Ends the selected flask's blink, which would otherwise go on changing the opacity
            // set below.
            flask->stopAllActions();
        }
    }
    std::swap(flaskPlaces.at(first), flaskPlaces.at(second));
    if (firstFlask == nullptr || secondFlask == nullptr) {
        return;
    }
    // Called after the exchange, so it judges the new place: swapping flasks 1 and 12 from the
    // start order brings both home at 255, while swapping 1 and 2 puts them on places 9 and 12,
    // both still at 100.
    const auto lookOf = [this](int flask) { return flaskPlaces.at(flask) == flask ? kOpaque : kMisplaced; };
    // Both positions are taken before either flask is sent off, or the second could be sent to
    // where it already stands.
    const hx::Vec2 firstPosition = firstFlask->getPosition();
    const hx::Vec2 secondPosition = secondFlask->getPosition();
    MinigameKit::reappearAt(firstFlask, duration / 2, secondPosition, lookOf(first));
    MinigameKit::reappearAt(secondFlask, duration / 2, firstPosition, lookOf(second));
}

void HXMinigameRadio::startMinigame() {
    checkMinigame();
}

void HXMinigameRadio::processMinigameWithTouch(const hx::Vec2& point) {
    if (busy) {
        return;
    }
    // A tap that tapFlasks() does not end goes on to the knobs or the parts, whether or not it hit
    // a flask.
    if (MinigameKit::isShowing(*this, kFlasksBoard) && !tapFlasks(point)) {
        return;
    }
    if (MinigameKit::isShowing(*this, kTunerBoard)) {
        tapKnobs(point);
    } else {
        tapParts(point);
    }
}

bool HXMinigameRadio::tapFlasks(const hx::Vec2& point) {
    const hx::Vec2 onBoard = MinigameKit::toBoardSpace(*this, kFlasksBoard, point);
    for (int flask = 1; flask <= kFlasks; ++flask) {
        if (!MinigameKit::holds(*this, flaskName(flask), onBoard)) {
            continue;
        }
        // A second tap on the selected flask ends the whole tap; the flask stays selected.
        if (selectedFlask == flask) {
            return false;
        }
        if (selectedFlask != 0) {
            setBusy(kSwapSeconds);
            swapFlasks(selectedFlask, flask, kSwapSeconds);
            selectedFlask = 0;
            // The test is due after the same 0.5 seconds as the swap, so the script doesn't start
            // over flasks that are still moving.
            MinigameKit::scheduleWinTest(*this, kSwapSeconds, [this] { checkMinigame(); });
        } else {
            selectedFlask = flask;
            MinigameKit::startBlink(MinigameKit::piece(*this, flaskName(flask)), kSelectedLow, kSelectedHigh);
        }
    }
    return true;
}

void HXMinigameRadio::tapKnobs(const hx::Vec2& point) {
    for (int knob = 1; knob <= kKnobs; ++knob) {
        if (tapHits(*this, MinigameKit::pieceName(kKnobStem, knob), point)) {
            turnKnob(knob);
        }
    }
}

void HXMinigameRadio::turnKnob(int knob) {
    // Steps past either end of the scale are cut there, so the needle never leaves it.
    float step = knobSteps.at(knob);
    // With 50 left to the top, knob 1's 300 becomes 50. The cut `step` moves both the tune and the
    // needle, so the two stay in line at the ends.
    if (tunerValue + step > kHighestTune) {
        step = kHighestTune - tunerValue;
    }
    if (tunerValue + step < kLowestTune) {
        step = kLowestTune - tunerValue;
    }
    tunerValue += step;
    setBusy(kKnobSeconds);
    if (hx::Node* needle = MinigameKit::piece(*this, kNeedle)) {
        // At scale factor 1 without compact shrinking, a step of 300 moves the needle about 201
        // points. The move is relative to where the needle stands, so it should be over before the
        // next one: 0.2 seconds against the 0.3 of setBusy().
        needle->runAction(hx::MoveBy::create(kNeedleSeconds, {step * needleScale, 0}));
    }
    pressKnob(*this, knob);
    MinigameKit::scheduleWinTest(*this, kKnobSeconds, [this] { checkMinigame(); });
}

bool HXMinigameRadio::partsBoardOpen() const {
    return currentCloseup == kPartsCloseup;
}

void HXMinigameRadio::tapParts(const hx::Vec2& point) {
    const HXObject* board = MinigameKit::pieceRecord(*this, kPartsBoard);
    // Scripts close the board by making it active. Fitting, like picking, needs the radio open: a
    // part picked before the close-up was closed must not be fitted by a tap on the room.
    if (board == nullptr || board->active || !partsBoardOpen()) {
        return;
    }
    // The fitted picture is the target while it is still hidden, since tapHits() checks the box
    // and not the shown flag.
    if (selectedPart != 0 && tapHits(*this, fittedPartName(selectedPart), point)) {
        fitSelectedPart();
        return;
    }
    for (int part = 1; part <= kParts; ++part) {
        const std::string loose = loosePartName(part);
        // For the same reason the flag is asked here: without it, a part already fitted could be
        // picked again at its old spot.
        if (MinigameKit::isShown(*this, loose) && tapHits(*this, loose, point)) {
            pickPart(part);
            return;
        }
    }
}

void HXMinigameRadio::fitSelectedPart() {
    setBusy(kPartSeconds);
    const std::string loose = loosePartName(selectedPart);
    if (hx::Node* sprite = MinigameKit::piece(*this, loose)) {
        // A blink left running would fight the fade-out of the loose part.
        sprite->stopAllActions();
    }
    MinigameKit::removePiece(*this, loose, kPartSeconds);
    const std::string fitted = fittedPartName(selectedPart);
    MinigameKit::showPiece(*this, fitted, kPartSeconds);
    gameManager->playEffect(kFitSound);
    selectedPart = 0;
    MinigameKit::scheduleWinTest(*this, kPartSeconds, [this] { checkMinigame(); });
}

void HXMinigameRadio::pickPart(int part) {
    setBusy(kPartSeconds);
    if (selectedPart != 0) {
        MinigameKit::stopBlink(MinigameKit::piece(*this, loosePartName(selectedPart)), kPartSeconds);
    }
    // Tapping the picked part again drops it; its blink has been stopped just above.
    if (part == selectedPart) {
        selectedPart = 0;
        return;
    }
    selectedPart = part;
    MinigameKit::startBlink(MinigameKit::piece(*this, loosePartName(part)), 0, kOpaque);
}

bool HXMinigameRadio::allFlasksHome() const {
    for (int flask = 1; flask <= kFlasks; ++flask) {
        if (flaskPlaces.at(flask) != flask) {
            return false;
        }
    }
    return true;
}

bool HXMinigameRadio::allPartsFitted() const {
    for (int part = 1; part <= kParts; ++part) {
        if (!MinigameKit::isShown(*this, fittedPartName(part))) {
            return false;
        }
    }
    return true;
}

void HXMinigameRadio::checkMinigame() {
    if (MinigameKit::isShowing(*this, kFlasksBoard)) {
        for (int flask = 1; flask <= kFlasks; ++flask) {
            if (flaskPlaces.at(flask) != flask) {
                fadeTo(*this, flaskName(flask), 0, kMisplaced);
            }
        }
        // Recorded once: a later test or skip on the sorted rack must not run the story again.
        if (allFlasksHome() && !minigameComplete) {
            MinigameKit::finish(*this, kFlasksScript, MinigameKit::Completion::Recorded);
        }
    } else if (MinigameKit::isShowing(*this, kTunerBoard)) {
        // The floats are compared exactly, so the limits, the steps and the winning tune have to
        // stay numbers that add up without rounding.
        if (tunerValue == kWinningTune) {
            // The layer has a single complete flag and the flask test reads it, so recording the
            // tuner would keep a sorted rack from finishing.
            MinigameKit::finish(*this, kTunerScript, MinigameKit::Completion::NotRecorded);
        }
    } else if (MinigameKit::isShowing(*this, kPartsBoard) && allPartsFitted()) {
        MinigameKit::finish(*this, kPartsScript, MinigameKit::Completion::NotRecorded);
    }
}

void HXMinigameRadio::completeMinigame() {
    // Skipping the flasks or the tuner runs the script and leaves the pieces, `flaskPlaces` and
    // `tunerValue` as they are.
    if (MinigameKit::isShowing(*this, kFlasksBoard)) {
        if (!minigameComplete) {
            MinigameKit::finish(*this, kFlasksScript, MinigameKit::Completion::Recorded);
        }
    } else if (MinigameKit::isShowing(*this, kTunerBoard)) {
        MinigameKit::finish(*this, kTunerScript, MinigameKit::Completion::NotRecorded);
    } else if (MinigameKit::isShowing(*this, kPartsBoard)) {
        // The picked part stops blinking, or it would go on blinking over the finished radio.
        if (selectedPart != 0) {
            if (hx::Node* sprite = MinigameKit::piece(*this, loosePartName(selectedPart))) {
                sprite->stopAllActions();
            }
            selectedPart = 0;
        }
        // Only the pictures change: the shown flags stay as they were.
        for (int part = 1; part <= kParts; ++part) {
            fadeTo(*this, fittedPartName(part), kPartSeconds, kOpaque);
            fadeTo(*this, loosePartName(part), kPartSeconds, 0);
        }
        MinigameKit::finish(*this, kPartsScript, MinigameKit::Completion::NotRecorded);
    }
}

nlohmann::json HXMinigameRadio::boardState() const {
    return {{"flaskPlaces", flaskPlaces}, {"selectedFlask", selectedFlask}, {"tunerValue", tunerValue},
            {"needleScale", needleScale}, {"knobSteps", knobSteps},         {"selectedPart", selectedPart}};
}
