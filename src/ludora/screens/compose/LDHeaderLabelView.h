#pragma once

#include "ludora/host/ui/SysView.h"

#include <optional>
#include <string>

namespace ludora {

class LDUITheme;
class SysFont;

/// The leading label of a compose header ("To:"), drawn at the view's top left in the theme's
/// header font and secondary label colour.
class LDHeaderLabelView : public SysView {
public:
    using SysView::SysView;

    void drawRect(const DwRect& rect) override;

    const std::optional<std::string>& label() const { return _label; }
    /// Lays out and draws again only when the text differs.
    void setLabel(std::optional<std::string> label);
    bool isLabelHighlighted() const { return _highlighted; }
    /// The label looks the same either way; the flag is kept for the owner.
    void setLabelHighlighted(bool highlighted);

    const Ref<LDUITheme>& theme() const { return _theme; }
    void setTheme(Ref<LDUITheme> theme) { _theme = std::move(theme); }

    /// The font the label is drawn and measured in.
    static Ref<SysFont> labelFont(const Ref<LDUITheme>& theme);

private:
    std::optional<std::string> _label;
    Ref<LDUITheme> _theme;
    bool _highlighted = false;
};

} // namespace ludora
