#include "platform/ui/TimingFunction.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {

double TimingFunction::valueAt(double t) const {
    if (t <= 0) {
        return 0;
    }
    if (t >= 1) {
        return 1;
    }
    return kind_ == Kind::cubic ? cubicValue(t) : springValue(t);
}

// A cubic Bezier from (0,0) to (1,1) with control points (p1,p2), (p3,p4):
// solve x(s) = t for s by Newton steps with a bisection fallback, answer y(s).
double TimingFunction::cubicValue(double t) const {
    if (p1_ == p2_ && p3_ == p4_) {
        return t;
    }
    auto bezier = [](double a, double b, double s) {
        double inv = 1 - s;
        return 3 * inv * inv * s * a + 3 * inv * s * s * b + s * s * s;
    };
    auto slope = [](double a, double b, double s) {
        double inv = 1 - s;
        return 3 * inv * inv * a + 6 * inv * s * (b - a) + 3 * s * s * (1 - b);
    };
    double s = t;
    for (int i = 0; i < 8; ++i) {
        double error = bezier(p1_, p3_, s) - t;
        if (std::abs(error) < 1e-7) {
            return bezier(p2_, p4_, s);
        }
        double d = slope(p1_, p3_, s);
        if (std::abs(d) < 1e-6) {
            break;
        }
        s -= error / d;
    }
    double lo = 0, hi = 1;
    s = t;
    for (int i = 0; i < 40; ++i) {
        double x = bezier(p1_, p3_, s);
        if (std::abs(x - t) < 1e-7) {
            break;
        }
        (x < t ? lo : hi) = s;
        s = (lo + hi) / 2;
    }
    return bezier(p2_, p4_, s);
}

// A damped spring released at 0 towards 1, tuned so that its swing has
// decayed to a thousandth by the end of the duration.
double TimingFunction::springValue(double t) const {
    constexpr double settle = 6.907755278982137;  // ln(1000)
    double zeta = std::clamp(p1_, 0.05, 1.0);
    double v0 = p2_;
    if (zeta >= 1) {
        double omega = settle * 1.35;
        return 1 - std::exp(-omega * t) * (1 + (omega - v0) * t);
    }
    double omega = settle / zeta;
    double omegaD = omega * std::sqrt(1 - zeta * zeta);
    double envelope = std::exp(-zeta * omega * t);
    return 1 -
           envelope * (std::cos(omegaD * t) + (zeta * omega - v0) / omegaD * std::sin(omegaD * t));
}

}  // namespace platform::ui
