#pragma once

namespace hx::easing {

// The easing curves of the ease actions: progress t (0..1) to eased progress.
double in(double t, double rate);     // t^rate
double out(double t, double rate);    // t^(1/rate)
double inOut(double t, double rate);  // u = 2t: 0.5 u^rate below 1, else 1 - 0.5 (2 - u)^rate
double sineInOut(double t);           // -(cos(pi t) - 1) / 2
// Elastic with period p and s = p / 4; 0 and 1 map to themselves exactly.
double elasticIn(double t, double period);     // -2^(10(t-1)) sin((t-1-s) 2pi/p)
double elasticOut(double t, double period);    // 2^(-10t) sin((t-s) 2pi/p) + 1
double elasticInOut(double t, double period);  // on u = 2t - 1, each half scaled by 0.5

}  // namespace hx::easing
