/*
 * Treats the wall as a graph of numbered pieces in which the neighbours stay fixed and only the
 * openings move. Setup loads the solved tables, turns twelve pieces once and traces the steam.
 * After that a tap removes the old puffs, turns the hit piece in both sprite and table, and
 * schedules the next trace. The trace recurses from the inlet through matching openings and sets
 * the leak flag where an opening finds no match; a trace without leaks finishes the game. Pieces
 * that the steam does not reach have no say in the result.
 */
#include "game/minigames/HXMinigameTubes.h"

#include <cmath>
#include <cstddef>

#include "engine/base/Log.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/SpriteBatch.h"
#include "game/app/HXGlobals.h"
#include "game/minigames/MinigameKit.h"
#include "game/state/HXGameManager.h"
#include "game/widgets/HXSprite.h"

namespace {

constexpr const char* kBoard = "background_bath";
constexpr const char* kCloseup = "bath";
constexpr const char* kTubeStem = "tube_";
constexpr const char* kSteamFrame = "steam.png";
constexpr const char* kWinScript = "minigame";
constexpr const char* kTurnSound = "kunst_rot";
constexpr float kPi = 3.1415925f;
constexpr float kTurnDegrees = 120;
constexpr float kTurnSeconds = 0.2f;
constexpr float kBusySeconds = 0.3f;
constexpr float kWinTestDelay = 0.3f;
// The inlet's steam rises towards piece 9, between "tube_5" and "tube_21".
constexpr int kInletUpper = 5;
constexpr int kInletLower = 21;
constexpr float kInletSteamDegrees = 60;
// A side of a piece points at base - 120 x side degrees (counter-clockwise from +x); the base
// depends on which of the two drawings the piece is, told by its anchor.
constexpr float kRightHandedBase = 120;
// This puts the sides of a right-handed piece at 120, 0 and -120 degrees, and those of a
// left-handed one at 180, 60 and -60.
constexpr float kLeftHandedBase = 180;
constexpr float kSteamDistance = 25;
constexpr float kSteamScale = 0.75f;
constexpr float kSteamPuffSeconds = 0.1f;
constexpr uint8_t kSteamFaint = 100;
constexpr uint8_t kSteamFull = 255;
constexpr int kSteamTag = 55;
constexpr int kSteamZOrder = 10;  // above the pipes

// Both arrays are indexed by side. A link between two pieces must stand in both entries, because
// checkConnected looks for the way back: the inlet has piece 9 on side 1, and piece 9 has the
// inlet on side 2.
struct Piece {
    int number;
    std::array<int, HXMinigameTubes::kSides> neighbours;
    std::array<int, HXMinigameTubes::kSides> open;
};

// The wall of pipes in its solved arrangement: neighbours and open sides per side 0, 1, 2.
constexpr std::array<Piece, HXMinigameTubes::kTraced> kSolvedPieces = {{
    {0, {-1, 9, -1}, {0, 1, 0}},   {1, {-1, 2, 5}, {0, 1, 1}},    {2, {1, -1, 6}, {1, 0, 1}},
    {3, {-1, 4, 7}, {0, 1, 1}},    {4, {3, -1, 8}, {1, 0, 1}},    {5, {-1, 1, 9}, {0, 1, 1}},
    {6, {2, 7, 10}, {1, 1, 1}},    {7, {6, 3, 11}, {1, 1, 0}},    {8, {4, -1, 12}, {1, 0, 1}},
    {9, {5, 10, 0}, {1, 0, 1}},    {10, {9, 6, 13}, {0, 1, 1}},   {11, {7, 12, 0}, {0, 1, 0}},
    {12, {11, 8, 14}, {1, 1, 1}},  {13, {10, -1, 17}, {1, 0, 1}}, {14, {12, 15, 19}, {1, 0, 1}},
    {15, {14, -1, 20}, {0, 0, 1}}, {16, {-1, 17, 21}, {0, 1, 1}}, {17, {16, 13, 22}, {1, 1, 1}},
    {18, {-1, 19, 23}, {0, 0, 1}}, {19, {18, 14, 24}, {0, 1, 1}}, {20, {15, -1, 25}, {1, 0, 1}},
    {21, {-1, 16, -1}, {0, 1, 0}}, {22, {17, 23, 26}, {1, 0, 1}}, {23, {22, 18, 27}, {0, 1, 1}},
    {24, {19, 25, 28}, {1, 1, 1}}, {25, {24, 20, 42}, {1, 1, 1}}, {26, {-1, 22, 30}, {0, 1, 1}},
    {27, {23, 28, 31}, {1, 1, 1}}, {28, {27, 24, -1}, {1, 1, 0}}, {29, {-1, -1, 33}, {0, 0, 1}},
    {30, {26, 31, 34}, {1, 1, 1}}, {31, {30, 27, 35}, {1, 1, 1}}, {32, {-1, -1, 37}, {0, 0, 1}},
    {33, {29, 34, -1}, {1, 1, 0}}, {34, {33, 30, 38}, {1, 1, 1}}, {35, {31, 36, 39}, {1, 1, 0}},
    {36, {35, -1, 40}, {1, 0, 1}}, {37, {32, -1, 41}, {1, 0, 1}}, {38, {34, 39, -1}, {1, 1, 0}},
    {39, {38, 35, -1}, {1, 0, 0}}, {40, {36, 41, -1}, {1, 1, 0}}, {41, {40, 37, -1}, {1, 1, 0}},
}};

// The pieces the start arrangement turns once each, in this order.
constexpr std::array<int, 12> kStartTurns = {9, 12, 15, 17, 20, 23, 28, 30, 33, 37, 40, 41};

struct PieceSide {
    int piece;
    int side;
};

// Leaks at the edge of the wall, whose steam is drawn at half size so that it stays on the board.
constexpr std::array<PieceSide, 10> kSmallSteam = {{
    {1, 0},
    {2, 1},
    {3, 0},
    {4, 1},
    {5, 0},
    {20, 1},
    {37, 1},
    {38, 2},
    {40, 2},
    {41, 2},
}};

// Every listed side is a dead end, so a leak between two pieces keeps its full size.
bool hasSmallSteam(int piece, int side) {
    for (const PieceSide& entry : kSmallSteam) {
        if (entry.piece == piece && entry.side == side) {
            return true;
        }
    }
    return false;
}

float radians(float degrees) {
    return degrees * kPi / 180;
}

}  // namespace

HXMinigameTubes* HXMinigameTubes::create() {
    return MinigameKit::create<HXMinigameTubes>();
}

hx::Scene* HXMinigameTubes::scene() {
    return sceneWith([] { return create(); });
}

bool HXMinigameTubes::initMinigame() {
    initWithName("toilet");
    neighbours.assign(kEntries, {});
    // Entry 42 keeps these defaults, as the loop below fills only 0 to 41.
    openSides.assign(kEntries, {true, true, true});
    unvisited.assign(kTraced, true);
    for (const Piece& piece : kSolvedPieces) {
        setConnect(piece.number, piece.neighbours[0], piece.neighbours[1], piece.neighbours[2]);
        setStatus(piece.number, piece.open[0], piece.open[1], piece.open[2]);
    }
    steam.clear();
    // Three turns bring a piece back, so each of these is two turns from its solved position.
    // Pieces 12, 17 and 30 are open on all sides, so for them only the sprite changes.
    for (const int piece : kStartTurns) {
        rotateTube(piece, 0);
    }
    // Piece 9 has just been turned shut towards the inlet, so this first trace ends there, with a
    // single puff at the inlet's side 1.
    checkMinigame();
    return true;
}

// Both vectors are empty until initMinigame sizes them, so no number passes before that. The
// outlet, 42, passes afterwards.
bool HXMinigameTubes::isPiece(int piece) const {
    return piece >= 0 && static_cast<std::size_t>(piece) < neighbours.size() &&
           static_cast<std::size_t>(piece) < openSides.size();
}

void HXMinigameTubes::setConnect(int piece, int side0, int side1, int side2) {
    if (!isPiece(piece)) {
        hx::log("tubes: no piece %d to connect", piece);
        return;
    }
    neighbours.at(piece) = {side0, side1, side2};
}

void HXMinigameTubes::setStatus(int piece, int open0, int open1, int open2) {
    if (!isPiece(piece)) {
        hx::log("tubes: no piece %d to open", piece);
        return;
    }
    openSides.at(piece) = {open0 != 0, open1 != 0, open2 != 0};
}

void HXMinigameTubes::rotateTube(int piece, float duration) {
    gameManager->playEffect(kTurnSound);
    MinigameKit::turn(MinigameKit::piece(*this, MinigameKit::pieceName(kTubeStem, piece)), duration, kTurnDegrees);
    if (!isPiece(piece)) {
        return;
    }
    std::array<bool, kSides>& open = openSides.at(piece);
    // Piece 9 goes from {1, 0, 1} to {1, 1, 0}. The neighbours are left alone because a side is a
    // direction on the wall, not a part of the piece.
    open = {open[2], open[0], open[1]};
}

bool HXMinigameTubes::checkConnected(int from, int piece) const {
    if (!isPiece(piece)) {
        return false;
    }
    // Facing sides carry different numbers on the two pieces, so the one that looks back has to be
    // searched for.
    for (int side = 0; side < kSides; ++side) {
        if (neighbours.at(piece).at(side) == from) {
            return openSides.at(piece).at(side);
        }
    }
    return false;
}

void HXMinigameTubes::checkTube(int piece) {
    if (piece < 0 || static_cast<std::size_t>(piece) >= unvisited.size() || !isPiece(piece) || !unvisited.at(piece)) {
        return;
    }
    // Marked before the recursion, so that loops in the wall come to an end and a leaking side
    // puffs only once in a trace.
    unvisited.at(piece) = false;
    for (int side = 0; side < kSides; ++side) {
        if (!openSides.at(piece).at(side)) {
            continue;
        }
        const int next = neighbours.at(piece).at(side);
        bool leaks = next == kDeadEnd;
        if (next >= 1 && next <= kPieces) {
            // An open side against a closed one leaks from the open side only. A neighbour already
            // visited still counts as connected; the call on it just returns.
            if (checkConnected(piece, next)) {
                checkTube(next);
            } else {
                leaks = true;
            }
        }
        // The inlet, the outlet and anything else outside the wall seal the side.
        if (leaks) {
            // Set before the drawing, so the result holds even when showSteam finds no batch and
            // gives up.
            leak = true;
            showSteam(piece, side);
        }
    }
}

hx::Vec2 HXMinigameTubes::steamOrigin(int piece) const {
    if (piece == kInlet) {
        const hx::Node* upper = MinigameKit::piece(*this, MinigameKit::pieceName(kTubeStem, kInletUpper));
        const hx::Node* lower = MinigameKit::piece(*this, MinigameKit::pieceName(kTubeStem, kInletLower));
        if (upper == nullptr || lower == nullptr) {
            return {};
        }
        // With tube_5 at height 300 and tube_21 at height 100, the steam starts at tube_5's x and
        // height 200.
        return {upper->getPositionX(), (upper->getPositionY() + lower->getPositionY()) / 2};
    }
    const hx::Node* tube = MinigameKit::piece(*this, MinigameKit::pieceName(kTubeStem, piece));
    return tube != nullptr ? tube->getPosition() : hx::Vec2();
}

float HXMinigameTubes::steamAngle(int piece, int side) const {
    if (piece == kInlet) {
        return kInletSteamDegrees;
    }
    const hx::Node* tube = MinigameKit::piece(*this, MinigameKit::pieceName(kTubeStem, piece));
    // The anchor tells the drawing apart; the sprite's rotation is left out, since turning a piece
    // does not move its sides.
    const bool rightHanded = tube != nullptr && tube->getAnchorPoint().x > 0.5f;
    return (rightHanded ? kRightHandedBase : kLeftHandedBase) - kTurnDegrees * static_cast<float>(side);
}

void HXMinigameTubes::showSteam(int piece, int side) {
    const auto batch = closeupBatches.find(kCloseup);
    if (batch == closeupBatches.end() || batch->second == nullptr) {
        hx::log("tubes: no close-up \"%s\" to show steam in", kCloseup);
        return;
    }
    const float degrees = steamAngle(piece, side);
    const float angle = radians(degrees);
    const float distance = kSteamDistance * scaleFactor;
    const hx::Vec2 origin = steamOrigin(piece);
    // Built like the location's own sprites, so the small texture set draws it at the same size.
    float scale = kSteamScale * scaleFactor * spriteScale;
    if (hasSmallSteam(piece, side)) {
        scale /= 2;
    }

    HXSprite* puff = HXSprite::createWithSpriteFrameName(kSteamFrame);
    // Anchored at the middle of its left edge, the puff turns and pulses outwards from the leak.
    puff->setAnchorPoint({0, 0.5f});
    // Side 1 of a right-handed piece gives 0 degrees, so its puff sits straight to the right of
    // the tube, 25 times scaleFactor away.
    puff->setPosition(origin.x + distance * std::cos(angle), origin.y + distance * std::sin(angle));
    puff->setScale(scale);
    // The angle runs counter-clockwise and sprite rotation clockwise, hence the minus sign.
    puff->setRotation(-degrees);
    puff->shown = true;
    MinigameKit::startBlink(puff, kSteamFaint, kSteamFull, kSteamPuffSeconds);
    MinigameKit::startPulse(puff, scale / 2, scale, kSteamPuffSeconds);
    // A trace can also run while the board is not showing; its puffs then start out invisible.
    if (!MinigameKit::isShowing(*this, kBoard)) {
        puff->setVisible(false);
    }
    // From here the puff is held by closeupNodes, the batch and steam, and removeSteam has to take
    // it out of all three.
    closeupNodes[kCloseup].pushBack(puff);
    batch->second->addChild(puff, kSteamZOrder, kSteamTag);
    steam.pushBack(puff);
}

void HXMinigameTubes::removeSteam() {
    hx::RefVector<hx::Node>& nodes = closeupNodes[kCloseup];
    const auto batch = closeupBatches.find(kCloseup);
    for (const hx::RefPtr<HXSprite>& puff : steam.snapshot()) {
        nodes.eraseObject(puff.get());
        if (batch != closeupBatches.end() && batch->second != nullptr) {
            batch->second->removeChild(puff.get(), true);
        }
    }
    steam.clear();
}

void HXMinigameTubes::startMinigame() {
    checkMinigame();
}

void HXMinigameTubes::processMinigameWithTouch(const hx::Vec2& point) {
    if (busy || !MinigameKit::isShowing(*this, kBoard)) {
        return;
    }
    const hx::Vec2 onBoard = MinigameKit::toBoardSpace(*this, kBoard, point);
    // Stopping every action cannot cut a turn short, because the busy time of 0.3 s outlasts the
    // turn of 0.2 s. A tap that misses every tube resets them as well.
    for (int piece = 1; piece <= kPieces; ++piece) {
        if (hx::Node* tube = MinigameKit::piece(*this, MinigameKit::pieceName(kTubeStem, piece))) {
            tube->stopAllActions();
            tube->setOpacity(kSteamFull);
        }
    }
    const int piece = MinigameKit::nearestHit(*this, kTubeStem, 1, kPieces, onBoard, screenSize.width);
    // Tubes are numbered from 1, which leaves 0 to mean that none was hit.
    if (piece == 0) {
        return;
    }
    // The next trace only adds puffs, so the old ones must go first. The board stays without steam
    // until that trace, which runs after the sprite has finished turning.
    removeSteam();
    setBusy(kBusySeconds);
    rotateTube(piece, kTurnSeconds);
    MinigameKit::scheduleWinTest(*this, kWinTestDelay, [this] { checkMinigame(); });
}

void HXMinigameTubes::checkMinigame() {
    // Both resets are needed: a piece still marked as visited would stop the trace, and an old
    // leak flag would block the win.
    unvisited.assign(kTraced, true);
    leak = false;
    checkTube(kInlet);
    // A sealed wall that is already solved (a second test, start_minigame after the win) must not
    // run the story's script again.
    if (!leak && !minigameComplete) {
        MinigameKit::finish(*this, kWinScript, MinigameKit::Completion::Recorded);
    }
}

void HXMinigameTubes::completeMinigame() {
    // A skip finishes the game without turning any piece, so the tables may still describe a
    // leaking wall.
    if (!minigameComplete) {
        MinigameKit::finish(*this, kWinScript, MinigameKit::Completion::Recorded);
    }
}

nlohmann::json HXMinigameTubes::boardState() const {
    nlohmann::json open = nlohmann::json::array();
    // Openings are written as 0 and 1, the form in which setStatus takes them.
    for (const std::array<bool, kSides>& sides : openSides) {
        open.push_back({static_cast<int>(sides[0]), static_cast<int>(sides[1]), static_cast<int>(sides[2])});
    }
    nlohmann::json puffs = nlohmann::json::array();
    for (const hx::RefPtr<HXSprite>& puff : steam) {
        puffs.push_back({{"position", {puff->getPositionX(), puff->getPositionY()}},
                         {"rotation", puff->getRotation()},
                         {"visible", puff->isVisible()}});
    }
    return {
        {"neighbours", neighbours}, {"openSides", open}, {"unvisited", unvisited}, {"leak", leak}, {"steam", puffs}};
}
