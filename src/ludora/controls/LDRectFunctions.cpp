#include "ludora/controls/LDRectFunctions.h"

#include <cmath>

namespace ludora {

namespace {

/// The start that centres a run of `lengths` plus the gaps in a span of `available`.
double centredStart(double start, double available, double lengths, double spacing, std::size_t count) {
    double total = lengths + spacing * (double(count) - 1);
    return start + std::floor((available - total) * 0.5);
}

} // namespace

void LDRectsCenterYInRect(const DwRect& bounds, double spacing, const std::vector<DwRect*>& rects) {
    double heights = 0;
    for (const DwRect* rect : rects)
        heights += rect->size.height;
    double y = centredStart(bounds.origin.y, bounds.size.height, heights, spacing, rects.size());
    for (DwRect* rect : rects) {
        rect->origin.y = y;
        y = rect->maxY() + spacing;
    }
}

void LDRectsCenterXInRect(const DwRect& bounds, double spacing, const std::vector<DwRect*>& rects) {
    double widths = 0;
    for (const DwRect* rect : rects)
        widths += rect->size.width;
    double x = centredStart(bounds.origin.x, bounds.size.width, widths, spacing, rects.size());
    for (DwRect* rect : rects) {
        rect->origin.x = x;
        x = rect->maxX() + spacing;
    }
}

void LDRectEnforceMinimumHeight(double minimum, DwRect& rect, DwRect& donor) {
    double missing = minimum - rect.size.height;
    if (missing <= 0)
        return;
    rect.size.height += missing;
    if (donor.size.height > missing)
        donor.size.height -= missing;
}

void LDRectDivideYIntoThreeConsumingMiddle(const DwRect& rect, double top, double bottom, double spacing,
                                           DwRect& topPart, DwRect& middlePart, DwRect& bottomPart) {
    double x = rect.origin.x, y = rect.origin.y, w = rect.size.width;
    topPart = {x, y, w, top};
    middlePart = {x, y + top + spacing, w, rect.size.height - top - bottom - 2 * spacing};
    bottomPart = {x, middlePart.maxY() + spacing, w, bottom};
}

} // namespace ludora
