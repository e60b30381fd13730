/*
 * Serves time from the system or from a hand-advanced counter, with `virtual_` choosing the source
 * on each read. While virtual, time moves only through `advance`.
 */
#include "engine/base/Clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace hx {

Clock& Clock::shared() {
    static Clock clock;
    return clock;
}

// Virtual readings start at 0 and leave out the epoch, so only differences between them matter.
double Clock::monotonicSeconds() const {
    if (virtual_) {
        return elapsed_;
    }
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

int64_t Clock::wallSeconds() const {
    if (virtual_) {
        // A small epsilon keeps 60 frames of 1/60 s from reading as 0.99999 s.
        return epoch_ + static_cast<int64_t>(std::floor(elapsed_ + 1e-9));
    }
    return static_cast<int64_t>(std::time(nullptr));
}

void Clock::makeVirtual(int64_t epochSeconds) {
    virtual_ = true;
    epoch_ = epochSeconds;
    elapsed_ = 0;
}

// Outside virtual mode the sum is never read, and `makeVirtual` zeroes it.
void Clock::advance(double seconds) {
    elapsed_ += seconds;
}

void Clock::reset() {
    *this = Clock();
}

}  // namespace hx
