/*
 * Checks that lettered objects are tapped in the order of a word, with the step as index of the
 * last right letter, or -1 before the first. An accepted tap is matched to an object still at
 * normal size and compared with the next letter. A right letter shrinks its object, turns the
 * arrow to it and schedules the win test; a wrong one restores all sizes, the arrow and the step.
 * An object's size is thus the only record that it has been pressed.
 */
#include "game/minigames/HXMinigameVeltranosko.h"

#include <cmath>

#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/nodes/Node.h"
#include "game/app/HXGlobals.h"
#include "game/minigames/MinigameKit.h"

namespace {

constexpr const char* kCodeWord = "veltranosko";
constexpr const char* kBoard = "background_veltranosko";
constexpr const char* kLatch = "rychka";
constexpr const char* kArrow = "strelka";
constexpr const char* kWinScript = "minigame";
// The object of the word's fourth letter: taps count only while it is shown.
constexpr int kGateLetter = 3;
// The third letter's object lies where the arrow's angle comes out half a turn off.
constexpr int kTurnedLetter = 2;
constexpr float kPi = 3.1415f;
constexpr float kBusySeconds = 0.5f;
constexpr float kTurnSeconds = 0.3f;
constexpr float kPressSeconds = 0.2f;
constexpr float kPressScale = 0.8f;
constexpr float kWinTestDelay = 0.5f;
// Sizes set by animations land within rounding of their target.
constexpr float kScaleTolerance = 1e-4f;

// The arrow's turn (clockwise, 0 pointing down) towards the object at `object`.
float arrowRotation(hx::Vec2 object, hx::Vec2 centre, int index) {
    const float dx = object.x - centre.x;
    const float dy = object.y - centre.y;
    float angle = 0;
    if (dx != 0) {
        // The arctangent cannot tell up left from down right, so results under -10 are taken as up
        // left. For dx = -100 and dy = 100 it gives -45, which becomes 135 and a rotation of 135,
        // halfway between left (90) and up (180).
        angle = std::atan(dy / dx) * 180 / kPi;
    } else {
        angle = dy < 0 ? -90.0f : 90.0f;
    }
    if (angle < -10) {
        angle += 180;
    }
    if (index == kTurnedLetter) {
        // With dx and dy both -100, 45 becomes -135 and the rotation 405, a full turn plus 45,
        // which points down left.
        angle -= 180;
    }
    return 270 - angle;
}

bool sameScale(const hx::Node& node, float scale) {
    return std::fabs(node.getScaleX() - scale) <= kScaleTolerance * std::fabs(scale);
}

}  // namespace

HXMinigameVeltranosko* HXMinigameVeltranosko::create() {
    return MinigameKit::create<HXMinigameVeltranosko>();
}

hx::Scene* HXMinigameVeltranosko::scene() {
    return sceneWith([] { return create(); });
}

bool HXMinigameVeltranosko::initMinigame() {
    initWithName("terrace2");
    codeWord = kCodeWord;
    objectNames.clear();
    for (std::size_t letter = 0; letter + 1 < codeWord.size(); ++letter) {
        objectNames.emplace_back(1, codeWord.at(letter));
    }
    // The word's last letter is its second "o", so that object is named "o2". Every object keeps
    // the index of its letter.
    objectNames.emplace_back(std::string(1, codeWord.back()) + "2");
    step = -1;
    if (const hx::Node* arrow = MinigameKit::piece(*this, kArrow)) {
        dialCentre = arrow->getPosition();
    }
    return true;
}

bool HXMinigameVeltranosko::acceptsTaps() const {
    if (busy || !MinigameKit::isShowing(*this, kBoard)) {
        return false;
    }
    if (MinigameKit::isActive(*this, kLatch)) {
        return false;
    }
    return MinigameKit::isShown(*this, objectNames.at(kGateLetter));
}

void HXMinigameVeltranosko::processMinigameWithTouch(const hx::Vec2& point) {
    if (!acceptsTaps()) {
        return;
    }
    const int index = tappedObject(MinigameKit::toBoardSpace(*this, kBoard, point));
    // After the last right letter every object is pressed; nothing is left to take a step.
    if (index < 0 || step + 1 >= static_cast<int>(codeWord.size())) {
        return;
    }
    ++step;
    // Only the first character is compared, so "o" and "o2" serve for either "o". A wrong tap is
    // not taken as a new first letter.
    if (objectNames.at(index).front() != codeWord.at(step)) {
        resetButtons();
        return;
    }
    pressObject(index);
}

int HXMinigameVeltranosko::tappedObject(hx::Vec2 onBoard) const {
    const hx::Node* arrow = MinigameKit::piece(*this, kArrow);
    if (arrow == nullptr) {
        return -1;
    }
    for (int index = 0; index < static_cast<int>(objectNames.size()); ++index) {
        const std::string& name = objectNames.at(index);
        // A pressed object has 0.8 of the arrow's scale and is passed over, so it cannot shrink
        // again to 0.64. The arrow is not scaled here and serves as the measure of normal size.
        if (MinigameKit::holds(*this, name, onBoard) &&
            sameScale(*MinigameKit::piece(*this, name), arrow->getScaleX())) {
            return index;
        }
    }
    return -1;
}

void HXMinigameVeltranosko::pressObject(int index) {
    setBusy(kBusySeconds);
    hx::Node* object = MinigameKit::piece(*this, objectNames.at(index));
    if (hx::Node* arrow = MinigameKit::piece(*this, kArrow)) {
        arrow->runAction(hx::RotateTo::create(kTurnSeconds, arrowRotation(object->getPosition(), dialCentre, index)));
    }
    object->runAction(hx::ScaleBy::create(kPressSeconds, kPressScale));
    MinigameKit::scheduleWinTest(*this, kWinTestDelay, [this] { checkMinigame(); });
}

void HXMinigameVeltranosko::resetButtons() {
    setBusy(kBusySeconds);
    // This must equal the arrow's own scale, or tappedObject would pass over the restored objects.
    // Being absolute, it suits pressed and unpressed objects alike.
    const float normalScale = scaleFactor * spriteScale * compactFactor();
    for (const std::string& name : objectNames) {
        if (hx::Node* object = MinigameKit::piece(*this, name)) {
            object->runAction(hx::ScaleTo::create(kPressSeconds, normalScale));
        }
    }
    if (hx::Node* arrow = MinigameKit::piece(*this, kArrow)) {
        arrow->runAction(hx::RotateTo::create(kTurnSeconds, 0));
    }
    step = -1;
}

void HXMinigameVeltranosko::checkMinigame() {
    // Runs after each right letter, but only step 10, the last of eleven letters, passes.
    if (!minigameComplete && step == static_cast<int>(codeWord.size()) - 1) {
        completeMinigame();
    }
}

void HXMinigameVeltranosko::completeMinigame() {
    // Once recorded, the word is spelt: a second skip must not run the story's steps again.
    if (!minigameComplete) {
        MinigameKit::finish(*this, kWinScript, MinigameKit::Completion::Recorded);
    }
}

nlohmann::json HXMinigameVeltranosko::boardState() const {
    return {{"codeWord", codeWord},
            {"objectNames", objectNames},
            {"step", step},
            {"dialCentre", {dialCentre.x, dialCentre.y}}};
}
