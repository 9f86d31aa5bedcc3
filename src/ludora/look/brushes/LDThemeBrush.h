#pragma once

#include "ludora/look/brushes/LDBrush.h"

namespace ludora {

class LDUITheme;

/// A brush that draws with the pictures and colours of a theme.
class LDThemeBrush : public LDBrush {
public:
    Ref<LDBrush> copy() const override { return copyAs<LDThemeBrush>(); }

    const Ref<LDUITheme>& theme() const { return _theme; }
    void setTheme(Ref<LDUITheme> theme) { _theme = std::move(theme); }

protected:
    void copyFieldsTo(LDBrush& brush) const override {
        LDBrush::copyFieldsTo(brush);
        static_cast<LDThemeBrush&>(brush)._theme = _theme;
    }

private:
    Ref<LDUITheme> _theme;
};

} // namespace ludora
