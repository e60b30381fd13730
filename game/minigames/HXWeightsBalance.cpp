/*
 * Plays a beam balance around three shared values: the two loads and the number of the tube on its
 * pan. A tap passes takesTaps and processMinigame and becomes one move, which switches a pair of
 * sprites, updates a load and calls checkMinigame. The test tilts or levels the beam; on equal
 * loads with a tube in place it starts weigh, which a second later returns the tube and tests
 * again. A move must update the loads and tubeOnPan before the test, which decides from them.
 */
#include "game/minigames/HXWeightsBalance.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseInOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/Sequence.h"
#include "engine/nodes/Node.h"
#include "game/minigames/MinigameKit.h"
#include "game/state/HXGameManager.h"
#include "game/widgets/HXObject.h"

namespace {

constexpr const char* kBeam = "weigher";
constexpr const char* kWeightPan = "chasha1";
constexpr const char* kTubePan = "chasha2";
constexpr const char* kBrokenPan = "chasha1_broken";
constexpr const char* kTubeGate = "probirka2";
constexpr const char* kTubeOnPanSprite = "prob_place";
constexpr const char* kWeightStem = "gir";
constexpr const char* kPanWeightSuffix = "_chasha";
constexpr const char* kTubeStem = "prob";
constexpr const char* kLabelStem = "tag";
constexpr const char* kWinScript = "minigame";
constexpr const char* kMoveSound = "lab2_weights";
constexpr const char* kWeightsAddedVariable = "gir_added";
// The delay equals kFollowUpDelay, so the block it asks for falls around the time the weighed tube
// returns to the table.
constexpr const char* kWeighingScript = "delay(1.0) { set_busy(0.5); }; ";
constexpr float kTurnRate = 2;
constexpr uint8_t kOpaque = 255;

std::string tableWeight(int weight) {
    return MinigameKit::pieceName(kWeightStem, weight);
}

std::string panWeight(int weight) {
    return tableWeight(weight) + kPanWeightSuffix;
}

std::string tube(int number) {
    return MinigameKit::pieceName(kTubeStem, number);
}

std::string label(int number) {
    return MinigameKit::pieceName(kLabelStem, number);
}

// A missing sprite is skipped, so callers can pass the result of a lookup directly.
void fadeTo(hx::Node* node, float seconds, uint8_t opacity) {
    if (node != nullptr) {
        node->runAction(hx::FadeTo::create(seconds, opacity));
    }
}

void turnTo(hx::Node* node, float angle) {
    if (node != nullptr) {
        node->runAction(hx::EaseInOut::create(hx::RotateTo::create(HXWeightsBalance::kTestSeconds, angle), kTurnRate));
    }
}

}  // namespace

HXWeightsBalance::HXWeightsBalance(const WeightsVersion& version) : version_(version) {}

bool HXWeightsBalance::setUpBalance(const std::string& name) {
    HXLayer::initWithName(name);
    clearPans();
    if (version_.activatesAtSetUp) {
        setActiveElements();
    }
    // Each weight is stored twice, positive under its table name and negative under its pan name,
    // so a move just adds the value of the tapped sprite: 4 going on, -4 coming off. The at()
    // calls throw if a version has more than kMostTubes tubes.
    pieceWeights.clear();
    for (int weight = 1; weight <= WeightsVersion::kWeights; ++weight) {
        const int32_t grams = version_.weights.at(weight - 1);
        pieceWeights[tableWeight(weight)] = grams;
        pieceWeights[panWeight(weight)] = -grams;
    }
    for (int number = 1; number <= version_.tubes; ++number) {
        pieceWeights[tube(number)] = version_.tubeWeights.at(number - 1);
    }
    tubeLoad = 0;
    weightLoad = 0;
    tubeOnPan = 0;
    // With both loads 0 this only levels the beam: tubeOnPan is 0, so nothing is weighed.
    checkMinigame();
    return true;
}

void HXWeightsBalance::clearPans() {
    for (int weight = 1; weight <= WeightsVersion::kWeights; ++weight) {
        if (MinigameKit::isShown(*this, panWeight(weight))) {
            place(panWeight(weight), false, 0);
            place(tableWeight(weight), true, 0);
        }
    }
    // With no tube on the pan, a hidden tube is hidden for another reason and must stay so.
    if (!MinigameKit::isShown(*this, kTubeOnPanSprite) && !MinigameKit::isActive(*this, kTubeOnPanSprite)) {
        return;
    }
    place(kTubeOnPanSprite, false, 0);
    // The tube that stood there is the one missing from the table; one whose weighing had just
    // begun keeps its label and stays out of play.
    for (int number = 1; number <= version_.tubes; ++number) {
        if (!MinigameKit::isShown(*this, tube(number))) {
            place(tube(number), true, 0);
            // place has just made the tube active; this takes it out of play again if its label is
            // shown. A hidden tube 2 with label 2 shown returns visible but inactive.
            MinigameKit::setActive(*this, tube(number), !MinigameKit::isShown(*this, label(number)));
        }
    }
}

void HXWeightsBalance::setActiveElements() {
    // With the gate hidden no flag changes, so the call made at set-up may do nothing and
    // startMinigame has to repeat it.
    if (version_.activationWaitsForTubeGate && !MinigameKit::isShown(*this, kTubeGate)) {
        return;
    }
    for (int weight = 1; weight <= WeightsVersion::kWeights; ++weight) {
        MinigameKit::setActive(*this, tableWeight(weight), true);
    }
    // A weighed tube stays out of play, and the tube standing on the pan stays there.
    for (int number = 1; number <= version_.tubes; ++number) {
        if (MinigameKit::isShown(*this, label(number)) || number == tubeOnPan) {
            continue;
        }
        MinigameKit::setActive(*this, tube(number), true);
        MinigameKit::setShown(*this, tube(number), true);
    }
}

// For a version that does not activate at set-up, this call is what puts the pieces in play.
void HXWeightsBalance::startMinigame() {
    setActiveElements();
    checkMinigame();
}

bool HXWeightsBalance::takesTaps() const {
    // The pieces of a closed close-up still lie under taps on the location: the balance plays only
    // while it is on screen.
    if (busy || !MinigameKit::isShown(*this, kTubeGate) || !MinigameKit::isShowing(*this, kBeam)) {
        return false;
    }
    switch (version_.tapGate) {
        case WeightsVersion::TapGate::PanInPlace:
            return MinigameKit::isPresent(*this, kWeightPan);
        case WeightsVersion::TapGate::WeightsAdded:
            return !gameManager->checkVariable(kWeightsAddedVariable, "false");
    }
    // Reached only if tapGate holds a value outside the enumeration; such a balance refuses taps.
    return false;
}

void HXWeightsBalance::processMinigame(const std::string& name) {
    if (!takesTaps()) {
        return;
    }
    if (name == kTubeOnPanSprite && MinigameKit::isActive(*this, kTubeOnPanSprite)) {
        removeProb();
        return;
    }
    for (int number = 1; number <= version_.tubes; ++number) {
        // The active flag of the pan sprite limits the pan to one tube. A weighed tube is shown
        // but inactive, so tapping it has no effect.
        if (name == tube(number) && MinigameKit::isActive(*this, name) && MinigameKit::isShown(*this, name) &&
            !MinigameKit::isActive(*this, kTubeOnPanSprite)) {
            putTubeOnPan(number);
            return;
        }
    }
    for (int weight = 1; weight <= WeightsVersion::kWeights; ++weight) {
        // The table and pan sprites of a weight have separate names, so the name tapped also gives
        // the direction of the move.
        if (name == panWeight(weight) && MinigameKit::isActive(*this, name)) {
            moveWeight(weight, true);
            return;
        }
        if (name == tableWeight(weight) && MinigameKit::isActive(*this, name)) {
            moveWeight(weight, false);
            return;
        }
    }
}

void HXWeightsBalance::putTubeOnPan(int number) {
    setBusy(kMoveSeconds);
    // Set before the test, which weighs the tube at once if the weights already match it.
    tubeOnPan = number;
    place(tube(number), false);
    place(kTubeOnPanSprite, true);
    tubeLoad += weightOf(tube(number));
    checkMinigame();
    gameManager->playEffect(kMoveSound);
}

void HXWeightsBalance::moveWeight(int weight, bool toTable) {
    setBusy(kMoveSeconds);
    place(tableWeight(weight), toTable);
    place(panWeight(weight), !toTable);
    // In the second balance, weight 5 adds 15 on its way to the pan and -15 on its way back.
    weightLoad += weightOf(toTable ? panWeight(weight) : tableWeight(weight));
    checkMinigame();
    gameManager->playEffect(kMoveSound);
}

void HXWeightsBalance::removeProb() {
    // No tube number, no tube to give back (a tube left on the pan is cleared at set-up).
    if (tubeOnPan == 0) {
        return;
    }
    setBusy(kMoveSeconds);
    place(tube(tubeOnPan), true);
    place(kTubeOnPanSprite, false);
    tubeLoad -= weightOf(tube(tubeOnPan));
    // Cleared only after the tube's name has been used, but before the test, so that equal loads
    // now level the beam without a weighing.
    tubeOnPan = 0;
    checkMinigame();
    gameManager->playEffect(kMoveSound);
}

void HXWeightsBalance::checkMinigame() {
    // A version with this rule blocks taps here; the other does it in rotateWeightsTo.
    if (version_.brokenPanStopsTest) {
        if (MinigameKit::isShown(*this, kBrokenPan)) {
            return;
        }
        setBusy(kTestSeconds);
    }
    // In the first balance, tube 3 against weights 4, 5 and 1 gives 10 on both sides: the beam
    // levels, the tube is weighed and the puzzle is finished at once, before the follow-up returns
    // the tube. Two empty pans are equal too, but only level the beam.
    if (weightLoad == tubeLoad) {
        rotateWeightsTo(0);
        if (tubeOnPan != 0) {
            weigh();
        }
        if (tubeOnPan == version_.completingTube && !minigameComplete) {
            MinigameKit::finish(*this, kWinScript, MinigameKit::Completion::Recorded);
        }
    }
    // The tube side going down is the positive angle: tube 1 of the first balance, 11, against 4 +
    // 5 gives +10 degrees.
    if (tubeLoad > weightLoad) {
        rotateWeightsTo(kTiltDegrees);
    }
    if (tubeLoad < weightLoad) {
        rotateWeightsTo(-kTiltDegrees);
    }
}

void HXWeightsBalance::weigh() {
    runScript(kWeighingScript);
    // The flag is set now and the label fades in later, so a visit that ends in between still
    // counts the tube as weighed in clearPans.
    MinigameKit::setShown(*this, label(tubeOnPan), true);
    // showTag has to run first, because removeProbFinal clears the tube number that it reads.
    runAction(hx::Sequence::create(hx::DelayTime::create(kFollowUpDelay), hx::CallFunc::create([this] { showTag(); }),
                                   hx::CallFunc::create([this] { removeProbFinal(); })));
    // No tap between the balancing move and its follow-up, which reads the tube on the pan.
    setBusy(kFollowUpDelay);
}

void HXWeightsBalance::rotateWeightsTo(float angle) {
    if (version_.rotationBlocksTaps) {
        setBusy(kTestSeconds);
    }
    // The angle is a target and not a step, so 0 levels the beam from either side. Both pans take
    // the opposite angle: -10 when the beam goes to 10.
    turnTo(MinigameKit::piece(*this, kBeam), angle);
    turnTo(MinigameKit::piece(*this, kWeightPan), -angle);
    turnTo(MinigameKit::piece(*this, kTubePan), -angle);
}

void HXWeightsBalance::showTag() {
    if (tubeOnPan != 0) {
        fadeTo(MinigameKit::piece(*this, label(tubeOnPan)), kMoveSeconds, kOpaque);
    }
}

void HXWeightsBalance::removeProbFinal() {
    if (tubeOnPan == 0) {
        return;
    }
    setBusy(kMoveSeconds);
    // place would set the active flag and put the weighed tube back in play, so the tube is not
    // returned through it.
    MinigameKit::showPiece(*this, tube(tubeOnPan), kMoveSeconds);
    place(kTubeOnPanSprite, false);
    tubeLoad -= weightOf(tube(tubeOnPan));
    tubeOnPan = 0;
    // The weights are still on their pan, so after weighing a tube of 10 the loads are 0 and 10
    // and the beam swings to -10.
    checkMinigame();
}

// Ends the puzzle without moving a piece or changing the loads; a second call does nothing.
void HXWeightsBalance::completeMinigame() {
    if (!minigameComplete) {
        MinigameKit::finish(*this, kWinScript, MinigameKit::Completion::Recorded);
    }
}

int32_t HXWeightsBalance::weightOf(const std::string& name) const {
    const auto found = pieceWeights.find(name);
    // An unknown name weighs 0 and leaves the load unchanged; find, unlike the index operator,
    // adds no entry to the map.
    return found == pieceWeights.end() ? 0 : found->second;
}

void HXWeightsBalance::place(const std::string& name, bool present, float seconds) {
    HXObject* record = MinigameKit::pieceRecord(*this, name);
    hx::Node* node = MinigameKit::piece(*this, name);
    // Both the record and the sprite are needed; if either is missing, the flags stay untouched as
    // well.
    if (record == nullptr || node == nullptr) {
        return;
    }
    // The flags change at once, ahead of the fade, so a test or tap handled during the fade
    // already sees the new position.
    record->active = present;
    record->shown = present;
    const uint8_t opacity = present ? kOpaque : 0;
    if (seconds > 0) {
        node->runAction(hx::FadeTo::create(seconds, opacity));
    } else {
        // Set-up: a closed close-up keeps its sprites transparent until it opens.
        node->setOpacity(record->inCloseup ? 0 : opacity);
    }
}

nlohmann::json HXWeightsBalance::boardState() const {
    return {
        {"tubeLoad", tubeLoad}, {"weightLoad", weightLoad}, {"tubeOnPan", tubeOnPan}, {"pieceWeights", pieceWeights}};
}
