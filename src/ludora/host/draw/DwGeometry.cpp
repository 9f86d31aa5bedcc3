/*
 * Formats geometry values as text and computes new rectangles from old ones. The functions leave
 * their operands unchanged, and most work from the normalised edges, so negative sides are
 * accepted there.
 */
#include "ludora/host/draw/DwGeometry.h"

#include <cstdio>

namespace ludora {

namespace {

// %g keeps six significant digits, so 1234567 prints as 1.23457e+06.
std::string number(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
}

} // namespace

std::string DwSize::description() const {
    return "{" + number(width) + ", " + number(height) + "}";
}

std::string DwEdgeInsets::description() const {
    return "{" + number(top) + ", " + number(left) + ", " + number(bottom) + ", " + number(right) + "}";
}

std::string DwRect::description() const {
    return "{{" + number(origin.x) + ", " + number(origin.y) + "}, " + size.description() + "}";
}

// {0.5, 0.5, 1, 1} spans 0.5 to 1.5 and grows to {0, 0, 2, 2}.
DwRect DwRect::integral() const {
    if (isEmpty())
        return {};
    double x = std::floor(minX()), y = std::floor(minY());
    return {x, y, std::ceil(maxX()) - x, std::ceil(maxY()) - y};
}

// Rectangles that merely share an edge count as not meeting.
DwRect DwRect::intersection(const DwRect& other) const {
    double x0 = std::max(minX(), other.minX()), y0 = std::max(minY(), other.minY());
    double x1 = std::min(maxX(), other.maxX()), y1 = std::min(maxY(), other.maxY());
    if (x1 <= x0 || y1 <= y0)
        return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

// Negative amounts enlarge. Insets beyond the size stop at zero, though the origin still moves by
// the full amount.
DwRect DwRect::insetBy(double dx, double dy) const {
    DwRect r = standardized();
    return {r.origin.x + dx, r.origin.y + dy, std::max(0.0, r.size.width - 2 * dx),
            std::max(0.0, r.size.height - 2 * dy)};
}

DwRect DwRect::insetBy(const DwEdgeInsets& insets) const {
    DwRect r = standardized();
    return {r.origin.x + insets.left, r.origin.y + insets.top, std::max(0.0, r.size.width - insets.left - insets.right),
            std::max(0.0, r.size.height - insets.top - insets.bottom)};
}

// Centring 25 in a width of 100 from 0 gives 37.5, floored to 37. The inner size is kept even when
// it is larger.
DwRect DwRect::centering(DwSize inner) const {
    return {std::floor(midX() - inner.width / 2), std::floor(midY() - inner.height / 2), inner.width, inner.height};
}

DwRect DwRect::centeringVertically(const DwRect& inner) const {
    return {inner.origin.x, std::floor(midY() - inner.size.height / 2), inner.size.width, inner.size.height};
}

} // namespace ludora
