/*
 * Writes a live session as script lines that ScriptRunner can replay. Frames without input are
 * only counted, and the count is written out just before the next command, so each input keeps its
 * distance from the one before. The header holds comment lines only and leaves the count alone. A
 * session has to finish with end, or its last idle frames are never written.
 */
#include "hosts/desktop/SessionScript.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "hosts/desktop/ScriptParser.h"

namespace hx::desktop {

namespace {

const char* phaseWord(TouchEvent::Phase phase) {
    switch (phase) {
        case TouchEvent::Phase::down:
            return "down";
        case TouchEvent::Phase::move:
            return "move";
        case TouchEvent::Phase::up:
            return "up";
        case TouchEvent::Phase::cancel:
            return "cancel";
    }
    // Reached only by a value outside the enumeration.
    return "down";
}

// Gives the whole-number form that TextNumbers::parseSize reads, dropping any fraction: 480.5 by
// 320 becomes "480x320". Printing the floats directly would give "480.000000", which parseSize
// rejects.
std::string sizeText(Size size) {
    return std::to_string(static_cast<int>(size.width)) + "x" + std::to_string(static_cast<int>(size.height));
}

// The options that decide how the game plays, as the command line gives them.
std::string gameOptions(const PlayerOptions& options) {
    std::string text = "--seed " + std::to_string(options.seed.value_or(0)) + " --size " + sizeText(options.size) +
                       " --epoch " + std::to_string(options.epoch) + " --lang " + options.language;
    if (!options.startLocation.empty()) {
        text += " --start " + options.startLocation;
    }
    return text;
}

}  // namespace

std::string SessionScript::number(float value) {
    // Nine significant digits bring every float back exactly.
    std::array<char, 32> text{};
    // For example, 0.1f is written as 0.100000001. The longest results, with sign and exponent,
    // stay well within 32 characters.
    std::snprintf(text.data(), text.size(), "%.9g", static_cast<double>(value));
    return text.data();
}

std::string SessionScript::replayCommand(const PlayerOptions& options, const std::string& script,
                                         const std::string& saveDir) {
    return "hxplay --headless " + gameOptions(options) + " --save-dir " + saveDir + " --script " + script;
}

void SessionScript::header(const PlayerOptions& options, const std::string& script, const std::string& savesCopy) {
    out_ << "# A session recorded by hxplay: every input of the window with the frame it came in.\n";
    if (savesCopy.empty()) {
        out_ << "# It started without saved files. Replay it headless with an empty save folder:\n"
             << "#   " << replayCommand(options, script, "EMPTY_FOLDER") << "\n";
    } else {
        out_ << "# It started from the saved files copied into " << savesCopy << ". Replay it headless on a copy:\n"
             << "#   cp -r " << savesCopy << " /tmp/replay-save\n"
             << "#   " << replayCommand(options, script, "/tmp/replay-save") << "\n";
    }
    out_ << "# data: " << options.dataDir << "\n";
    if (!options.startLocation.empty()) {
        out_ << "# start: " << options.startLocation << "\n";
    }
    out_ << "# seed: " << options.seed.value_or(0) << "\n"
         << "# size: " << sizeText(options.size) << "\n"
         << std::flush;
}

void SessionScript::touch(const TouchEvent& event) {
    command(std::string("touch ") + phaseWord(event.phase) + " " + std::to_string(event.id) + " " +
            number(event.point.x) + " " + number(event.point.y));
}

void SessionScript::foreground(int64_t framesAway) {
    // Time away joins the idle count, so it lands between the two commands: 120 frames away read
    // as "background", "frames 120", "foreground".
    idleFrames_ += framesAway;
    command("foreground");
}

void SessionScript::end() {
    command("dump");
}

void SessionScript::command(const std::string& line) {
    writeIdleFrames();
    out_ << line << "\n" << std::flush;
}

void SessionScript::writeIdleFrames() {
    // One `frames` line runs at most a day of frames.
    while (idleFrames_ > 0) {
        // kMaxFrames is 5184000, so 6000000 idle frames become "frames 5184000" and "frames
        // 816000". A count of zero writes no line, and the loop leaves the count at zero for the
        // next command.
        const int64_t frames = std::min(idleFrames_, ScriptParser::kMaxFrames);
        out_ << "frames " << frames << "\n";
        idleFrames_ -= frames;
    }
}

}  // namespace hx::desktop
