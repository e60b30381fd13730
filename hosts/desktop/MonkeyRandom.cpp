/*
 * Maps raw 64-bit draws onto ranges, chances and weighted picks with plain arithmetic. A call
 * takes one draw, or none when an integer range has at most one value or no weight is positive, so
 * the sequence of calls decides what later calls get.
 */
#include "hosts/desktop/MonkeyRandom.h"

namespace hx::desktop {

double MonkeyRandom::unit() {
    constexpr int kMantissaBits = 53;
    constexpr double kScale = 1.0 / static_cast<double>(uint64_t{1} << kMantissaBits);
    // Dropping the low 11 bits leaves 53, which a double holds exactly. The largest result is
    // therefore 1 - 2^-53 and does not round up to 1.
    return static_cast<double>(engine_() >> (64 - kMantissaBits)) * kScale;
}

int MonkeyRandom::between(int low, int high) {
    if (high <= low) {
        return low;
    }
    // Widened before subtracting, because the full int range has 2^32 values and would overflow an
    // int.
    const auto count = static_cast<uint64_t>(int64_t{high} - low + 1);
    return static_cast<int>(low + static_cast<int64_t>(engine_() % count));
}

float MonkeyRandom::between(float low, float high) {
    return static_cast<float>(low + (high - low) * unit());
}

bool MonkeyRandom::chance(float probability) {
    return unit() < probability;
}

std::size_t MonkeyRandom::weighted(std::span<const int> weights) {
    int64_t total = 0;
    for (const int weight : weights) {
        total += weight > 0 ? weight : 0;
    }
    if (total == 0) {
        return 0;
    }
    // With weights {20, 0, 50} the total is 70. A pick of 25 is not below 20 and becomes 5, skips
    // the zero, and is below 50, so the answer is index 2.
    auto pick = static_cast<int64_t>(engine_() % static_cast<uint64_t>(total));
    for (std::size_t i = 0; i < weights.size(); ++i) {
        if (weights[i] <= 0) {
            continue;
        }
        if (pick < weights[i]) {
            return i;
        }
        pick -= weights[i];
    }
    return weights.size() - 1;
}

}  // namespace hx::desktop
