#pragma once

#include <cstdint>

namespace hx {

// The 48-bit linear congruential generator of the C library's lrand48 family, with the same
// constants and seeding, so that a seed gives the same draws on every platform.
class Random {
public:
    static Random& shared();

    void seed(int64_t value);  // as srand48
    int64_t lrand48();         // 0 .. 2^31 - 1
    double drand48();          // [0, 1)
    // 0 .. bound - 1 (lrand48 modulo bound); 0 when bound <= 0.
    int64_t below(int64_t bound);

private:
    void step();
    uint64_t state_ = 0x1234ABCD330EULL;
};

}  // namespace hx
