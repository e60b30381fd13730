#include "hosts/desktop/FrameStats.h"

#include <algorithm>

namespace hx::desktop {

void FrameStats::addWork(double seconds) {
    pendingMs_ += seconds * 1000.0;
}

void FrameStats::endFrame() {
    lastFrameMs_ = pendingMs_;
    pendingMs_ = 0;
    maxFrameMs_ = std::max(maxFrameMs_, lastFrameMs_);
    totalMs_ += lastFrameMs_;
    ++frames_;
}

nlohmann::json FrameStats::report() {
    nlohmann::json json = {
        {"lastFrameMs", lastFrameMs_},
        {"maxFrameMs", maxFrameMs_},
        {"meanFrameMs", meanFrameMs()},
        {"frames", frames_},
    };
    maxFrameMs_ = 0;
    totalMs_ = 0;
    frames_ = 0;
    return json;
}

}  // namespace hx::desktop
