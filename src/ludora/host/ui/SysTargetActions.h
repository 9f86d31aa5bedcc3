#pragma once

#include "ludora/host/ui/SysResponder.h"

#include <functional>
#include <vector>

namespace ludora {

/// The targets and actions of a sender (a control, a gesture recogniser), each for a set of events
/// as bits. Targets are not owned: one that has gone is skipped. A pair of target and action is
/// registered once, however often it is added; adding it again adds its events. A null target
/// sends the action up the responder chain from the sender.
class SysTargetActions {
public:
    /// An action whose handler takes the sender, as `Sender` (a base of the sender's class).
    template <class Sender>
    void add(const Ref<SysResponder>& target, const SysAction<Ref<Sender>>& action, unsigned events) {
        const SysAction<Ref<Sender>>* key = &action;
        insert(target, action, events, [key](const Ref<SysResponder>& to, const Ref<SysResponder>& sender) {
            Ref<Sender> typed = std::dynamic_pointer_cast<Sender>(sender);
            if (!typed)
                return false;
            if (to)
                return to->performAction(*key, typed);
            return sender->sendAction(*key, sender, typed);
        });
    }
    /// An action whose handler takes nothing.
    void add(const Ref<SysResponder>& target, const SysAction<>& action, unsigned events);

    /// Takes `events` away from the pairs of `target` (null: of any target) and `action` (null: any
    /// action); a pair left with no events goes.
    void remove(const SysResponder* target, const SysActionKey* action, unsigned events);

    /// Calls the actions registered for any of `events`, in the order they were added, with `sender`
    /// as the sender. Each target and the sender stay alive during their call; a pair removed by an
    /// earlier action of the same send is skipped.
    void send(const Ref<SysResponder>& sender, unsigned events);

    /// The distinct targets that are still there, null for the chain when registered.
    std::vector<Ref<SysResponder>> allTargets() const;
    /// The events for which any action is registered.
    unsigned allEvents() const;
    bool empty() const { return _entries.empty(); }

private:
    using Perform = std::function<bool(const Ref<SysResponder>& target, const Ref<SysResponder>& sender)>;
    struct Entry {
        WeakRef<SysResponder> target;
        const SysResponder* targetAddress = nullptr;
        const SysActionKey* action = nullptr;
        unsigned events = 0;
        Perform perform;
    };
    void insert(const Ref<SysResponder>& target, const SysActionKey& action, unsigned events, Perform perform);
    void dropLost();
    bool stillRegistered(const Entry& sent, unsigned events) const;

    std::vector<Entry> _entries;
};

} // namespace ludora
