#pragma once

#include <algorithm>
#include <cmath>
#include <ostream>

namespace quillotte {

// Points, sizes and rectangles of the view models, in points, y down, with
// no Qt: the models compute where things go and the widgets draw there.
struct PointF {
    double x = 0;
    double y = 0;
    friend constexpr bool operator==(const PointF&, const PointF&) = default;
    friend std::ostream& operator<<(std::ostream& os, const PointF& p) { return os << "(" << p.x << ", " << p.y << ")"; }
};

struct SizeF {
    double width = 0;
    double height = 0;
    friend constexpr bool operator==(const SizeF&, const SizeF&) = default;
    friend std::ostream& operator<<(std::ostream& os, const SizeF& s) { return os << s.width << " x " << s.height; }
};

struct RectF {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    constexpr double right() const { return x + width; }
    constexpr double bottom() const { return y + height; }
    constexpr PointF centre() const { return {x + width / 2, y + height / 2}; }
    constexpr RectF translated(double dx, double dy) const { return {x + dx, y + dy, width, height}; }
    constexpr RectF insetBy(double d) const { return {x + d, y + d, width - 2 * d, height - 2 * d}; }

    friend constexpr bool operator==(const RectF&, const RectF&) = default;
    friend std::ostream& operator<<(std::ostream& os, const RectF& r) {
        return os << "[" << r.x << ", " << r.y << " " << r.width << " x " << r.height << "]";
    }
};

// A value clamped to 0...1; not a number gives 0.
inline double clampedUnit(double value) {
    if (std::isnan(value)) return 0;
    return std::clamp(value, 0.0, 1.0);
}

} // namespace quillotte
