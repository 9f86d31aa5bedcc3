#pragma once

#include "ludora/host/draw/DwGeometry.h"

#include <vector>

namespace ludora {

/// Corners of a rounded rectangle; combine them with |.
enum DwCorner : unsigned {
    DwCornerTopLeft = 1,
    DwCornerTopRight = 2,
    DwCornerBottomLeft = 4,
    DwCornerBottomRight = 8,
    DwCornerAll = 255,
};

/// A drawing path in points (y down), a value. Curves are cubic Béziers; arcs are
/// stored as curves so that bounds and transforms stay exact.
class DwPath {
public:
    enum class Kind { move, line, curve, close };
    struct Element {
        Kind kind;
        DwPoint points[3]; // line/move: [0]; curve: two controls, then the end
    };

    void moveTo(DwPoint p);
    void lineTo(DwPoint p);
    void curveTo(DwPoint control1, DwPoint control2, DwPoint end);
    void close();

    void addRect(const DwRect& rect);
    /// Rounds the corners named in `corners` (DwCorner bits); the radius is kept within half of each side.
    void addRoundedRect(const DwRect& rect, double radius, unsigned corners = DwCornerAll);
    void addEllipse(const DwRect& rect);
    /// An arc about `centre` from `startAngle` to `endAngle` (radians, clockwise on screen when
    /// `clockwise`). Starts with a line from the current point, or a move when there is none.
    void addArc(DwPoint centre, double radius, double startAngle, double endAngle, bool clockwise = true);
    void addPolygon(const std::vector<DwPoint>& points);
    void append(const DwPath& other);
    void append(const DwPath& other, const DwTransform& transform);

    bool isEmpty() const { return _elements.empty(); }
    const std::vector<Element>& elements() const { return _elements; }
    /// Bounds of the points the path passes through, control points excluded (curves sampled).
    DwRect boundingBox() const;
    /// Bounds of every point, control points included.
    DwRect controlPointBoundingBox() const;

private:
    std::vector<Element> _elements;
    bool _hasCurrent = false;
    DwPoint _current, _start;
};

} // namespace ludora
