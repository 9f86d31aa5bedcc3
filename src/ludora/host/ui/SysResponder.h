#pragma once

#include "ludora/host/base/SysObject.h"
#include "ludora/host/ui/SysAction.h"
#include "ludora/host/ui/SysInputEvent.h"

#include <functional>
#include <memory>
#include <vector>

namespace ludora {

class SysTouch;
class SysEvent;
class SysView;
class SysWindow;
class SysUndoManager;

using SysTouchSet = std::vector<Ref<SysTouch>>;

/// Something that takes part in the responder chain: touches, keys, text and actions that one
/// responder does not take go on to its `nextResponder`.
class SysResponder : public SysObject {
public:
    /// The next one up the chain; none at its top.
    virtual Ref<SysResponder> nextResponder() const { return nullptr; }

    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool canResignFirstResponder() const { return true; }
    /// Makes this the first responder of its window, after the current one has resigned.
    /// False when it cannot, is in no window, or the current one refuses to resign.
    virtual bool becomeFirstResponder();
    virtual bool resignFirstResponder();
    bool isFirstResponder() const;
    /// The window whose first responder this may be; none for a responder outside any.
    virtual Ref<SysWindow> windowForFirstResponder() const { return nullptr; }
    /// The undo manager of this responder's edits: by default the next responder's; a window has its own.
    virtual Ref<SysUndoManager> undoManager() const;

    // Touches go to the view that was hit; these defaults pass them up the chain.
    virtual void touchesBeganWithEvent(const SysTouchSet& touches, const Ref<SysEvent>& event);
    virtual void touchesMovedWithEvent(const SysTouchSet& touches, const Ref<SysEvent>& event);
    virtual void touchesEndedWithEvent(const SysTouchSet& touches, const Ref<SysEvent>& event);
    virtual void touchesCancelledWithEvent(const SysTouchSet& touches, const Ref<SysEvent>& event);

    /// Keys and text go to the first responder. Each answers whether it was used; the defaults
    /// ask the next responder.
    virtual bool handleKeyDown(const SysInputEvent& event);
    virtual bool handleKeyUp(const SysInputEvent& event);
    virtual bool handleText(const std::string& text);
    /// The text an input method is composing; empty when the composition ends without text.
    virtual bool handleMarkedText(const std::string& text);
    /// The wheel goes to the view under the pointer.
    virtual bool handleWheel(const SysInputEvent& event);

    /// Handles `action` from now on. A responder registers its own, typically in `didConstruct`.
    template <class... Args> void handleAction(const SysAction<Args...>& action, std::function<void(Args...)> handler) {
        auto stored = std::make_shared<std::function<void(Args...)>>(std::move(handler));
        for (auto& entry : _actions)
            if (entry.key == &action) {
                entry.handler = std::move(stored);
                return;
            }
        _actions.push_back({&action, std::move(stored)});
    }
    /// Whether this responder takes the action from `sender`: by default, whether it handles it.
    virtual bool canPerformActionWithSender(const SysActionKey& action, const Ref<SysObject>& sender) const;
    /// Runs this responder's own handler; false when it has none.
    template <class... Args> bool performAction(const SysAction<Args...>& action, Args... args) {
        auto handler = std::static_pointer_cast<std::function<void(Args...)>>(handlerFor(action));
        if (!handler || !*handler)
            return false;
        auto keepAlive = self<SysResponder>();
        (*handler)(std::move(args)...);
        return true;
    }
    /// The first responder from this one up the chain that can perform the action; none when no one can.
    Ref<SysResponder> targetForActionWithSender(const SysActionKey& action, const Ref<SysObject>& sender);
    /// Sends the action up the chain from this responder. Target and sender stay alive during the call.
    /// False when no one took it.
    template <class... Args> bool sendAction(const SysAction<Args...>& action, Ref<SysObject> sender, Args... args) {
        Ref<SysResponder> target = targetForActionWithSender(action, sender);
        return target && target->performAction(action, std::move(args)...);
    }

private:
    struct ActionEntry {
        const SysActionKey* key;
        std::shared_ptr<void> handler;
    };
    std::shared_ptr<void> handlerFor(const SysActionKey& action) const;
    std::vector<ActionEntry> _actions;
};

} // namespace ludora
