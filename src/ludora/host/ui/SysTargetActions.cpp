#include "ludora/host/ui/SysTargetActions.h"

#include <algorithm>

namespace ludora {

void SysTargetActions::add(const Ref<SysResponder>& target, const SysAction<>& action, unsigned events) {
    const SysAction<>* key = &action;
    insert(target, action, events, [key](const Ref<SysResponder>& to, const Ref<SysResponder>& sender) {
        if (to)
            return to->performAction(*key);
        return sender->sendAction(*key, sender);
    });
}

void SysTargetActions::insert(const Ref<SysResponder>& target, const SysActionKey& action, unsigned events,
                              Perform perform) {
    dropLost();
    for (Entry& entry : _entries)
        if (entry.targetAddress == target.get() && entry.action == &action) {
            entry.events |= events;
            return;
        }
    _entries.push_back({target, target.get(), &action, events, std::move(perform)});
}

void SysTargetActions::dropLost() {
    // An entry whose target has gone can never be sent again, and a new object at the same
    // address must not be taken for it.
    std::erase_if(_entries, [](const Entry& e) { return e.targetAddress && e.target.expired(); });
}

void SysTargetActions::remove(const SysResponder* target, const SysActionKey* action, unsigned events) {
    for (Entry& entry : _entries)
        if ((!target || entry.targetAddress == target) && (!action || entry.action == action))
            entry.events &= ~events;
    std::erase_if(_entries, [](const Entry& e) { return e.events == 0; });
    dropLost();
}

void SysTargetActions::send(const Ref<SysResponder>& sender, unsigned events) {
    if (!sender)
        return;
    // A copy: an action may add or remove actions, or release the sender's owner. A pair that an
    // earlier action removed is not called; one it added waits for the next send.
    std::vector<Entry> entries = _entries;
    for (const Entry& entry : entries) {
        if (!(entry.events & events) || !stillRegistered(entry, events))
            continue;
        Ref<SysResponder> target = entry.target.lock();
        if (entry.targetAddress && !target)
            continue;
        entry.perform(target, sender);
    }
}

bool SysTargetActions::stillRegistered(const Entry& sent, unsigned events) const {
    return std::any_of(_entries.begin(), _entries.end(), [&](const Entry& e) {
        return e.targetAddress == sent.targetAddress && e.action == sent.action && (e.events & events);
    });
}

std::vector<Ref<SysResponder>> SysTargetActions::allTargets() const {
    std::vector<Ref<SysResponder>> result;
    bool chain = false;
    for (const Entry& entry : _entries) {
        if (!entry.targetAddress) {
            if (!chain)
                result.push_back(nullptr);
            chain = true;
            continue;
        }
        Ref<SysResponder> target = entry.target.lock();
        if (target && std::find(result.begin(), result.end(), target) == result.end())
            result.push_back(target);
    }
    return result;
}

unsigned SysTargetActions::allEvents() const {
    unsigned events = 0;
    for (const Entry& entry : _entries)
        if (!entry.targetAddress || !entry.target.expired())
            events |= entry.events;
    return events;
}

} // namespace ludora
