/*
 * Checks the rectangle arithmetic used for layout: centring a run of rectangles, raising one to a
 * least height at another's cost, and splitting one into three. The functions write their results
 * into the rectangles passed to them.
 */
#include "ludora/controls/LDRectFunctions.h"

#include <gtest/gtest.h>

namespace ludora {
namespace {

TEST(LDRectFunctions, CentresRunsOfRectanglesOnWholePoints) {
    DwRect a{5, 0, 40, 20}, b{7, 0, 40, 30};
    // The run is 20 + 10 + 30 = 60 high, so it starts at (100 - 60) / 2 = 20, and b follows at 20
    // + 20 + 10 = 50.
    LDRectsCenterYInRect({0, 0, 320, 100}, 10, {&a, &b});
    EXPECT_EQ(a, (DwRect{5, 20, 40, 20}));
    EXPECT_EQ(b, (DwRect{7, 50, 40, 30})) << "x and sizes stay";

    DwRect c{0, 3, 25, 10}, d{0, 4, 10, 10};
    LDRectsCenterXInRect({10, 0, 100, 44}, 5, {&c, &d});
    EXPECT_EQ(c.origin.x, 10 + 30) << "floor((100 - 40) / 2)";
    EXPECT_EQ(d.origin.x, 10 + 30 + 25 + 5);
    EXPECT_EQ(c.origin.y, 3);

    DwRect odd{0, 0, 10, 11};
    LDRectsCenterYInRect({0, 0, 10, 20}, 0, {&odd});
    EXPECT_EQ(odd.origin.y, 4) << "half points round down";
}

TEST(LDRectFunctions, MinimumHeightTakesFromADonorThatCanGiveIt) {
    struct Case {
        double minimum, height, donor, expectedHeight, expectedDonor;
    };
    const Case cases[] = {
        {44, 30, 10, 44, 10},  // the donor is too small to give 14
        {44, 30, 100, 44, 86}, // it gives
        {44, 50, 100, 50, 100} // already high enough
    };
    for (const Case& c : cases) {
        DwRect rect{0, 0, 10, c.height}, donor{0, 0, 10, c.donor};
        // The donor gives the whole lack or nothing.
        LDRectEnforceMinimumHeight(c.minimum, rect, donor);
        EXPECT_EQ(rect.size.height, c.expectedHeight);
        EXPECT_EQ(donor.size.height, c.expectedDonor);
    }
}

TEST(LDRectFunctions, ThreeWaySplitGivesTheMiddleWhatIsLeft) {
    DwRect top, middle, bottom;
    // The middle gets 100 - 20 - 10 - 2 × 5 = 60, as the gap of 5 is taken twice.
    LDRectDivideYIntoThreeConsumingMiddle({0, 0, 100, 100}, 20, 10, 5, top, middle, bottom);
    EXPECT_EQ(top, (DwRect{0, 0, 100, 20}));
    EXPECT_EQ(middle, (DwRect{0, 25, 100, 60}));
    EXPECT_EQ(bottom, (DwRect{0, 90, 100, 10}));
}

} // namespace
} // namespace ludora
