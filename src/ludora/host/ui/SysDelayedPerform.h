#pragma once

#include "ludora/host/base/SysObject.h"
#include "ludora/host/ui/SysAction.h"

#include <functional>

namespace ludora {

/// Calls aimed at an object, run later on the main queue, that can be called off by their target:
/// all of them, or those of one operation with an argument equal to a given one (`isEqual`).
/// A pending call holds its target and argument until it runs or is called off. Main thread only.
class SysDelayedPerform {
public:
    /// Runs `work` after `seconds` on the main queue, unless called off first.
    static void performAfterDelay(const Ref<SysObject>& target, const SysActionKey& operation,
                                  const Ref<SysObject>& argument, double seconds, std::function<void()> work);
    /// Calls off every pending call aimed at `target`.
    static void cancelPreviousPerformRequestsWithTarget(const SysObject* target);
    /// Calls off the pending calls of `operation` aimed at `target` whose argument equals
    /// `argument` (both none counts as equal).
    static void cancelPreviousPerformRequestsWithTargetOperationArgument(const SysObject* target,
                                                                         const SysActionKey& operation,
                                                                         const Ref<SysObject>& argument);
    /// How many calls aimed at `target` are pending.
    static std::size_t pendingCountForTarget(const SysObject* target);
};

} // namespace ludora
