#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>

namespace hx::desktop {

// Time the engine thread spends per frame (input delivery and the frame itself), for the dump's
// `perf` key: in real time, which a thread preempted by other processes is charged for, and in
// the thread's CPU time, which they do not inflate. Maxima and means cover the frames since the
// previous report.
class FrameStats {
public:
    // Work on the current frame: `seconds` of real time, `cpuSeconds` of the thread's CPU time.
    void addWork(double seconds, double cpuSeconds);
    // Closes the current frame.
    void endFrame();

    [[nodiscard]] double lastFrameMs() const { return real_.last; }
    [[nodiscard]] double maxFrameMs() const { return real_.max; }
    [[nodiscard]] double meanFrameMs() const { return real_.mean(frames_); }
    [[nodiscard]] double lastFrameCpuMs() const { return cpu_.last; }
    [[nodiscard]] double maxFrameCpuMs() const { return cpu_.max; }
    [[nodiscard]] int64_t frames() const { return frames_; }

    // {lastFrameMs, maxFrameMs, meanFrameMs, lastFrameCpuMs, maxFrameCpuMs, meanFrameCpuMs,
    // frames}, then a new window starts.
    nlohmann::json report();

private:
    // One kind of time, in milliseconds.
    struct Series {
        double pending = 0;
        double last = 0;
        double max = 0;
        double total = 0;

        void closeFrame();
        void startWindow();
        [[nodiscard]] double mean(int64_t frames) const { return frames > 0 ? total / static_cast<double>(frames) : 0; }
    };

    Series real_;
    Series cpu_;
    int64_t frames_ = 0;
};

}  // namespace hx::desktop
