/*
 * Takes its height and both of its backgrounds from one theme picture, and puts shown and edited
 * text in the same inset rectangle.
 */
#include "ludora/controls/LDSearchField.h"

#include "ludora/host/draw/SysImage.h"
#include "ludora/look/theme/LDUITheme.h"

namespace ludora {

namespace {

Ref<SysImage> bezelOf(const Ref<LDUITheme>& theme) {
    return theme ? theme->image(LDThemeImage::searchbarBezelImage) : nullptr;
}

/// 28 in from the left, 6 down, and as much narrower on the right.
DwRect insetText(const DwRect& bounds) {
    // Bounds 200 wide and 30 high at the origin give text 144 wide and 24 high, starting at 28, 6.
    return {bounds.minX() + 28, bounds.minY() + 6, bounds.width() - 56, bounds.height() - 6};
}

} // namespace

LDSearchField::LDSearchField(const Ref<LDUITheme>& theme)
    : SysSearchField(DwRect{0, 0, 0, bezelOf(theme) ? bezelOf(theme)->size().height : 0}) {
    Ref<SysImage> bezel = bezelOf(theme);
    setBorderStyle(SysTextBorderStyle::none);
    setBackground(bezel);
    setDisabledBackground(bezel);
}

DwRect LDSearchField::textRectForBounds(const DwRect& bounds) const {
    return insetText(bounds);
}

DwRect LDSearchField::editingRectForBounds(const DwRect& bounds) const {
    return insetText(bounds);
}

} // namespace ludora
