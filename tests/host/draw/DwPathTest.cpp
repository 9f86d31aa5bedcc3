/*
 * Checks path bounds, selective corner rounding and the rectangle helpers, partly by numbers and
 * partly by filling a path and reading pixels.
 */
#include "host/draw/DwTestSupport.h"

#include <numbers>

using namespace ludora;
using namespace ludora::test;

TEST(DwPath, BoundsWithAndWithoutControlPoints) {
    DwPath arc;
    arc.addArc({0, 0}, 10, 0, std::numbers::pi / 2); // clockwise on screen: from +x down to +y
    DwRect tight = arc.boundingBox();
    EXPECT_NEAR(tight.maxX(), 10, 0.01);
    EXPECT_NEAR(tight.maxY(), 10, 0.01);
    EXPECT_NEAR(tight.minX(), 0, 0.01);
    DwRect loose = arc.controlPointBoundingBox();
    // The box around the control points encloses the curve, so it may be larger than the tight box
    // but not smaller.
    EXPECT_GE(loose.maxX(), tight.maxX());
    EXPECT_NEAR(loose.maxY(), 10, 0.01);
}

TEST(DwPath, RoundedCornersOnlyWhereAsked) {
    auto context = canvas(20, 20);
    DwPath path;
    path.addRoundedRect({0, 0, 20, 20}, 8, DwCornerTopLeft | DwCornerBottomRight);
    context->setFillColor(red);
    context->fillPath(path);
    auto image = context->makeImage();
    // The point of this pixel nearest the arc's centre (8, 8) is (1, 1), about 9.9 away. That is
    // beyond the radius of 8, so not even a smoothed edge touches it.
    EXPECT_PIXEL(image, 0, 0, none) << "top left is rounded";
    EXPECT_PIXEL(image, 19, 19, none) << "bottom right is rounded";
    EXPECT_PIXEL(image, 19, 0, red) << "top right is square";
    EXPECT_PIXEL(image, 0, 19, red) << "bottom left is square";
}

TEST(DwGeometry, Helpers) {
    // Rounds outwards: x from 0.5 to 2.5 becomes 0 to 3, and y from 1.2 to 3.2 becomes 1 to 4.
    EXPECT_EQ(DwRect(0.5, 1.2, 2, 2).integral(), DwRect(0, 1, 3, 3));
    EXPECT_EQ(DwRect(0, 0, 10, 10).intersection({5, 5, 10, 10}), DwRect(5, 5, 5, 5));
    EXPECT_TRUE(DwRect(0, 0, 10, 10).intersection({20, 20, 1, 1}).isEmpty());
    // Half the spare room is 3.5, which is rounded down to a whole 3.
    EXPECT_EQ(DwRect(0, 0, 10, 10).centering({3, 3}), DwRect(3, 3, 3, 3));
    EXPECT_EQ((DwSize{12, 3.5}).description(), "{12, 3.5}");
}
