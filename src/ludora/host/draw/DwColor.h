#pragma once

#include "ludora/host/base/SysObject.h"

namespace ludora {

class DwImage;

/// The colour spaces of bitmaps and colours.
enum class DwColorSpace { deviceRGB = 0, deviceGray = 1 };

/// A colour with straight (not premultiplied) components from 0 to 1, or a pattern.
struct DwColor {
    double red = 0, green = 0, blue = 0, alpha = 0;
    DwColorSpace space = DwColorSpace::deviceRGB;
    /// When set, the colour repeats this image instead: tiles of its size in points, anchored
    /// at the bitmap's top left and not moved, turned or flipped by transforms. Compared by identity.
    Ref<DwImage> pattern;

    static DwColor patternWithImage(Ref<DwImage> image) {
        DwColor c{0, 0, 0, 1, DwColorSpace::deviceRGB};
        c.pattern = std::move(image);
        return c;
    }

    static DwColor rgba(double r, double g, double b, double a = 1) {
        return {r, g, b, a, DwColorSpace::deviceRGB, nullptr};
    }
    /// From 0-255 components, as art and themes give them.
    static DwColor rgba8(int r, int g, int b, double a = 1) { return rgba(r / 255.0, g / 255.0, b / 255.0, a); }
    static DwColor grey(double white, double a = 1) {
        return {white, white, white, a, DwColorSpace::deviceGray, nullptr};
    }
    static DwColor white() { return grey(1); }
    static DwColor black() { return grey(0); }
    static DwColor clear() { return grey(0, 0); }

    DwColor withAlpha(double a) const {
        DwColor c = *this;
        c.alpha = a;
        return c;
    }
    bool operator==(const DwColor&) const = default;
};

} // namespace ludora
