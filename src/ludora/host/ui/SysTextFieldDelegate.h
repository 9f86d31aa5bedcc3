#pragma once

#include "ludora/host/base/SysObject.h"

#include <string>

namespace ludora {

class SysKeyboard;
class SysTextField;

/// What a text field asks and tells as it is edited; every operation is optional. The order for
/// one editing: should-become and did-become first responder; for each user change a keyboard
/// question first (should-insert before each typed character or paste, should-delete before each
/// deletion, also in an empty field); selection changes that the user made; should-return on
/// Return; did-resign as editing ends, also when another responder takes over. Text set by code
/// calls none of these.
class SysTextFieldDelegate {
public:
    virtual ~SysTextFieldDelegate() = default;

    virtual bool textFieldShouldBecomeFirstResponder(const Ref<SysTextField>&) { return true; }
    virtual void textFieldDidBecomeFirstResponder(const Ref<SysTextField>&) {}
    virtual void textFieldDidResignFirstResponder(const Ref<SysTextField>&) {}
    /// Answers whether Return ends the editing (the field then sends its did-end-on-exit actions).
    virtual bool textFieldShouldReturn(const Ref<SysTextField>&) { return true; }
    /// `text` is about to be inserted at the caret (over the selection); false drops it.
    virtual bool keyboardInputShouldInsertTextIsMarkedText(const Ref<SysKeyboard>&, const std::string& /*text*/,
                                                           bool /*isMarkedText*/) {
        return true;
    }
    /// The delete key was pressed; false keeps the text as it is.
    virtual bool keyboardInputShouldDelete(const Ref<SysKeyboard>&) { return true; }
    virtual void keyboardInputChangedSelection(const Ref<SysKeyboard>&) {}
};

} // namespace ludora
