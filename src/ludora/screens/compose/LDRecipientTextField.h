#pragma once

#include "ludora/host/ui/SysDefaultKeyboardInput.h"
#include "ludora/host/ui/SysTextField.h"

namespace ludora {

class LDUITheme;

/// The text field of the recipient field, where addresses are typed. Its placeholder takes the
/// theme's colour and emboss. Like every host text field it asks its delegate before it becomes
/// first responder, and stays as it is when refused.
///
/// The field keeps the keyboard while an atom is selected: the selected atom stands as the first
/// responder for the left and right arrows (without modifiers), which go to it instead of moving
/// the caret.
class LDRecipientTextField : public SysTextField {
public:
    using SysTextField::SysTextField;

    /// The view that takes the arrows now; none lets the field move its caret.
    void setArrowKeyTarget(WeakRef<SysDefaultKeyboardInput> target) { _arrowKeyTarget = std::move(target); }
    Ref<SysDefaultKeyboardInput> arrowKeyTarget() const { return _arrowKeyTarget.lock(); }
    bool handleKeyDown(const SysInputEvent& event) override;

    /// Its own theme, or the shared one when none is set.
    Ref<LDUITheme> theme() const;
    void setTheme(Ref<LDUITheme> theme);

    Ref<SysColor> _placeholderColor() const override;
    void drawPlaceholderInRect(const DwRect& rect) override;

private:
    Ref<LDUITheme> _theme;
    WeakRef<SysDefaultKeyboardInput> _arrowKeyTarget;
};

} // namespace ludora
