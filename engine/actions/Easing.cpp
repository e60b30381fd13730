/*
 * Computes eased progress as pure functions of t and a shape parameter; the elastic curves share
 * one sine wave under an exponential envelope, and may leave 0..1 on the way.
 */
#include "engine/actions/Easing.h"

#include <cmath>
#include <numbers>

namespace hx::easing {
namespace {
constexpr double kTwoPi = 2 * std::numbers::pi;

bool isEnd(double t) {
    return t == 0 || t == 1;
}

// The quarter-period shift puts the wave at -1 for u = 0, which makes elasticIn reach 1 at its end
// and elasticOut begin at 0.
double elasticWave(double u, double period) {
    return std::sin((u - period / 4) * kTwoPi / period);
}
}  // namespace

double in(double t, double rate) {
    return std::pow(t, rate);
}

double out(double t, double rate) {
    return std::pow(t, 1 / rate);
}

double inOut(double t, double rate) {
    const double u = 2 * t;
    // The halves meet at 0.5 when u = 1.
    return u < 1 ? 0.5 * std::pow(u, rate) : 1 - 0.5 * std::pow(2 - u, rate);
}

double sineInOut(double t) {
    return -(std::cos(std::numbers::pi * t) - 1) / 2;
}

double elasticIn(double t, double period) {
    if (isEnd(t)) {
        return t;
    }
    return -std::pow(2, 10 * (t - 1)) * elasticWave(t - 1, period);
}

double elasticOut(double t, double period) {
    // The envelope is not zero at t = 1: with period 0.3 the formula would end near 1.0005,
    // leaving the action slightly off its end value.
    if (isEnd(t)) {
        return t;
    }
    return std::pow(2, -10 * t) * elasticWave(t, period) + 1;
}

double elasticInOut(double t, double period) {
    if (isEnd(t)) {
        return t;
    }
    // u runs from -1 to 1. At t = 0.5 it is 0, and the second half gives 0.5 * -1 + 1 = 0.5.
    const double u = 2 * t - 1;
    if (u < 0) {
        return -0.5 * std::pow(2, 10 * u) * elasticWave(u, period);
    }
    return 0.5 * std::pow(2, -10 * u) * elasticWave(u, period) + 1;
}

}  // namespace hx::easing
