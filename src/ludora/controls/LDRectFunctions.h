#pragma once

#include "ludora/host/draw/DwGeometry.h"

#include <vector>

namespace ludora {

/// Stacks the rectangles top to bottom, `spacing` apart, the stack centred vertically in `bounds` (its top
/// on a whole point). Only their y changes.
void LDRectsCenterYInRect(const DwRect& bounds, double spacing, const std::vector<DwRect*>& rects);
/// Lines the rectangles up left to right, `spacing` apart, centred horizontally in `bounds`. Only their x
/// changes.
void LDRectsCenterXInRect(const DwRect& bounds, double spacing, const std::vector<DwRect*>& rects);
/// Makes `rect` at least `minimum` high; the donor gives up as much height when it has more than that.
void LDRectEnforceMinimumHeight(double minimum, DwRect& rect, DwRect& donor);
/// Cuts `rect` into a top of height `top`, a bottom of height `bottom` and a middle that takes what is
/// left, `spacing` apart.
void LDRectDivideYIntoThreeConsumingMiddle(const DwRect& rect, double top, double bottom, double spacing,
                                           DwRect& topPart, DwRect& middlePart, DwRect& bottomPart);

} // namespace ludora
