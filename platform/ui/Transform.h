#pragma once

#include "platform/ui/Geometry.h"

namespace platform::ui {

// A 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Transform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Transform identity() { return {}; }
    static Transform translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Transform scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Transform scale(double s) { return scale(s, s); }
    static Transform rotation(double radians);

    bool isIdentity() const { return *this == Transform{}; }
    // `*this` first, then `other`.
    Transform concatenated(const Transform& other) const;
    Transform translated(double x, double y) const { return translation(x, y).concatenated(*this); }
    Transform scaled(double sx, double sy) const { return scale(sx, sy).concatenated(*this); }
    Transform rotated(double radians) const { return rotation(radians).concatenated(*this); }
    bool isInvertible() const;
    // The inverse, or the identity when there is none.
    Transform inverted() const;

    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Bounding box of the transformed rectangle.
    Rect apply(const Rect& r) const;

    friend bool operator==(const Transform&, const Transform&) = default;
};

// Blends two transforms by decomposing them into translation, rotation and
// scale, so a rotation stays a rotation half-way.
Transform interpolate(const Transform& from, const Transform& to, double progress);

}  // namespace platform::ui
