/*
 * Builds filled outlines from plain geometry, with y growing downwards. The functions keep no
 * state; each returns a new path that the painters turn into a mask or fill.
 */
#include "art/ArtShapes.h"

#include <cmath>
#include <numbers>

namespace ludora::art {

// Walks clockwise from the top left corner, with the notch tips halfway up the ends. Twice the
// notch must stay below the width, or the tips cross.
DwPath ArtShapes::notchedRibbon(const DwRect& r, double notch) {
    DwPath path;
    path.addPolygon({{r.minX(), r.minY()},
                     {r.maxX(), r.minY()},
                     {r.maxX() - notch, r.midY()},
                     {r.maxX(), r.maxY()},
                     {r.minX(), r.maxY()},
                     {r.minX() + notch, r.midY()}});
    return path;
}

DwPath ArtShapes::star(DwPoint c, double radius, double innerRatio) {
    std::vector<DwPoint> points;
    for (int i = 0; i < 10; ++i) {
        // Starting at -90 degrees puts the first point on top. Steps of 36 degrees then alternate
        // outer and inner points: a radius of 10 gives 10, 4.5, 10 and so on.
        double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        double r = i % 2 ? radius * innerRatio : radius;
        points.push_back({c.x + r * std::cos(angle), c.y + r * std::sin(angle)});
    }
    DwPath path;
    path.addPolygon(points);
    return path;
}

DwPath ArtShapes::circle(DwPoint c, double radius) {
    DwPath path;
    path.addEllipse({c.x - radius, c.y - radius, radius * 2, radius * 2});
    return path;
}

DwPath ArtShapes::turnedRect(const DwRect& r, double angle, double radius) {
    DwPath shape;
    DwRect centred{-r.width() / 2, -r.height() / 2, r.width(), r.height()};
    if (radius > 0)
        shape.addRoundedRect(centred, radius);
    else
        shape.addRect(centred);
    DwPath path;
    // The rectangle is centred on the origin, so it has to be turned first and moved afterwards;
    // the other order would swing it round the origin.
    path.append(shape, DwTransform::rotation(angle).concat(DwTransform::translation(r.midX(), r.midY())));
    return path;
}

DwPath ArtShapes::figure(const DwRect& r) {
    DwPath path;
    double w = r.width(), h = r.height();
    double head = w * 0.22;
    // The head is sized by the width but the shoulders by the height. At 100 by 100 the head ends
    // at y = 55.3 and the shoulders begin at 56; in a wider rectangle they overlap.
    path.addEllipse({r.midX() - head, r.minY() + h * 0.08, head * 2, head * 2.15});
    DwPath body;
    body.moveTo({r.minX() + w * 0.1, r.maxY()});
    body.curveTo({r.minX() + w * 0.1, r.minY() + h * 0.62}, {r.minX() + w * 0.3, r.minY() + h * 0.56},
                 {r.midX(), r.minY() + h * 0.56});
    body.curveTo({r.maxX() - w * 0.3, r.minY() + h * 0.56}, {r.maxX() - w * 0.1, r.minY() + h * 0.62},
                 {r.maxX() - w * 0.1, r.maxY()});
    body.close();
    path.append(body);
    return path;
}

DwPath ArtShapes::tick(const DwRect& r, double weight) {
    DwPoint a{r.minX(), r.minY() + r.height() * 0.55};
    DwPoint b{r.minX() + r.width() * 0.38, r.maxY()};
    DwPoint c{r.maxX(), r.minY()};
    // The outline extends slightly past the rectangle. A weight of 4 gives d = 2, which adds 1.6
    // points at the left, 0.8 at the right and 1.2 below.
    double d = weight * 0.5;
    DwPath path;
    path.addPolygon({{a.x, a.y - d},
                     {b.x, b.y - d * 2.4},
                     {c.x - d * 0.6, c.y - d * 0.2},
                     {c.x + d * 0.4, c.y + d * 1.2},
                     {b.x, b.y + d * 0.6},
                     {a.x - d * 0.8, a.y + d * 0.9}});
    return path;
}

DwPath ArtShapes::chevron(const DwRect& r, double weight, int direction) {
    DwPath path;
    double tipX = direction > 0 ? r.maxX() : r.minX();
    double backX = direction > 0 ? r.minX() : r.maxX();
    // Measured horizontally, each arm is `weight` thick. Pointing right with width 10 and weight
    // 3, the back edge spans 0 to 3, the tip is at 10 and the inner corner at 7. A direction of 0
    // counts as left.
    double inward = direction > 0 ? -weight : weight;
    path.addPolygon({{backX, r.minY()},
                     {backX + inward * -1, r.minY()},
                     {tipX, r.midY()},
                     {backX + inward * -1, r.maxY()},
                     {backX, r.maxY()},
                     {tipX + inward, r.midY()}});
    return path;
}

} // namespace ludora::art
