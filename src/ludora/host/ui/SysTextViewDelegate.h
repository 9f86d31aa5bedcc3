#pragma once

#include "ludora/host/base/SysObject.h"

namespace ludora {

class SysTextView;

/// What a text view tells as it is edited and scrolled; every operation is optional. Text set by
/// code is reported to none of them.
class SysTextViewDelegate {
public:
    virtual ~SysTextViewDelegate() = default;

    /// The view became first responder and takes typing; the caret may be placed from here.
    virtual void textViewDidBeginEditing(const Ref<SysTextView>&) {}
    virtual void textViewDidEndEditing(const Ref<SysTextView>&) {}
    /// After each change the user made; the content size is already that of the new text.
    virtual void textViewDidChange(const Ref<SysTextView>&) {}
    /// After each change of the content offset, also one made by code or by the view itself.
    virtual void scrollViewDidScroll(const Ref<SysTextView>&) {}
};

} // namespace ludora
