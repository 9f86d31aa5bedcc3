/*
 * Sets a navigation bar's title look, backgrounds and button pictures from a theme, then passes
 * the theme on to the search bars. `_ldApplyTheme` takes the same path with the normal style, so a
 * change to the shared steps reaches both entry points.
 */
#include "ludora/controls/LDNavigationBarAdditions.h"

#include "ludora/host/device/SysScreen.h"
#include "ludora/look/theme/LDSearchBarAppearance.h"
#include "ludora/look/theme/LDUITheme.h"

namespace ludora {

namespace {

constexpr SysBarMetrics barMetrics[] = {SysBarMetrics::defaultMetrics, SysBarMetrics::landscapePhone};
constexpr unsigned buttonStates[] = {SysControlStateHighlighted, SysControlStateNormal};

} // namespace

void _ldApplyThemeNavbarStyle(SysNavigationBar& bar, const Ref<LDUITheme>& theme, int navbarStyle) {
    // Without a theme nothing changes, not even the title's colours, which do not come from it.
    if (!theme)
        return;
    bar.setTitleTextAttributes({nullptr, SysColor::whiteColor(), SysColor::colorWithWhiteAlpha(0, 0.5), DwSize{0, -1}});

    // Both conditions must hold: the form sheet style on a handset falls through to the normal
    // pictures. A sheet uses one picture for both metrics, the normal bar one for each.
    if (navbarStyle == int(LDNavbarStyle::formSheet) && SysScreen::isPad()) {
        bar.setOpaque(false);
        Ref<SysImage> sheet = theme->image(LDThemeImage::formSheetNavbarBackground);
        for (SysBarMetrics metrics : barMetrics)
            bar.setBackgroundImageForBarMetrics(sheet, metrics);
    } else {
        bar.setBackgroundImageForBarMetrics(theme->image(LDThemeImage::navbarPortraitImage),
                                            SysBarMetrics::defaultMetrics);
        bar.setBackgroundImageForBarMetrics(theme->image(LDThemeImage::navbarLandscapeImage),
                                            SysBarMetrics::landscapePhone);
    }

    // Two states by two metrics make four pictures; the back button has four of its own.
    for (unsigned state : buttonStates)
        for (SysBarMetrics metrics : barMetrics)
            bar.setButtonBackgroundImageForStateBarMetrics(theme->navbarButtonForControlStateBarMetrics(state, metrics),
                                                           state, metrics);
    for (unsigned state : buttonStates)
        for (SysBarMetrics metrics : barMetrics)
            bar.setBackButtonBackgroundImageForStateBarMetrics(
                theme->navbarBackButtonForControlStateBarMetrics(state, metrics), state, metrics);

    LDApplySearchBarTheme(*theme);
}

void _ldApplyTheme(SysNavigationBar& bar, const Ref<LDUITheme>& theme) {
    _ldApplyThemeNavbarStyle(bar, theme, int(LDNavbarStyle::normal));
}

} // namespace ludora
