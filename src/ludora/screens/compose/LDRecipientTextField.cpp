/*
 * Dresses a host text field in theme colours and diverts plain arrow keys. Colours are looked up
 * through theme() at each use, so a field without its own theme follows the shared one; other keys
 * take the host's usual path.
 */
#include "ludora/screens/compose/LDRecipientTextField.h"

#include "ludora/host/ui/SysLabel.h"
#include "ludora/look/theme/LDUITheme.h"

namespace ludora {

Ref<LDUITheme> LDRecipientTextField::theme() const {
    return _theme ? _theme : LDUITheme::sharedTheme();
}

void LDRecipientTextField::setTheme(Ref<LDUITheme> theme) {
    if (theme == _theme)
        return;
    _theme = std::move(theme);
    setNeedsDisplay();
}

bool LDRecipientTextField::handleKeyDown(const SysInputEvent& event) {
    bool arrow = event.key == SysKeyCode::left || event.key == SysKeyCode::right;
    // Only a bare arrow on the focused field is diverted, and the target's answer is final: false
    // from it doesn't hand the key back to the field. Shift with left still reaches the host
    // field.
    if (arrow && event.modifiers == SysKeyModifierNone && isFirstResponder())
        if (Ref<SysDefaultKeyboardInput> target = arrowKeyTarget())
            return target->_handleKeyEvent(event);
    return SysTextField::handleKeyDown(event);
}

Ref<SysColor> LDRecipientTextField::_placeholderColor() const {
    return theme()->color(LDThemeColor::placeholderTextColor);
}

void LDRecipientTextField::drawPlaceholderInRect(const DwRect& rect) {
    const Ref<SysLabel>& label = _placeholderLabel();
    label->setShadowColor(theme()->color(LDThemeColor::embossColor));
    label->setShadowOffset({0, 1});
    SysTextField::drawPlaceholderInRect(rect);
}

} // namespace ludora
