#pragma once

#include "ludora/host/ui/SysSearchField.h"

namespace ludora {

class LDUITheme;

/// A search field on the theme's bezel, its text inset to clear the bezel's glass and rim.
class LDSearchField : public SysSearchField {
public:
    /// As high as the bezel, without a border, the bezel also its disabled background.
    explicit LDSearchField(const Ref<LDUITheme>& theme);

    DwRect textRectForBounds(const DwRect& bounds) const override;
    DwRect editingRectForBounds(const DwRect& bounds) const override;
};

} // namespace ludora
