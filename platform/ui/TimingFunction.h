#pragma once

namespace platform::ui {

// Maps elapsed time (0..1 of an animation's duration) to progress. Cubic
// curves may overshoot nothing; a spring may overshoot and settles at 1.
class TimingFunction {
  public:
    static TimingFunction linear() { return {Kind::cubic, 0, 0, 1, 1}; }
    static TimingFunction easeIn() { return {Kind::cubic, 0.42, 0, 1, 1}; }
    static TimingFunction easeOut() { return {Kind::cubic, 0, 0, 0.58, 1}; }
    static TimingFunction easeInOut() { return {Kind::cubic, 0.42, 0, 0.58, 1}; }
    static TimingFunction cubicBezier(double x1, double y1, double x2, double y2) {
        return {Kind::cubic, x1, y1, x2, y2};
    }
    // dampingRatio 1 settles without overshoot, smaller values oscillate;
    // initialVelocity is in whole distances per duration.
    static TimingFunction spring(double dampingRatio, double initialVelocity = 0) {
        return {Kind::spring, dampingRatio, initialVelocity, 0, 0};
    }

    double valueAt(double t) const;

  private:
    enum class Kind { cubic, spring };
    TimingFunction(Kind kind, double p1, double p2, double p3, double p4)
        : kind_(kind), p1_(p1), p2_(p2), p3_(p3), p4_(p4) {}
    double cubicValue(double t) const;
    double springValue(double t) const;

    Kind kind_;
    double p1_, p2_, p3_, p4_;
};

}  // namespace platform::ui
