/*
 * Words an inspector report as the lines of the side panel, in a fixed order: location and
 * pointer, the tap, the hint, then the game's state. lines() creates the list and the add methods
 * append to it, so the order of the calls is the order on screen. It works from the report alone
 * and keeps nothing between calls. Details are indented under the capitalised heading they belong
 * to.
 */
#include "hosts/desktop/InspectorPanel.h"

#include <cctype>

namespace hx::desktop {

namespace {

constexpr const char* kIndent = "   ";

std::string joined(const std::vector<std::string>& words, const std::string& separator) {
    std::string text;
    for (const std::string& word : words) {
        // The separator goes before a word once there is text, so none trails: "a" and "b" with "
        // > " give "a > b".
        if (!text.empty()) {
            text += separator;
        }
        text += word;
    }
    return text;
}

std::string yesNo(bool value) {
    return value ? "yes" : "no";
}

std::string hintEffect(const HXHintPreview& hint) {
    using Kind = HXHintPreview::Kind;
    // Each kind listed returns its own sentence; the empty string after the switch covers a value
    // outside the list. A new kind needs a case here, or the panel shows a bare "HINT" heading.
    switch (hint.kind) {
        case Kind::unavailable:
            return "none now: the location is busy or has no HUD";
        case Kind::hiddenObject:
            return "points at " + hint.target + ", still to find";
        case Kind::closeupTarget:
            return "points at " + hint.target + " in the open close-up";
        case Kind::minigame:
            return "solves the minigame at once";
        case Kind::mainTarget:
            return "points at " + hint.target;
        case Kind::anotherCloseup:
            return "shows the way into a close-up: " + hint.target;
        // Both kinds lead to another location, so they share the wording that names the location
        // as well as the target.
        case Kind::hogLink:
        case Kind::otherLocation:
            return "shows the way to " + hint.location + ": " + hint.target;
        case Kind::boring:
            return "nothing applies: the \"boring\" text";
    }
    return "";
}

}  // namespace

std::string InspectorPanel::oneLine(const std::string& script) {
    std::string line;
    bool space = false;
    for (const char c : script) {
        // The cast matters: isspace is undefined for negative values, which a plain char can hold
        // for bytes above 127.
        if (std::isspace(static_cast<unsigned char>(c)) != 0) {
            // A run of white space is only remembered here and written as one space before the
            // next visible character. Leading and trailing space thus vanish: "  a \n b " becomes
            // "a b".
            space = !line.empty();
            continue;
        }
        if (space) {
            line += ' ';
            space = false;
        }
        line += c;
    }
    // Measured after the white space is collapsed, so indentation does not use up the limit. The
    // dots come on top: a shortened line is three characters longer than the limit.
    if (line.size() > kMaxScriptCharacters) {
        line.resize(kMaxScriptCharacters);
        line += "...";
    }
    return line;
}

std::string InspectorPanel::tapEffect(const InspectorReport& report) {
    const InspectedTap& tap = report.tap;
    const std::string& kind = tap.reaches;
    std::string effect;
    if (kind == "noLocation") {
        effect = "no location on stage";
    } else if (kind == "hud") {
        effect = "the HUD's (its band, a control or an open window)";
    } else if (kind == "busy") {
        effect = "ignored: the location or the HUD is busy";
    } else if (kind == "closeButton") {
        effect = "closes the close-up " + report.openCloseup;
    } else if (kind == "closeupSprite" || kind == "script") {
        effect = "runs the script of " + tap.object;
    } else if (kind == "closeup") {
        effect = "swallowed by the open close-up";
    } else if (kind == "selectable") {
        effect = "selects " + tap.object + " (or clears the selection)";
    } else if (kind == "hiddenObject" || kind == "listedObject") {
        effect = "finds " + tap.object;
    } else {
        effect = report.sceneType == "hog" || report.sceneType == "simple_hog"
                     ? "a miss: smoke, counts as random tapping"
                     : "nothing: smoke";
    }
    // Added to whichever sentence was chosen, so it must stay after the whole chain.
    if (tap.hidden) {
        effect += " (which does not show)";
    }
    return effect;
}

std::vector<std::string> InspectorPanel::lines(const InspectorReport& report) {
    std::vector<std::string> lines;
    if (report.hasLocation) {
        lines.push_back("INSPECTOR  " + report.location + " (" + report.sceneType + ")" +
                        (report.openCloseup.empty() ? "" : ", close-up " + report.openCloseup));
    } else {
        lines.emplace_back("INSPECTOR  no location");
    }
    // The cast drops the fraction, so a pointer at 12.9 shows as 12.
    lines.push_back(std::string(kIndent) + "pointer " + std::to_string(static_cast<int>(report.pointer.x)) + ", " +
                    std::to_string(static_cast<int>(report.pointer.y)));
    addTap(report, lines);
    // The hint is left out without a location, while the tap and state parts are still written:
    // tapEffect() has its own wording for that case.
    if (report.hasLocation) {
        addHint(report.hint, lines);
    }
    addState(report, lines);
    return lines;
}

void InspectorPanel::addTap(const InspectorReport& report, std::vector<std::string>& lines) {
    lines.push_back("TAP  " + tapEffect(report));
    if (report.tap.minigameFirst) {
        lines.push_back(std::string(kIndent) + "the minigame hears it first");
    }
    if (!report.tap.script.empty()) {
        // Put on one line first, because a line break in the script would split the entry in the
        // panel.
        lines.push_back(std::string(kIndent) + oneLine(report.tap.script));
    }
    for (const PassedOverObject& object : report.tap.passedOver) {
        lines.push_back(std::string(kIndent) + "passes over " + object.name + " (" + object.why + ")");
    }
}

void InspectorPanel::addHint(const HXHintPreview& hint, std::vector<std::string>& lines) {
    lines.push_back("HINT  " + hintEffect(hint) + (hint.spendsCharge ? " (spends the charge)" : ""));
    // Both an empty name and the word "none" mean that no item blinks.
    if (!hint.tool.empty() && hint.tool != "none") {
        lines.push_back(std::string(kIndent) + "the item " + hint.tool + " blinks");
    }
    if (!hint.toolSprite.empty()) {
        lines.push_back(std::string(kIndent) + "the item glow on " + hint.toolSprite);
    }
    if (!hint.route.empty()) {
        // A route of a and b reads "a > b", and "a > b > ? (the steps stop short)" when it is
        // incomplete.
        lines.push_back(std::string(kIndent) + "route " + joined(hint.route, " > ") +
                        (hint.routeComplete ? "" : " > ? (the steps stop short)"));
    }
}

void InspectorPanel::addState(const InspectorReport& report, std::vector<std::string>& lines) {
    lines.push_back("BUSY  location " + yesNo(report.locationBusy) + ", HUD " + yesNo(report.hudBusy) +
                    (report.busyObjects.empty() ? "" : ", objects " + joined(report.busyObjects, ", ")));
    // Without a HUD the heading is missing altogether, which keeps that case apart from an
    // inventory that is "empty".
    if (report.hasHud) {
        std::vector<std::string> items;
        for (const std::string& item : report.inventory) {
            // Compared by name, so items of the same name would all be marked as selected.
            items.push_back(item == report.selectedItem ? item + " (selected)" : item);
        }
        lines.push_back("INVENTORY  " + (items.empty() ? std::string("empty") : joined(items, ", ")));
    }
    // The count is written even when it is 0, so an empty list can be told from a missing section;
    // the hint records below do the same.
    lines.push_back("VARIABLES (" + std::to_string(report.variables.size()) + ")");
    for (const auto& [name, value] : report.variables) {
        lines.push_back(std::string(kIndent) + name + " = " + value);
    }
    lines.push_back("HINT RECORDS (" + std::to_string(report.hintRecords.size()) + ")");
    for (const std::string& record : report.hintRecords) {
        lines.push_back(std::string(kIndent) + record);
    }
}

}  // namespace hx::desktop
