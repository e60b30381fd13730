#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "hosts/desktop/MonkeyRecord.h"
#include "hosts/desktop/ScriptCommand.h"
#include "hosts/desktop/ScriptParser.h"

namespace hx::desktop {

class Player;

// Obeys driver scripts on a player. A line that cannot be read or obeyed stops the script with
// "hxplay: script line N: ..." on the error stream and exit status 2; nothing else ends it early
// but `quit` (or the window closing).
class ScriptRunner {
public:
    static constexpr int kExitSuccess = 0;
    static constexpr int kExitBadLine = 2;

    // Dumps without a file go to `out`; line errors to `err`. The runner adds the dump's
    // "monkey" key (the record of the latest `monkey` command, null before one) while it lives.
    ScriptRunner(Player& player, std::ostream& out, std::ostream& err);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // Reads the whole script first, so that a bad line stops it before anything runs.
    int runText(std::string_view script);
    // Reads and obeys one line at a time (standard input).
    int runStream(std::istream& in);

    // Obeys one command; the error names its line when it cannot.
    std::optional<ScriptError> execute(const ScriptCommand& command);
    [[nodiscard]] bool isFinished() const;

private:
    std::optional<ScriptError> obey(const ScriptCommand& command);
    std::optional<ScriptError> tapNode(const ScriptCommand& command);
    std::optional<ScriptError> screenshot(const ScriptCommand& command);
    std::optional<ScriptError> dump(const ScriptCommand& command);
    void monkey(const ScriptCommand& command);
    int fail(const ScriptError& error);

    Player& player_;
    std::ostream& out_;
    std::ostream& err_;
    bool quit_ = false;
    std::optional<MonkeyRecord> monkeyRecord_;
};

}  // namespace hx::desktop
