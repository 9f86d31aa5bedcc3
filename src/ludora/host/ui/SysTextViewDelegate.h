#pragma once

#include "ludora/host/ui/SysScrollViewDelegate.h"

namespace ludora {

class SysTextView;

/// What a text view tells as it is edited, besides its scrolling; every operation is optional.
/// Text set by code is reported to none of them.
class SysTextViewDelegate : public SysScrollViewDelegate {
public:
    /// The view became first responder and takes typing; the caret may be placed from here.
    virtual void textViewDidBeginEditing(const Ref<SysTextView>&) {}
    virtual void textViewDidEndEditing(const Ref<SysTextView>&) {}
    /// After each change the user made; the content size is already that of the new text.
    virtual void textViewDidChange(const Ref<SysTextView>&) {}
};

} // namespace ludora
