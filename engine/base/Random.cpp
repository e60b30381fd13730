/*
 * Steps a 48-bit state once per draw and derives each result from the new state, so the order of
 * calls determines the sequence.
 */
#include "engine/base/Random.h"

namespace hx {
namespace {
constexpr uint64_t kMultiplier = 0x5DEECE66DULL;
constexpr uint64_t kIncrement = 0xB;
constexpr uint64_t kMask = (1ULL << 48) - 1;
}  // namespace

Random& Random::shared() {
    static Random random;
    return random;
}

void Random::seed(int64_t value) {
    // Only the seed's low 32 bits count: 1 gives state 0x1330E.
    state_ = ((static_cast<uint64_t>(value) & 0xFFFFFFFFULL) << 16 | 0x330EULL) & kMask;
}

void Random::step() {
    state_ = (kMultiplier * state_ + kIncrement) & kMask;
}

int64_t Random::lrand48() {
    step();
    return static_cast<int64_t>(state_ >> 17);
}

double Random::drand48() {
    step();
    return static_cast<double>(state_) / static_cast<double>(1ULL << 48);
}

int64_t Random::below(int64_t bound) {
    // A non-positive bound consumes no draw.
    return bound <= 0 ? 0 : lrand48() % bound;
}

}  // namespace hx
