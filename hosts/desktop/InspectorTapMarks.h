#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "hosts/desktop/TouchEvent.h"

namespace hx::desktop {

// A tap that reached only objects that do not take it or do not show: where, and what it met.
struct InspectorMark {
    Vec2 point;
    std::string text;
    uint64_t untilFrame = 0;  // the mark shows until the director has run this many frames
};

// Watches the fingers the player delivers and marks each tap that reached only hidden or
// inactive objects (or an object that does not show), with a warning in the log: the tap that
// "does nothing" an author otherwise cannot tell from a tap beside the object. A touch counts as
// a tap as the location would count it: one finger that lifts where it moved less than the
// location's tap distance.
class InspectorTapMarks {
public:
    // Frames a mark shows (1.5 s).
    static constexpr uint64_t kMarkFrames = 90;

    // Before the touch is delivered: the state the tap will meet.
    void observe(const TouchEvent& event);
    // The marks still showing at the director's current frame.
    [[nodiscard]] std::vector<InspectorMark> live() const;

private:
    void fingerLifted(Vec2 point);

    int fingersDown_ = 0;
    bool alone_ = false;  // the gesture has had one finger only
    float travel_ = 0;
    Vec2 last_;
    std::vector<InspectorMark> marks_;
};

}  // namespace hx::desktop
