#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/runtime/Touch.h"

namespace hx {

class Layer;

// What the host reports for one finger: its id and where it is, in points, origin bottom left.
struct TouchPoint {
    int id = 0;
    Vec2 location;
};

// Hands the host's touches and back key to the layers on the stage.
//
// Touch-enabled layers register when they enter the stage and unregister when they leave it;
// every event goes to every registered layer (nothing is swallowed) in the order they registered.
// The back key goes to the layers that enabled the keypad, in the same way.
//
// Nothing is dispatched while the director runs a scene transition. A finger that touched down
// then is ignored until it is lifted; moves and ends of fingers the dispatcher never saw begin
// are ignored too. A finger that touches down again without having been lifted is first
// cancelled (the host lost its end). Layers registered during a dispatch hear the next event;
// layers unregistered during a dispatch are not called again (and stay alive until it is over).
class TouchDispatcher {
public:
    static TouchDispatcher& shared();
    // Starts afresh (tests): no layers, no fingers.
    static void resetShared();

    TouchDispatcher() = default;
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

    // --- the host's input ---
    void touchesBegan(const std::vector<TouchPoint>& points);
    void touchesMoved(const std::vector<TouchPoint>& points);
    void touchesEnded(const std::vector<TouchPoint>& points);
    void touchesCancelled(const std::vector<TouchPoint>& points);
    void touchBegan(int id, Vec2 location) { touchesBegan({{id, location}}); }
    void touchMoved(int id, Vec2 location) { touchesMoved({{id, location}}); }
    void touchEnded(int id, Vec2 location) { touchesEnded({{id, location}}); }
    void touchCancelled(int id, Vec2 location) { touchesCancelled({{id, location}}); }
    void backKeyPressed();
    // Cancels every finger still down (the application goes to the background).
    void cancelAllTouches();
    [[nodiscard]] std::size_t activeTouchCount() const { return touches_.size(); }

    // --- registration (layers do this themselves) ---
    void addTouchLayer(Layer* layer);
    void removeTouchLayer(const Layer* layer);
    void addBackKeyLayer(Layer* layer);
    void removeBackKeyLayer(const Layer* layer);
    [[nodiscard]] bool isTouchLayer(const Layer* layer) const;
    [[nodiscard]] bool isBackKeyLayer(const Layer* layer) const;

private:
    enum class Phase { Began, Moved, Ended, Cancelled };
    struct Entry {
        RefPtr<Touch> touch;
        bool ignored = false;  // touched down while dispatching was blocked
    };

    [[nodiscard]] static bool isBlocked();
    void cancelStaleTouches(const std::vector<TouchPoint>& points);
    std::vector<RefPtr<Touch>> beginTouches(const std::vector<TouchPoint>& points);
    std::vector<RefPtr<Touch>> updateTouches(const std::vector<TouchPoint>& points, bool lifted);
    void deliver(Phase phase, const std::vector<RefPtr<Touch>>& touches);
    static void callLayer(Layer& layer, Phase phase, const std::vector<Touch*>& touches);

    std::map<int, Entry> touches_;
    std::vector<Layer*> touchLayers_;
    std::vector<Layer*> backKeyLayers_;
};

}  // namespace hx
