#pragma once

#include "ludora/host/base/SysObject.h"

#include <atomic>
#include <mutex>
#include <string_view>

namespace ludora {

class SysOperationQueue;

/// A unit of work for a SysOperationQueue. A plain operation runs `main` and is
/// finished when it returns. A concurrent one overrides `start`, keeps its own
/// state and announces each change with `stateDidChange`, so that its queue
/// drops it once it is finished.
class SysOperation : public SysObject {
public:
    virtual void start();
    virtual void main() {}
    /// The operation's own cancel: marks it cancelled. Subclasses add to it.
    virtual void cancel();

    virtual bool isConcurrent() const { return false; }
    virtual bool isExecuting() const { return _executing.load(); }
    virtual bool isFinished() const { return _finished.load(); }
    virtual bool isCancelled() const { return _cancelled.load(); }

protected:
    /// To be called after "isExecuting", "isFinished" or "isCancelled" changed.
    void stateDidChange(std::string_view key);

private:
    friend class SysOperationQueue;
    std::atomic<bool> _executing{false};
    std::atomic<bool> _finished{false};
    std::atomic<bool> _cancelled{false};
    std::mutex _queueLock;
    WeakRef<SysOperationQueue> _queue;
};

} // namespace ludora
