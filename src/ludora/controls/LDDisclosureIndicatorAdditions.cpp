/*
 * Places the theme's chevron at the right of some bounds and draws it there; both functions share
 * one placement, so the rect handed out is the rect drawn in.
 */
#include "ludora/controls/LDDisclosureIndicatorAdditions.h"

#include "ludora/host/ui/SysView.h"
#include "ludora/look/theme/LDUITheme.h"

#include <cmath>

namespace ludora {

namespace {

Ref<SysImage> chevron() {
    return LDUITheme::sharedTheme()->image(LDThemeImage::tableCellDisclosureIndicatorImage);
}

DwRect placeChevron(const Ref<SysImage>& image, const DwRect& bounds) {
    DwSize size = image ? image->size() : DwSize{};
    // Bounds of 320 by 44 at the origin and a 10 by 14 image give x = floor(320 - 19.5) = 300 and
    // y = ceil(44 - 29) = 15.
    return {std::floor(bounds.maxX() - (size.width + 29) * 0.5),
            std::ceil(bounds.maxY() - (size.height + bounds.height()) * 0.5), size.width, size.height};
}

} // namespace

DwRect _ldRectForDisclosureIndicatorInBounds(const Ref<const SysView>& view, const DwRect& bounds) {
    return placeChevron(chevron(), bounds);
}

void _ldDrawDisclosureIndicator(const Ref<const SysView>& view) {
    if (!view)
        return;
    if (Ref<SysImage> image = chevron())
        image->drawInRect(placeChevron(image, view->bounds()));
}

} // namespace ludora
