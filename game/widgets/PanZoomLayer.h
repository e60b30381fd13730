#pragma once

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefVector.h"
#include "engine/nodes/Layer.h"
#include "engine/runtime/Touch.h"

namespace hx {
class Scheduler;
}
class HXHUDLayer;

// The base of every location: one finger drags the layer, two fingers zoom it, the layer keeps
// covering its bounds, and a short single touch becomes a tap for the subclass (`processTouch`).
// It also couples the location to its HUD: a busy guard that marks the HUD busy too, and a filter
// that keeps taps in the HUD's bottom band, and those the HUD owns (HXHUDLayer::ownsTap: any tap
// under an open window, or on a HUD control above the band), away from the scene.
//
// Screen points are the engine's (origin bottom left); the band and drag thresholds are
// fractions of the display global `screenSize`.
class PanZoomLayer : public hx::Layer {
public:
    static constexpr int kBusyActionTag = 10;

    static PanZoomLayer* create();
    static PanZoomLayer* layer() { return create(); }

    ~PanZoomLayer() override;

    using hx::Node::setScale;
    // Clamped to [minScale, maxScale].
    void setScale(float scale) override;
    void onEnter() override;
    // Unschedules everything of the layer, then leaves the stage.
    void onExit() override;
    bool init() override;
    void onTouchesBegan(const std::vector<hx::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<hx::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<hx::Touch*>& touches) override;
    void onTouchesCancelled(const std::vector<hx::Touch*>& touches) override;

    // --- properties ---
    virtual float getmaxTouchDistanceToClick() const { return maxTouchDistanceToClick; }
    virtual void setmaxTouchDistanceToClick(float value) { maxTouchDistanceToClick = value; }
    virtual const hx::RefVector<hx::Touch>& gettouches() const { return touches; }
    virtual void settouches(const hx::RefVector<hx::Touch>& value) { touches = value; }
    virtual float gettouchDistance() const { return touchDistance; }
    virtual void settouchDistance(float value) { touchDistance = value; }
    virtual float getmultiTouchDistance() const { return multiTouchDistance; }
    virtual void setmultiTouchDistance(float value) { multiTouchDistance = value; }
    virtual float getminSpeed() const { return minSpeed; }
    virtual void setminSpeed(float value) { minSpeed = value; }
    virtual float getmaxSpeed() const { return maxSpeed; }
    virtual void setmaxSpeed(float value) { maxSpeed = value; }
    virtual float gettopFrameMargin() const { return topFrameMargin; }
    virtual void settopFrameMargin(float value) { topFrameMargin = value; }
    virtual float getbottomFrameMargin() const { return bottomFrameMargin; }
    virtual void setbottomFrameMargin(float value) { bottomFrameMargin = value; }
    virtual float getleftFrameMargin() const { return leftFrameMargin; }
    virtual void setleftFrameMargin(float value) { leftFrameMargin = value; }
    virtual float getrightFrameMargin() const { return rightFrameMargin; }
    virtual void setrightFrameMargin(float value) { rightFrameMargin = value; }
    virtual hx::Scheduler* getscheduler() const { return scheduler; }
    virtual void setscheduler(hx::Scheduler* value) { scheduler = value; }
    virtual float getrubberEffectRecoveryTime() const { return rubberEffectRecoveryTime; }
    virtual void setrubberEffectRecoveryTime(float value) { rubberEffectRecoveryTime = value; }

    // A tap at screen point `p`; nothing here, the location handles it.
    virtual void processTouch(const hx::Vec2& p);
    // A tap at screen point `p` would reach processTouch: it is not the HUD's (the band, an open
    // window, a HUD control) while the HUD filter is on.
    [[nodiscard]] bool tapReachesLocation(const hx::Vec2& p) const;

    // --- busy guard ---
    // Sets `busy` (and the HUD's busy guard) for `seconds`; a newer call replaces the pending clear.
    void setBusy(float seconds);
    void unsetBusy();

    // --- scale ---
    // Setting a limit re-applies the current scale, so it is clamped at once.
    void setMaxScale(float scale);
    [[nodiscard]] float maxScale() const { return maxScale_; }
    void setMinScale(float scale);
    [[nodiscard]] float minScale() const { return minScale_; }
    // 0 disables the rubber effect.
    void setRubberEffectRatio(float ratio) { rubberEffectRatio_ = ratio; }
    [[nodiscard]] float rubberEffectRatio() const { return rubberEffectRatio_; }
    // With bounds, the smallest scale at which the layer can cover them; else minScale.
    [[nodiscard]] float minPossibleScale() const;

    // --- bounds ---
    // Stores the bounds, takes the smallest scale that covers them and moves back inside them.
    void setPanBoundsRect(const hx::Rect& bounds);

// The bounded move is deliberately not an override of the engine's setter: the layer's own
// actions (centerView, the recovery) move it with the plain setter, past the bounds checks.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Woverloaded-virtual"
    // The layer's bounded move, used by the gestures: keeps the bounds covered (or, with a rubber
    // effect, damps the move while an edge lies inside them). Nothing while pan and zoom is off.
    void setPosition(const hx::Vec2& p);
#pragma GCC diagnostic pop

    // How far the layer's edge lies inside the bounds on that side, in whole points (0 when the
    // layer reaches or passes the bounds' edge).
    [[nodiscard]] float topEdgeDistance() const;
    [[nodiscard]] float bottomEdgeDistance() const;
    [[nodiscard]] float leftEdgeDistance() const;
    [[nodiscard]] float rightEdgeDistance() const;

    // Animates the layer back to cover the bounds.
    void recoverPositionAndScale();
    void recoverEnded() {
        rubberEffectRecovering = false;
    }
    // Moves to (0, 0) and scales to 1 in 0.1 s.
    void centerView();
    void resetDrag();

    // Set when a gesture starts with one finger: the first two-finger move of that gesture is
    // ignored. Shared by every layer of the process.
    static inline bool newZoom = false;

    HXHUDLayer* hud = nullptr;  // the scene's HUD; set by the scene builder
    bool busy = false;          // input guard (setBusy)
    bool panZoomEnabled = false;
    bool filterHudTaps = false;  // taps in the HUD's band or that the HUD owns do not reach processTouch
    hx::Rect panBoundsRect;      // the area to cover; all zero: no bounds

protected:
    float maxTouchDistanceToClick = 0;   // a touch that moved less in total is a tap
    hx::RefVector<hx::Touch> touches;    // the touches down, in arrival order
    float touchDistance = 0;             // travel of the current touch; +infinity after a two-finger move
    float multiTouchDistance = 0;        // two fingers closer than this do not zoom
    float minSpeed = 0;                  // stored only
    float maxSpeed = 0;                  // stored only
    float topFrameMargin = 0;            // stored only
    float bottomFrameMargin = 0;         // stored only
    float leftFrameMargin = 0;           // stored only
    float rightFrameMargin = 0;          // stored only
    hx::Scheduler* scheduler = nullptr;  // kept for the accessors only
    float rubberEffectRecoveryTime = 0;  // seconds
    float maxScale_ = 0;
    float minScale_ = 0;
    float rubberEffectRatio_ = 0;
    bool rubberEffectRecovering = false;  // the recovery animation runs
    bool rubberEffectZooming = false;     // a zoom step is moving the layer
    bool dragStarted = false;             // the current touch moved far enough to drag
    float dragDistance = 0;               // travel before the drag starts

    // One of the HUD's windows (menu, options, journal, exit, rating) is open.
    [[nodiscard]] bool hudWindowShown() const;

private:
    struct EdgeDistances {
        float top = 0;
        float bottom = 0;
        float left = 0;
        float right = 0;
    };

    [[nodiscard]] bool hasBounds() const;
    [[nodiscard]] EdgeDistances edgeDistances() const;
    void keepBoundsCovered();
    void dampMoveAtEdges(hx::Vec2 previous, hx::Vec2 wanted);
    [[nodiscard]] hx::Vec2 recoveryTarget(float scale, const EdgeDistances& edges) const;
    [[nodiscard]] static bool inHudBand(hx::Vec2 screenPoint);
    void recordTravel(const std::vector<hx::Touch*>& moved);
    void dragWithOneFinger(const hx::Touch& touch);
    void zoomWithTwoFingers(const hx::Touch& first, const hx::Touch& second, const std::vector<hx::Touch*>& moved);
    void passTapOn(const std::vector<hx::Touch*>& ended);
    void removeTouches(const std::vector<hx::Touch*>& gone);
};
