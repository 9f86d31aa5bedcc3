/*
 * Keeps a list of scheduled calls beside the main queue's timers, so that a call can be found
 * again by its target, operation and argument. Each call has an entry in the list and a timer that
 * knows only the entry's id. The timer runs the work only if it still finds the entry, and
 * cancelling removes the entry as well as stopping the timer. The list has no lock, hence the main
 * thread rule.
 */
#include "ludora/host/ui/SysDelayedPerform.h"

#include "ludora/host/base/SysQueue.h"

#include <algorithm>
#include <vector>

namespace ludora {

namespace {

struct Pending {
    std::uint64_t id;
    Ref<SysObject> target;
    // Compared by address and never dereferenced here: cancelling takes the very key object used
    // to schedule.
    const SysActionKey* operation;
    Ref<SysObject> argument;
    SysTimerHandle timer;
};

std::vector<Pending>& pending() {
    // Allocated once and never destroyed, so the list stays usable while other static objects are
    // torn down at exit.
    static auto* list = new std::vector<Pending>();
    return *list;
}

bool sameArgument(const Ref<SysObject>& a, const Ref<SysObject>& b) {
    // `isEqual` needs two objects, so none matches only none.
    if (!a || !b)
        return !a && !b;
    return a == b || a->isEqual(*b);
}

template <class Match> void cancelWhere(Match match) {
    // Taken out first: letting go of a target may run code that schedules again.
    std::vector<Pending> cancelled;
    auto& list = pending();
    for (auto it = list.begin(); it != list.end();) {
        if (match(*it)) {
            // Other copies of the handle may exist; the entry's removal is what the work checks
            // before running.
            it->timer.cancel();
            cancelled.push_back(std::move(*it));
            it = list.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace

void SysDelayedPerform::performAfterDelay(const Ref<SysObject>& target, const SysActionKey& operation,
                                          const Ref<SysObject>& argument, double seconds, std::function<void()> work) {
    if (!target || !work)
        return;
    static std::uint64_t lastID = 0;
    std::uint64_t id = ++lastID;
    SysTimerHandle timer = SysQueue::main()->after(std::max(0.0, seconds), [id, work = std::move(work)] {
        auto& list = pending();
        // Looked up by id because positions shift as other entries are erased.
        auto at = std::find_if(list.begin(), list.end(), [id](const Pending& p) { return p.id == id; });
        if (at == list.end())
            return;                       // called off
        Pending running = std::move(*at); // holds the target during the call
        // Erased before the work runs, so the work can schedule or cancel for the same target
        // without meeting its own entry, and the pending count no longer includes it.
        list.erase(at);
        work();
    });
    pending().push_back({id, target, &operation, argument, timer});
}

void SysDelayedPerform::cancelPreviousPerformRequestsWithTarget(const SysObject* target) {
    cancelWhere([target](const Pending& p) { return p.target.get() == target; });
}

void SysDelayedPerform::cancelPreviousPerformRequestsWithTargetOperationArgument(const SysObject* target,
                                                                                 const SysActionKey& operation,
                                                                                 const Ref<SysObject>& argument) {
    cancelWhere([&](const Pending& p) {
        return p.target.get() == target && p.operation == &operation && sameArgument(p.argument, argument);
    });
}

std::size_t SysDelayedPerform::pendingCountForTarget(const SysObject* target) {
    const auto& list = pending();
    return std::size_t(
        std::count_if(list.begin(), list.end(), [target](const Pending& p) { return p.target.get() == target; }));
}

} // namespace ludora
