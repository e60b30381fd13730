#pragma once

#include <cstdint>

namespace hx {

// The time sources of the engine and the game. By default they read the system; a host can make
// them virtual (the headless player advances them by exactly one frame at a time).
class Clock {
public:
    static Clock& shared();

    // Seconds of a monotonic clock, for frame deltas and performance counters.
    [[nodiscard]] double monotonicSeconds() const;
    // Whole seconds since the epoch, as the game reads "the system clock".
    [[nodiscard]] int64_t wallSeconds() const;

    // Switch to virtual time: both clocks then read `epochSeconds` + the time advanced since.
    void makeVirtual(int64_t epochSeconds);
    void advance(double seconds);
    [[nodiscard]] bool isVirtual() const { return virtual_; }
    // Back to the system clocks (tests start fresh with this).
    void reset();

private:
    bool virtual_ = false;
    int64_t epoch_ = 0;
    double elapsed_ = 0;
};

}  // namespace hx
