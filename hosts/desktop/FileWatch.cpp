/*
 * Detects changes by comparing a stored stamp per path with a fresh one; stamps_ runs parallel to
 * paths_, so both are replaced together.
 */
#include "hosts/desktop/FileWatch.h"

#include <algorithm>
#include <system_error>

namespace hx::desktop {

void FileWatch::watch(std::vector<std::string> paths) {
    paths_ = std::move(paths);
    stamps_.clear();
    std::transform(paths_.begin(), paths_.end(), std::back_inserter(stamps_), stampOf);
}

bool FileWatch::poll() {
    bool changed = false;
    for (std::size_t i = 0; i < paths_.size(); ++i) {
        const Stamp now = stampOf(paths_[i]);
        if (!(now == stamps_[i])) {
            // The loop goes on after a hit, so files changed together give one true instead of one
            // per poll.
            stamps_[i] = now;
            changed = true;
        }
    }
    return changed;
}

FileWatch::Stamp FileWatch::stampOf(const std::string& path) {
    std::error_code error;
    Stamp stamp;
    stamp.modified = std::filesystem::last_write_time(path, error);
    if (error) {
        // A default stamp equals itself, so a file that stays missing reports no change.
        return {};
    }
    stamp.size = std::filesystem::file_size(path, error);
    stamp.exists = !error;
    return stamp;
}

}  // namespace hx::desktop
