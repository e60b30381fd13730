/*
 * Turns the host's finger reports into Touch objects and calls the registered layers with them.
 * The touches_ map is brought up to date first and the layers are called after that, so a finger
 * that ends is already gone from the map when they hear of it. A dispatch walks a copy of the
 * layer list and checks each registration again before the call, so handlers may register and
 * unregister layers. The map is kept current even while a transition blocks the calls.
 */
#include "engine/runtime/TouchDispatcher.h"

#include <algorithm>
#include <memory>

#include "engine/base/Log.h"
#include "engine/nodes/Layer.h"
#include "engine/runtime/Director.h"

namespace hx {

namespace {
// Never destroyed: layer destructors that run at exit still unregister themselves.
TouchDispatcher& sharedInstance() {
    static auto* instance = new TouchDispatcher();
    return *instance;
}

bool contains(const std::vector<Layer*>& layers, const Layer* layer) {
    return std::find(layers.begin(), layers.end(), layer) != layers.end();
}

void addOnce(std::vector<Layer*>& layers, Layer* layer) {
    // Null and repeated layers are ignored; a repeated one keeps its place in the order.
    if (layer != nullptr && !contains(layers, layer)) {
        layers.push_back(layer);
    }
}

void remove(std::vector<Layer*>& layers, const Layer* layer) {
    std::erase(layers, layer);
}

// The layers of a dispatch, kept alive until it is over.
std::vector<RefPtr<Layer>> snapshot(const std::vector<Layer*>& layers) {
    return {layers.begin(), layers.end()};
}

std::vector<Touch*> rawTouches(const std::vector<RefPtr<Touch>>& touches) {
    std::vector<Touch*> raw;
    raw.reserve(touches.size());
    for (const RefPtr<Touch>& touch : touches) {
        raw.push_back(touch.get());
    }
    return raw;
}
}  // namespace

TouchDispatcher& TouchDispatcher::shared() {
    return sharedInstance();
}

// In place, so that references to the shared instance stay valid.
void TouchDispatcher::resetShared() {
    TouchDispatcher& instance = sharedInstance();
    std::destroy_at(&instance);
    std::construct_at(&instance);
}

bool TouchDispatcher::isBlocked() {
    return Director::shared().isTransitioning();
}

// --- the host's input ---

void TouchDispatcher::touchesBegan(const std::vector<TouchPoint>& points) {
    // Must come first: beginTouches() overwrites the map entry of the same id, and the old contact
    // would vanish without a cancel.
    cancelStaleTouches(points);
    deliver(Phase::Began, beginTouches(points));
}

void TouchDispatcher::touchesMoved(const std::vector<TouchPoint>& points) {
    deliver(Phase::Moved, updateTouches(points, false));
}

void TouchDispatcher::touchesEnded(const std::vector<TouchPoint>& points) {
    // The finger leaves the map even when deliver() returns early, so one lifted during a
    // transition does not go on counting as down.
    deliver(Phase::Ended, updateTouches(points, true));
}

void TouchDispatcher::touchesCancelled(const std::vector<TouchPoint>& points) {
    deliver(Phase::Cancelled, updateTouches(points, true));
}

void TouchDispatcher::cancelAllTouches() {
    // Collected first because touchesCancelled() erases from the map being walked. Each finger is
    // reported at its present location, so its delta is zero in the cancel.
    std::vector<TouchPoint> points;
    for (const auto& [id, entry] : touches_) {
        points.push_back({id, entry.touch->getLocation()});
    }
    if (!points.empty()) {
        touchesCancelled(points);
    }
}

void TouchDispatcher::backKeyPressed() {
    if (isBlocked()) {
        return;
    }
    for (const RefPtr<Layer>& layer : snapshot(backKeyLayers_)) {
        if (isBackKeyLayer(layer.get())) {
            layer->onBackKey();
        }
    }
}

// A finger that touches down again without having been lifted: the host lost its end, so the
// layers hear it cancelled before the new contact begins.
void TouchDispatcher::cancelStaleTouches(const std::vector<TouchPoint>& points) {
    std::vector<TouchPoint> stale;
    for (const TouchPoint& point : points) {
        const auto found = touches_.find(point.id);
        if (found != touches_.end()) {
            hx::log("Touch %d began again without ending; cancelling the old contact", point.id);
            // An id listed twice in points is added twice here, but updateTouches() no longer
            // finds it the second time, so the layers get it once.
            stale.push_back({point.id, found->second.touch->getLocation()});
        }
    }
    if (!stale.empty()) {
        touchesCancelled(stale);
    }
}

std::vector<RefPtr<Touch>> TouchDispatcher::beginTouches(const std::vector<TouchPoint>& points) {
    const bool blocked = isBlocked();
    std::vector<RefPtr<Touch>> began;
    for (const TouchPoint& point : points) {
        // Ignored fingers are stored as well, so that their later moves and end are recognised and
        // dropped. The mark stays until the finger lifts, even if the transition is over before
        // that.
        Entry entry{RefPtr<Touch>(makeAutoreleased<Touch>(point.id, point.location)), blocked};
        if (!blocked) {
            began.push_back(entry.touch);
        }
        touches_[point.id] = std::move(entry);
    }
    return began;
}

std::vector<RefPtr<Touch>> TouchDispatcher::updateTouches(const std::vector<TouchPoint>& points, bool lifted) {
    std::vector<RefPtr<Touch>> updated;
    for (const TouchPoint& point : points) {
        const auto found = touches_.find(point.id);
        if (found == touches_.end()) {
            continue;
        }
        // A copy, because erase() destroys the map's entry and the touch must outlive it for the
        // delivery.
        Entry entry = found->second;
        if (lifted) {
            touches_.erase(found);
        }
        entry.touch->moveTo(point.location);
        if (!entry.ignored) {
            updated.push_back(entry.touch);
        }
    }
    return updated;
}

void TouchDispatcher::deliver(Phase phase, const std::vector<RefPtr<Touch>>& touches) {
    // The check here also holds back moves and ends of fingers that touched down before the
    // transition and so carry no ignored mark.
    if (touches.empty() || isBlocked()) {
        return;
    }
    // The raw pointers stay valid through the loop because touches holds a reference to each.
    const std::vector<Touch*> raw = rawTouches(touches);
    for (const RefPtr<Layer>& layer : snapshot(touchLayers_)) {
        // Asks the live list, which an earlier layer's handler may have changed since the
        // snapshot.
        if (isTouchLayer(layer.get())) {
            callLayer(*layer, phase, raw);
        }
    }
}

void TouchDispatcher::callLayer(Layer& layer, Phase phase, const std::vector<Touch*>& touches) {
    switch (phase) {
        case Phase::Began:
            // A layer gets all fingers of the event in one call, not one call per finger.
            layer.onTouchesBegan(touches);
            break;
        case Phase::Moved:
            layer.onTouchesMoved(touches);
            break;
        case Phase::Ended:
            layer.onTouchesEnded(touches);
            break;
        case Phase::Cancelled:
            layer.onTouchesCancelled(touches);
            break;
    }
}

// --- registration ---

void TouchDispatcher::addTouchLayer(Layer* layer) {
    // The list does not retain the layer, so a layer must be removed from it before it is
    // destroyed.
    addOnce(touchLayers_, layer);
}
void TouchDispatcher::removeTouchLayer(const Layer* layer) {
    remove(touchLayers_, layer);
}
void TouchDispatcher::addBackKeyLayer(Layer* layer) {
    addOnce(backKeyLayers_, layer);
}
void TouchDispatcher::removeBackKeyLayer(const Layer* layer) {
    remove(backKeyLayers_, layer);
}
bool TouchDispatcher::isTouchLayer(const Layer* layer) const {
    return contains(touchLayers_, layer);
}
bool TouchDispatcher::isBackKeyLayer(const Layer* layer) const {
    return contains(backKeyLayers_, layer);
}

}  // namespace hx
