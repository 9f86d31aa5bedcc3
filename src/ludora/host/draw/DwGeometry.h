#pragma once

#include <algorithm>
#include <cmath>
#include <string>

namespace ludora {

// Geometry of the drawing layer, in points. Everywhere in Dw and Ty the origin
// is the top left and y grows downwards.

struct DwPoint {
    double x = 0, y = 0;
    bool operator==(const DwPoint&) const = default;
};

struct DwSize {
    double width = 0, height = 0;
    bool operator==(const DwSize&) const = default;
    /// "{w, h}", the text form used in logs.
    std::string description() const;
};

struct DwEdgeInsets {
    double top = 0, left = 0, bottom = 0, right = 0;
    bool operator==(const DwEdgeInsets&) const = default;
    /// "{top, left, bottom, right}".
    std::string description() const;
};

struct DwRect {
    DwPoint origin;
    DwSize size;

    DwRect() = default;
    DwRect(double x, double y, double width, double height)
        : origin{x, y}
        , size{width, height} {}
    bool operator==(const DwRect&) const = default;

    double minX() const { return std::min(origin.x, origin.x + size.width); }
    double minY() const { return std::min(origin.y, origin.y + size.height); }
    double maxX() const { return std::max(origin.x, origin.x + size.width); }
    double maxY() const { return std::max(origin.y, origin.y + size.height); }
    double midX() const { return origin.x + size.width / 2; }
    double midY() const { return origin.y + size.height / 2; }
    double width() const { return std::fabs(size.width); }
    double height() const { return std::fabs(size.height); }
    bool isEmpty() const { return !(size.width != 0 && size.height != 0); }
    bool contains(DwPoint p) const { return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY(); }

    /// The same rectangle with positive sides.
    DwRect standardized() const { return {minX(), minY(), width(), height()}; }
    /// Origin floored, far edge ceiled.
    DwRect integral() const;
    /// Empty (all zero) when they do not meet.
    DwRect intersection(const DwRect& other) const;
    DwRect insetBy(double dx, double dy) const;
    DwRect insetBy(const DwEdgeInsets& insets) const;
    DwRect offsetBy(double dx, double dy) const { return {origin.x + dx, origin.y + dy, size.width, size.height}; }
    /// `size` centred in this rectangle, on whole points.
    DwRect centering(DwSize inner) const;
    /// `inner` moved vertically to the middle of this rectangle.
    DwRect centeringVertically(const DwRect& inner) const;
    std::string description() const;
};

/// The "no limit" of a width; clamped before it reaches a layout.
inline constexpr double DwUnlimitedWidth = 3.40282346638528859812e+38;
/// The "no limit" of a height.
inline constexpr double DwUnlimitedHeight = 1e7;

/// An affine transform: x' = a x + c y + tx, y' = b x + d y + ty.
struct DwTransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    bool operator==(const DwTransform&) const = default;

    static DwTransform translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static DwTransform scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    /// Positive angles (radians) turn clockwise on screen, since y points down.
    static DwTransform rotation(double angle) {
        return {std::cos(angle), std::sin(angle), -std::sin(angle), std::cos(angle), 0, 0};
    }
    /// This transform applied first, then `then`.
    DwTransform concat(const DwTransform& then) const {
        return {a * then.a + b * then.c,
                a * then.b + b * then.d,
                c * then.a + d * then.c,
                c * then.b + d * then.d,
                tx * then.a + ty * then.c + then.tx,
                tx * then.b + ty * then.d + then.ty};
    }
    DwPoint apply(DwPoint p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
};

} // namespace ludora
