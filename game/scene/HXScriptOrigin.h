#pragma once

#include <string>

// Names where a running script came from, so that a fault in it can be found in the description:
// "the tap script of "door"", "the script "start"", and where that was written.
class HXScriptOrigin {
public:
    // What the game runs without saying where it came from.
    static constexpr const char* kUnnamed = "a script";

    [[nodiscard]] static std::string tapScriptOf(const std::string& objectName);
    [[nodiscard]] static std::string named(const std::string& scriptName);
    // A block of a delay command, which runs later on its own.
    [[nodiscard]] static std::string delayedIn(const std::string& origin);
    // `in "greenhouse", the tap script of "door"`, and ": " with the script text when there is one.
    [[nodiscard]] static std::string describe(const std::string& location, const std::string& origin,
                                              const std::string& scriptText);
};
