/*
 * Gathers work into a pending sum, which endFrame() turns into the last frame's time and folds
 * into the window's maximum and total. Calls of 2 ms and 3 ms before one endFrame() count as a
 * single 5 ms frame.
 */
#include "hosts/desktop/FrameStats.h"

#include <algorithm>

namespace hx::desktop {

void FrameStats::Series::closeFrame() {
    last = pending;
    pending = 0;
    max = std::max(max, last);
    total += last;
}

void FrameStats::Series::startWindow() {
    max = 0;
    total = 0;
}

void FrameStats::addWork(double seconds, double cpuSeconds) {
    real_.pending += seconds * 1000.0;
    cpu_.pending += cpuSeconds * 1000.0;
}

void FrameStats::endFrame() {
    real_.closeFrame();
    cpu_.closeFrame();
    ++frames_;
}

nlohmann::json FrameStats::report() {
    nlohmann::json json = {
        {"lastFrameMs", real_.last},   {"maxFrameMs", real_.max},   {"meanFrameMs", real_.mean(frames_)},
        {"lastFrameCpuMs", cpu_.last}, {"maxFrameCpuMs", cpu_.max}, {"meanFrameCpuMs", cpu_.mean(frames_)},
        {"frames", frames_},
    };
    // Must follow the building of the JSON, which reads these totals; last survives the reset.
    real_.startWindow();
    cpu_.startWindow();
    frames_ = 0;
    return json;
}

}  // namespace hx::desktop
