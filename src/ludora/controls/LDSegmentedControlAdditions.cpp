/*
 * Dresses a segmented control from a theme by filling one appearance value, state by state, and
 * handing it over in a single call. Without a theme it returns before touching the control, which
 * keeps the look it had.
 */
#include "ludora/controls/LDSegmentedControlAdditions.h"

#include "ludora/look/theme/LDUITheme.h"

namespace ludora {

void _ldApplyTheme(SysSegmentedControl& control, const Ref<LDUITheme>& theme) {
    if (!theme)
        return;
    SysBarMetrics metrics =
        control.controlSize() == SysControlSize::small ? SysBarMetrics::landscapePhone : SysBarMetrics::defaultMetrics;
    struct Row {
        unsigned state;
        LDThemeColor textColor;
    };
    // Only the normal state takes the inactive label colour; disabled shares the active one with
    // selected and highlighted.
    const Row rows[] = {
        {SysControlStateNormal, LDThemeColor::inactiveSegmentedControlLabelColor},
        {SysControlStateSelected, LDThemeColor::activeSegmentedControlLabelColor},
        {SysControlStateHighlighted, LDThemeColor::activeSegmentedControlLabelColor},
        {SysControlStateDisabled, LDThemeColor::activeSegmentedControlLabelColor},
    };
    SysSegmentedControlAppearance appearance;
    appearance.font = theme->font(LDThemeFont::boldInfoFont);
    for (const Row& row : rows) {
        // One picture fills two neighbouring fields of the state's entry, so it is looked up once
        // here.
        Ref<SysImage> divider = theme->segmentedControlDividerForControlStateBarMetrics(row.state, metrics);
        // The shadow falls below here, unlike the class-wide look's.
        appearance.states[row.state] = {theme->segmentedControlBackgroundForControlStateBarMetrics(row.state, metrics),
                                        divider,
                                        divider,
                                        theme->color(row.textColor),
                                        theme->color(LDThemeColor::shadowColor),
                                        DwSize{0, 1}};
    }
    control.setAppearance(std::move(appearance));
}

} // namespace ludora
