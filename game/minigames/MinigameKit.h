#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Geometry.h"

namespace hx {
class Node;
}

class HXLayer;
class HXObject;

// What the puzzles share: their pieces are numbered sprites of the location, found by name each
// time they are needed (the layer's node tree owns them); taps are tested in the space of the
// board's parent; moves block taps while they animate and test for a win once they are done.
namespace MinigameKit {

// "cvet_" and 1 give "cvet_1".
[[nodiscard]] std::string pieceName(const std::string& stem, int number);
// "buk_", 40 and 1 give "buk_40_1".
[[nodiscard]] std::string pieceName(const std::string& stem, int number, int side);

// The location's sprite of that name, or nullptr.
[[nodiscard]] hx::Node* piece(const HXLayer& layer, const std::string& name);
[[nodiscard]] HXObject* pieceRecord(const HXLayer& layer, const std::string& name);

// A board takes part only while its sprite is visible.
[[nodiscard]] bool isShowing(const HXLayer& layer, const std::string& boardName);
// Present means fully opaque: removed pieces fade to 0 and half-faded ones are on their way out.
[[nodiscard]] bool isPresent(const HXLayer& layer, const std::string& name);

// A tap in screen coordinates, in the node space of the board sprite's parent, where the pieces lie.
[[nodiscard]] hx::Vec2 toBoardSpace(const HXLayer& layer, const std::string& boardName, hx::Vec2 screenPoint);

// Among pieces stem+first .. stem+last whose bounding box contains `point` (board space):
// the first in number order, or 0 when none does.
[[nodiscard]] int firstHit(const HXLayer& layer, const std::string& stem, int first, int last, hx::Vec2 point);
// ... the one whose position is nearest to `point`, closer than `bound`; ties keep the lower number.
[[nodiscard]] int nearestHit(const HXLayer& layer, const std::string& stem, int first, int last, hx::Vec2 point,
                             float bound);

// The selected piece blinks: fade to `low`, back to `high`, endlessly.
void startBlink(hx::Node* piece, uint8_t low = 50, uint8_t high = 200, float halfSeconds = 0.5f);
// Deselecting: every action of the piece stops and it fades back to full opacity.
void stopBlink(hx::Node* piece, float seconds = 0.3f);

// Moves the piece to `target` (its parent's space) with an ease-in-out of rate 2, or at once
// when `seconds` is 0.
void slide(hx::Node* piece, float seconds, hx::Vec2 target);

// Moves the piece by `delta`, or turns it by `degrees`, with an ease-in-out of `rate`; at once when
// `seconds` is 0, so that several instant moves of one piece in one frame add up.
void shift(hx::Node* piece, float seconds, hx::Vec2 delta, float rate = 2);
void turn(hx::Node* piece, float seconds, float degrees, float rate = 2);

// Fades the piece out and clears its shown flag, so that the removal survives leaving the location.
void removePiece(const HXLayer& layer, const std::string& name, float seconds = 0.3f);

// Runs the win test on the layer once the move's animation is over; it dies with the layer.
void scheduleWinTest(HXLayer& layer, float seconds, std::function<void()> winTest);

// The completion steps: the complete flag where the puzzle records it, then the scene's script of
// that name (a missing script runs as an empty one).
enum class Completion : uint8_t { Recorded, NotRecorded };
void finish(HXLayer& layer, const std::string& scriptName, Completion completion);

// A puff: the piece scales to `low`, back to `high`, endlessly.
void startPulse(hx::Node* piece, float low, float high, float halfSeconds);

// Among `names`, the index of the first piece whose bounding box contains `point` (board space), or
// -1; missing names are skipped. For pieces a rule narrows down first (only those still on the board).
[[nodiscard]] int firstHit(const HXLayer& layer, const std::vector<std::string>& names, hx::Vec2 point);
// ... the index of the one whose position is nearest to `point`, closer than `bound`; ties keep the first.
[[nodiscard]] int nearestHit(const HXLayer& layer, const std::vector<std::string>& names, hx::Vec2 point, float bound);

// The piece's shown flag; false for a name the location lacks.
[[nodiscard]] bool isShown(const HXLayer& layer, const std::string& name);
// Sets the flag alone (the sprite is left as it is); nothing happens for a name the location lacks.
void setShown(const HXLayer& layer, const std::string& name, bool shown);
// The piece's active flag, which scripts set to take it out of play; false for a name the location lacks.
[[nodiscard]] bool isActive(const HXLayer& layer, const std::string& name);
// Sets the flag alone; nothing happens for a name the location lacks.
void setActive(const HXLayer& layer, const std::string& name, bool active);
// Fades a piece in and sets its shown flag: the counterpart of `removePiece`.
void showPiece(const HXLayer& layer, const std::string& name, float seconds = 0.3f);
// Stops whatever the piece is doing (a blink, a pending fade) and fades it to `opacity`; the flags
// stay as they are. The skips put their pieces in place this way.
void fadePiece(const HXLayer& layer, const std::string& name, uint8_t opacity, float seconds = 0.3f);

// What every minigame's `create` does: a fresh object with its members zeroed, built by its
// `initMinigame` (given `arguments`, the location name for the classes made by name), handed to
// the reference counting.
template <class Minigame, class... Arguments>
Minigame* create(Arguments&&... arguments) {
    auto* minigame = new Minigame();
    minigame->initMinigame(std::forward<Arguments>(arguments)...);
    minigame->autorelease();
    return minigame;
}

// The piece exists and its bounding box (in its parent's space) contains `point`.
[[nodiscard]] bool holds(const HXLayer& layer, const std::string& name, hx::Vec2 point);
// At once: the piece is transparent and its shown flag clear (pieces that start off the board).
void hidePiece(const HXLayer& layer, const std::string& name);

// One side of a swap: the piece fades out, jumps to `target` (its parent's space) and fades in to
// `opacity`, each fade taking `halfSeconds`; at once when `halfSeconds` is 0.
void reappearAt(hx::Node* piece, float halfSeconds, hx::Vec2 target, uint8_t opacity);
// Two pieces trade places: each moves (without easing) to where the other stands, or both at once
// when `seconds` is 0. Either missing: nothing moves.
void swapPositions(hx::Node* first, hx::Node* second, float seconds);

}  // namespace MinigameKit
