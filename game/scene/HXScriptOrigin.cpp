/*
 * Builds the phrases that tell where a script came from by plain concatenation; describe() puts
 * the quoted location in front and copies its origin argument unchanged, so that argument must
 * already be a finished phrase.
 */
#include "game/scene/HXScriptOrigin.h"

namespace {

std::string quoted(const std::string& text) {
    std::string result = "\"";
    result += text;
    result += '"';
    return result;
}

}  // namespace

std::string HXScriptOrigin::tapScriptOf(const std::string& objectName) {
    std::string origin = "the tap script of ";
    origin += quoted(objectName);
    return origin;
}

std::string HXScriptOrigin::named(const std::string& scriptName) {
    std::string origin = "the script ";
    origin += quoted(scriptName);
    return origin;
}

// Phrases nest: applied twice to named("start") it gives a delay block of a delay block of the
// script "start".
std::string HXScriptOrigin::delayedIn(const std::string& origin) {
    std::string delayed = "a delay block of ";
    delayed += origin;
    return delayed;
}

std::string HXScriptOrigin::describe(const std::string& location, const std::string& origin,
                                     const std::string& scriptText) {
    std::string text = "in ";
    text += quoted(location);
    text += ", ";
    text += origin;
    if (!scriptText.empty()) {
        text += ": ";
        text += scriptText;
    }
    return text;
}
