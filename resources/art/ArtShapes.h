#pragma once

#include "ludora/host/draw/DwPath.h"

namespace ludora::art {

/// The outlines the art is cut from, in points.
class ArtShapes {
public:
    /// A ribbon across `rect` whose two ends are cut in a notch `notch` points deep.
    static DwPath notchedRibbon(const DwRect& rect, double notch);
    /// A five-pointed star in the circle of `radius` about `centre`, point up.
    static DwPath star(DwPoint centre, double radius, double innerRatio = 0.45);
    static DwPath circle(DwPoint centre, double radius);
    /// A rectangle turned by `angle` radians (clockwise on screen) about its centre.
    static DwPath turnedRect(const DwRect& rect, double angle, double radius = 0);
    /// A head and shoulders within `rect`.
    static DwPath figure(const DwRect& rect);
    /// A tick mark stroked as a fat line, as a filled outline.
    static DwPath tick(const DwRect& rect, double weight);
    /// An arrow head pointing left (`direction` -1) or right (+1), filled.
    static DwPath chevron(const DwRect& rect, double weight, int direction);
};

} // namespace ludora::art
