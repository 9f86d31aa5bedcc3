#pragma once

#include "ludora/host/ui/SysView.h"

namespace ludora {

/// A view that takes the keys of a hardware keyboard: it can become first responder (a tap on it
/// does not make it so: its owner decides), and each key pressed while it is first responder
/// reaches `_handleKeyEvent`.
class SysDefaultKeyboardInput : public SysView {
public:
    using SysView::SysView;

    bool canBecomeFirstResponder() const override { return true; }
    bool handleKeyDown(const SysInputEvent& event) final { return _handleKeyEvent(event); }

    /// One key press: `event.key` is the key's USB HID usage code (79 right, 80 left arrow) and
    /// `event.modifiers` the modifier keys held. Answers whether the key was used; the default
    /// passes it up the responder chain.
    virtual bool _handleKeyEvent(const SysInputEvent& event) { return SysView::handleKeyDown(event); }
};

} // namespace ludora
