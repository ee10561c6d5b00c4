#pragma once
#include <algorithm>
#include <cmath>
#include <limits>

namespace wendle {

// Board points, y growing downward.
struct Point {
    double x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

// A rectangle on the board. Its edges are read normalised (a negative width
// or height counts from the other side). A point is inside when it is on or
// right of the left edge and strictly left of the right edge, and likewise on
// or below the top edge and strictly above the bottom edge; so an empty
// rectangle holds no point. The null rectangle stands for no area at all: the
// union of nothing. It is not the same as a rectangle of zero size.
struct Rect {
    double x = 0, y = 0, width = 0, height = 0;

    Rect() = default;
    Rect(double x, double y, double width, double height) : x(x), y(y), width(width), height(height) {}

    static Rect null() {
        Rect r(std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(), 0, 0);
        r.isNull_ = true;
        return r;
    }
    bool isNull() const { return isNull_; }

    double minX() const { return std::min(x, x + width); }
    double maxX() const { return std::max(x, x + width); }
    double midX() const { return (minX() + maxX()) / 2; }
    double minY() const { return std::min(y, y + height); }
    double maxY() const { return std::max(y, y + height); }
    double midY() const { return (minY() + maxY()) / 2; }
    double w() const { return std::abs(width); }
    double h() const { return std::abs(height); }

    bool contains(Point p) const {
        return !isNull_ && minX() <= p.x && p.x < maxX() && minY() <= p.y && p.y < maxY();
    }
    Rect offset(double dx, double dy) const { return Rect{x + dx, y + dy, width, height}; }
    // The smallest rectangle holding both; the null rectangle adds nothing.
    Rect united(const Rect& o) const {
        if (isNull_) return o;
        if (o.isNull_) return *this;
        const double l = std::min(minX(), o.minX()), t = std::min(minY(), o.minY());
        return Rect{l, t, std::max(maxX(), o.maxX()) - l, std::max(maxY(), o.maxY()) - t};
    }

    bool operator==(const Rect&) const = default;

private:
    bool isNull_ = false;
};

}  // namespace wendle
