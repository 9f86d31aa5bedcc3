// The class-wide looks that the theme sets up for host bars and controls.

#include "ludora/host/ui/SysAppearance.h"
#include "ludora/look/theme/LDNavigationAppearance.h"
#include "ludora/look/theme/LDSearchBarAppearance.h"
#include "ludora/look/theme/LDUITheme.h"

#include <mutex>

namespace ludora {

namespace {

constexpr SysAppearance::Scope inside = &LDNavigationControllerAppearance;
constexpr SysBarMetrics barMetrics[] = {SysBarMetrics::defaultMetrics, SysBarMetrics::landscapePhone};

void applyBarButtons(const LDUITheme& theme) {
    for (unsigned state : {SysControlStateNormal, SysControlStateHighlighted})
        for (SysBarMetrics metrics : barMetrics) {
            SysAppearance::setBarButtonItemBackgroundImageForStateBarMetrics(
                inside, theme.navbarButtonForControlStateBarMetrics(state, metrics), state, metrics);
            SysAppearance::setBarButtonItemBackButtonBackgroundImageForStateBarMetrics(
                inside, theme.navbarBackButtonForControlStateBarMetrics(state, metrics), state, metrics);
        }
}

void applySegmentedControls(const LDUITheme& theme) {
    Ref<SysFont> font = theme.font(LDThemeFont::boldInfoFont);
    Ref<SysColor> shadow = theme.color(LDThemeColor::shadowColor);
    SysAppearance::setSegmentedControlTitleTextAttributesForState(
        inside, {font, theme.color(LDThemeColor::inactiveSegmentedControlLabelColor), shadow, DwSize{0, -1}},
        SysControlStateNormal);
    for (unsigned state : {SysControlStateSelected, SysControlStateHighlighted, SysControlStateDisabled})
        SysAppearance::setSegmentedControlTitleTextAttributesForState(
            inside, {font, theme.color(LDThemeColor::activeSegmentedControlLabelColor), shadow, DwSize{0, -1}}, state);
    for (SysBarMetrics metrics : barMetrics)
        for (unsigned state :
             {SysControlStateNormal, SysControlStateSelected, SysControlStateHighlighted, SysControlStateDisabled})
            SysAppearance::setSegmentedControlBackgroundImageForStateBarMetrics(
                inside, theme.segmentedControlBackgroundForControlStateBarMetrics(state, metrics), state, metrics);
    for (SysBarMetrics metrics : barMetrics) {
        Ref<SysImage> normal = theme.segmentedControlDividerForControlStateBarMetrics(SysControlStateNormal, metrics);
        Ref<SysImage> selected =
            theme.segmentedControlDividerForControlStateBarMetrics(SysControlStateSelected, metrics);
        SysAppearance::setSegmentedControlDividerImage(inside, normal, SysControlStateNormal, SysControlStateNormal,
                                                       metrics);
        SysAppearance::setSegmentedControlDividerImage(inside, selected, SysControlStateSelected, SysControlStateNormal,
                                                       metrics);
        SysAppearance::setSegmentedControlDividerImage(inside, selected, SysControlStateNormal, SysControlStateSelected,
                                                       metrics);
    }
}

} // namespace

void LDApplySearchBarTheme(const LDUITheme& theme) {
    SysSearchBarAppearance& look = LDSearchBarClassAppearance();
    look.setBackgroundImage(theme.image(LDThemeImage::toolbarBackgroundImage));
    look.setSearchFieldBackgroundImageForState(theme.image(LDThemeImage::searchbarBezelImage), SysControlStateNormal);
}

void LDUITheme::applyStartupTheme() const {
    SysAppearance::setTabBarBackgroundImage(image(LDThemeImage::tabbarPortraitImage));
    SysAppearance::setTabBarSelectionIndicatorImage(image(LDThemeImage::tabbarActiveTabImage));
    SysAppearance::setTabBarItemTitleTextAttributesForState(
        {nullptr, SysColor::whiteColor(), SysColor::colorWithWhiteAlpha(0, 0.6), std::nullopt}, SysControlStateNormal);

    SysAppearance::setNavigationBarTitleTextAttributes(
        inside, {nullptr, SysColor::whiteColor(), SysColor::colorWithWhiteAlpha(0, 0.5), DwSize{0, -1}});
    SysAppearance::setNavigationBarBackgroundImageForBarMetrics(inside, image(LDThemeImage::navbarPortraitImage),
                                                                SysBarMetrics::defaultMetrics);
    SysAppearance::setNavigationBarBackgroundImageForBarMetrics(inside, image(LDThemeImage::navbarLandscapeImage),
                                                                SysBarMetrics::landscapePhone);
}

void LDUITheme::applyTheme() const {
    static std::once_flag once;
    std::call_once(once, [this] {
        applyStartupTheme();
        applyBarButtons(*this);
        applySegmentedControls(*this);
        LDApplySearchBarTheme(*this);
    });
}

} // namespace ludora
