#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "hosts/desktop/PlayerOptions.h"
#include "hosts/desktop/TouchEvent.h"

namespace hx::desktop {

// Writes a recorded session as a driver script, line by line as it happens (each line flushed,
// so a session the player does not survive is recorded up to its last input): a header with the
// options to replay it, then the frames that passed between the inputs and each input as the
// driver command that delivers it and runs one frame.
class SessionScript {
public:
    explicit SessionScript(std::ostream& out) : out_(out) {}

    // The comment lines that say how to replay: the options (also as the "# start:", "# seed:" and
    // "# size:" lines the driver tests read) and where the saved files it started from are.
    // `savesCopy` is "" when the session started without saved files.
    void header(const PlayerOptions& options, const std::string& script, const std::string& savesCopy);
    // A frame ran without input.
    void idleFrame() { ++idleFrames_; }
    void touch(const TouchEvent& event);
    void back() { command("back"); }
    void reload() { command("reload"); }
    void background() { command("background"); }
    // The application came back after `framesAway` frames of clock in the background.
    void foreground(int64_t framesAway);
    // The last idle frames and a dump of the final state.
    void end();

    // A coordinate as the script writes it: exact enough that reading it back gives the same float.
    [[nodiscard]] static std::string number(float value);
    // The command line that replays `script` with the options.
    [[nodiscard]] static std::string replayCommand(const PlayerOptions& options, const std::string& script,
                                                   const std::string& saveDir);

private:
    // Writes the idle frames before it, then the line.
    void command(const std::string& line);
    void writeIdleFrames();

    std::ostream& out_;
    int64_t idleFrames_ = 0;
};

}  // namespace hx::desktop
