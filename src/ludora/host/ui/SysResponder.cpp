/*
 * Gives responders their default behaviour: taking and giving up first responder status, passing
 * input on, and finding who handles an action. The window holds the one first responder, so status
 * is read from there and not kept in the responder. Input and undo requests climb through
 * `nextResponder` until something answers or the chain ends.
 */
#include "ludora/host/ui/SysResponder.h"

#include "ludora/host/ui/SysWindow.h"

namespace ludora {

// This responder's own willingness is checked before the current one is disturbed. If the current
// one refuses to resign, nothing changes.
bool SysResponder::becomeFirstResponder() {
    if (isFirstResponder())
        return true;
    Ref<SysWindow> window = windowForFirstResponder();
    if (!window || !canBecomeFirstResponder())
        return false;
    if (Ref<SysResponder> current = window->firstResponder()) {
        if (!current->canResignFirstResponder())
            return false;
        if (!current->resignFirstResponder())
            return false;
    }
    window->setFirstResponder(self<SysResponder>());
    return true;
}

// Also returns true when this was not the first responder; the window's slot is cleared just when
// it holds this object.
bool SysResponder::resignFirstResponder() {
    if (!canResignFirstResponder())
        return false;
    Ref<SysWindow> window = windowForFirstResponder();
    if (window && window->firstResponder().get() == this)
        window->setFirstResponder(nullptr);
    return true;
}

Ref<SysUndoManager> SysResponder::undoManager() const {
    Ref<SysResponder> next = nextResponder();
    return next ? next->undoManager() : nullptr;
}

bool SysResponder::isFirstResponder() const {
    Ref<SysWindow> window = windowForFirstResponder();
    return window && window->firstResponder().get() == this;
}

// The base version handles nothing itself; a touch that reaches the end of the chain is dropped,
// as in the three methods below.
void SysResponder::touchesBeganWithEvent(const SysTouchSet& touches, const Ref<SysEvent>& event) {
    if (Ref<SysResponder> next = nextResponder())
        next->touchesBeganWithEvent(touches, event);
}

void SysResponder::touchesMovedWithEvent(const SysTouchSet& touches, const Ref<SysEvent>& event) {
    if (Ref<SysResponder> next = nextResponder())
        next->touchesMovedWithEvent(touches, event);
}

void SysResponder::touchesEndedWithEvent(const SysTouchSet& touches, const Ref<SysEvent>& event) {
    if (Ref<SysResponder> next = nextResponder())
        next->touchesEndedWithEvent(touches, event);
}

void SysResponder::touchesCancelledWithEvent(const SysTouchSet& touches, const Ref<SysEvent>& event) {
    if (Ref<SysResponder> next = nextResponder())
        next->touchesCancelledWithEvent(touches, event);
}

// False means that nothing further up the chain took the key.
bool SysResponder::handleKeyDown(const SysInputEvent& event) {
    Ref<SysResponder> next = nextResponder();
    return next && next->handleKeyDown(event);
}

bool SysResponder::handleKeyUp(const SysInputEvent& event) {
    Ref<SysResponder> next = nextResponder();
    return next && next->handleKeyUp(event);
}

bool SysResponder::handleText(const std::string& text) {
    Ref<SysResponder> next = nextResponder();
    return next && next->handleText(text);
}

bool SysResponder::handleMarkedText(const std::string& text) {
    Ref<SysResponder> next = nextResponder();
    return next && next->handleMarkedText(text);
}

bool SysResponder::handleWheel(const SysInputEvent& event) {
    Ref<SysResponder> next = nextResponder();
    return next && next->handleWheel(event);
}

bool SysResponder::canPerformActionWithSender(const SysActionKey& action, const Ref<SysObject>&) const {
    return handlerFor(action) != nullptr;
}

// Keys are compared by address, not content, so a lookup must use the same key object as the
// entry. The first match wins.
std::shared_ptr<void> SysResponder::handlerFor(const SysActionKey& action) const {
    for (const ActionEntry& entry : _actions)
        if (entry.key == &action)
            return entry.handler;
    return nullptr;
}

// The search starts with this responder itself, so the nearest one that can perform the action is
// chosen.
Ref<SysResponder> SysResponder::targetForActionWithSender(const SysActionKey& action, const Ref<SysObject>& sender) {
    for (Ref<SysResponder> responder = self<SysResponder>(); responder; responder = responder->nextResponder())
        if (responder->canPerformActionWithSender(action, sender))
            return responder;
    return nullptr;
}

} // namespace ludora
