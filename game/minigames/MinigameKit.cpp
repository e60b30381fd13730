/*
 * Finds puzzle sprites and their records by name on a layer, hit-tests them and starts the fades,
 * moves and turns that puzzles share. A piece has two sides that change apart: the node, which
 * animates over time, and the record, whose shown and active flags change at once. The animations
 * are started and not waited for, so a caller that needs the settled state has to delay its check,
 * as scheduleWinTest does. A name that is not found gives a neutral answer or no effect.
 */
#include "game/minigames/MinigameKit.h"

#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/actions/EaseInOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/nodes/Node.h"
#include "game/scene/HXLayer.h"
#include "game/widgets/HXObject.h"

namespace MinigameKit {
namespace {

// A finite count, the largest a signed 32-bit integer holds: at the default blink of one second
// per round it lasts about 68 years.
constexpr unsigned kEndless = 2147483647;
constexpr uint8_t kOpaque = 255;
constexpr float kEaseRate = 2;

float distance(hx::Vec2 a, hx::Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

}  // namespace

std::string pieceName(const std::string& stem, int number) {
    return stem + std::to_string(number);
}

// The underscore keeps the two numbers apart: without it, 4 with side 11 and 41 with side 1 would
// both end in 411.
std::string pieceName(const std::string& stem, int number, int side) {
    return pieceName(stem, number) + "_" + std::to_string(side);
}

hx::Node* piece(const HXLayer& layer, const std::string& name) {
    return layer.nodeByName(name);
}

HXObject* pieceRecord(const HXLayer& layer, const std::string& name) {
    return layer.objectByName(name);
}

bool isShowing(const HXLayer& layer, const std::string& boardName) {
    const hx::Node* board = piece(layer, boardName);
    return board != nullptr && board->isVisible();
}

bool isPresent(const HXLayer& layer, const std::string& name) {
    const hx::Node* node = piece(layer, name);
    // The comparison is exact, so a piece blinking between 50 and 200 does not count as present
    // until stopBlink has brought it back to 255.
    return node != nullptr && node->getOpacity() == kOpaque;
}

hx::Vec2 toBoardSpace(const HXLayer& layer, const std::string& boardName, hx::Vec2 screenPoint) {
    const hx::Node* board = piece(layer, boardName);
    const hx::Node* parent = board != nullptr ? board->getParent() : nullptr;
    // Without a board or a parent the point comes back unconverted, and the result does not tell
    // the caller so.
    return parent != nullptr ? parent->convertToNodeSpace(screenPoint) : screenPoint;
}

// Both ends of the range are included. Since 0 means a miss, numbering has to start above 0: a hit
// on a piece 0 could not be told apart from no hit.
int firstHit(const HXLayer& layer, const std::string& stem, int first, int last, hx::Vec2 point) {
    for (int number = first; number <= last; ++number) {
        if (holds(layer, pieceName(stem, number), point)) {
            return number;
        }
    }
    return 0;
}

int nearestHit(const HXLayer& layer, const std::string& stem, int first, int last, hx::Vec2 point, float bound) {
    std::vector<std::string> names;
    for (int number = first; number <= last; ++number) {
        names.push_back(pieceName(stem, number));
    }
    const int index = nearestHit(layer, names, point, bound);
    // The names were built in number order, so an index is an offset from `first`: with first 3,
    // index 2 is piece 5. The -1 of a miss becomes 0 here.
    return index < 0 ? 0 : first + index;
}

int firstHit(const HXLayer& layer, const std::vector<std::string>& names, hx::Vec2 point) {
    for (std::size_t index = 0; index < names.size(); ++index) {
        if (holds(layer, names[index], point)) {
            return static_cast<int>(index);
        }
    }
    return -1;
}

void startBlink(hx::Node* piece, uint8_t low, uint8_t high, float halfSeconds) {
    if (piece == nullptr) {
        return;
    }
    piece->runAction(hx::Repeat::create(
        hx::Sequence::create(hx::FadeTo::create(halfSeconds, low), hx::FadeTo::create(halfSeconds, high)), kEndless));
}

void stopBlink(hx::Node* piece, float seconds) {
    if (piece == nullptr) {
        return;
    }
    // A running blink would go on changing the opacity against the fade below. A slide in progress
    // is cut short as well, so the piece stays wherever it had got to.
    piece->stopAllActions();
    piece->runAction(hx::FadeTo::create(seconds, kOpaque));
}

void slide(hx::Node* piece, float seconds, hx::Vec2 target) {
    if (piece == nullptr) {
        return;
    }
    if (seconds == 0) {
        piece->setPosition(target);
        return;
    }
    piece->runAction(hx::EaseInOut::create(hx::MoveTo::create(seconds, target), kEaseRate));
}

void shift(hx::Node* piece, float seconds, hx::Vec2 delta, float rate) {
    if (piece == nullptr) {
        return;
    }
    if (seconds == 0) {
        // Each call reads what the one before has written: from x 10, two instant shifts by 5 give
        // 15 and then 20.
        piece->setPosition(piece->getPosition() + delta);
        return;
    }
    piece->runAction(hx::EaseInOut::create(hx::MoveBy::create(seconds, delta), rate));
}

void turn(hx::Node* piece, float seconds, float degrees, float rate) {
    if (piece == nullptr) {
        return;
    }
    if (seconds == 0) {
        // The sum is passed on without reduction to one full turn: 270 plus 90 is set as 360, not
        // 0.
        piece->setRotation(piece->getRotation() + degrees);
        return;
    }
    piece->runAction(hx::EaseInOut::create(hx::RotateBy::create(seconds, degrees), rate));
}

void removePiece(const HXLayer& layer, const std::string& name, float seconds) {
    if (hx::Node* node = piece(layer, name)) {
        node->runAction(hx::FadeTo::create(seconds, 0));
    }
    // The flag clears at once, while the sprite may still be fading, and also when only the record
    // exists and there is no node to fade.
    setShown(layer, name, false);
}

void scheduleWinTest(HXLayer& layer, float seconds, std::function<void()> winTest) {
    // Whatever the test captures by pointer or reference must still exist when the delay ends.
    layer.runAfterDelay(seconds, std::move(winTest));
}

void finish(HXLayer& layer, const std::string& scriptName, Completion completion) {
    if (completion == Completion::Recorded) {
        // The flag is set before the script is started, so the script already finds the puzzle
        // complete.
        layer.minigameComplete = true;
    }
    layer.runNamedScript(scriptName);
}

void startPulse(hx::Node* piece, float low, float high, float halfSeconds) {
    if (piece == nullptr) {
        return;
    }
    piece->runAction(hx::Repeat::create(
        hx::Sequence::create(hx::ScaleTo::create(halfSeconds, low), hx::ScaleTo::create(halfSeconds, high)), kEndless));
}

bool holds(const HXLayer& layer, const std::string& name, hx::Vec2 point) {
    const hx::Node* node = piece(layer, name);
    // Only the box counts: opacity and the shown flag are not looked at, so a caller has to leave
    // out faded or removed pieces itself.
    return node != nullptr && node->getBoundingBox().containsPoint(point);
}

int nearestHit(const HXLayer& layer, const std::vector<std::string>& names, hx::Vec2 point, float bound) {
    int nearest = -1;
    // Starting from `bound` makes one strict comparison do both jobs. With bound 50 and distances
    // 60, 30 and 30, the first is too far, the second is taken, and the third is not smaller, so
    // the result is index 1.
    float nearestDistance = bound;
    for (std::size_t index = 0; index < names.size(); ++index) {
        if (!holds(layer, names[index], point)) {
            continue;
        }
        // The name was found by holds just above, so this lookup does not give null.
        const float d = distance(piece(layer, names[index])->getPosition(), point);
        if (d < nearestDistance) {
            nearest = static_cast<int>(index);
            nearestDistance = d;
        }
    }
    return nearest;
}

bool isShown(const HXLayer& layer, const std::string& name) {
    const HXObject* record = pieceRecord(layer, name);
    return record != nullptr && record->shown;
}

void setShown(const HXLayer& layer, const std::string& name, bool shown) {
    if (HXObject* record = pieceRecord(layer, name)) {
        record->shown = shown;
    }
}

bool isActive(const HXLayer& layer, const std::string& name) {
    const HXObject* record = pieceRecord(layer, name);
    return record != nullptr && record->active;
}

void setActive(const HXLayer& layer, const std::string& name, bool active) {
    if (HXObject* record = pieceRecord(layer, name)) {
        record->active = active;
    }
}

void showPiece(const HXLayer& layer, const std::string& name, float seconds) {
    if (hx::Node* node = piece(layer, name)) {
        node->runAction(hx::FadeTo::create(seconds, kOpaque));
    }
    setShown(layer, name, true);
}

void fadePiece(const HXLayer& layer, const std::string& name, uint8_t opacity, float seconds) {
    if (hx::Node* node = piece(layer, name)) {
        // Without this a blink would keep overwriting the new opacity. Moves of the piece stop
        // too.
        node->stopAllActions();
        node->runAction(hx::FadeTo::create(seconds, opacity));
    }
}

void hidePiece(const HXLayer& layer, const std::string& name) {
    if (hx::Node* node = piece(layer, name)) {
        node->setOpacity(0);
    }
    setShown(layer, name, false);
}

void reappearAt(hx::Node* piece, float halfSeconds, hx::Vec2 target, uint8_t opacity) {
    if (piece == nullptr) {
        return;
    }
    if (halfSeconds == 0) {
        piece->setPosition(target);
        piece->setOpacity(opacity);
        return;
    }
    // The move takes no time and sits between the fades, so the jump happens at opacity 0. With
    // halfSeconds 0.25 the piece jumps at 0.25 s and is back at 0.5 s.
    piece->runAction(hx::Sequence::create(hx::FadeTo::create(halfSeconds, 0), hx::MoveTo::create(0, target),
                                          hx::FadeTo::create(halfSeconds, opacity)));
}

void swapPositions(hx::Node* first, hx::Node* second, float seconds) {
    if (first == nullptr || second == nullptr) {
        return;
    }
    // Both positions are read before either node moves; otherwise the second piece would be sent
    // to the place it already has.
    const hx::Vec2 firstPosition = first->getPosition();
    const hx::Vec2 secondPosition = second->getPosition();
    if (seconds == 0) {
        first->setPosition(secondPosition);
        second->setPosition(firstPosition);
        return;
    }
    first->runAction(hx::MoveTo::create(seconds, secondPosition));
    second->runAction(hx::MoveTo::create(seconds, firstPosition));
}

}  // namespace MinigameKit
