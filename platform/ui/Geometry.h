/*
 * Holds small value types for positions, sizes, margins and rectangles, with the arithmetic on
 * them. A Rect stores an origin and a size and derives its far edges by addition, so the methods
 * that combine two rectangles work on edges and convert back at the end. Since a top inset is
 * added to y, y grows downwards. Operations return new values and leave their operands as they
 * were.
 */
#pragma once

#include <algorithm>
#include <cmath>

namespace platform::ui {

// Plain value types in points (1 point = `scale` pixels of the device screen).
struct Point {
    double x = 0;
    double y = 0;

    friend Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
    friend Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
    friend Point operator*(Point a, double k) { return {a.x * k, a.y * k}; }
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    double width = 0;
    double height = 0;

    // A negative side counts as empty too; insetBy and inset produce one when the margins exceed
    // the size.
    bool isEmpty() const { return width <= 0 || height <= 0; }
    friend bool operator==(const Size&, const Size&) = default;
};

struct EdgeInsets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;

    friend bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
};

struct Rect {
    Point origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(double x, double y, double width, double height)
        : origin{x, y}, size{width, height} {}
    constexpr Rect(Point o, Size s) : origin(o), size(s) {}

    double x() const { return origin.x; }
    double y() const { return origin.y; }
    double width() const { return size.width; }
    double height() const { return size.height; }
    double minX() const { return origin.x; }
    double minY() const { return origin.y; }
    double maxX() const { return origin.x + size.width; }
    double maxY() const { return origin.y + size.height; }
    double midX() const { return origin.x + size.width / 2; }
    double midY() const { return origin.y + size.height / 2; }
    Point center() const { return {midX(), midY()}; }
    bool isEmpty() const { return size.isEmpty(); }

    // Half-open: a point on the right or bottom edge is outside.
    bool contains(Point p) const {
        // Rectangles that share an edge don't both claim a point on it: with x from 0 to 10, 0 is
        // inside and 10 is not.
        return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
    }
    bool intersects(const Rect& o) const {
        // Rectangles that merely touch don't intersect. The emptiness tests matter because a
        // zero-width rectangle lying inside another would pass all four edge comparisons.
        return !isEmpty() && !o.isEmpty() && o.minX() < maxX() && minX() < o.maxX() &&
               o.minY() < maxY() && minY() < o.maxY();
    }
    Rect intersection(const Rect& o) const {
        double x0 = std::max(minX(), o.minX()), y0 = std::max(minY(), o.minY());
        double x1 = std::min(maxX(), o.maxX()), y1 = std::min(maxY(), o.maxY());
        // Without overlap the result is the default rectangle at 0,0, not an empty one at the
        // point of contact.
        if (x1 <= x0 || y1 <= y0) {
            return {};
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
    // The union of two rectangles; an empty one does not count.
    Rect united(const Rect& o) const {
        // Skipping empty operands keeps a default Rect from pulling the result to 0,0, so a union
        // can be accumulated starting from Rect().
        if (isEmpty()) {
            return o;
        }
        if (o.isEmpty()) {
            return *this;
        }
        double x0 = std::min(minX(), o.minX()), y0 = std::min(minY(), o.minY());
        double x1 = std::max(maxX(), o.maxX()), y1 = std::max(maxY(), o.maxY());
        return {x0, y0, x1 - x0, y1 - y0};
    }
    Rect insetBy(double dx, double dy) const {
        // The size shrinks on both sides: insetBy(2, 3) turns {0, 0, 10, 10} into {2, 3, 6, 4}.
        // Negative amounts grow the rectangle.
        return {origin.x + dx, origin.y + dy, size.width - 2 * dx, size.height - 2 * dy};
    }
    Rect inset(const EdgeInsets& e) const {
        return {origin.x + e.left, origin.y + e.top, size.width - e.left - e.right,
                size.height - e.top - e.bottom};
    }
    Rect offsetBy(double dx, double dy) const {
        return {origin.x + dx, origin.y + dy, size.width, size.height};
    }
    // The smallest rectangle with integer edges that holds this one.
    Rect integral() const {
        // Rounds the edges, not the size: x 0.6 with width 1 spans 0.6 to 1.6 and becomes 0 to 2,
        // so the width is 2.
        double x0 = std::floor(minX()), y0 = std::floor(minY());
        return {x0, y0, std::ceil(maxX()) - x0, std::ceil(maxY()) - y0};
    }

    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace platform::ui
