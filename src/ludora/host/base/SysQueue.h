#pragma once

#include "ludora/host/base/SysClock.h"
#include "ludora/host/base/SysObject.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace ludora {

enum class SysQueuePriority { Background = 0, Default = 1, High = 2 };

/// Lets a delayed call be called off before it runs.
class SysTimerHandle {
public:
    SysTimerHandle() = default;
    explicit SysTimerHandle(std::shared_ptr<std::atomic<bool>> cancelled)
        : _cancelled(std::move(cancelled)) {}
    void cancel() const {
        if (_cancelled)
            _cancelled->store(true);
    }
    bool isValid() const { return _cancelled != nullptr; }

private:
    std::shared_ptr<std::atomic<bool>> _cancelled;
};

/// A queue of work. The main queue runs on the main thread when the game lets
/// it; the global queues run on a pool of threads made on first use; serial
/// queues run one piece of work at a time on the pool.
class SysQueue : public SysObject {
public:
    using Work = std::function<void()>;

    /// Runs `work` later, never before this call returns.
    virtual void async(Work work) = 0;
    /// Runs `work` once `delay` has passed on SysClock.
    SysTimerHandle after(SysClock::Duration delay, Work work);
    SysTimerHandle after(double seconds, Work work) { return after(SysSeconds(seconds), std::move(work)); }
    /// Runs `work` and waits for it. Must not be called from this queue itself.
    void sync(Work work);

    virtual bool isCurrent() const = 0;

    static Ref<SysQueue> main();
    static Ref<SysQueue> global(SysQueuePriority priority = SysQueuePriority::Default);
    /// A new queue that runs one piece of work at a time, in order.
    static Ref<SysQueue> serial(std::string label);

    /// The process's first thread, the one that runs the main queue.
    static bool isMainThread();

    /// Calls `body(0)` to `body(count - 1)` on the pool and returns when all have run.
    static void apply(std::size_t count, const std::function<void(std::size_t)>& body);
};

/// What a game (or a test) uses to let the main queue run.
class SysMainQueue {
public:
    /// Runs what is due now, and what that work queues in turn, up to a bound. Once a frame.
    /// Answers how many pieces of work ran.
    static std::size_t drain();
    /// Waits until work is due and runs it, until `done` answers true or `timeout` passes on
    /// the real clock. Answers `done()`.
    static bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);
    /// Waits up to `timeout` for work and runs what is due. Answers whether anything ran.
    static bool runOnce(std::chrono::milliseconds timeout);
    /// Called on the queuing thread each time work is queued for the main queue (a delayed call
    /// when it falls due), so that a loop asleep in a wait of its own can wake. Keep it short.
    static void setWorkArrivedHandler(std::function<void()> handler);
};

} // namespace ludora
