#pragma once

#include <ctime>

namespace hx::desktop {

// The CPU time the calling thread has used, in seconds: what its work cost, whatever other
// processes took of its core meanwhile.
inline double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

}  // namespace hx::desktop
