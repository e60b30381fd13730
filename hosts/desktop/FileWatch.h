#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace hx::desktop {

// Notices that files changed: each poll compares every file's modification time and size with
// the ones seen before (a missing file counts as a state of its own). Polled, so that it needs
// no thread and no system-specific notification.
class FileWatch {
public:
    // Watches `paths` from now on: their present state is the baseline.
    void watch(std::vector<std::string> paths);
    [[nodiscard]] const std::vector<std::string>& paths() const { return paths_; }
    // True when any file differs from the last poll (or from the baseline); the new state
    // becomes the baseline.
    bool poll();

private:
    struct Stamp {
        bool exists = false;
        std::filesystem::file_time_type modified;
        std::uintmax_t size = 0;
        bool operator==(const Stamp&) const = default;
    };
    [[nodiscard]] static Stamp stampOf(const std::string& path);

    std::vector<std::string> paths_;
    std::vector<Stamp> stamps_;
};

}  // namespace hx::desktop
