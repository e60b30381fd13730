/*
 * Runs a sliding puzzle on a ring of twelve places whose centre serves as the one spare spot. A
 * tap finds a flower, tapFlower decides between moving it to the centre, moving it to the free
 * place or refusing it, and a delayed test then checks whether every flower is home. flowerAtPlace
 * and placeOfFlower are inverse tables that each move updates together with freePlace. They change
 * at once while the sprites slide, so game decisions come from the tables and not from the screen.
 */
#include "game/minigames/HXMinigameRock.h"

#include <cmath>

#include "engine/actions/RotateBy.h"
#include "engine/nodes/Node.h"
#include "game/minigames/MinigameKit.h"
#include "game/state/HXGameManager.h"

namespace {

constexpr const char* kBoard = "background_flowerclock";
constexpr const char* kCentreStone = "kamen";
constexpr const char* kFlowerStem = "cvet_";
constexpr const char* kWinScript = "minigame_flowerclock";
constexpr const char* kTurnSound = "rotate";
constexpr float kPi = 3.1415926f;
constexpr float kDegreesPerPlace = 30;
constexpr float kMoveSeconds = 0.2f;
constexpr float kBusySeconds = 0.2f;
constexpr float kWinTestDelay = 0.5f;

// Flower -> its start place (index 0 unused).
constexpr std::array<int, HXMinigameRock::kFlowers + 1> kStartPlaces = {0, 12, 3, 1, 2, 6, 7, 8, 11, 4, 9, 5, 10};

// Flower 2 on place 3 shows 30 degrees and flower 3 on place 1 shows -60. Flower 1 on place 12
// gets 330, which looks the same as -30.
float shownRotation(int place, int flower) {
    return static_cast<float>(place - flower) * kDegreesPerPlace;
}

}  // namespace

HXMinigameRock* HXMinigameRock::create() {
    return MinigameKit::create<HXMinigameRock>();
}

hx::Scene* HXMinigameRock::scene() {
    return sceneWith([] { return create(); });
}

bool HXMinigameRock::initMinigame() {
    initWithName("rock");
    const hx::Node* firstFlower = MinigameKit::piece(*this, MinigameKit::pieceName(kFlowerStem, 1));
    const hx::Node* centre = MinigameKit::piece(*this, kCentreStone);
    if (firstFlower != nullptr && centre != nullptr) {
        // The radius is taken from where flower 1 was loaded, so it must be measured before the
        // flowers are moved below. If either sprite is absent it stays 0 and every place falls on
        // the centre.
        const hx::Vec2 offset = firstFlower->getPosition() - centre->getPosition();
        radius = std::hypot(offset.x, offset.y);
    }
    flowerAtPlace.fill(0);
    for (int flower = 1; flower <= kFlowers; ++flower) {
        placeOfFlower.at(flower) = kStartPlaces.at(flower);
        flowerAtPlace.at(kStartPlaces.at(flower)) = flower;
    }
    for (int flower = 1; flower <= kFlowers; ++flower) {
        if (hx::Node* sprite = MinigameKit::piece(*this, MinigameKit::pieceName(kFlowerStem, flower))) {
            sprite->setPosition(placePosition(placeOfFlower.at(flower)));
            sprite->setRotation(shownRotation(placeOfFlower.at(flower), flower));
        }
    }
    return true;
}

hx::Vec2 HXMinigameRock::placePosition(int place) const {
    const hx::Node* centreStone = MinigameKit::piece(*this, kCentreStone);
    const hx::Vec2 centre = centreStone != nullptr ? centreStone->getPosition() : hx::Vec2();
    if (place == kCentre) {
        return centre;
    }
    // Place 1 gives 90 degrees, straight above the centre when y grows upwards; place 4 gives 180,
    // to the right because the cosine is subtracted. The numbers therefore run clockwise.
    const float angle = static_cast<float>(place + 2) * kDegreesPerPlace * kPi / 180;
    return {centre.x - radius * std::cos(angle), centre.y + radius * std::sin(angle)};
}

// Handles one step past either end. Without it the neighbour below place 1 would be index 0, the
// centre, and the one above place 12 would lie outside the table.
int HXMinigameRock::getCellIndex(int place) {
    if (place == 0) {
        return kFlowers;
    }
    if (place == kFlowers + 1) {
        return 1;
    }
    return place;
}

void HXMinigameRock::startMinigame() {}

void HXMinigameRock::processMinigameWithTouch(const hx::Vec2& point) {
    if (busy || !MinigameKit::isShowing(*this, kBoard)) {
        return;
    }
    const hx::Vec2 onBoard = MinigameKit::toBoardSpace(*this, kBoard, point);
    const int flower = MinigameKit::firstHit(*this, kFlowerStem, 1, kFlowers, onBoard);
    if (flower == 0) {
        return;
    }
    tapFlower(flower);
    setBusy(kBusySeconds);
    // Scheduled after every tap that hits a flower, even a refused one. The delay outlasts both
    // the slide and the busy window, so another tap may come first; the test judges the places as
    // they are when it runs.
    MinigameKit::scheduleWinTest(*this, kWinTestDelay, [this] { checkMinigame(); });
}

// While the centre is empty the ring is full, so any flower may go in. Once it is taken, the
// centre flower may return to the free place, wherever that is, and a ring flower moves only if it
// is next to it; other taps do nothing and make no sound.
void HXMinigameRock::tapFlower(int flower) {
    if (flowerAtPlace.at(kCentre) == 0) {
        gameManager->playEffect(kTurnSound);
        moveToCenter(flower, kMoveSeconds);
        return;
    }
    setBusy(kBusySeconds);
    if (flowerAtPlace.at(kCentre) == flower) {
        gameManager->playEffect(kTurnSound);
        moveSide(flower, kMoveSeconds);
    } else if (isNextToFreePlace(flower)) {
        moveSide(flower, kMoveSeconds);
        gameManager->playEffect(kTurnSound);
    }
}

bool HXMinigameRock::isNextToFreePlace(int flower) const {
    const int place = placeOfFlower.at(flower);
    return flowerAtPlace.at(getCellIndex(place - 1)) == 0 || flowerAtPlace.at(getCellIndex(place + 1)) == 0;
}

// The rotation is left alone, so in the centre the flower still shows the angle of the place it
// left, which is now freePlace. moveSide depends on this.
void HXMinigameRock::moveToCenter(int flower, float duration) {
    MinigameKit::slide(MinigameKit::piece(*this, MinigameKit::pieceName(kFlowerStem, flower)), duration,
                       placePosition(kCentre));
    const int oldPlace = placeOfFlower.at(flower);
    flowerAtPlace.at(kCentre) = flower;
    freePlace = oldPlace;
    flowerAtPlace.at(oldPlace) = 0;
    placeOfFlower.at(flower) = kCentre;
}

void HXMinigameRock::moveSide(int flower, float duration) {
    const int target = freePlace;
    const int from = placeOfFlower.at(flower);
    float turn = target < from ? -kDegreesPerPlace : kDegreesPerPlace;
    // Across the top of the ring the numbers jump from 12 to 1 while the flower moves on by one.
    if ((target == 1 && from == kFlowers) || (target == kFlowers && from == 1)) {
        turn = -turn;
    }
    hx::Node* sprite = MinigameKit::piece(*this, MinigameKit::pieceName(kFlowerStem, flower));
    const int centreFlower = flowerAtPlace.at(kCentre);
    // With place 5 free, a flower moving there from 6 turns by -30 and the centre flower by +30,
    // to match place 6. When the centre flower itself returns, it already has the right angle and
    // nothing turns.
    if (centreFlower != flower) {
        // The centre flower shows the free place's angle, which moves to the flower's old place.
        if (hx::Node* centreSprite = MinigameKit::piece(*this, MinigameKit::pieceName(kFlowerStem, centreFlower))) {
            centreSprite->runAction(hx::RotateBy::create(duration, -turn));
        }
        if (sprite != nullptr) {
            sprite->runAction(hx::RotateBy::create(duration, turn));
        }
    }
    MinigameKit::slide(sprite, duration, placePosition(target));
    flowerAtPlace.at(from) = 0;
    flowerAtPlace.at(target) = flower;
    placeOfFlower.at(flower) = target;
    // When the centre flower returns, this stores 0, meaning that the ring has no free place.
    freePlace = from;
}

void HXMinigameRock::checkMinigame() {
    if (minigameComplete || !MinigameKit::isShowing(*this, kBoard)) {
        return;
    }
    // A flower in the centre has place 0, which equals no flower number, so the ring must be full
    // to win.
    for (int flower = 1; flower <= kFlowers; ++flower) {
        if (placeOfFlower.at(flower) != flower) {
            return;
        }
    }
    MinigameKit::finish(*this, kWinScript, MinigameKit::Completion::Recorded);
}

// Puts the sprites home directly, without a slide. On an already completed clock only this
// happens, and the script is not started again.
void HXMinigameRock::completeMinigame() {
    for (int flower = 1; flower <= kFlowers; ++flower) {
        if (hx::Node* sprite = MinigameKit::piece(*this, MinigameKit::pieceName(kFlowerStem, flower))) {
            sprite->setPosition(placePosition(flower));
            sprite->setRotation(0);
        }
    }
    if (!minigameComplete) {
        MinigameKit::finish(*this, kWinScript, MinigameKit::Completion::Recorded);
    }
}

nlohmann::json HXMinigameRock::boardState() const {
    return {{"radius", radius},
            {"flowerAtPlace", flowerAtPlace},
            {"placeOfFlower", placeOfFlower},
            {"freePlace", freePlace}};
}
