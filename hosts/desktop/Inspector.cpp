/*
 * Feeds touches to the pointer and the tap marks, and turns the current report and live marks into
 * JSON; while the inspector is off, both paths do nothing.
 */
#include "hosts/desktop/Inspector.h"

namespace hx::desktop {

void Inspector::observeTouch(const TouchEvent& event) {
    if (!enabled_) {
        return;
    }
    // Whatever the touch's phase, so the pointer stays where the last finger was.
    pointer_ = event.point;
    marks_.observe(event);
}

nlohmann::json Inspector::dumpJson() const {
    if (!enabled_) {
        return nullptr;
    }
    nlohmann::json state = report().toJson();
    nlohmann::json shown = nlohmann::json::array();
    for (const InspectorMark& mark : marks()) {
        shown.push_back(
            {{"point", {mark.point.x, mark.point.y}}, {"text", mark.text}, {"untilFrame", mark.untilFrame}});
    }
    state["marks"] = std::move(shown);
    return state;
}

}  // namespace hx::desktop
