#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "engine/base/Geometry.h"
#include "hosts/desktop/InspectorReport.h"
#include "hosts/desktop/InspectorTapMarks.h"
#include "hosts/desktop/TouchEvent.h"

namespace hx::desktop {

// The authoring inspector of the desktop player: while it is on, every frame shows the hit boxes
// of the location's active objects, what a tap at the pointer would do and the state beside the
// picture (InspectorRenderer draws it), and taps that reached only hidden or inactive objects
// are marked. It only reads the game. The window toggles it; headless it is on with --inspect.
class Inspector {
public:
    [[nodiscard]] bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }

    // Where a tap would land (world points): the mouse in the window, the last touch or the
    // driver's `pointer` headless.
    void setPointer(Vec2 pointer) { pointer_ = pointer; }
    [[nodiscard]] Vec2 pointer() const { return pointer_; }

    // Before the player delivers a touch: the pointer follows the finger, and a finished tap is
    // checked against the state it meets.
    void observeTouch(const TouchEvent& event);

    [[nodiscard]] InspectorReport report() const { return InspectorReport::take(pointer_); }
    [[nodiscard]] std::vector<InspectorMark> marks() const { return marks_.live(); }
    // The dump's "inspector" key: null while off.
    [[nodiscard]] nlohmann::json dumpJson() const;

private:
    bool enabled_ = false;
    Vec2 pointer_;
    InspectorTapMarks marks_;
};

}  // namespace hx::desktop
