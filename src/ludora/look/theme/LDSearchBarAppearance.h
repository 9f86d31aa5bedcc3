#pragma once

#include "ludora/host/ui/SysSearchBar.h"

namespace ludora {

class LDUITheme;

/// Stands for the library's search bar (`LDSearchBar`, a control) where its class-wide look is
/// kept: the bar answers this type from `appearanceClass`, so that the theme can set the look.
struct LDSearchBarAppearanceClass {};

/// The class-wide look of the library's search bars.
inline SysSearchBarAppearance& LDSearchBarClassAppearance() {
    return SysSearchBar::appearanceForClass(typeid(LDSearchBarAppearanceClass));
}

/// Gives the library's search bars the theme's toolbar as their background and its bezel as their
/// field's, class-wide.
void LDApplySearchBarTheme(const LDUITheme& theme);

} // namespace ludora
