#pragma once

// Affine helpers of the toolkit's coordinate conversions.

#include "ludora/host/draw/DwGeometry.h"

#include <algorithm>

namespace ludora {

/// The inverse transform; the identity for one that cannot be inverted.
inline DwTransform SysInvert(const DwTransform& t) {
    double det = t.a * t.d - t.b * t.c;
    if (det == 0)
        return {};
    double a = t.d / det, b = -t.b / det, c = -t.c / det, d = t.a / det;
    return {a, b, c, d, -(a * t.tx + c * t.ty), -(b * t.tx + d * t.ty)};
}

/// The smallest upright rectangle around the transformed rectangle.
inline DwRect SysTransformRect(const DwTransform& t, const DwRect& r) {
    DwRect s = r.standardized();
    DwPoint p[4] = {t.apply({s.minX(), s.minY()}), t.apply({s.maxX(), s.minY()}), t.apply({s.minX(), s.maxY()}),
                    t.apply({s.maxX(), s.maxY()})};
    double x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const DwPoint& q : p) {
        x0 = std::min(x0, q.x), x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

/// Both rectangles; an empty one adds nothing.
inline DwRect SysUnion(const DwRect& a, const DwRect& b) {
    if (a.width() <= 0 || a.height() <= 0)
        return b.standardized();
    if (b.width() <= 0 || b.height() <= 0)
        return a.standardized();
    double x0 = std::min(a.minX(), b.minX()), y0 = std::min(a.minY(), b.minY());
    double x1 = std::max(a.maxX(), b.maxX()), y1 = std::max(a.maxY(), b.maxY());
    return {x0, y0, x1 - x0, y1 - y0};
}

} // namespace ludora
