#pragma once

#include "ludora/host/ui/SysSegmentedControl.h"

namespace ludora {

class LDUITheme;

/// Gives the control its whole look from the theme at once: the bold info font, and for each
/// state the theme's segment background and divider (those of the landscape bar for a small
/// control), label colour and shadow. The disabled state has no art of its own.
void _ldApplyTheme(SysSegmentedControl& control, const Ref<LDUITheme>& theme);

} // namespace ludora
