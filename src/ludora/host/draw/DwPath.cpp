/*
 * Builds a path as a flat list of elements and measures it. Rectangles, ellipses, arcs, polygons
 * and appended paths all go through moveTo, lineTo, curveTo and close, which alone write the
 * element list, the current point and the subpath's start. A line or curve without a current point
 * puts a move first, and a close without one does nothing, so a path that is not empty begins with
 * a move. The two bounding boxes walk the finished list.
 */
#include "ludora/host/draw/DwPath.h"

#include <limits>
#include <numbers>

namespace ludora {

namespace {

struct Bounds {
    // Starts inside out, so the first point added sets all four edges; if none is added, x1 stays
    // below x0 and rect() gives the default rectangle.
    double x0 = std::numeric_limits<double>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
    void add(DwPoint p) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    DwRect rect() const { return x1 < x0 ? DwRect{} : DwRect{x0, y0, x1 - x0, y1 - y0}; }
};

DwPoint bezier(DwPoint p0, DwPoint p1, DwPoint p2, DwPoint p3, double t) {
    double u = 1 - t;
    double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return {a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y};
}

} // namespace

void DwPath::moveTo(DwPoint p) {
    _elements.push_back({Kind::move, {p}});
    _hasCurrent = true;
    _current = _start = p;
}

void DwPath::lineTo(DwPoint p) {
    if (!_hasCurrent)
        return moveTo(p);
    _elements.push_back({Kind::line, {p}});
    _current = p;
}

void DwPath::curveTo(DwPoint control1, DwPoint control2, DwPoint end) {
    // With no current point the curve starts at its own first control point.
    if (!_hasCurrent)
        moveTo(control1);
    _elements.push_back({Kind::curve, {control1, control2, end}});
    _current = end;
}

void DwPath::close() {
    if (!_hasCurrent)
        return;
    _elements.push_back({Kind::close, {}});
    // The current point stays valid after a close, so a following lineTo continues from the
    // subpath's start without a new move.
    _current = _start;
}

void DwPath::addRect(const DwRect& rect) {
    DwRect r = rect.standardized();
    addPolygon({{r.minX(), r.minY()}, {r.maxX(), r.minY()}, {r.maxX(), r.maxY()}, {r.minX(), r.maxY()}});
}

void DwPath::addRoundedRect(const DwRect& rect, double radius, unsigned corners) {
    DwRect r = rect.standardized();
    // Half of the shorter side is the limit, so two arcs on one side cannot overlap: a radius of
    // 30 on a 40 by 100 rectangle becomes 20. A negative radius becomes 0.
    double rad = std::max(0.0, std::min({radius, r.width() / 2, r.height() / 2}));
    auto radiusOf = [&](unsigned corner) {
        return (corners & corner) ? rad : 0.0;
    };
    constexpr double pi = std::numbers::pi;
    double tl = radiusOf(DwCornerTopLeft), tr = radiusOf(DwCornerTopRight);
    double bl = radiusOf(DwCornerBottomLeft), br = radiusOf(DwCornerBottomRight);
    moveTo({r.minX() + tl, r.minY()});
    lineTo({r.maxX() - tr, r.minY()});
    // With y down, -pi/2 points up and 0 points right, so the arc turns clockwise from the top
    // edge into the right one. A corner of radius 0 needs no arc, as the lines already meet there.
    if (tr > 0)
        addArc({r.maxX() - tr, r.minY() + tr}, tr, -pi / 2, 0);
    lineTo({r.maxX(), r.maxY() - br});
    if (br > 0)
        addArc({r.maxX() - br, r.maxY() - br}, br, 0, pi / 2);
    lineTo({r.minX() + bl, r.maxY()});
    if (bl > 0)
        addArc({r.minX() + bl, r.maxY() - bl}, bl, pi / 2, pi);
    lineTo({r.minX(), r.minY() + tl});
    if (tl > 0)
        addArc({r.minX() + tl, r.minY() + tl}, tl, pi, 3 * pi / 2);
    close();
}

void DwPath::addEllipse(const DwRect& rect) {
    DwRect r = rect.standardized();
    // The control distance for a quarter circle of radius 1, 4/3 * tan(pi/8), the value addArc
    // computes for a quarter-turn piece.
    constexpr double k = 0.5522847498307936;
    double rx = r.width() / 2, ry = r.height() / 2, cx = r.midX(), cy = r.midY();
    moveTo({cx + rx, cy});
    curveTo({cx + rx, cy + ry * k}, {cx + rx * k, cy + ry}, {cx, cy + ry});
    curveTo({cx - rx * k, cy + ry}, {cx - rx, cy + ry * k}, {cx - rx, cy});
    curveTo({cx - rx, cy - ry * k}, {cx - rx * k, cy - ry}, {cx, cy - ry});
    curveTo({cx + rx * k, cy - ry}, {cx + rx, cy - ry * k}, {cx + rx, cy});
    close();
}

void DwPath::addArc(DwPoint centre, double radius, double startAngle, double endAngle, bool clockwise) {
    constexpr double twoPi = 2 * std::numbers::pi;
    double sweep = endAngle - startAngle;
    // Whole turns are added until the sweep has the sign of the direction: clockwise from pi/2 to
    // 0 starts as -pi/2 and becomes 3*pi/2. More than a full turn is cut to one, while equal
    // angles keep a sweep of 0.
    if (clockwise) {
        while (sweep < 0)
            sweep += twoPi;
        sweep = std::min(sweep, twoPi);
    } else {
        while (sweep > 0)
            sweep -= twoPi;
        sweep = std::max(sweep, -twoPi);
    }
    DwPoint start{centre.x + radius * std::cos(startAngle), centre.y + radius * std::sin(startAngle)};
    if (_hasCurrent)
        lineTo(start);
    else
        moveTo(start);
    // At most a quarter turn goes into one curve, which keeps the cubic close to the circle;
    // 3*pi/2 gives 3 pieces. The small subtraction stops rounding noise just above a whole number
    // from adding a piece.
    int pieces = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / (std::numbers::pi / 2) - 1e-9)));
    double step = sweep / pieces;
    // Takes the sign of the sweep, so the same tangent formulas below serve both directions.
    double k = 4.0 / 3.0 * std::tan(step / 4);
    double angle = startAngle;
    for (int i = 0; i < pieces; ++i) {
        double a0 = angle, a1 = angle + step;
        DwPoint p0{centre.x + radius * std::cos(a0), centre.y + radius * std::sin(a0)};
        DwPoint p3{centre.x + radius * std::cos(a1), centre.y + radius * std::sin(a1)};
        DwPoint p1{p0.x - k * radius * std::sin(a0), p0.y + k * radius * std::cos(a0)};
        DwPoint p2{p3.x + k * radius * std::sin(a1), p3.y - k * radius * std::cos(a1)};
        curveTo(p1, p2, p3);
        angle = a1;
    }
}

void DwPath::addPolygon(const std::vector<DwPoint>& points) {
    if (points.empty())
        return;
    moveTo(points.front());
    for (std::size_t i = 1; i < points.size(); ++i)
        lineTo(points[i]);
    close();
}

void DwPath::append(const DwPath& other) {
    append(other, DwTransform{});
}

void DwPath::append(const DwPath& other, const DwTransform& t) {
    // Replaying the elements through the public methods keeps the current point and subpath start
    // in step, in transformed coordinates.
    for (const Element& e : other._elements) {
        switch (e.kind) {
        case Kind::move:
            moveTo(t.apply(e.points[0]));
            break;
        case Kind::line:
            lineTo(t.apply(e.points[0]));
            break;
        case Kind::curve:
            curveTo(t.apply(e.points[0]), t.apply(e.points[1]), t.apply(e.points[2]));
            break;
        case Kind::close:
            close();
            break;
        }
    }
}

DwRect DwPath::boundingBox() const {
    Bounds b;
    DwPoint current;
    for (const Element& e : _elements) {
        if (e.kind == Kind::curve) {
            // Sampling starts at 1 because t = 0 is the curve's start, already counted with an
            // earlier element; at 16, t is exactly 1 and gives the end point.
            for (int i = 1; i <= 16; ++i)
                b.add(bezier(current, e.points[0], e.points[1], e.points[2], i / 16.0));
            current = e.points[2];
        } else if (e.kind != Kind::close) {
            b.add(e.points[0]);
            current = e.points[0];
        }
    }
    return b.rect();
}

DwRect DwPath::controlPointBoundingBox() const {
    Bounds b;
    for (const Element& e : _elements) {
        int n = e.kind == Kind::curve ? 3 : e.kind == Kind::close ? 0 : 1;
        for (int i = 0; i < n; ++i)
            b.add(e.points[i]);
    }
    return b.rect();
}

} // namespace ludora
