#pragma once

#include "ludora/host/draw/DwContext.h"

#include <gtest/gtest.h>

namespace ludora::test {

/// A transparent 100 × 100 point context at scale 1.
inline Ref<DwContext> canvas(double width = 100, double height = 100, double scale = 1) {
    return DwContext::createBitmap({width, height}, scale);
}

inline bool near(const DwColor& a, const DwColor& b, double tolerance = 0.02) {
    if (a.alpha < tolerance && b.alpha < tolerance)
        return true;
    return std::fabs(a.red - b.red) <= tolerance && std::fabs(a.green - b.green) <= tolerance &&
           std::fabs(a.blue - b.blue) <= tolerance && std::fabs(a.alpha - b.alpha) <= tolerance;
}

/// Whether one pixel (from the top left) has the colour, saying what it has when not.
inline ::testing::AssertionResult pixelIs(const Ref<DwImage>& image, int x, int y, const DwColor& color) {
    DwColor actual = image->pixelAt(x, y);
    if (near(actual, color))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << actual.red << " " << actual.green
                                         << " " << actual.blue << " a" << actual.alpha;
}

#define EXPECT_PIXEL(image, x, y, color) EXPECT_TRUE(::ludora::test::pixelIs(image, x, y, color))

inline const DwColor red = DwColor::rgba(1, 0, 0);
inline const DwColor green = DwColor::rgba(0, 1, 0);
inline const DwColor blue = DwColor::rgba(0, 0, 1);
inline const DwColor none = DwColor::clear();

/// A 4 × 4 pixel picture whose top row is red, left column (below it) green, the rest blue:
/// any flip or turn shows.
inline Ref<DwImage> orientedImage(double scale = 1) {
    auto context = DwContext::createBitmap({4 / scale, 4 / scale}, scale);
    context->setFillColor(blue);
    context->fillRect({0, 0, 4 / scale, 4 / scale});
    context->setFillColor(green);
    context->fillRect({0, 0, 1 / scale, 4 / scale});
    context->setFillColor(red);
    context->fillRect({0, 0, 4 / scale, 1 / scale});
    return context->makeImage();
}

} // namespace ludora::test
