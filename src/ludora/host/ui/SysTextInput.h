#pragma once

#include "ludora/host/ui/SysTextInputTraits.h"

namespace ludora {

/// What the keyboard asks of the view being typed into (a text field, a text view).
class SysTextInput {
public:
    virtual ~SysTextInput() = default;

    virtual const SysTextInputTraits& textInputTraits() const = 0;
    /// Hides the caret while something else stands for the insertion point; showing it restarts
    /// its blinking.
    virtual void setCaretHiddenByKeyboard(bool hidden) = 0;
    /// Whether the view takes typing now (it is the first responder and editing).
    virtual bool isEditingText() const = 0;
};

} // namespace ludora
