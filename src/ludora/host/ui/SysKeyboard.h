#pragma once

#include "ludora/host/base/SysObject.h"
#include "ludora/host/draw/DwGeometry.h"

#include <string>

namespace ludora {

class SysResponder;

// The notices of the automatic keyboard, posted on the main thread with the keyboard as object.
// Their user information holds the frame it ends at (a SysRectValue, in points of the unturned
// screen), the animation's duration in seconds (a number) and its curve (a SysViewAnimationCurve
// as a number).
inline constexpr const char* SysKeyboardWillShowNotification = "SysKeyboardWillShowNotification";
inline constexpr const char* SysKeyboardWillHideNotification = "SysKeyboardWillHideNotification";
inline constexpr const char* SysKeyboardFrameEndUserInfoKey = "SysKeyboardFrameEndUserInfoKey";
inline constexpr const char* SysKeyboardAnimationDurationUserInfoKey = "SysKeyboardAnimationDurationUserInfoKey";
inline constexpr const char* SysKeyboardAnimationCurveUserInfoKey = "SysKeyboardAnimationCurveUserInfoKey";

/// The automatic keyboard: the one that would rise while a text is being typed into. The toolkit
/// types with a hardware keyboard and draws none, so by default the keyboard has height 0, is never
/// visible and posts nothing. A test (through its driver) may give it a height: it then counts as
/// shown while a text input of the key window is first responder, and posts its will-show and
/// will-hide notices as that changes, at the end of the turn (moving from one field to the next
/// posts nothing). Main thread only.
class SysKeyboard : public SysObject {
public:
    /// The one keyboard.
    static Ref<SysKeyboard> automaticKeyboard();

    bool isVisible() const;
    /// The height it has when shown, in points; 0 unless a test set one.
    double height() const { return _height; }
    /// Where it is (or would be) on the screen, in points of the unturned screen; empty at height 0.
    DwRect frame() const;
    /// For tests: a height greater than 0 lets the keyboard show, 0 takes it away. A change of
    /// height while it shows posts will-show again with the new frame.
    void setHeight(double height);

    /// Puts the keyboard away: the key window's first responder, when it is a text input, resigns.
    void putAway();
    /// The keyboard offers no corrections of its own, so there is never a pending one: accepting
    /// or removing it leaves the text exactly as typed. Kept so callers may make the last typed
    /// word final before they read the text.
    void acceptAutocorrection() {}
    void removeAutocorrection() {}
    /// Hides or shows the caret of the input being typed into.
    void setCaretHidden(bool hidden);

    /// Called by text inputs as they start and stop editing.
    void textInputDidBeginEditing(const Ref<SysResponder>& input);
    void textInputDidEndEditing(const Ref<SysResponder>& input);

private:
    Ref<SysResponder> activeInput() const;
    void scheduleUpdate();
    void update();
    void post(const char* name, DwRect end);
    static DwRect frameForHeight(double height);

    double _height = 0;
    WeakRef<SysResponder> _active;
    bool _shownPosted = false;
    double _postedHeight = 0;
    bool _updateScheduled = false;
};

} // namespace ludora
