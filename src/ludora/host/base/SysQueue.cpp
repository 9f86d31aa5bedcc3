/*
 * Runs closures on three kinds of queue: global ones on a shared thread pool, serial ones that
 * borrow one pool thread at a time, and the main queue, which runs only when the main loop drains
 * it. A timer thread sleeps until the earliest delayed call is due by the adjustable clock, then
 * hands it to its queue. A thread-local pointer records the queue whose work is running, which
 * sync uses to avoid waiting for itself. The shared services are never destroyed, because detached
 * threads may use them until the process ends.
 */
#include "ludora/host/base/SysQueue.h"

#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <queue>
#include <thread>
#include <unistd.h>
#include <vector>

namespace ludora {

// ---- The clock ----

namespace {
// How far SysClock runs ahead of the steady clock, in ticks of its Duration.
std::atomic<std::int64_t> gClockOffset{0};
std::function<void()>& clockWatcher() {
    static auto* watcher = new std::function<void()>();
    return *watcher;
}
std::mutex& clockWatcherLock() {
    static auto* lock = new std::mutex();
    return *lock;
}
} // namespace

SysClock::TimePoint SysClock::now() {
    return std::chrono::steady_clock::now() + Duration(gClockOffset.load(std::memory_order_relaxed));
}

void SysClock::advance(Duration by) {
    gClockOffset.fetch_add(by.count());
    // The offset moves before the watcher is called, so the timer thread it wakes already sees the
    // new time. The watcher stays empty until the timer service exists.
    std::lock_guard lock(clockWatcherLock());
    if (clockWatcher())
        clockWatcher()();
}

// The inverse of now(), for waits that only understand the steady clock. With the clock advanced
// by 5 s, a timer due at 12 s is waited for until 7 s of steady time.
std::chrono::steady_clock::time_point SysClock::realTimeFor(TimePoint when) {
    return when - Duration(gClockOffset.load());
}

namespace {

thread_local const SysQueue* tCurrentQueue = nullptr;

// Restores the previous queue on leaving, so work that itself drains another queue finds its own
// queue current again afterwards.
struct CurrentQueueScope {
    const SysQueue* previous;
    explicit CurrentQueueScope(const SysQueue* queue)
        : previous(tCurrentQueue) {
        tCurrentQueue = queue;
    }
    ~CurrentQueueScope() { tCurrentQueue = previous; }
};

// ---- The thread pool behind the global and serial queues ----

class ThreadPool {
public:
    static ThreadPool& shared() {
        static auto* pool = new ThreadPool();
        return *pool;
    }

    void submit(SysQueuePriority priority, const SysQueue* queue, SysQueue::Work work) {
        std::unique_lock lock(_lock);
        _tasks[static_cast<int>(priority)].push_back({queue, std::move(work)});
        // A new thread starts only when none is idle and the bound is not reached; otherwise the
        // task stays in its list until a thread takes it.
        if (_idle == 0 && _threads < kMaxThreads) {
            ++_threads;
            std::thread([this] { run(); }).detach();
        } else {
            _wake.notify_one();
        }
    }

private:
    struct Task {
        const SysQueue* queue;
        SysQueue::Work work;
    };
    // Work that blocks (a synchronous message, a file) must not starve the rest,
    // so the pool grows while every thread is busy, up to a bound.
    static constexpr int kMaxThreads = 64;

    // Needs the pool's lock. The index is the priority's number, in the order that
    // SysQueue::global lists its queues, so high goes before default and background comes last.
    // Tasks of one priority leave in the order they came.
    bool takeTask(Task& task) {
        for (int priority = 2; priority >= 0; --priority) {
            if (!_tasks[priority].empty()) {
                task = std::move(_tasks[priority].front());
                _tasks[priority].pop_front();
                return true;
            }
        }
        return false;
    }

    void run() {
        std::unique_lock lock(_lock);
        for (;;) {
            Task task;
            if (takeTask(task)) {
                // Work runs unlocked, so that it can submit more work and other threads can take
                // theirs.
                lock.unlock();
                {
                    CurrentQueueScope scope(task.queue);
                    task.work();
                }
                // Drops the closure before the lock is taken again: destroying what it captured
                // may run code that submits work, which would deadlock on this mutex.
                task.work = nullptr;
                lock.lock();
                continue;
            }
            ++_idle;
            // A thread that finds nothing to do for 20 seconds ends. The condition is checked once
            // more at the timeout with the lock held, so a task that came in at the last moment is
            // still run.
            bool woke = _wake.wait_for(lock, std::chrono::seconds(20), [this] {
                return !_tasks[0].empty() || !_tasks[1].empty() || !_tasks[2].empty();
            });
            --_idle;
            if (!woke) {
                --_threads;
                return;
            }
        }
    }

    std::mutex _lock;
    std::condition_variable _wake;
    std::deque<Task> _tasks[3];
    int _threads = 0;
    int _idle = 0;
};

class GlobalQueue final : public SysQueue {
public:
    explicit GlobalQueue(SysQueuePriority priority)
        : _priority(priority) {}
    void async(Work work) override { ThreadPool::shared().submit(_priority, this, std::move(work)); }
    bool isCurrent() const override { return tCurrentQueue == this; }

private:
    SysQueuePriority _priority;
};

// Keeps its order by having at most one drain in the pool at a time. The first closure submits the
// drain, and later ones just join the list while it runs.
class SerialQueue final : public SysQueue {
public:
    explicit SerialQueue(std::string label)
        : _label(std::move(label)) {}

    void async(Work work) override {
        std::lock_guard lock(_lock);
        _work.push_back(std::move(work));
        if (!_running) {
            _running = true;
            // The task holds a reference to the queue, so one that its users have released still
            // finishes its work. It also keeps the raw queue pointer passed beside it valid.
            ThreadPool::shared().submit(SysQueuePriority::Default, this,
                                        [self = self<SerialQueue>()] { self->drain(); });
        }
    }
    bool isCurrent() const override { return tCurrentQueue == this; }
    std::string description() const override { return "<SysQueue " + _label + ">"; }

private:
    void drain() {
        for (;;) {
            Work work;
            {
                std::lock_guard lock(_lock);
                // Finding the list empty and clearing the flag happen under one lock. A closure
                // added just before is seen here, and one added just after starts a new drain, so
                // none is left behind.
                if (_work.empty()) {
                    _running = false;
                    return;
                }
                work = std::move(_work.front());
                _work.pop_front();
            }
            // Called without the lock, so the work may add to its own queue.
            work();
        }
    }

    std::string _label;
    std::mutex _lock;
    std::deque<Work> _work;
    bool _running = false;
};

// ---- The main queue ----

class MainQueue final : public SysQueue {
public:
    static MainQueue& shared() {
        static auto* queue = new Ref<MainQueue>(make<MainQueue>());
        return **queue;
    }

    void async(Work work) override {
        std::shared_ptr<const std::function<void()>> arrived;
        {
            std::lock_guard lock(_lock);
            _work.push_back(std::move(work));
            _wake.notify_all();
            arrived = _arrived;
        }
        // The handler is called on the adding thread after the lock is released, so it may use the
        // queue itself. The shared pointer copied above keeps it alive if another thread replaces
        // it meanwhile.
        if (arrived && *arrived)
            (*arrived)();
    }
    // Goes by the thread rather than by the running work, so the main thread counts as current
    // outside a drain too.
    bool isCurrent() const override { return SysQueue::isMainThread(); }

    void setWorkArrivedHandler(std::function<void()> handler) {
        std::lock_guard lock(_lock);
        _arrived = std::make_shared<const std::function<void()>>(std::move(handler));
    }

    // Returns how many closures ran. The lock is held only to take each one, so the work may queue
    // more.
    std::size_t drain() {
        // Work that queues more work runs in the same drain, but a loop that
        // queues itself forever cannot hold the frame.
        constexpr std::size_t kBound = 100000;
        std::size_t ran = 0;
        while (ran < kBound) {
            Work work;
            {
                std::lock_guard lock(_lock);
                if (_work.empty())
                    break;
                work = std::move(_work.front());
                _work.pop_front();
            }
            CurrentQueueScope scope(this);
            work();
            ++ran;
        }
        return ran;
    }

    // Waits by the steady clock, so advancing SysClock does not shorten it. False means that the
    // time passed with nothing queued.
    bool waitForWork(std::chrono::steady_clock::time_point until) {
        std::unique_lock lock(_lock);
        return _wake.wait_until(lock, until, [this] { return !_work.empty(); });
    }

private:
    std::mutex _lock;
    std::condition_variable _wake;
    std::deque<Work> _work;
    std::shared_ptr<const std::function<void()>> _arrived;
};

// ---- Delayed calls ----

class TimerService {
public:
    static TimerService& shared() {
        static auto* service = new TimerService();
        return *service;
    }

    TimerService() {
        // A moved clock may make timers due at once. The clock's lock is always
        // taken before the timers' lock, never the other way round.
        std::lock_guard watcherLock(clockWatcherLock());
        clockWatcher() = [this] {
            // The timer thread holds this lock from its look at the clock until it waits. Taking
            // it here keeps the wake-up from falling between the two and being lost.
            std::lock_guard timersLock(_lock);
            _wake.notify_all();
        };
    }

    // The flag is shared by the returned handle, the stored timer and the closure queued later, so
    // it can still stop the call after the timer has left the heap.
    SysTimerHandle schedule(SysClock::TimePoint due, Ref<SysQueue> queue, SysQueue::Work work) {
        auto cancelled = std::make_shared<std::atomic<bool>>(false);
        std::lock_guard lock(_lock);
        if (!_started) {
            _started = true;
            std::thread([this] { run(); }).detach();
        }
        _timers.push({due, _order++, std::move(queue), std::move(work), cancelled});
        // The new timer may be due before the one being waited for, so the thread must look again.
        _wake.notify_all();
        return SysTimerHandle(cancelled);
    }

private:
    struct Timer {
        SysClock::TimePoint due;
        std::uint64_t order;
        Ref<SysQueue> queue;
        SysQueue::Work work;
        std::shared_ptr<std::atomic<bool>> cancelled;
        // Used with std::greater, this puts the earliest timer on top. Timers with the same due
        // time keep the order they were scheduled in, by their running number.
        bool operator>(const Timer& other) const { return due != other.due ? due > other.due : order > other.order; }
    };

    void run() {
        std::unique_lock lock(_lock);
        for (;;) {
            if (_timers.empty()) {
                _wake.wait(lock);
                continue;
            }
            const Timer& first = _timers.top();
            if (SysClock::now() < first.due) {
                // Whatever ends the wait, the loop starts over, since the top may be a different
                // timer by then and the clock may have moved.
                _wake.wait_until(lock, SysClock::realTimeFor(first.due));
                continue;
            }
            // A copy, because top() gives only const access and pop() destroys the element.
            Timer timer = first;
            _timers.pop();
            // Handing over work takes the queue's own locks and may call the main queue's handler,
            // which could schedule another timer, so the timers' lock must be free.
            lock.unlock();
            if (!timer.cancelled->load()) {
                auto cancelled = timer.cancelled;
                timer.queue->async([work = std::move(timer.work), cancelled] {
                    // Checked a second time because the call may be cancelled while it waits its
                    // turn in the queue.
                    if (!cancelled->load())
                        work();
                });
            }
            lock.lock();
        }
    }

    std::mutex _lock;
    std::condition_variable _wake;
    std::priority_queue<Timer, std::vector<Timer>, std::greater<>> _timers;
    std::uint64_t _order = 0;
    bool _started = false;
};

} // namespace

// The timer holds a strong reference to the queue until the call has been handed over.
SysTimerHandle SysQueue::after(SysClock::Duration delay, Work work) {
    return TimerService::shared().schedule(SysClock::now() + delay, self<SysQueue>(), std::move(work));
}

void SysQueue::sync(Work work) {
    // Waiting here for a serial or main queue from its own work would block the very thread that
    // has to run the closure, so it runs in place.
    if (isCurrent()) {
        work();
        return;
    }
    std::promise<void> done;
    // Capturing by reference works because this call does not return until the closure has
    // signalled.
    async([&] {
        work();
        done.set_value();
    });
    done.get_future().wait();
}

Ref<SysQueue> SysQueue::main() {
    static auto* queue = new Ref<SysQueue>(std::static_pointer_cast<SysQueue>(MainQueue::shared().shared_from_this()));
    return *queue;
}

// The array order must match the numeric values of the priorities, which index it.
Ref<SysQueue> SysQueue::global(SysQueuePriority priority) {
    static auto* queues = new Ref<SysQueue>[3] {
        make<GlobalQueue>(SysQueuePriority::Background), make<GlobalQueue>(SysQueuePriority::Default),
            make<GlobalQueue>(SysQueuePriority::High),
    };
    return queues[static_cast<int>(priority)];
}

Ref<SysQueue> SysQueue::serial(std::string label) {
    return make<SerialQueue>(std::move(label));
}

bool SysQueue::isMainThread() {
    // On Linux the first thread of a process has a thread id equal to the process id.
    return gettid() == getpid();
}

// Runs body once for each index below count, on pool threads and on the caller, and returns when
// all are done. Indexes are claimed from a shared counter, so faster threads take more of them.
// The calls may overlap and finish in any order.
void SysQueue::apply(std::size_t count, const std::function<void(std::size_t)>& body) {
    if (count == 0)
        return;
    struct Shared {
        std::atomic<std::size_t> next{0};
        std::atomic<std::size_t> done{0};
        std::mutex lock;
        std::condition_variable finished;
    };
    auto shared = std::make_shared<Shared>();
    // A helper may start only after apply has returned. It then claims an index of count or more
    // and leaves without touching body, whose reference is dead by then; the counters live on
    // through the shared pointer.
    auto runSome = [shared, count, &body] {
        for (std::size_t i; (i = shared->next.fetch_add(1)) < count;) {
            body(i);
            if (shared->done.fetch_add(1) + 1 == count) {
                // Taking the lock keeps the signal from falling between the caller's check of the
                // count and its wait.
                std::lock_guard lock(shared->lock);
                shared->finished.notify_all();
            }
        }
    };
    // The caller is one of the workers, hence the minus one. With 8 hardware threads, 100 items
    // get 7 helpers, 3 items get 2 and a single item gets none. The floor of 2 covers a reported
    // concurrency of 0.
    std::size_t helpers = std::min<std::size_t>(count, std::max(2u, std::thread::hardware_concurrency())) - 1;
    for (std::size_t i = 0; i < helpers; ++i)
        global()->async(runSome);
    // The caller works too, so the items get done even when no pool thread is free.
    runSome();
    std::unique_lock lock(shared->lock);
    shared->finished.wait(lock, [&] { return shared->done.load() == count; });
}

std::size_t SysMainQueue::drain() {
    return MainQueue::shared().drain();
}

// Waits only if the first drain found nothing, and returns false when the timeout passes without
// any work having run.
bool SysMainQueue::runOnce(std::chrono::milliseconds timeout) {
    if (MainQueue::shared().drain() > 0)
        return true;
    MainQueue::shared().waitForWork(std::chrono::steady_clock::now() + timeout);
    return MainQueue::shared().drain() > 0;
}

void SysMainQueue::setWorkArrivedHandler(std::function<void()> handler) {
    MainQueue::shared().setWorkArrivedHandler(std::move(handler));
}

// Tests the condition after each drain, so it must depend on main-queue work to be noticed early;
// a change made elsewhere is seen at the next queued work or at the deadline, when it is tested
// one last time.
bool SysMainQueue::runUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        MainQueue::shared().drain();
        if (done())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return done();
        MainQueue::shared().waitForWork(deadline);
    }
}

} // namespace ludora
