#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>

namespace hx::desktop {

// Real time the engine thread spends per frame (input delivery and the frame itself), for the
// dump's `perf` key. The maximum and the mean cover the frames since the previous report.
class FrameStats {
public:
    // Time spent on the current frame's work so far.
    void addWork(double seconds);
    // Closes the current frame.
    void endFrame();

    [[nodiscard]] double lastFrameMs() const { return lastFrameMs_; }
    [[nodiscard]] double maxFrameMs() const { return maxFrameMs_; }
    [[nodiscard]] double meanFrameMs() const { return frames_ > 0 ? totalMs_ / static_cast<double>(frames_) : 0; }
    [[nodiscard]] int64_t frames() const { return frames_; }

    // {lastFrameMs, maxFrameMs, meanFrameMs, frames}, then a new window starts.
    nlohmann::json report();

private:
    double pendingMs_ = 0;
    double lastFrameMs_ = 0;
    double maxFrameMs_ = 0;
    double totalMs_ = 0;
    int64_t frames_ = 0;
};

}  // namespace hx::desktop
