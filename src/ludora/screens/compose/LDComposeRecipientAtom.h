#pragma once

#include "ludora/screens/compose/LDAtomView.h"
#include "ludora/screens/compose/LDComposeRecipientAtomDelegate.h"

namespace ludora {

class LDComposeRecipient;

/// The atom of one recipient in the recipient field. A touch asks the field to select it, and the
/// left and right arrows (without modifiers) move the selection while it is first responder; it
/// passes none of its touches on.
class LDComposeRecipientAtom : public LDAtomView {
public:
    LDComposeRecipientAtom(const DwRect& frame, Ref<LDComposeRecipient> recipient, Ref<LDUITheme> theme);
    ~LDComposeRecipientAtom() override;

    /// The recipient's display text.
    std::optional<std::string> title() const override;
    const Ref<LDComposeRecipient>& recipient() const { return _recipient; }
    void setDelegate(WeakRef<LDComposeRecipientAtomDelegate> delegate) { _delegate = std::move(delegate); }

    void touchesBeganWithEvent(const SysTouchSet& touches, const Ref<SysEvent>& event) override;
    void touchesMovedWithEvent(const SysTouchSet& touches, const Ref<SysEvent>& event) override;
    void touchesEndedWithEvent(const SysTouchSet& touches, const Ref<SysEvent>& event) override;
    void touchesCancelledWithEvent(const SysTouchSet& touches, const Ref<SysEvent>& event) override;
    void moveLeft();
    void moveRight();
    bool _handleKeyEvent(const SysInputEvent& event) override;

private:
    Ref<LDComposeRecipient> _recipient;
    WeakRef<LDComposeRecipientAtomDelegate> _delegate;
};

} // namespace ludora
