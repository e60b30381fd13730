/*
 * Holds a sliding puzzle as two tables that mirror each other, spot to stone and stone to spot,
 * and repeats every move on the sprites. Setup records where the spots lie, fills both tables as
 * solved and scrambles them with instant moves. A tap looks up the stone's spot; the move then
 * finds the empty neighbour, starts the slide and updates both tables at once, so the win test
 * does not wait for the animation.
 */
#include "game/minigames/HXMinigameStones.h"

#include <algorithm>

#include "engine/actions/BezierBy.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseInOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/Sequence.h"
#include "engine/nodes/Node.h"
#include "game/app/HXGlobals.h"
#include "game/minigames/MinigameKit.h"
#include "game/state/HXGameManager.h"

namespace {

constexpr const char* kBoard = "background_kamni";
constexpr const char* kGateStone = "3";
constexpr const char* kGlowSuffix = "_lighten";
constexpr const char* kWinScript = "minigame";
constexpr const char* kSlideSound = "rotate";
constexpr float kTapSeconds = 0.6f;
constexpr float kBusySeconds = 0.6f;
constexpr float kPauseSeconds = 0.15f;
constexpr float kEaseRate = 2;
constexpr uint8_t kGlowOpacity = 250;

// The paths, each from its lower spot to its higher one: the curve's control points and its end,
// relative to where the stone starts, in the board's drawing (y upwards).
struct Path {
    // The smaller spot number comes first in every entry; pathBetween relies on it.
    int from;
    int to;
    hx::Vec2 controlPoint1;
    hx::Vec2 controlPoint2;
    hx::Vec2 end;
};

const std::array<Path, 7> kPaths = {{
    {0, 1, {0, -33}, {-14, -72}, {-50, -96}},
    {0, 2, {22, 58}, {112, 70}, {142, 22}},
    {0, 4, {0, -154}, {196, -115}, {152, -249}},
    {1, 5, {-46, -36}, {-56, -124}, {27, -148}},
    {2, 3, {30, -49}, {28, -81}, {77, -135}},
    {3, 4, {69, -38}, {19, -151}, {-68, -136}},
    {4, 5, {-101, 31}, {-93, -9}, {-176, 4}},
}};

// The scramble: each step slides the stone on that spot to its empty neighbour.
constexpr std::array<int, 20> kScramble = {4, 5, 1, 0, 2, 3, 4, 0, 1, 5, 4, 0, 1, 5, 4, 3, 2, 0, 4, 3};

// Sorts the pair first, so 4 to 0 and 0 to 4 find the same entry. The result points into kPaths,
// or is null when no path joins the spots.
const Path* pathBetween(int first, int second) {
    const int from = std::min(first, second);
    const int to = std::max(first, second);
    const auto found = std::find_if(kPaths.begin(), kPaths.end(),
                                    [&](const Path& path) { return path.from == from && path.to == to; });
    return found == kPaths.end() ? nullptr : &*found;
}

std::string stoneName(int stone) {
    return std::to_string(stone);
}

std::string glowName(int stone) {
    std::string name = stoneName(stone);
    name += kGlowSuffix;
    return name;
}

}  // namespace

HXMinigameStones* HXMinigameStones::create() {
    return MinigameKit::create<HXMinigameStones>();
}

hx::Scene* HXMinigameStones::scene() {
    return sceneWith([] { return create(); });
}

bool HXMinigameStones::initMinigame() {
    initWithName("hall_new");
    sceneScale = scaleFactor;
    setInitialCondition();
    return true;
}

float HXMinigameStones::pathScale() const {
    // The board's node scale includes the small texture set's doubling, which positions do not.
    const hx::Node* board = MinigameKit::piece(*this, kBoard);
    return board != nullptr ? board->getScale() / spriteScale : 1;
}

void HXMinigameStones::setInitialCondition() {
    // The description puts every stone on its own spot; spot 0 lies back along the path to spot 1.
    for (int stone = 1; stone <= kStones; ++stone) {
        if (const hx::Node* sprite = MinigameKit::piece(*this, stoneName(stone))) {
            spotPositions.at(static_cast<std::size_t>(stone)) = sprite->getPosition();
        }
    }
    // The path from 0 to 1 ends at (-50, -96), so at a path scale of 1 spot 0 lies 50 to the right
    // of spot 1 and 96 above it.
    spotPositions.at(0) = spotPositions.at(1) - pathBetween(0, 1)->end * pathScale();
    for (int spot = 0; spot < kSpots; ++spot) {
        stoneOnSpot.at(static_cast<std::size_t>(spot)) = spot;
        spotOfStone.at(static_cast<std::size_t>(spot)) = spot;
    }
    // Each step counts on the empty spot left by the one before, so the list only works as a
    // whole. It ends with stones 5, 2, 1 on spots 0, 1, 2, spot 3 empty, and stones 3, 4 on spots
    // 4, 5: none is home.
    for (const int spot : kScramble) {
        moveStone(spot, 0);
    }
}

std::vector<int> HXMinigameStones::neighbourhoodByPosition(int spot) {
    // These lists must agree with kPaths in both directions. For a pair without a path the tables
    // would still change while the sprite stayed put.
    switch (spot) {
        case 0:
            return {1, 2, 4};
        case 1:
            return {5, 0};
        case 2:
            return {0, 3};
        case 3:
            return {2, 4};
        case 4:
            return {0, 3, 5};
        case 5:
            return {1, 4};
        default:
            return {};
    }
}

// With no empty neighbour, or when the spot is itself the empty one, nothing changes.
void HXMinigameStones::moveStone(int spot, float duration) {
    const int stone = stoneOnSpot.at(static_cast<std::size_t>(spot));
    for (const int next : neighbourhoodByPosition(spot)) {
        if (stoneOnSpot.at(static_cast<std::size_t>(next)) != 0) {
            continue;
        }
        // For a tap of 0.6 s the parts fill the busy time: a pause of 0.15 s and a curve of 0.3 s,
        // then a home glow that fades in from 0.45 s to 0.6 s. A glow left behind fades out in
        // 0.15 s.
        setBusy(kBusySeconds);
        // Finds the sprite through stoneOnSpot, so it must run before the tables change.
        moveStone(next, spot, 0.5f * duration);
        stoneOnSpot.at(static_cast<std::size_t>(spot)) = 0;
        stoneOnSpot.at(static_cast<std::size_t>(next)) = stone;
        spotOfStone.at(static_cast<std::size_t>(stone)) = next;
        if (stone == spot) {
            darkenGlow(stone, 0.25f * duration);
        }
        if (stone == next) {
            lightGlow(stone, 0.75f * duration, 0.25f * duration);
        }
        return;
    }
}

void HXMinigameStones::moveStone(int to, int from, float duration) {
    hx::Node* stone = MinigameKit::piece(*this, stoneName(stoneOnSpot.at(static_cast<std::size_t>(from))));
    const Path* path = pathBetween(from, to);
    if (stone == nullptr || path == nullptr) {
        return;
    }
    const hx::Vec2 move =
        spotPositions.at(static_cast<std::size_t>(to)) - spotPositions.at(static_cast<std::size_t>(from));
    if (duration == 0) {
        // The scramble moves some stones several times in one frame: the moves must add up.
        MinigameKit::shift(stone, 0, move);
        return;
    }
    // The curve ends on the spot itself, so that stones never creep away from their spots.
    const float k = pathScale();
    // A move to a lower spot number builds the upward slide and reverses it. From 4 to 0, -move is
    // the way from 0 to 4, which reversed leads to spot 0.
    const hx::Vec2 end = to > from ? move : -move;
    hx::FiniteTimeAction* slide = hx::Sequence::create(
        hx::DelayTime::create(kPauseSeconds),
        hx::EaseInOut::create(hx::BezierBy::create(duration, {path->controlPoint1 * k, path->controlPoint2 * k, end}),
                              kEaseRate));
    stone->runAction(to > from ? slide : slide->reverse());
}

void HXMinigameStones::darkenGlow(int stone, float seconds) {
    if (hx::Node* glow = MinigameKit::piece(*this, glowName(stone))) {
        if (seconds == 0) {
            glow->setOpacity(0);
        } else {
            glow->runAction(hx::FadeTo::create(seconds, 0));
        }
    }
    MinigameKit::setShown(*this, glowName(stone), false);
}

void HXMinigameStones::lightGlow(int stone, float delay, float seconds) {
    if (hx::Node* glow = MinigameKit::piece(*this, glowName(stone))) {
        // Without a fade the delay is ignored too, so the scramble sets the glow at once.
        if (seconds == 0) {
            glow->setOpacity(kGlowOpacity);
        } else {
            glow->runAction(
                hx::Sequence::create(hx::DelayTime::create(delay), hx::FadeTo::create(seconds, kGlowOpacity)));
        }
    }
    MinigameKit::setShown(*this, glowName(stone), true);
}

void HXMinigameStones::processMinigame(const std::string& name) {
    if (busy || !MinigameKit::isPresent(*this, kBoard) || !MinigameKit::isPresent(*this, kGateStone)) {
        return;
    }
    for (int stone = 1; stone <= kStones; ++stone) {
        if (name == stoneName(stone)) {
            // A stone with no empty neighbour stays where it is, though the sound still plays.
            moveStone(spotOfStone.at(static_cast<std::size_t>(stone)), kTapSeconds);
            gameManager->playEffect(kSlideSound);
            checkMinigame();
            return;
        }
    }
}

void HXMinigameStones::checkMinigame() {
    // With all five stones home, spot 0 is the empty one.
    for (int stone = 1; stone <= kStones; ++stone) {
        if (spotOfStone.at(static_cast<std::size_t>(stone)) != stone) {
            return;
        }
    }
    MinigameKit::finish(*this, kWinScript, MinigameKit::Completion::Recorded);
}

void HXMinigameStones::completeMinigame() {
    // Keeps a skip after the win from finishing the game a second time.
    if (!minigameComplete) {
        MinigameKit::finish(*this, kWinScript, MinigameKit::Completion::Recorded);
    }
}

nlohmann::json HXMinigameStones::boardState() const {
    return {{"stoneOnSpot", stoneOnSpot}, {"spotOfStone", spotOfStone}};
}
