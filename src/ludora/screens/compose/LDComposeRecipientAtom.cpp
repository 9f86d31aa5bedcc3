/*
 * Turns touches and arrow keys on one recipient's atom into requests to a weakly held delegate.
 * The atom never selects itself: a finished touch or an unmodified arrow key hands the atom to the
 * delegate, which decides what becomes selected. Once the delegate is gone, those requests do
 * nothing.
 */
#include "ludora/screens/compose/LDComposeRecipientAtom.h"

#include "ludora/screens/compose/LDComposeRecipient.h"

namespace ludora {

LDComposeRecipientAtom::LDComposeRecipientAtom(const DwRect& frame, Ref<LDComposeRecipient> recipient,
                                               Ref<LDUITheme> theme)
    : LDAtomView(frame, std::move(theme))
    , _recipient(std::move(recipient)) {}

LDComposeRecipientAtom::~LDComposeRecipientAtom() = default;

std::optional<std::string> LDComposeRecipientAtom::title() const {
    if (!_recipient)
        return std::nullopt;
    return _recipient->displayString();
}

// Empty overrides, so these phases stop at the atom; only the end of a touch acts.
void LDComposeRecipientAtom::touchesBeganWithEvent(const SysTouchSet&, const Ref<SysEvent>&) {}
void LDComposeRecipientAtom::touchesMovedWithEvent(const SysTouchSet&, const Ref<SysEvent>&) {}
void LDComposeRecipientAtom::touchesCancelledWithEvent(const SysTouchSet&, const Ref<SysEvent>&) {}

void LDComposeRecipientAtom::touchesEndedWithEvent(const SysTouchSet&, const Ref<SysEvent>&) {
    if (selected())
        return;
    if (auto delegate = _delegate.lock())
        delegate->selectComposeRecipientAtom(self<LDComposeRecipientAtom>());
}

void LDComposeRecipientAtom::moveLeft() {
    if (auto delegate = _delegate.lock())
        delegate->composeRecipientAtomSelectPrevious(self<LDComposeRecipientAtom>());
}

void LDComposeRecipientAtom::moveRight() {
    if (auto delegate = _delegate.lock())
        delegate->composeRecipientAtomSelectNext(self<LDComposeRecipientAtom>());
}

bool LDComposeRecipientAtom::_handleKeyEvent(const SysInputEvent& event) {
    if (event.modifiers == SysKeyModifierNone) {
        if (event.key == SysKeyCode::left) {
            moveLeft();
            // The arrow counts as handled even when the delegate is gone or has no neighbour to
            // select, so it does not fall through to the base class.
            return true;
        }
        if (event.key == SysKeyCode::right) {
            moveRight();
            return true;
        }
    }
    return LDAtomView::_handleKeyEvent(event);
}

} // namespace ludora
