/*
 * Follows the fingers to recognise a tap and keeps a mark for one that met nothing visible to take
 * it. `observe` sums up the finger's path, `fingerLifted` decides whether that was a tap and takes
 * a fresh report at its point, and `problemOf` words the trouble or returns "", which leaves no
 * mark. Marks live by the director's frame count.
 */
#include "hosts/desktop/InspectorTapMarks.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "game/widgets/PanZoomLayer.h"
#include "hosts/desktop/InspectorReport.h"
#include "hosts/desktop/StageQuery.h"

namespace hx::desktop {

namespace {

// What is wrong with the tap the report describes; "" when it reached something that shows.
std::string problemOf(const InspectorReport& report) {
    const InspectedTap& tap = report.tap;
    if (!tap.object.empty() && tap.hidden) {
        return "reached " + tap.object + ", which does not show";
    }
    if ((tap.reaches != "nothing" && tap.reaches != "closeup") || tap.passedOver.empty()) {
        return "";
    }
    std::string text = "reached only hidden or inactive objects:";
    for (std::size_t i = 0; i < tap.passedOver.size(); ++i) {
        text += (i == 0 ? " " : ", ") + tap.passedOver[i].name + " (" + tap.passedOver[i].why + ")";
    }
    return text;
}

}  // namespace

void InspectorTapMarks::observe(const TouchEvent& event) {
    switch (event.phase) {
        case TouchEvent::Phase::down:
            // A second finger clears this, and it stays clear until the next touch that starts
            // with no finger down, so the last finger of a pinch is not taken for a tap.
            alone_ = fingersDown_ == 0;
            ++fingersDown_;
            travel_ = 0;
            last_ = event.point;
            break;
        case TouchEvent::Phase::move:
            // The path's length is summed, not the distance from the start: 10 points out and 10
            // back count as 20.
            travel_ += last_.distance(event.point);
            last_ = event.point;
            break;
        case TouchEvent::Phase::up:
            travel_ += last_.distance(event.point);
            if (fingersDown_ == 1 && alone_) {
                fingerLifted(event.point);
            }
            fingersDown_ = std::max(0, fingersDown_ - 1);
            break;
        case TouchEvent::Phase::cancel:
            fingersDown_ = std::max(0, fingersDown_ - 1);
            alone_ = false;
            break;
    }
}

void InspectorTapMarks::fingerLifted(Vec2 point) {
    const auto* layer = dynamic_cast<const PanZoomLayer*>(StageQuery::locationLayer());
    if (layer == nullptr || travel_ >= layer->getmaxTouchDistanceToClick()) {
        return;  // no location, or a drag
    }
    const std::string problem = problemOf(InspectorReport::take(point));
    if (problem.empty()) {
        return;
    }
    hx::logWarning("inspector: the tap at (%.0f, %.0f) %s", static_cast<double>(point.x), static_cast<double>(point.y),
                   problem.c_str());
    const uint64_t now = Director::shared().getTotalFrames();
    std::erase_if(marks_, [now](const InspectorMark& mark) { return mark.untilFrame <= now; });
    // Put down at frame 100, a mark gets `untilFrame` 190: `live` still shows it at 189 and drops
    // it at 190.
    marks_.push_back({point, problem, now + kMarkFrames});
}

std::vector<InspectorMark> InspectorTapMarks::live() const {
    const uint64_t now = Director::shared().getTotalFrames();
    std::vector<InspectorMark> showing;
    std::copy_if(marks_.begin(), marks_.end(), std::back_inserter(showing),
                 [now](const InspectorMark& mark) { return mark.untilFrame > now; });
    return showing;
}

}  // namespace hx::desktop
