#pragma once

#include "ludora/host/base/SysOperation.h"
#include "ludora/host/base/SysQueue.h"

#include <mutex>
#include <vector>

namespace ludora {

/// Owns its operations from `addOperation` until they are finished and starts
/// each on a thread of the pool. There is no limit on how many run or wait.
class SysOperationQueue : public SysObject {
public:
    explicit SysOperationQueue(SysQueuePriority priority = SysQueuePriority::Default)
        : _priority(priority) {}
    /// A queue that starts its operations on `queue`, each in a task of its own.
    explicit SysOperationQueue(Ref<SysQueue> queue)
        : _target(std::move(queue)) {}

    /// The queue whose operations run on the main thread, one task each, never inside the call that adds them.
    static Ref<SysOperationQueue> mainQueue();

    /// Adds an operation, also one that has finished before; a queued one is not added twice.
    void addOperation(const Ref<SysOperation>& operation);
    /// The operations held now, queued or executing, in the order they were added.
    std::vector<Ref<SysOperation>> operations() const;
    std::size_t operationCount() const;

    /// While suspended, operations may be added but none is started.
    void setSuspended(bool suspended);
    bool isSuspended() const;

private:
    friend class SysOperation;
    void operationDidChange(const Ref<SysOperation>& operation);
    void startLater(const Ref<SysOperation>& operation);

    SysQueuePriority _priority = SysQueuePriority::Default;
    Ref<SysQueue> _target;
    mutable std::mutex _lock;
    std::vector<Ref<SysOperation>> _operations;
    std::vector<Ref<SysOperation>> _waiting;
    bool _suspended = false;
};

} // namespace ludora
