/*
 * Plays each lift trip as a set of actions and delays that start together at the button press and
 * are matched by their durations alone. pressButton answers the press and, when a trip is allowed,
 * calls moveStages, which stores the new floor at once and starts the doors, the shaft, the lenses
 * and the sparkle side by side. setStagesInactive closes every floor for the trip, and a delayed
 * setStagesActive opens the new one, reading currentFloor when it runs. A change to one duration
 * has to be checked against the others.
 */
#include "game/minigames/HXMinigameLift.h"

#include <array>
#include <cstdlib>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseSineInOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Sequence.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/ParticleSystem.h"
#include "game/app/HXGlobals.h"
#include "game/minigames/MinigameKit.h"
#include "game/state/HXGameManager.h"

namespace {

constexpr const char* kPanel = "background_buttons";
constexpr const char* kBackground = "background";
constexpr const char* kButtonStem = "stage";
constexpr const char* kPass = "propusc2";
constexpr const char* kRefusal = "echo(knopki_false);";
constexpr const char* kLeftDoor = "doorl";
constexpr const char* kRightDoor = "doorr";
constexpr const char* kSparkle = "hog_highlight";
constexpr const char* kKeySound = "theatre_key";
constexpr const char* kDoorSound = "lift_door";

constexpr float kPressBusySeconds = 0.6f;
constexpr float kBlinkSeconds = 0.3f;
constexpr float kPanelCloseDelay = 0.5f;
// The trip's own length t is 2 s a floor, and the extras below are added to it. From floor 1 to 4,
// t is 6 s: the doors are shut from 1 s to 7.6 s, the shaft moves from 1.3 s to 7.3 s inside that
// span, the busy time ends with the doors open at 8.1 s, and the floor's objects become clickable
// at 8.4 s.
constexpr float kSecondsPerFloor = 2;
constexpr float kTripBusyExtra = 2.1f;
constexpr float kArrivalExtra = 2.4f;
constexpr float kLensFadeSeconds = 0.3f;
constexpr float kLensHiddenExtra = 2;
constexpr float kDoorDelay = 0.5f;
constexpr float kDoorSeconds = 0.5f;
constexpr float kDoorsClosedExtra = 0.6f;
constexpr float kDoorTravel = 100;
constexpr float kScrollDelay = 1.3f;
constexpr float kObjectsPerFloor = 468;
constexpr float kWallsPerFloor = 768;

// The lenses stand here too, so they scroll along with the objects while fadeLensesDuring hides
// them.
constexpr std::array kMovingObjects = {"hog",       "hog_part",    "niz_rasteniya", "verh_rasteniya",  "ventilyaciya2",
                                       "flower",    "lightlamp_1", "lightlamp_2",   "lightlamp_3",     "lens_hog1",
                                       "lens_hog2", "lens_plant1", "lens_plant2",   "lens_ventilation"};
constexpr std::array kWalls = {"wallr1", "walll1", "wallr2", "walll2", "wallr3", "walll3", "wallr4", "walll4"};
constexpr std::array kLenses = {"lens_hog1", "lens_hog2", "lens_plant1", "lens_plant2", "lens_ventilation"};
// An object named in kFloorUses has to be listed here as well, or it would stay clickable after
// the cabin leaves its floor.
constexpr std::array kFloorObjects = {"hog_part", "niz_rasteniya", "verh_rasteniya", "ventilyaciya2"};

// What a shown lens makes clickable on its floor: the lens and the object it marks.
struct FloorUse {
    int floor;
    const char* lens;
    const char* object;
};
// Two lenses lead to hog_part, so it is clickable on floor 1 while either one is shown.
constexpr std::array<FloorUse, 5> kFloorUses = {{
    {1, "lens_hog1", "hog_part"},
    {1, "lens_hog2", "hog_part"},
    {2, "lens_plant2", "niz_rasteniya"},
    {3, "lens_plant1", "verh_rasteniya"},
    {4, "lens_ventilation", "ventilyaciya2"},
}};

hx::FiniteTimeAction* doorSlide(float distance) {
    return hx::EaseSineInOut::create(hx::MoveBy::create(kDoorSeconds, {distance, 0}));
}

}  // namespace

HXMinigameLift* HXMinigameLift::create() {
    return MinigameKit::create<HXMinigameLift>();
}

hx::Scene* HXMinigameLift::scene() {
    return sceneWith([] { return create(); });
}

bool HXMinigameLift::initMinigame() {
    initWithName("lift");
    currentFloor = 1;
    movingObjects.assign(kMovingObjects.begin(), kMovingObjects.end());
    walls.assign(kWalls.begin(), kWalls.end());
    lenses.assign(kLenses.begin(), kLenses.end());
    // The order matters: the first call switches all objects off and all four buttons on, the
    // second then opens floor 1 and switches its button off.
    setStagesInactive();
    setStagesActive();
    return true;
}

void HXMinigameLift::setStagesInactive() {
    for (const char* name : kFloorObjects) {
        MinigameKit::setActive(*this, name, false);
    }
    for (const std::string& lens : lenses) {
        MinigameKit::setActive(*this, lens, false);
    }
    for (int floor = 1; floor <= kFloors; ++floor) {
        MinigameKit::setActive(*this, MinigameKit::pieceName(kButtonStem, floor), true);
    }
}

void HXMinigameLift::setStagesActive() {
    for (const FloorUse& use : kFloorUses) {
        if (use.floor == currentFloor && MinigameKit::isShown(*this, use.lens)) {
            MinigameKit::setActive(*this, use.lens, true);
            MinigameKit::setActive(*this, use.object, true);
        }
    }
    MinigameKit::setActive(*this, MinigameKit::pieceName(kButtonStem, currentFloor), false);
}

void HXMinigameLift::makeSound() {
    gameManager->playEffect(kDoorSound);
}

void HXMinigameLift::processMinigameWithTouch(const hx::Vec2& point) {
    if (busy || !MinigameKit::isShowing(*this, kPanel)) {
        return;
    }
    // The panel decides whether taps count, but the buttons are hit-tested in the space of the
    // background sprite.
    const hx::Vec2 onPanel = MinigameKit::toBoardSpace(*this, kBackground, point);
    const int floor = MinigameKit::firstHit(*this, kButtonStem, 1, kFloors, onPanel);
    if (floor != 0) {
        pressButton(floor);
    }
}

void HXMinigameLift::pressButton(int floor) {
    // The button blinks and sounds even when the press is refused or the cabin is already there;
    // 0.6 s covers both 0.3 s halves of the blink.
    setBusy(kPressBusySeconds);
    gameManager->playEffect(kKeySound);
    if (hx::Node* button = MinigameKit::piece(*this, MinigameKit::pieceName(kButtonStem, floor))) {
        button->runAction(
            hx::Sequence::create(hx::FadeTo::create(kBlinkSeconds, 0), hx::FadeTo::create(kBlinkSeconds, 255)));
    }
    if (MinigameKit::isActive(*this, kPass)) {
        runScript(kRefusal);
        return;
    }
    // Without this return, a trip of zero floors would still shut and open the doors.
    if (floor == currentFloor) {
        return;
    }
    // The panel closes 0.5 s after the press, just as the doors start to move.
    runAfterDelay(kPanelCloseDelay, [this] { hideCloseUp(); });
    moveStages(floor);
}

void HXMinigameLift::moveStages(int target) {
    // The signed difference has to be taken before currentFloor changes. From 4 to 2 it is -2: the
    // trip lasts 4 s and the shaft moves the opposite way to a trip up.
    const int floors = target - currentFloor;
    currentFloor = target;
    const float seconds = static_cast<float>(std::abs(floors)) * kSecondsPerFloor;

    setBusy(seconds + kTripBusyExtra);
    setStagesInactive();
    runAfterDelay(seconds + kArrivalExtra, [this] { setStagesActive(); });
    fadeLensesDuring(seconds);
    moveDoors(seconds);
    // Both layers move for the same time over different distances, which makes the walls faster.
    // Three floors up are -1404 units for the objects and -2304 for the walls, before scaleFactor.
    scroll(movingObjects, seconds, -static_cast<float>(floors) * kObjectsPerFloor * scaleFactor);
    scroll(walls, seconds, -static_cast<float>(floors) * kWallsPerFloor * scaleFactor);
    restartSparkleAfter(seconds, target);
}

void HXMinigameLift::fadeLensesDuring(float seconds) const {
    for (const std::string& lens : lenses) {
        hx::Node* node = MinigameKit::piece(*this, lens);
        // A lens already taken away has to be skipped, as the closing fade to 255 would make it
        // visible again.
        if (node != nullptr && MinigameKit::isShown(*this, lens)) {
            node->runAction(hx::Sequence::create(hx::FadeTo::create(kLensFadeSeconds, 0),
                                                 hx::DelayTime::create(seconds + kLensHiddenExtra),
                                                 hx::FadeTo::create(kLensFadeSeconds, 255)));
        }
    }
}

// The doors close from 0.5 s to 1 s and open again from t + 1.6 s to t + 2.1 s, each time with a knock.
void HXMinigameLift::moveDoors(float seconds) {
    const float travel = kDoorTravel * scaleFactor;
    if (hx::Node* left = MinigameKit::piece(*this, kLeftDoor)) {
        // Equal moves in opposite directions bring each door back to its start. The left door
        // alone carries the sound calls, so the pair knocks once per move.
        left->runAction(
            hx::Sequence::create({hx::DelayTime::create(kDoorDelay), hx::CallFunc::create([this] { makeSound(); }),
                                  doorSlide(travel), hx::DelayTime::create(seconds + kDoorsClosedExtra),
                                  hx::CallFunc::create([this] { makeSound(); }), doorSlide(-travel)}));
    }
    if (hx::Node* right = MinigameKit::piece(*this, kRightDoor)) {
        right->runAction(hx::Sequence::create({hx::DelayTime::create(kDoorDelay), doorSlide(-travel),
                                               hx::DelayTime::create(seconds + kDoorsClosedExtra), doorSlide(travel)}));
    }
}

void HXMinigameLift::scroll(const std::vector<std::string>& names, float seconds, float distance) const {
    for (const std::string& name : names) {
        if (hx::Node* node = MinigameKit::piece(*this, name)) {
            // The moves are relative, so positions add up from trip to trip and a move cut short
            // would leave the shaft off its floor. The busy time outlasts the scrolling by 0.8 s.
            node->runAction(
                hx::Sequence::create(hx::DelayTime::create(kScrollDelay), hx::MoveBy::create(seconds, {0, distance})));
        }
    }
}

// The sparkle marks floor 1: it stops for every trip and starts again once the doors are open there.
void HXMinigameLift::restartSparkleAfter(float seconds, int target) {
    const auto found = particleSystems.find(kSparkle);
    if (found == particleSystems.end() || found->second == nullptr) {
        return;
    }
    hx::ParticleSystem* sparkle = found->second;
    sparkle->stopSystem();
    if (target == 1) {
        sparkle->runAction(hx::Sequence::create(hx::DelayTime::create(seconds + kTripBusyExtra),
                                                hx::CallFunc::create([sparkle] { sparkle->resetSystem(); })));
    }
}

nlohmann::json HXMinigameLift::boardState() const {
    return {{"currentFloor", currentFloor}, {"movingObjects", movingObjects}, {"walls", walls}, {"lenses", lenses}};
}
