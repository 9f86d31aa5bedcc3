#include "ludora/controls/LDRatingHeaderControl.h"

#include "ludora/host/draw/SysColor.h"
#include "ludora/look/theme/LDUITheme.h"

namespace ludora {

void LDRatingHeaderControl::didConstruct() {
    LDRatingControl::didConstruct();
    auto theme = LDUITheme::sharedTheme();
    _labelView = make<SysLabel>(DwRect{});
    _labelView->setNumberOfLines(1);
    _labelView->setFont(theme->font(LDThemeFont::boldHeaderLabelFontOfSize, 9));
    _labelView->setTextColor(theme->color(LDThemeColor::labelColor));
    _labelView->setShadowColor(theme->color(LDThemeColor::shadowColor));
    _labelView->setShadowOffset({0, 1});
    _labelView->setBackgroundColor(SysColor::clearColor());
    _labelView->setTextAlignment(SysTextAlignment::center);
    _labelView->setLineBreakMode(TyLineBreakMode::truncateTail);
    addSubview(_labelView);
}

DwRect LDRatingHeaderControl::rectForRatingStarsWithBounds(const DwRect& bounds) const {
    return LDRatingControl::rectForRatingStarsWithBounds(bounds).offsetBy(0, -4);
}

void LDRatingHeaderControl::layoutSubviewsInBounds(const DwRect& bounds) {
    if (_labelView) {
        double height = _labelView->sizeThatFits(this->bounds().size).height;
        _labelView->setFrame({bounds.minX(), bounds.maxY() - height - 1, bounds.width(), height});
    }
    LDRatingControl::layoutSubviewsInBounds(bounds);
}

} // namespace ludora
