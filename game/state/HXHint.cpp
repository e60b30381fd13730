/*
 * Builds hint records and compares them by value, so that a caller without a pointer can find a
 * record again from the five values it was made with.
 */
#include "game/state/HXHint.h"

#include <utility>

HXHint* HXHint::create(const std::string& item, const std::string& closeup, const std::string& location,
                       const std::string& tool, bool hogHint) {
    return hx::makeAutoreleased<HXHint>(item, closeup, location, tool, hogHint);
}

HXHint::HXHint(std::string item_, std::string closeup_, std::string location_, std::string tool_, bool hogHint_)
    : item(std::move(item_)),
      closeup(std::move(closeup_)),
      location(std::move(location_)),
      tool(std::move(tool_)),
      hogHint(hogHint_) {}

bool HXHint::equals(const std::string& otherItem, const std::string& otherCloseup, const std::string& otherLocation,
                    const std::string& otherTool, bool otherHogHint) const {
    // All five must match exactly, case included, so two records that differ only in hogHint count
    // as different.
    return item == otherItem && closeup == otherCloseup && location == otherLocation && tool == otherTool &&
           hogHint == otherHogHint;
}

std::string HXHint::describe() const {
    return item + " " + closeup + " " + location + " " + tool;
}
