#pragma once

#include <cstddef>

namespace hx {
class Node;
}

// Where a tap at one point lands, in the order a location tries (HXTapResolver::targetAt): the
// open close-up first (its close button, then its sprites; it takes every tap), then a scene
// sprite (selectable, or one with a script), then an object of the hidden-object task.
struct HXTapTarget {
    enum class Kind {
        closeButton,    // the open close-up's close button: the close-up closes
        closeupSprite,  // a sprite of the open close-up: its script runs
        closeup,        // the open close-up swallows the tap: nothing of it lies there
        selectable,     // a selectable scene sprite: selected, or the selection cleared
        script,         // a scene sprite: its script runs
        hiddenObject,   // an object of the simple hidden-object task: found
        listedObject,   // a target of a listed task item: found
        nothing,        // the tap smoke; in hidden-object locations also a miss that counts
    };

    Kind kind = Kind::nothing;
    hx::Node* node = nullptr;  // the sprite or button reached; null for closeup and nothing
    std::size_t item = 0;      // listedObject: the task item the target belongs to
};
