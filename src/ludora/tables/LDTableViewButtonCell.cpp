/*
 * Dresses a table cell as a button by overriding the points where the base cell changes its theme,
 * background style or highlight. Each override lets the base store the new state first and then
 * derives the title's font or colours from it. The first theme arrives inside the base's
 * `didConstruct`, so these overrides already run before the title's own settings are made.
 */
#include "ludora/tables/LDTableViewButtonCell.h"

#include "ludora/host/draw/SysColor.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/look/theme/LDUITheme.h"

namespace ludora {

// The last parameter is left unnamed because its value is dropped in favour of `button`.
LDTableViewButtonCell::LDTableViewButtonCell(SysTableViewCellStyle style, std::string reuseIdentifier,
                                             SysTableViewStyle tableStyle, LDCellBackgroundStyle)
    : LDTableViewCell(style, std::move(reuseIdentifier), tableStyle, LDCellBackgroundStyle::button) {}

LDTableViewButtonCell::LDTableViewButtonCell(std::string reuseIdentifier)
    : LDTableViewButtonCell(SysTableViewCellStyle::defaultStyle, std::move(reuseIdentifier)) {}

void LDTableViewButtonCell::didConstruct() {
    LDTableViewCell::didConstruct();
    // Adds the button trait to those already set instead of replacing them.
    setAccessibilityTraits(accessibilityTraits() | SysAccessibilityTraitButton);
    Ref<SysLabel> title = textLabel();
    title->setMinimumFontSize(12.0);
    title->setAdjustsFontSizeToFitWidth(true);
    title->setLineBreakMode(TyLineBreakMode::truncateTail);
    title->setTextAlignment(SysTextAlignment::center);
    title->setBackgroundColor(SysColor::clearColor());
    title->setBaselineAdjustment(SysBaselineAdjustment::alignCenters);
}

void LDTableViewButtonCell::updateTitleColors() {
    // Without a theme the title keeps its present colours; the same goes for the font in
    // `updateFont`.
    const Ref<LDUITheme>& look = theme();
    if (!look)
        return;
    Ref<SysLabel> title = textLabel();
    // The highlight wins over the header appearance, which matters only for the resting title
    // colour.
    if (isHighlighted()) {
        title->setTextColor(look->color(LDThemeColor::highlightedButtonTitleColor));
        title->setShadowColor(look->color(LDThemeColor::shadowColor));
    } else {
        title->setTextColor(look->color(_useHeaderViewAppearance ? LDThemeColor::headerButtonTitleColor
                                                                 : LDThemeColor::buttonTitleColor));
        title->setShadowColor(look->color(LDThemeColor::buttonTitleEmbossColor));
    }
}

void LDTableViewButtonCell::updateFont() {
    const Ref<LDUITheme>& look = theme();
    if (!look)
        return;
    textLabel()->setFont(look->font(backgroundStyle() == LDCellBackgroundStyle::smallButton
                                        ? LDThemeFont::boldSmallTitleFont
                                        : LDThemeFont::boldTitleFont));
}

void LDTableViewButtonCell::setBackgroundStyle(LDCellBackgroundStyle style) {
    LDTableViewCell::setBackgroundStyle(style);
    // The font depends on the style just stored: `smallButton` takes the small bold font, other
    // styles the normal one. During construction this does nothing, as the theme is still missing.
    updateFont();
}

void LDTableViewButtonCell::setTheme(Ref<LDUITheme> theme) {
    LDTableViewCell::setTheme(std::move(theme));
    // `this->` is needed because the parameter hides the method, and the parameter has been moved
    // from by now.
    if (!this->theme())
        return;
    updateFont();
    updateTitleColors();
    textLabel()->setShadowOffset({0, 1.0});
}

void LDTableViewButtonCell::setUseHeaderViewAppearance(bool use) {
    if (use == _useHeaderViewAppearance)
        return;
    _useHeaderViewAppearance = use;
    updateTitleColors();
}

void LDTableViewButtonCell::setHighlightedAnimated(bool highlighted, bool animated) {
    LDTableViewCell::setHighlightedAnimated(highlighted, animated);
    // Must follow the base call, since the colours are chosen by `isHighlighted()`.
    updateTitleColors();
}

void LDTableViewButtonCell::configureBackgroundView() {
    if (!theme())
        return;
    // Replaces the base's choice of backgrounds. The selected one is installed whatever the
    // selection style, and `installBackground` gives both the current button style.
    installBackground(LDCellBackgroundView::buttonCellBackgroundWithTheme(theme()), false);
    installBackground(LDCellBackgroundView::selectedButtonCellBackgroundWithTheme(theme()), true);
}

void LDTableViewButtonCell::layoutSubviews() {
    LDTableViewCell::layoutSubviews();
    if (!backgroundView())
        return;
    // The base call has already applied the background insets, so the title follows the final
    // size. A background of 300 by 46 gives a title of 260 by 30 at (20, 10), leaving 20 on either
    // side and 6 below.
    DwRect b = backgroundView()->bounds();
    textLabel()->setFrame({b.origin.x + 20, b.origin.y + 10, b.size.width - 40, b.size.height - 16});
}

} // namespace ludora
