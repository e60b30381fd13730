/*
 * Moves and zooms a layer under one or two fingers and hands taps to processTouch. The touch
 * handlers share the list of fingers down, the distance travelled and the drag state; movement
 * goes through setPosition and setScale, which apply the limits. With a rubber ratio of 0 the
 * layer is kept over its bounds at once. Otherwise it can be pulled past an edge, and lifting the
 * last finger starts the recovery. The content size must be known before the bounds are set, since
 * the starting scale is derived from both.
 */
#include "game/widgets/PanZoomLayer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "game/app/HXGlobals.h"
#include "game/hud/HXHUDLayer.h"

namespace {

// The HUD's panel, buttons and flask lie in this bottom fraction of the screen.
constexpr float kHudBandFraction = 0.12f;
// A drag starts once the finger has travelled this fraction of the screen width.
constexpr float kDragStartFraction = 0.1f;
// The scene follows the finger at this fraction of its speed.
constexpr float kDragFollowRatio = 0.5f;
constexpr float kCenterViewSeconds = 0.1f;

// Where the recovery puts the layer on one axis.
enum class Placement { Keep, Centre, Low, High };

// One axis of the recovery table: `lowGap` / `highGap` are the left / right (or bottom / top)
// edges lying inside the bounds, `otherAxisGap` whether any edge of the other axis does.
Placement recoveryPlacement(bool lowGap, bool highGap, bool otherAxisGap) {
    // Equal flags mean a gap on both sides, which centres the layer, or on neither, which leaves
    // it where it is.
    if (lowGap == highGap) {
        return lowGap ? Placement::Centre : Placement::Keep;
    }
    // A gap on this axis alone centres the layer; with one on the other axis too, the layer is
    // lined up with the side that showed the gap. A left and a top gap together give Low for x and
    // High for y.
    if (!otherAxisGap) {
        return Placement::Centre;
    }
    return lowGap ? Placement::Low : Placement::High;
}

// The coordinate for `placement` of a layer `extent` long with anchor `anchor` on a window `window` long.
float placedCoordinate(Placement placement, float current, float extent, float anchor, float window) {
    switch (placement) {
        case Placement::Centre:
            // With an extent of 1200, anchor 0 and a window of 1000, Centre gives -100, Low gives
            // 0 and High gives -200: the layer sticks out by 100 on both sides, or by 200 on the
            // high or the low side.
            return window / 2 + extent * (anchor - 0.5f);
        case Placement::Low:
            return extent * anchor;
        case Placement::High:
            return window - extent * (1 - anchor);
        case Placement::Keep:
            break;
    }
    return current;
}

float wholeDistance(float distance) {
    // An edge beyond the bounds gives a negative value, which becomes 0. Fractions are cut off, so
    // a gap of 0.8 counts as none and rounding noise starts no recovery.
    return std::max(0.0f, std::trunc(distance));
}

bool contains(const std::vector<hx::Touch*>& touches, const hx::Touch* touch) {
    return std::find(touches.begin(), touches.end(), touch) != touches.end();
}

// Where the finger was before this event: a finger the event does not mention has not moved.
hx::Vec2 previousLocation(const hx::Touch& touch, const std::vector<hx::Touch*>& moved) {
    return contains(moved, &touch) ? touch.getPreviousLocation() : touch.getLocation();
}

}  // namespace

PanZoomLayer* PanZoomLayer::create() {
    auto* layer = new PanZoomLayer();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

PanZoomLayer::~PanZoomLayer() {
    hud = nullptr;
    touches.clear();
}

bool PanZoomLayer::init() {
    if (!hx::Layer::init()) {
        return false;
    }
    maxTouchDistanceToClick = 315;
    touches.clear();
    touchDistance = 0;
    multiTouchDistance = 100;
    minSpeed = 100;
    maxSpeed = 1000;
    topFrameMargin = 100;
    bottomFrameMargin = 100;
    leftFrameMargin = 100;
    rightFrameMargin = 100;
    scheduler = nullptr;
    rubberEffectRecoveryTime = 0.2f;
    // With an empty rectangle hasBounds is false, so positions are not limited until
    // setPanBoundsRect is called.
    panBoundsRect = hx::Rect();
    maxScale_ = 3.0f;
    minScale_ = 0.7f;
    rubberEffectRatio_ = 0;
    rubberEffectRecovering = false;
    rubberEffectZooming = false;
    dragStarted = false;
    dragDistance = 0;
    busy = false;
    filterHudTaps = true;
    centerView();
    panZoomEnabled = true;
    setTouchEnabled(true);
    return true;
}

void PanZoomLayer::onEnter() {
    hx::Layer::onEnter();
}

void PanZoomLayer::onExit() {
    unscheduleAll();
    hx::Layer::onExit();
}

// Receives the screen position of a tap from passTapOn; here it does nothing.
void PanZoomLayer::processTouch(const hx::Vec2& /*p*/) {}

// --- busy guard ---

void PanZoomLayer::setBusy(float seconds) {
    busy = true;
    if (hud != nullptr) {
        hud->setBusy(seconds);
    }
    // The running timer is replaced, so the latest call decides when busy ends: setBusy(2)
    // followed one second later by setBusy(0.5) ends after 1.5 s in all. The tag is what lets the
    // next call find the timer.
    stopActionByTag(kBusyActionTag);
    hx::Action* clear =
        runAction(hx::Sequence::create(hx::DelayTime::create(seconds), hx::CallFunc::create([this] { unsetBusy(); })));
    clear->setTag(kBusyActionTag);
}

void PanZoomLayer::unsetBusy() {
    busy = false;
}

// --- scale ---

void PanZoomLayer::setScale(float scale) {
    // No comparison with NaN holds, so the clamp below could not bring such a value into range.
    if (std::isnan(scale)) {
        hx::logWarning("PanZoomLayer: ignored a scale that is not a number");
        return;
    }
    // The lower limit must not exceed the upper one for std::clamp. If the minimum is set above
    // the maximum, the maximum wins: 2 and 1.5 make every scale 1.5.
    hx::Node::setScale(std::clamp(scale, std::min(minScale_, maxScale_), maxScale_));
}

void PanZoomLayer::setMaxScale(float scale) {
    maxScale_ = scale;
    // Applying the current scale again brings it into the new range at once.
    setScale(getScale());
}

void PanZoomLayer::setMinScale(float scale) {
    minScale_ = scale;
    setScale(getScale());
}

float PanZoomLayer::minPossibleScale() const {
    const hx::Size content = getContentSize();
    // Without bounds there is nothing to cover, and a content side of 0 would be a division by
    // zero.
    if (!hasBounds() || content.width <= 0 || content.height <= 0) {
        return minScale_;
    }
    // The larger ratio is needed to cover both axes: bounds of 1000 x 800 over content of 2000 x
    // 1000 give max(0.5, 0.8) = 0.8. The result is not clamped here; setScale does that.
    return std::max(panBoundsRect.size.width / content.width, panBoundsRect.size.height / content.height);
}

// --- bounds ---

bool PanZoomLayer::hasBounds() const {
    return panBoundsRect != hx::Rect();
}

void PanZoomLayer::setPanBoundsRect(const hx::Rect& bounds) {
    panBoundsRect = bounds;
    // The layer goes to the smallest covering scale, whatever scale it had. The position is
    // applied afterwards because its limits depend on the scaled size.
    setScale(minPossibleScale());
    setPosition(getPosition());
}

void PanZoomLayer::setPosition(const hx::Vec2& p) {
    // While panning is disabled, positions set by code through this method are dropped too, not
    // only those from a finger.
    if (!panZoomEnabled) {
        return;
    }
    const hx::Vec2 previous = getPosition();
    hx::Node::setPosition(p);
    // A rubber zoom works out a position that belongs to its new scale, so that position is left
    // uncorrected.
    if (!hasBounds() || rubberEffectZooming) {
        return;
    }
    if (rubberEffectRatio_ == 0) {
        keepBoundsCovered();
    } else if (!rubberEffectRecovering) {
        dampMoveAtEdges(previous, p);
    }
}

void PanZoomLayer::keepBoundsCovered() {
    const hx::Size box = getBoundingBox().size;
    const hx::Vec2 anchor = getAnchorPoint();
    const hx::Rect& bounds = panBoundsRect;
    hx::Vec2 p = getPosition();
    // With anchor 0, bounds from 0 to 1000 and a box 1200 wide, x = 50 becomes 0 and x = -300
    // becomes -200. If the box is too small to cover the bounds, the right and top tests win
    // because they come last.
    if (bounds.getMinX() < p.x - box.width * anchor.x) {
        p.x = bounds.getMinX() + box.width * anchor.x;
    }
    if (bounds.getMinY() < p.y - box.height * anchor.y) {
        p.y = bounds.getMinY() + box.height * anchor.y;
    }
    if (bounds.getMaxX() > p.x + box.width * (1 - anchor.x)) {
        p.x = bounds.getMaxX() - box.width * (1 - anchor.x);
    }
    if (bounds.getMaxY() > p.y + box.height * (1 - anchor.y)) {
        p.y = bounds.getMaxY() - box.height * (1 - anchor.y);
    }
    // The base method is called directly, since this class's setPosition would call back into this
    // one without end.
    hx::Node::setPosition(p);
}

void PanZoomLayer::dampMoveAtEdges(hx::Vec2 previous, hx::Vec2 wanted) {
    const EdgeDistances edges = edgeDistances();
    hx::Vec2 p = getPosition();
    // The layer already stands at the wanted place, so the distances tell whether the move leaves
    // a gap. An axis with a gap keeps only part of its move: from 0 towards 20 with a ratio of 0.5
    // it ends at 10.
    if (edges.top != 0 || edges.bottom != 0) {
        p.y = previous.y + (wanted.y - previous.y) * rubberEffectRatio_;
    }
    if (edges.left != 0 || edges.right != 0) {
        p.x = previous.x + (wanted.x - previous.x) * rubberEffectRatio_;
    }
    hx::Node::setPosition(p);
}

PanZoomLayer::EdgeDistances PanZoomLayer::edgeDistances() const {
    const hx::Size box = getBoundingBox().size;
    const hx::Vec2 anchor = getAnchorPoint();
    const hx::Vec2 p = getPosition();
    const hx::Rect& bounds = panBoundsRect;
    // Each distance is how far the layer's edge lies inside the bounds, 0 when that side is
    // covered. With anchor 0, x = 50, a box 1200 wide and bounds from 0 to 1000, left is 50 and
    // right is 0.
    EdgeDistances edges;
    edges.top = wholeDistance(bounds.getMaxY() - p.y - box.height * (1 - anchor.y));
    edges.bottom = wholeDistance(p.y - box.height * anchor.y - bounds.getMinY());
    edges.left = wholeDistance(p.x - box.width * anchor.x - bounds.getMinX());
    edges.right = wholeDistance(bounds.getMaxX() - p.x - box.width * (1 - anchor.x));
    return edges;
}

float PanZoomLayer::topEdgeDistance() const {
    return edgeDistances().top;
}
float PanZoomLayer::bottomEdgeDistance() const {
    return edgeDistances().bottom;
}
float PanZoomLayer::leftEdgeDistance() const {
    return edgeDistances().left;
}
float PanZoomLayer::rightEdgeDistance() const {
    return edgeDistances().right;
}

void PanZoomLayer::recoverPositionAndScale() {
    if (!hasBounds()) {
        return;
    }
    const EdgeDistances edges = edgeDistances();
    if (edges.top == 0 && edges.bottom == 0 && edges.left == 0 && edges.right == 0) {
        return;
    }
    const float target = minPossibleScale();
    const hx::Vec2 p = getPosition();
    auto* ended = hx::CallFunc::create([this] { recoverEnded(); });
    if (getScale() >= target) {
        rubberEffectRecovering = false;
        // The scale is large enough here, so a shift closes the gap: a left gap of 50 moves the
        // layer 50 to the left.
        const hx::Vec2 covering(p.x + edges.right - edges.left, p.y + edges.top - edges.bottom);
        runAction(hx::Spawn::create(hx::MoveTo::create(rubberEffectRecoveryTime, covering), ended));
        return;
    }
    // While this is set, setPosition does not damp moves and onTouchesEnded starts no second
    // recovery.
    rubberEffectRecovering = true;
    runAction(hx::Spawn::create(hx::ScaleTo::create(rubberEffectRecoveryTime, target),
                                hx::MoveTo::create(rubberEffectRecoveryTime, recoveryTarget(target, edges)), ended));
}

hx::Vec2 PanZoomLayer::recoveryTarget(float scale, const EdgeDistances& edges) const {
    const hx::Size window = hx::Director::shared().getWinSize();
    // The layer scales and moves at the same time, so the target is worked out for its final size,
    // not its present one.
    const hx::Size extent = getContentSize() * scale;
    const hx::Vec2 anchor = getAnchorPoint();
    const hx::Vec2 p = getPosition();
    const bool leftGap = edges.left != 0;
    const bool rightGap = edges.right != 0;
    const bool bottomGap = edges.bottom != 0;
    const bool topGap = edges.top != 0;
    const Placement x = recoveryPlacement(leftGap, rightGap, bottomGap || topGap);
    const Placement y = recoveryPlacement(bottomGap, topGap, leftGap || rightGap);
    return {placedCoordinate(x, p.x, extent.width, anchor.x, window.width),
            placedCoordinate(y, p.y, extent.height, anchor.y, window.height)};
}

void PanZoomLayer::centerView() {
    runAction(hx::Spawn::create(hx::MoveTo::create(kCenterViewSeconds, hx::Vec2(0, 0)),
                                hx::ScaleTo::create(kCenterViewSeconds, 1.0f)));
}

void PanZoomLayer::resetDrag() {
    dragStarted = false;
    dragDistance = 0;
}

// --- touches ---

bool PanZoomLayer::hudWindowShown() const {
    return hud != nullptr && hud->windowOpen();
}

bool PanZoomLayer::inHudBand(hx::Vec2 screenPoint) {
    // The y axis grows upwards, so on a screen 1000 high the band is every point below 120.
    return screenPoint.y < kHudBandFraction * screenSize.height;
}

void PanZoomLayer::onTouchesBegan(const std::vector<hx::Touch*>& began) {
    if (hud != nullptr) {
        hud->hideHint();
    }
    for (hx::Touch* touch : began) {
        if (!touches.contains(touch)) {
            touches.pushBack(touch);
        }
    }
    if (touches.size() == 1) {
        // Set when a single finger is down, and used up by the first two-finger step that
        // zoomWithTwoFingers accepts.
        newZoom = true;
    }
}

void PanZoomLayer::onTouchesMoved(const std::vector<hx::Touch*>& moved) {
    recordTravel(moved);
    if (hudWindowShown() || busy || touches.empty()) {
        return;
    }
    if (touches.size() == 1) {
        if (contains(moved, touches[0])) {
            dragWithOneFinger(*touches[0]);
        }
        return;
    }
    // With three or more fingers down, the first two in the list steer the zoom.
    zoomWithTwoFingers(*touches[0], *touches[1], moved);
}

// A touch that has moved is never a tap, even when its moves were ignored (busy, a HUD window,
// the HUD band), and a gesture that has had two fingers moving never ends as one.
void PanZoomLayer::recordTravel(const std::vector<hx::Touch*>& moved) {
    if (touches.size() >= 2) {
        // Infinity stays infinite whatever is added later, so the finger left after a zoom cannot
        // end as a tap. It lasts until removeTouches finds no finger left.
        touchDistance = std::numeric_limits<float>::infinity();
    } else if (touches.size() == 1 && contains(moved, touches[0])) {
        // The path length counts, not the distance from the start: 10 forth and 10 back make 20.
        touchDistance += touches[0]->getDelta().length();
    }
}

void PanZoomLayer::dragWithOneFinger(const hx::Touch& touch) {
    if (inHudBand(touch.getLocation())) {
        return;
    }
    const hx::Vec2 delta = touch.getDelta();
    if (!dragStarted) {
        // On a screen 1000 wide the layer rests until the path exceeds 100, and then moves 5 for
        // every 10 of the finger. The travel before that is not made up.
        dragDistance += delta.length();
        if (dragDistance > kDragStartFraction * screenSize.width) {
            dragStarted = true;
        }
    }
    if (dragStarted) {
        setPosition(getPosition() + delta * kDragFollowRatio);
    }
}

void PanZoomLayer::zoomWithTwoFingers(const hx::Touch& first, const hx::Touch& second,
                                      const std::vector<hx::Touch*>& moved) {
    if (inHudBand(first.getLocation()) || inHudBand(second.getLocation())) {
        return;
    }
    // All four points go through the same conversion, before the scale changes, so the two spreads
    // can be compared as a ratio.
    const hx::Vec2 c1 = convertToNodeSpace(first.getLocation());
    const hx::Vec2 c2 = convertToNodeSpace(second.getLocation());
    const hx::Vec2 p1 = convertToNodeSpace(previousLocation(first, moved));
    const hx::Vec2 p2 = convertToNodeSpace(previousLocation(second, moved));
    const hx::Vec2 centre = (c1 + c2) / 2;
    const float spread = c1.distance(c2);
    const float previousSpread = p1.distance(p2);
    // The spread is measured in the layer's own units, so at a larger scale the fingers must be
    // further apart on the screen to zoom.
    if (spread < multiTouchDistance) {
        return;
    }
    // The first accepted step only clears the flag; the scale changes from the next one on.
    if (newZoom) {
        newZoom = false;
        return;
    }
    const float before = getScale();
    if (panZoomEnabled && previousSpread > 0) {
        // Fingers going from 200 to 220 apart turn a scale of 1 into 1.1. The test above also
        // keeps a previous spread of 0 out of the division.
        setScale(before * spread / previousSpread);
    }
    if (rubberEffectRatio_ == 0) {
        // Without the rubber effect the layer must not shrink below the covering scale, or
        // keepBoundsCovered could not close both sides.
        setScale(std::max(getScale(), minPossibleScale()));
    }
    const float after = getScale();
    if (after != before) {
        // The flag is raised only around the setPosition call below, which reads it to skip its
        // corrections.
        rubberEffectZooming = rubberEffectRatio_ != 0;
        // The centre goes through the node-space conversion a second time, as the zoom was tuned.
        const hx::Vec2 q = convertToNodeSpace(centre);
        if (panZoomEnabled) {
            // Scaling moves a point away from the anchor in proportion to its distance, and this
            // shift takes that back so that q stays in place. With q 200 to the right of the
            // anchor and a scale going from 1 to 1.1, the layer moves 20 to the left.
            setPosition(getPosition() - (q - getAnchorPointInPoints()) * (after - before));
        }
        rubberEffectZooming = false;
    }
}

void PanZoomLayer::onTouchesEnded(const std::vector<hx::Touch*>& ended) {
    // The tap has to be judged first: removeTouches takes the finger off the list and may reset
    // touchDistance, and passTapOn needs both.
    passTapOn(ended);
    removeTouches(ended);
    if (touches.empty() && !rubberEffectRecovering) {
        recoverPositionAndScale();
    }
    // This happens even if another finger is still down, so that finger must travel the full start
    // distance before it drags.
    resetDrag();
}

void PanZoomLayer::passTapOn(const std::vector<hx::Touch*>& ended) {
    // A tap needs a short path, exactly one finger in the list, and that finger among those just
    // lifted.
    if (touchDistance >= maxTouchDistanceToClick || touches.size() != 1 || !contains(ended, touches[0])) {
        return;
    }
    const hx::Vec2 p = touches[0]->getLocation();
    if (tapReachesLocation(p)) {
        processTouch(p);
    }
}

// The HUD decides which taps are its own (an open window, a control or item above the band);
// the location hears every touch first and leaves those alone.
bool PanZoomLayer::tapReachesLocation(const hx::Vec2& p) const {
    // With filterHudTaps off every tap gets through, even in the band. The null test lets a layer
    // without a HUD take taps above it.
    return !filterHudTaps || (p.y > kHudBandFraction * screenSize.height && (hud == nullptr || !hud->ownsTap(p)));
}

// A cancelled finger leaves the list without passing a tap on.
void PanZoomLayer::onTouchesCancelled(const std::vector<hx::Touch*>& cancelled) {
    removeTouches(cancelled);
    resetDrag();
}

void PanZoomLayer::removeTouches(const std::vector<hx::Touch*>& gone) {
    for (const hx::Touch* touch : gone) {
        touches.eraseObject(touch);
    }
    // The travelled distance belongs to the whole gesture, so it starts again from 0 only when the
    // last finger is gone.
    if (touches.empty()) {
        touchDistance = 0;
    }
}
