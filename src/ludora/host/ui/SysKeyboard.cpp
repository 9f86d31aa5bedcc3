/*
 * Works out whether the on-screen keyboard is up and where it stands, and posts notices when that
 * changes. Changes of the edited input or the height only schedule an update on the main queue;
 * the update compares the present state with what was last posted.
 */
#include "ludora/host/ui/SysKeyboard.h"

#include "ludora/host/base/SysNotificationCenter.h"
#include "ludora/host/base/SysQueue.h"
#include "ludora/host/device/SysScreen.h"
#include "ludora/host/ui/SysRectValue.h"
#include "ludora/host/ui/SysTextInput.h"
#include "ludora/host/ui/SysViewAnimation.h"
#include "ludora/host/ui/SysWindow.h"

namespace ludora {

namespace {

constexpr double animationSeconds = 0.25;

} // namespace

Ref<SysKeyboard> SysKeyboard::automaticKeyboard() {
    // The reference is allocated and never freed, so the keyboard is not destroyed during static
    // destruction at exit.
    static auto* keyboard = new Ref<SysKeyboard>(make<SysKeyboard>());
    return *keyboard;
}

Ref<SysResponder> SysKeyboard::activeInput() const {
    Ref<SysResponder> input = _active.lock();
    auto* text = dynamic_cast<SysTextInput*>(input.get());
    // Having begun editing is not enough: the input must still be editing, be first responder and
    // sit in the key window, all checked anew on each call.
    if (!text || !text->isEditingText() || !input->isFirstResponder())
        return nullptr;
    Ref<SysWindow> window = input->windowForFirstResponder();
    return window && window->isKeyWindow() ? input : nullptr;
}

bool SysKeyboard::isVisible() const {
    return _height > 0 && activeInput() != nullptr;
}

DwRect SysKeyboard::frame() const {
    return frameForHeight(_height);
}

DwRect SysKeyboard::frameForHeight(double height) {
    if (height <= 0)
        return {};
    // The strip lies along the edge that the orientation makes the bottom. On a 320 by 480 screen,
    // height 216 gives {0, 264, 320, 216} by default, and height 162 in landscapeRight gives {158,
    // 0, 162, 480}.
    DwRect screen = SysScreen::mainScreenBounds();
    switch (SysScreen::statusBarOrientation()) {
    case SysInterfaceOrientation::portraitUpsideDown:
        return {0, 0, screen.width(), height};
    case SysInterfaceOrientation::landscapeLeft:
        return {0, 0, height, screen.height()};
    case SysInterfaceOrientation::landscapeRight:
        return {screen.width() - height, 0, height, screen.height()};
    default:
        return {0, screen.height() - height, screen.width(), height};
    }
}

void SysKeyboard::setHeight(double height) {
    _height = std::max(0.0, height);
    scheduleUpdate();
}

void SysKeyboard::putAway() {
    Ref<SysWindow> window = SysWindow::keyWindow();
    Ref<SysResponder> first = window ? window->firstResponder() : nullptr;
    if (dynamic_cast<SysTextInput*>(first.get()))
        first->resignFirstResponder();
}

void SysKeyboard::setCaretHidden(bool hidden) {
    Ref<SysResponder> input = _active.lock();
    if (auto* text = dynamic_cast<SysTextInput*>(input.get()))
        text->setCaretHiddenByKeyboard(hidden);
}

void SysKeyboard::textInputDidBeginEditing(const Ref<SysResponder>& input) {
    _active = input;
    scheduleUpdate();
}

void SysKeyboard::textInputDidEndEditing(const Ref<SysResponder>& input) {
    // An end reported by an earlier input must not clear one that has begun since.
    if (_active.lock() == input)
        _active.reset();
    scheduleUpdate();
}

void SysKeyboard::scheduleUpdate() {
    // Decided at the end of the turn, so that moving from one input to the next, which ends one
    // editing before the next begins, keeps the keyboard up without notices.
    if (_updateScheduled)
        return;
    _updateScheduled = true;
    Ref<SysKeyboard> keep = self<SysKeyboard>();
    SysQueue::main()->async([keep] {
        // Cleared first, so that a change made while the update runs schedules another.
        keep->_updateScheduled = false;
        keep->update();
    });
}

void SysKeyboard::update() {
    bool visible = isVisible();
    // A height change while shown posts the show notice again with the new frame.
    if (visible && (!_shownPosted || _postedHeight != _height)) {
        _shownPosted = true;
        _postedHeight = _height;
        post(SysKeyboardWillShowNotification, frame());
    } else if (!visible && _shownPosted) {
        _shownPosted = false;
        // Uses the posted height, as the current one may already be 0 and would give an empty
        // frame.
        post(SysKeyboardWillHideNotification, frameForHeight(_postedHeight));
    }
}

void SysKeyboard::post(const char* name, DwRect end) {
    // Compares addresses, not text, so callers must pass the constant itself.
    if (name == SysKeyboardWillHideNotification) {
        // It leaves through the edge it stands on.
        DwRect screen = SysScreen::mainScreenBounds();
        // The edge is told from the frame: y above 0 means bottom, x above 0 right, narrower than
        // the screen left, else top. So {0, 0, 162, 480} on a 320-wide screen moves to x = -162.
        if (end.origin.y > 0)
            end.origin.y = screen.height();
        else if (end.origin.x > 0)
            end.origin.x = screen.width();
        else if (end.width() < screen.width())
            end.origin.x = -end.width();
        else
            end.origin.y = -end.height();
    }
    SysDictionary info{
        {SysKeyboardFrameEndUserInfoKey, make<SysRectValue>(end)},
        {SysKeyboardAnimationDurationUserInfoKey, animationSeconds},
        {SysKeyboardAnimationCurveUserInfoKey, int(SysViewAnimationCurve::easeInOut)},
    };
    SysNotificationCenter::defaultCenter().post(name, self<SysKeyboard>(), std::move(info));
}

} // namespace ludora
