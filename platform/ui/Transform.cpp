/*
 * Builds, combines, inverts and blends affine transforms. Blending splits both ends into
 * translation, scale and angle and mixes those, because mixing raw matrix entries would shrink the
 * content midway through a rotation.
 */
#include "platform/ui/Transform.h"

#include <cmath>
#include <numbers>

namespace platform::ui {

Transform Transform::rotation(double radians) {
    double cs = std::cos(radians), sn = std::sin(radians);
    return {cs, sn, -sn, cs, 0, 0};
}

// This transform acts first, then o: a move by 10 followed by a scale of 2 gives tx 20.
Transform Transform::concatenated(const Transform& o) const {
    return {a * o.a + b * o.c, a * o.b + b * o.d,          c * o.a + d * o.c,
            c * o.b + d * o.d, tx * o.a + ty * o.c + o.tx, tx * o.b + ty * o.d + o.ty};
}

bool Transform::isInvertible() const {
    return std::abs(a * d - b * c) > 1e-12;
}

Transform Transform::inverted() const {
    double det = a * d - b * c;
    // Same limit as isInvertible; callers that must notice a singular transform ask that first.
    if (std::abs(det) <= 1e-12) {
        return {};
    }
    return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
}

// Answers the upright box around the four moved corners, so a unit square turned by 45 degrees
// comes out about 1.41 wide.
Rect Transform::apply(const Rect& r) const {
    Point corners[4] = {apply(r.origin), apply(Point{r.maxX(), r.minY()}),
                        apply(Point{r.minX(), r.maxY()}), apply(Point{r.maxX(), r.maxY()})};
    double x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Point& p : corners) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

namespace {

struct Parts {
    double tx, ty, sx, sy, angle;
};

Parts decompose(const Transform& t) {
    double sx = std::hypot(t.a, t.b);
    double angle = std::atan2(t.b, t.a);
    // The determinant's sign ends up in sy, so a mirrored transform has a negative sy.
    double sy = sx > 0 ? (t.a * t.d - t.b * t.c) / sx : std::hypot(t.c, t.d);
    return {t.tx, t.ty, sx, sy, angle};
}

Transform compose(const Parts& p) {
    // Scale comes before rotation, matching decompose; the translation is set afterwards so
    // neither alters it.
    Transform r = Transform::scale(p.sx, p.sy).concatenated(Transform::rotation(p.angle));
    r.tx = p.tx;
    r.ty = p.ty;
    return r;
}

double mix(double a, double b, double t) {
    return a + (b - a) * t;
}

}  // namespace

Transform interpolate(const Transform& from, const Transform& to, double t) {
    if (t <= 0) {
        return from;
    }
    // Values above 1 go on to extrapolate, which lets a spring overshoot.
    if (t == 1) {
        return to;
    }
    Parts f = decompose(from), g = decompose(to);
    // Takes the shorter way round: 170 to -170 degrees is -340, corrected to +20.
    double delta = g.angle - f.angle;
    if (delta > std::numbers::pi) {
        delta -= 2 * std::numbers::pi;
    } else if (delta < -std::numbers::pi) {
        delta += 2 * std::numbers::pi;
    }
    return compose({mix(f.tx, g.tx, t), mix(f.ty, g.ty, t), mix(f.sx, g.sx, t), mix(f.sy, g.sy, t),
                    f.angle + delta * t});
}

}  // namespace platform::ui
