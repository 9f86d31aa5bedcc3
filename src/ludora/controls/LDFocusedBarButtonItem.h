#pragma once

#include "ludora/host/ui/SysBarButtonItem.h"

#include <string>

namespace ludora {

class LDFocusButton;
class LDUITheme;

/// A bar button item whose custom view is an `LDFocusButton` with the title. A tap on the button
/// sends the item's target its action; changing the target or the action keeps the button in step.
class LDFocusedBarButtonItem : public SysBarButtonItem {
public:
    /// The button is 30 points high (24 on a handset whose status bar is in landscape) and as wide
    /// as the title in the theme's bold header label font at 12 points, plus 20.
    LDFocusedBarButtonItem(const std::string& title, const Ref<LDUITheme>& theme, const Ref<SysResponder>& target,
                           const SysAction<>* action);

    /// The custom view.
    Ref<LDFocusButton> button() const;

    /// Also the button's normal title; the button keeps its width.
    void setTitle(std::string title) override;
    void setTarget(const Ref<SysResponder>& target) override;
    void setTargetAction(const SysAction<>* action) override;
};

} // namespace ludora
