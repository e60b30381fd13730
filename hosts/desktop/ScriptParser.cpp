/*
 * Turns driver script text into checked ScriptCommands. parse() cuts the text into lines, and
 * parseLine() trims and splits each one and looks its first word up in a table of builders. A
 * builder checks the arguments and fills the command, or returns a message; an empty string means
 * success. The split pieces are views into the script text, while names are copied into the
 * command, so commands can outlive the text. parse() stops at the first faulty line.
 */
#include "hosts/desktop/ScriptParser.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "hosts/desktop/TextNumbers.h"

namespace hx::desktop {

namespace {

using Kind = ScriptCommand::Kind;

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Carriage returns are cut as well, so lines ending in CR LF read like those ending in LF.
std::string_view trim(std::string_view text) {
    while (!text.empty() && (isBlank(text.front()) || text.front() == '\r')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (isBlank(text.back()) || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

// A line split into its command word, the words after it and the text after it.
struct Line {
    // All three are views into the line's text. `rest` keeps inner blanks that `args` loses: for
    // "tap-node Old  Door", `args` holds "Old" and "Door" and `rest` is "Old  Door" with both
    // blanks.
    std::string_view word;
    std::vector<std::string_view> args;
    std::string_view rest;
};

Line splitLine(std::string_view text) {
    Line line;
    std::size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && isBlank(text[pos])) {
            ++pos;
        }
        const std::size_t start = pos;
        while (pos < text.size() && !isBlank(text[pos])) {
            ++pos;
        }
        // Only blanks were left, so there is no further word.
        if (pos == start) {
            break;
        }
        const std::string_view word = text.substr(start, pos - start);
        if (line.word.empty()) {
            line.word = word;
            line.rest = trim(text.substr(pos));
        } else {
            line.args.push_back(word);
        }
    }
    return line;
}

// Fills `command` from the line; returns what is wrong, or "".
using Builder = std::string (*)(const Line& line, ScriptCommand& command);

struct CommandSpec {
    std::string_view word;
    Builder build;
};

std::string buildWait(const Line& line, ScriptCommand& command) {
    // A wrong number of arguments and an unreadable number both end up as no value, so one message
    // covers both. The count is tested before `args` is indexed.
    const auto seconds = line.args.size() == 1 ? TextNumbers::parseReal(line.args[0]) : std::nullopt;
    if (!seconds || *seconds < 0) {
        return "wait needs one number of seconds, 0 or more";
    }
    // Checked before the conversion, which keeps the frame count bounded.
    if (*seconds > static_cast<double>(ScriptParser::kMaxWaitSeconds)) {
        return "wait can run at most " + std::to_string(ScriptParser::kMaxWaitSeconds) + " seconds at a time";
    }
    command.kind = Kind::frames;
    command.frames = ScriptParser::framesForSeconds(*seconds);
    return "";
}

std::string buildFrames(const Line& line, ScriptCommand& command) {
    const auto frames = line.args.size() == 1 ? TextNumbers::parseInteger(line.args[0]) : std::nullopt;
    if (!frames || *frames < 0) {
        return "frames needs one whole number, 0 or more";
    }
    if (*frames > ScriptParser::kMaxFrames) {
        return "frames can run at most " + std::to_string(ScriptParser::kMaxFrames) + " frames at a time";
    }
    command.kind = Kind::frames;
    command.frames = *frames;
    return "";
}

std::optional<Vec2> parsePoint(std::string_view x, std::string_view y) {
    const auto px = TextNumbers::parseReal(x);
    const auto py = TextNumbers::parseReal(y);
    if (!px || !py) {
        return std::nullopt;
    }
    // Parsed as double but stored as float, so digits beyond a float's precision are rounded away.
    return Vec2(static_cast<float>(*px), static_cast<float>(*py));
}

// `tap X Y` and `pointer X Y`.
template <Kind kind>
std::string buildAtPoint(const Line& line, ScriptCommand& command) {
    // The kind is a template argument, so one body serves several table entries and still fits the
    // Builder type. The message names the word that was typed.
    const auto point = line.args.size() == 2 ? parsePoint(line.args[0], line.args[1]) : std::nullopt;
    if (!point) {
        return std::string(line.word) + " needs two numbers X Y";
    }
    command.kind = kind;
    command.point = *point;
    return "";
}

std::string buildTapNode(const Line& line, ScriptCommand& command) {
    if (line.rest.empty()) {
        return "tap-node needs the name of a node";
    }
    command.kind = Kind::tapNode;
    // Taken from `rest`, so that a node name may contain blanks.
    command.text = line.rest;
    return "";
}

// Each phase is a command kind of its own, so the phase needs no field in ScriptCommand.
std::optional<Kind> touchPhase(std::string_view word) {
    static constexpr std::array<std::pair<std::string_view, Kind>, 4> phases{{
        {"down", Kind::touchDown},
        {"move", Kind::touchMove},
        {"up", Kind::touchUp},
        {"cancel", Kind::touchCancel},
    }};
    for (const auto& [name, kind] : phases) {
        if (name == word) {
            return kind;
        }
    }
    return std::nullopt;
}

std::string buildTouch(const Line& line, ScriptCommand& command) {
    static const std::string usage = "touch needs down, move, up or cancel, a finger id (0 or more) and X Y";
    if (line.args.size() != 4) {
        return usage;
    }
    const auto phase = touchPhase(line.args[0]);
    const auto id = TextNumbers::parseInteger(line.args[1]);
    const auto point = parsePoint(line.args[2], line.args[3]);
    // The id must fit an int before the cast below: 2147483647 is accepted, 2147483648 is refused.
    // "touch down 0 640 400" passes as touchDown with finger 0 at (640, 400).
    if (!phase || !id || *id < 0 || *id > INT32_MAX || !point) {
        return usage;
    }
    command.kind = *phase;
    command.touchId = static_cast<int>(*id);
    command.point = *point;
    return "";
}

// For commands that are a single word; anything after the word is refused, not ignored.
template <Kind kind>
std::string buildBare(const Line& line, ScriptCommand& command) {
    if (!line.args.empty()) {
        return std::string(line.word) + " takes no arguments";
    }
    command.kind = kind;
    return "";
}

std::string buildScreenshot(const Line& line, ScriptCommand& command) {
    if (line.rest.empty()) {
        return "screenshot needs a file name";
    }
    command.kind = Kind::screenshot;
    command.text = line.rest;
    return "";
}

std::string buildDump(const Line& line, ScriptCommand& command) {
    command.kind = Kind::dump;
    // No check here: an empty name is valid and means standard output.
    command.text = line.rest;
    return "";
}

std::string buildMonkey(const Line& line, ScriptCommand& command) {
    static const std::string usage = "monkey needs a seed and a number of frames, whole numbers 0 or more";
    if (line.args.size() != 2) {
        return usage;
    }
    const auto seed = TextNumbers::parseInteger(line.args[0]);
    const auto frames = TextNumbers::parseInteger(line.args[1]);
    // Negative seeds are refused, so the cast to unsigned below keeps the value as written.
    if (!seed || *seed < 0 || !frames || *frames < 0) {
        return usage;
    }
    if (*frames > ScriptParser::kMaxFrames) {
        return "monkey can play at most " + std::to_string(ScriptParser::kMaxFrames) + " frames at a time";
    }
    command.kind = Kind::monkey;
    command.seed = static_cast<uint64_t>(*seed);
    command.frames = *frames;
    return "";
}

// The size must follow the number of entries: too many do not compile, and too few leave slots
// with an empty word and a null builder. A new command needs a row here and a builder that sets
// its kind.
constexpr std::array<CommandSpec, 15> kCommands{{
    {"wait", buildWait},
    {"frames", buildFrames},
    {"tap", buildAtPoint<Kind::tap>},
    {"tap-node", buildTapNode},
    {"touch", buildTouch},
    {"back", buildBare<Kind::back>},
    {"background", buildBare<Kind::background>},
    {"foreground", buildBare<Kind::foreground>},
    {"video-finished", buildBare<Kind::videoFinished>},
    {"screenshot", buildScreenshot},
    {"dump", buildDump},
    {"monkey", buildMonkey},
    {"pointer", buildAtPoint<Kind::pointer>},
    {"reload", buildBare<Kind::reload>},
    {"quit", buildBare<Kind::quit>},
}};

}  // namespace

std::string ScriptError::describe() const {
    return "line " + std::to_string(line) + ": " + message;
}

ScriptLineResult ScriptParser::parseLine(std::string_view text, int lineNumber) {
    const std::string_view content = trim(text);
    // Neither a command nor an error: the line is skipped. '#' starts a comment only at the
    // beginning of a line; in "tap 1 2 # here" it counts as an argument and the tap is refused.
    if (content.empty() || content.front() == '#') {
        return {};
    }
    const Line line = splitLine(content);
    for (const auto& spec : kCommands) {
        if (spec.word != line.word) {
            continue;
        }
        ScriptCommand command;
        command.line = lineNumber;
        if (std::string problem = spec.build(line, command); !problem.empty()) {
            return {std::nullopt, ScriptError{lineNumber, std::move(problem)}};
        }
        return {command, std::nullopt};
    }
    return {std::nullopt, ScriptError{lineNumber, "unknown command '" + std::string(line.word) + "'"}};
}

ScriptParseResult ScriptParser::parse(std::string_view script) {
    ScriptParseResult result;
    int lineNumber = 0;
    while (!script.empty()) {
        // Blank and comment lines count too, so the number in an error matches the one in a text
        // editor.
        ++lineNumber;
        const auto newline = script.find('\n');
        const std::string_view text = script.substr(0, newline);
        // Without a newline this is the last line and everything is consumed. A newline at the
        // very end does not produce an extra empty line.
        script.remove_prefix(newline == std::string_view::npos ? script.size() : newline + 1);
        ScriptLineResult line = parseLine(text, lineNumber);
        if (line.error) {
            // The commands read before the fault stay in the result, so a caller must look at
            // `error` before using them.
            result.error = std::move(line.error);
            return result;
        }
        if (line.command) {
            result.commands.push_back(std::move(*line.command));
        }
    }
    return result;
}

// Rounds up, so a short wait still runs a frame: at 60 frames a second, 0.01 seconds are 0.6 of a
// frame and give 1.
int64_t ScriptParser::framesForSeconds(double seconds) {
    // A relative tolerance absorbs decimal fractions that are not exact in binary (0.7 * 60).
    const double exact = seconds * static_cast<double>(kFramesPerSecond);
    // A product of 42.000000000000007 gives 42 and not 43, since the tolerance there is about
    // 0.00000004. For 0 seconds the result is not above zero, and the next line returns 0.
    const double frames = std::ceil(exact - 1e-9 * std::max(1.0, exact));
    return frames > 0 ? static_cast<int64_t>(frames) : 0;
}

}  // namespace hx::desktop
