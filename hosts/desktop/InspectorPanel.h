#pragma once

#include <string>
#include <vector>

#include "hosts/desktop/InspectorReport.h"

namespace hx::desktop {

// The inspector's side panel as lines of text: the location, what a tap at the pointer would
// do and the script it would run, the hint the flask would give now with its route, the busy
// flags, the inventory, the variables and the hint records.
class InspectorPanel {
public:
    // Scripts longer than this are cut (with "...") so that the lists below still show.
    static constexpr std::size_t kMaxScriptCharacters = 360;

    [[nodiscard]] static std::vector<std::string> lines(const InspectorReport& report);
    // What a tap reaching `tap` does, in words.
    [[nodiscard]] static std::string tapEffect(const InspectorReport& report);
    // The script on one line: runs of white space become one space, long ones are cut.
    [[nodiscard]] static std::string oneLine(const std::string& script);

private:
    static void addTap(const InspectorReport& report, std::vector<std::string>& lines);
    static void addHint(const HXHintPreview& hint, std::vector<std::string>& lines);
    static void addState(const InspectorReport& report, std::vector<std::string>& lines);
};

}  // namespace hx::desktop
