#pragma once

#include <sys/types.h>

#include <chrono>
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
// warning at any moment, as a device does with an application it needs the memory of.
class PlayerProcess {
public:
    // Starts the player with `arguments`; its standard output and error go to `output`.
    PlayerProcess(const std::vector<std::string>& arguments, const std::filesystem::path& output);
    ~PlayerProcess();
    PlayerProcess(const PlayerProcess&) = delete;
    PlayerProcess& operator=(const PlayerProcess&) = delete;

    [[nodiscard]] bool started() const { return pid_ > 0; }
    // Waits at most `limit` for the player to end; nothing while it still runs.
    std::optional<PlayerEnd> waitFor(std::chrono::milliseconds limit);
    // SIGKILL at once. True when the player was still running and died of it.
    bool kill();

private:
    std::optional<PlayerEnd> reap(bool block);

    pid_t pid_ = -1;
    std::optional<PlayerEnd> end_;
};

}  // namespace hx::reliability
