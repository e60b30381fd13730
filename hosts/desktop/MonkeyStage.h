#pragma once

#include <vector>

#include "engine/base/Geometry.h"

namespace hx {
class Node;
}

namespace hx::desktop {

// Something a finger can hit now, as a box in world points.
struct MonkeyTarget {
    enum class Kind {
        object,   // an active object of the location, or of its open close-up
        item,     // an inventory item: tapping it selects it for use on an object
        control,  // a button or control of the HUD, a window or the title; a close-up's close button
    };
    // How often an aimed tap picks it among the targets of its kind.
    static constexpr int kUsualWeight = 10;
    // Controls that lead back (to the title, to a new game) are pressed less, so that a run gets
    // somewhere; a hint glow more, since it shows the way on.
    static constexpr int kWayBackWeight = 1;
    static constexpr int kHintWeight = 60;

    Kind kind = Kind::object;
    Rect box;
    int weight = kUsualWeight;
};
inline constexpr std::size_t kMonkeyTargetKinds = 3;

// What the monkey sees of the stage before a gesture: the screen, what a finger can hit now,
// the boxes a touch must stay out of, and whether a video plays.
struct MonkeyStage {
    Size screen;
    std::vector<MonkeyTarget> targets;
    // The exit window's "yes" while the window is open: it ends the game, and with it the run.
    std::vector<Rect> keepOut;
    bool videoPlaying = false;

    // The stage the director shows now.
    [[nodiscard]] static MonkeyStage look(bool videoPlaying);
    // The axis-aligned box around the node's bounding box, in world points.
    [[nodiscard]] static Rect worldBox(const Node& node);
};

}  // namespace hx::desktop
