#pragma once

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefVector.h"
#include "game/scene/HXTapTarget.h"

namespace hx {
class Node;
}
class HXLayer;

// What a tap on a location does, in a fixed order: busy guards, the minigame's handlers, the open
// close-up (which takes every tap), scene sprites (selection or their scripts), hidden objects,
// and finally the smoke on an empty spot. Works on the layer's tables; holds no state of its own.
class HXTapResolver {
public:
    // Two sprites count as under the finger when it is this fraction of the screen width from
    // their position, even outside their bounding box.
    static constexpr float kNearbyFraction = 0.07f;

    explicit HXTapResolver(HXLayer& layer);

    // `point` in screen coordinates.
    void processTouch(const hx::Vec2& point);

    [[nodiscard]] static hx::Node* getTouchedSprite(const hx::RefVector<hx::Node>& array, const hx::Vec2& point);
    void selectSprite(hx::Node* sprite);
    void deselectSprite();

    // `point` converted into the space of `node`'s parent (unchanged for a node without one).
    [[nodiscard]] static hx::Vec2 inParentSpace(const hx::Node& node, const hx::Vec2& point);
    // The node's bounding box holds `point` (screen coordinates).
    [[nodiscard]] static bool boxContains(const hx::Node& node, const hx::Vec2& point);
    // The finger at `point` is on the sprite: inside its box or near its position.
    [[nodiscard]] static bool underFinger(const hx::Node& sprite, const hx::Vec2& point);

    // --- read-only questions (the desktop player's inspector asks them) ---
    // The location or its HUD ignores taps now.
    [[nodiscard]] bool isBusy() const;
    // Where a tap at `point` would land now, before any minigame handler has seen it.
    [[nodiscard]] HXTapTarget targetAt(const hx::Vec2& point) const;
    // The objects that a tap at `point` passes over although the finger is on them: the ones of
    // the lists the tap searches now (the open close-up's, or the scene's and the task's) that
    // are inactive or busy.
    [[nodiscard]] std::vector<hx::Node*> passedOverAt(const hx::Vec2& point) const;

private:
    void routeToMinigame(const hx::Vec2& point);
    void tapSceneSprite(hx::Node* sprite);
    void runScriptOf(hx::Node* sprite);
    void findHiddenObject(const HXTapTarget& target);
    // A tap that reached nothing: the penalty test of hidden-object locations, then the smoke.
    void miss(const hx::Vec2& point);
    void deselectItem();

    HXLayer& layer_;
};
