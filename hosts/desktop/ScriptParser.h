#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/desktop/ScriptCommand.h"

namespace hx::desktop {

// A script line that cannot be obeyed: where and why.
struct ScriptError {
    int line = 0;
    std::string message;

    // "line 3: wait needs one number of seconds"
    [[nodiscard]] std::string describe() const;
};

// A line's reading: a command, nothing (blank or comment), or an error.
struct ScriptLineResult {
    std::optional<ScriptCommand> command;
    std::optional<ScriptError> error;
};

struct ScriptParseResult {
    std::vector<ScriptCommand> commands;
    std::optional<ScriptError> error;  // the first bad line; `commands` holds those before it
};

// Reads driver scripts: one command a line; blank lines and lines starting with '#' are skipped.
// Words are separated by spaces or tabs; a trailing carriage return is ignored.
class ScriptParser {
public:
    static constexpr int64_t kFramesPerSecond = 60;
    // Longest run a single wait or frames command may ask for: one day of game time.
    static constexpr int64_t kMaxWaitSeconds = int64_t{24} * 60 * 60;
    static constexpr int64_t kMaxFrames = kMaxWaitSeconds * kFramesPerSecond;

    [[nodiscard]] static ScriptLineResult parseLine(std::string_view text, int lineNumber);
    [[nodiscard]] static ScriptParseResult parse(std::string_view script);
    // Frames that cover `seconds` of game time (rounded up).
    [[nodiscard]] static int64_t framesForSeconds(double seconds);
};

}  // namespace hx::desktop
