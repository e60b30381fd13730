#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace hx::reliability {

// How a player process ended: its exit status, or the signal that ended it.
struct PlayerEnd {
    bool signalled = false;
    int code = 0;  // the exit status, or the signal number when `signalled`
};

// The desktop player run headless in a process of its own, so that a test can end it without
// warning at any moment, as a device does with an application it needs the memory of. The player
// reads its script from a pipe ("--script -") and writes its dumps into another, one JSON line
// each: a test kills it at a point the player itself reports (a dump that arrived), never after a
// measured time, so what it checks does not depend on the machine's speed.
class PlayerProcess {
public:
    // Starts the player with `arguments`, which must read the script from standard input; its
    // standard error goes to `errorOutput`.
    PlayerProcess(const std::vector<std::string>& arguments, const std::filesystem::path& errorOutput);
    ~PlayerProcess();
    PlayerProcess(const PlayerProcess&) = delete;
    PlayerProcess& operator=(const PlayerProcess&) = delete;

    [[nodiscard]] bool started() const { return pid_ > 0; }
    // Writes script lines to the player; false when it no longer reads them.
    bool send(const std::string& lines);
    // Closes the player's standard input: its script ends there.
    void endInput();
    // The next line the player wrote on its standard output; nothing once it has closed it.
    std::optional<std::string> readLine();
    // Waits until the player has ended.
    PlayerEnd wait();
    // SIGKILL at once. True when the player was still running and died of it.
    bool kill();

private:
    std::optional<PlayerEnd> reap(bool block);
    void closeInput();

    pid_t pid_ = -1;
    int input_ = -1;   // the player's standard input
    int output_ = -1;  // the player's standard output
    std::string pending_;
    std::optional<PlayerEnd> end_;
};

}  // namespace hx::reliability
