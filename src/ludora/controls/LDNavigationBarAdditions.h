#pragma once

#include "ludora/host/ui/SysNavigationBar.h"

namespace ludora {

class LDUITheme;

/// The bar's look: the normal one, or that of a form sheet's bar.
enum class LDNavbarStyle { normal = 0, formSheet = 1 };

/// Dresses the bar in the theme's art: its title attributes, its background for the default and
/// the landscape bar (a form sheet's own on a tablet, where the bar is then not opaque), and the
/// backgrounds of its buttons and back button. It also sets the class-wide look of the library's
/// search bars. Any style but the form sheet's is the normal one.
void _ldApplyThemeNavbarStyle(SysNavigationBar& bar, const Ref<LDUITheme>& theme, int navbarStyle);
/// The same in the normal style.
void _ldApplyTheme(SysNavigationBar& bar, const Ref<LDUITheme>& theme);

} // namespace ludora
