/*
 * Draws and sizes the library's themed button. A kind selects a row of a fixed table; the
 * constructor copies that row's look into the button's own fields, and updateButtonAppearance
 * turns those fields into fonts, colours, insets and ribbon images from the shared theme. Sizing
 * goes back to the table by kind, so changing the look fields alone does not change the fitted
 * size.
 */
#include "ludora/controls/LDButton.h"

#include "ludora/host/draw/SysColor.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/look/theme/LDUITheme.h"

#include <algorithm>
#include <cmath>

namespace ludora {

namespace {

/// What a kind sets, and how it sizes itself.
struct KindLook {
    bool onHeader;
    bool smallFont;
    LDButtonAppearance appearance;
    double extraWidth;
    double height;
};

// The kind's numeric value is the index, so the rows must stay in the order of the LDButtonKind
// values.
constexpr KindLook kKindLooks[] = {
    {false, false, LDButtonAppearance::largeRibbon, 60, 46},
    {true, false, LDButtonAppearance::largeRibbon, 60, 46},
    {false, true, LDButtonAppearance::smallRibbon, 40, 37},
    {true, true, LDButtonAppearance::smallRibbon, 40, 37},
    {false, true, LDButtonAppearance::smallAlternateRibbon, 40, 31},
    {true, true, LDButtonAppearance::smallAlternateRibbon, 40, 37},
    {false, false, LDButtonAppearance::smallRibbon, 40, 37},
    {true, false, LDButtonAppearance::smallRibbon, 40, 37},
};

/// The row of a kind; none for a value outside the table.
const KindLook* knownLook(LDButtonKind kind) {
    auto index = static_cast<std::int32_t>(kind);
    // The range is checked on the signed value, so a negative kind also gives nullptr.
    return index >= 0 && index < std::int32_t(std::size(kKindLooks)) ? &kKindLooks[index] : nullptr;
}

/// Values outside the table size as the first row.
const KindLook& lookOf(LDButtonKind kind) {
    const KindLook* look = knownLook(kind);
    return look ? *look : kKindLooks[0];
}

constexpr double kMinimumWidth = 80;

LDThemeImagePair ribbonOf(LDButtonAppearance appearance) {
    switch (appearance) {
    case LDButtonAppearance::smallRibbon:
        return LDThemeImagePair::smallButtonImageSelected;
    case LDButtonAppearance::smallAlternateRibbon:
        return LDThemeImagePair::smallAlternateButtonImageSelected;
    case LDButtonAppearance::largeRibbon:
        break;
    }
    return LDThemeImagePair::buttonImageSelected;
}

} // namespace

// The theme and the last argument are ignored; the look comes from the shared theme. An unknown
// kind leaves the look fields at their defaults.
LDButton::LDButton(Ref<LDUITheme>, LDButtonKind kind, bool)
    : SysButton(DwRect{0, 0, 80, 46})
    , _buttonKind(kind)
    , _appliesKind(true) {
    if (const KindLook* look = knownLook(kind)) {
        _onHeaderBackground = look->onHeader;
        _shouldUseSmallFont = look->smallFont;
        _buttonAppearance = look->appearance;
    }
}

LDButton::LDButton(NoKind, const DwRect& frame)
    : SysButton(frame) {}

void LDButton::didConstruct() {
    SysButton::didConstruct();
    // A button made from a bare frame skips this and keeps the plain SysButton look until
    // updateButtonAppearance is called.
    if (_appliesKind)
        updateButtonAppearance();
}

void LDButton::updateButtonAppearance() {
    Ref<LDUITheme> theme = LDUITheme::sharedTheme();
    Ref<SysColor> titleColor =
        theme->color(_onHeaderBackground ? LDThemeColor::headerButtonTitleColor : LDThemeColor::buttonTitleColor);

    Ref<SysFont> font;
    DwEdgeInsets insets;
    double minimumFontSize;
    if (_shouldUseSmallFont) {
        font = theme->font(LDThemeFont::boldSmallButtonTitleFont);
        insets = _buttonAppearance == LDButtonAppearance::smallAlternateRibbon ? DwEdgeInsets{1, 20, 1, 20}
                                                                               : DwEdgeInsets{8, 20, 0, 20};
        minimumFontSize = 10;
    } else {
        font = theme->font(LDThemeFont::boldTitleFont);
        insets = {10, 20, 3, 20};
        minimumFontSize = 12;
    }

    LDThemeImagePair ribbon = ribbonOf(_buttonAppearance);
    setBackgroundImageForState(theme->image(ribbon, false), SysControlStateNormal);
    setBackgroundImageForState(theme->image(ribbon, true), SysControlStateHighlighted);

    Ref<SysColor> emboss = theme->color(LDThemeColor::buttonTitleEmbossColor);
    setTitleColorForState(titleColor, SysControlStateNormal);
    setTitleColorForState(theme->color(LDThemeColor::highlightedButtonTitleColor), SysControlStateHighlighted);
    setTitleShadowColorForState(emboss, SysControlStateNormal);
    setTitleShadowColorForState(theme->color(LDThemeColor::shadowColor), SysControlStateHighlighted);
    // The theme may give no emboss colour, so it is tested before a fainter copy is made for the
    // disabled state.
    setTitleShadowColorForState(emboss ? emboss->colorWithAlphaComponent(0.3) : nullptr, SysControlStateDisabled);

    const Ref<SysLabel>& label = titleLabel();
    label->setFont(font);
    label->setMinimumFontSize(minimumFontSize);
    label->setShadowOffset({0, 1});
    label->setAdjustsFontSizeToFitWidth(true);
    setTitleEdgeInsets(insets);
    setAdjustsImageWhenHighlighted(false);
}

// Keeps a ribbon that has no top or bottom cap from being stretched in height. A picture 37 high
// in bounds 46 high is drawn 37 high, floor(9 / 2) = 4 below the top. Pictures with such caps, or
// at least as tall as the bounds, fill the bounds.
DwRect LDButton::backgroundRectForBounds(const DwRect& bounds) const {
    Ref<SysImage> picture = currentBackgroundImage();
    if (!picture || picture->capInsets().top + picture->capInsets().bottom > 0)
        return bounds;
    double height = picture->size().height;
    if (bounds.height() <= height)
        return bounds;
    return {bounds.minX(), bounds.minY() + std::floor((bounds.height() - height) / 2), bounds.width(), height};
}

DwSize LDButton::sizeThatFits(DwSize size) const {
    const KindLook& look = lookOf(_buttonKind);
    // With 60 extra, a title 100 wide gives 160, while one 10 wide gives 70 and is raised to 80.
    double width = std::max(kMinimumWidth, titleLabel()->sizeThatFits(size).width + look.extraWidth);
    // A positive width offered by the caller is a limit and may go below the minimum; zero means
    // no limit. The offered height is not applied to the result.
    if (size.width > 0 && size.width < width)
        width = size.width;
    return {width, look.height};
}

} // namespace ludora
