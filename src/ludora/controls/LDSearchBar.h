#pragma once

#include "ludora/host/ui/SysSearchBar.h"

namespace ludora {

class LDUITheme;

/// The search bar of the library's screens: in the embedded look, dressed by the class-wide look
/// that the theme sets for it (`LDSearchBarClassAppearance`).
class LDSearchBar : public SysSearchBar {
public:
    using SysSearchBar::SysSearchBar;

    /// A bar with the theme and the embedded look.
    static Ref<LDSearchBar> searchBarWithTheme(Ref<LDUITheme> theme);

    const Ref<LDUITheme>& theme() const { return _theme; }
    void setTheme(Ref<LDUITheme> theme) { _theme = std::move(theme); }

    /// Only takes the cancel button out of the bar; the bar keeps it for the next time it shows.
    void _destroyCancelButton() override;
    std::type_index appearanceClass() const override;

private:
    Ref<LDUITheme> _theme;
};

} // namespace ludora
