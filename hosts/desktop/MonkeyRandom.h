#pragma once

#include <cstdint>
#include <random>
#include <span>

namespace hx::desktop {

// The monkey's own dice, apart from the game's generator so that the monkey's seed and `--seed`
// do not disturb each other. The mapping onto ranges is written out here instead of taken from
// <random>'s distributions, whose results differ between standard libraries: one seed plays the
// same run everywhere.
class MonkeyRandom {
public:
    explicit MonkeyRandom(uint64_t seed) : engine_(seed) {}

    // A whole number in [low, high]; `low` when the range is empty.
    int between(int low, int high);
    // A number in [low, high).
    float between(float low, float high);
    // True with the chance `probability` (0 to 1).
    bool chance(float probability);
    // An index into `weights`, each picked with a chance in proportion to its weight; 0 when no
    // weight is positive.
    std::size_t weighted(std::span<const int> weights);

private:
    // A number in [0, 1) from the top 53 bits of one draw.
    double unit();

    std::mt19937_64 engine_;
};

}  // namespace hx::desktop
