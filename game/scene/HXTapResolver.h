#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/RefVector.h"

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

private:
    [[nodiscard]] bool isBusy() const;
    void routeToMinigame(const hx::Vec2& point);
    void tapSceneSprite(hx::Node* sprite);
    // Hidden-object search of a tap that hit no scene sprite; true when the tap is finished.
    bool searchHiddenObjects(const hx::Vec2& point);
    void deselectItem();

    HXLayer& layer_;
};
