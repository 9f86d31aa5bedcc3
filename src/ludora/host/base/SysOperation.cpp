/*
 * Runs operations on a target queue or the global pool and drops them when they report that they
 * are finished. Adding an operation stores a weak link back to its queue; its "isFinished"
 * announcement follows that link and removes it. Suspended queues park new operations in a waiting
 * list until they are resumed. Where both locks are needed, the queue's is taken before the
 * operation's.
 */
#include "ludora/host/base/SysOperation.h"

#include "ludora/host/base/SysOperationQueue.h"

#include <algorithm>

namespace ludora {

void SysOperation::start() {
    // A cancelled operation skips its work but still becomes finished, since the queue lets go of
    // it only then.
    if (!isCancelled()) {
        _executing.store(true);
        stateDidChange("isExecuting");
        main();
        _executing.store(false);
        stateDidChange("isExecuting");
    }
    _finished.store(true);
    stateDidChange("isFinished");
}

void SysOperation::cancel() {
    _cancelled.store(true);
    stateDidChange("isCancelled");
}

void SysOperation::stateDidChange(std::string_view key) {
    if (key != "isFinished")
        return;
    Ref<SysOperationQueue> queue;
    {
        // The lock covers just the copy of the link: operationDidChange takes the same mutex again
        // and would deadlock if it were still held.
        std::lock_guard lock(_queueLock);
        queue = _queue.lock();
    }
    if (queue)
        queue->operationDidChange(self<SysOperation>());
}

void SysOperationQueue::addOperation(const Ref<SysOperation>& operation) {
    {
        std::lock_guard lock(_lock);
        if (std::find(_operations.begin(), _operations.end(), operation) != _operations.end())
            return;
        _operations.push_back(operation);
        std::lock_guard queueLock(operation->_queueLock);
        operation->_queue = std::static_pointer_cast<SysOperationQueue>(shared_from_this());
        if (_suspended) {
            _waiting.push_back(operation);
            return;
        }
    }
    startLater(operation);
}

Ref<SysOperationQueue> SysOperationQueue::mainQueue() {
    static auto* shared = new Ref<SysOperationQueue>(make<SysOperationQueue>(SysQueue::main()));
    return *shared;
}

// The task's own reference keeps the operation alive until start returns, even after the queue has
// dropped it.
void SysOperationQueue::startLater(const Ref<SysOperation>& operation) {
    (_target ? _target : SysQueue::global(_priority))->async([operation] { operation->start(); });
}

void SysOperationQueue::operationDidChange(const Ref<SysOperation>& operation) {
    if (!operation->isFinished())
        return;
    std::lock_guard lock(_lock);
    std::erase(_operations, operation);
    std::erase(_waiting, operation);
    std::lock_guard queueLock(operation->_queueLock);
    operation->_queue.reset();
}

std::vector<Ref<SysOperation>> SysOperationQueue::operations() const {
    std::lock_guard lock(_lock);
    return _operations;
}

std::size_t SysOperationQueue::operationCount() const {
    std::lock_guard lock(_lock);
    return _operations.size();
}

// Suspending does not hold back operations already handed to the target. Resuming takes the
// waiting list out under the lock and starts its operations in order after releasing it.
void SysOperationQueue::setSuspended(bool suspended) {
    std::vector<Ref<SysOperation>> waiting;
    {
        std::lock_guard lock(_lock);
        _suspended = suspended;
        if (!suspended)
            waiting.swap(_waiting);
    }
    for (auto& operation : waiting)
        startLater(operation);
}

bool SysOperationQueue::isSuspended() const {
    std::lock_guard lock(_lock);
    return _suspended;
}

} // namespace ludora
