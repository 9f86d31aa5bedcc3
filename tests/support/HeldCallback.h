#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ludora::test {

/// A callback that a test stops in the middle of its first call, on the thread that makes the call, to see
/// what an operation on another thread does meanwhile; or that runs `inside` from within that first call
/// instead. Every call is written down.
class HeldCallback {
public:
    /// Run from within the call, on the thread that makes it. `inside`, when set, is run before this
    /// returns; else the first call waits here until the test lets it go.
    std::function<void()> inside;

    /// For the callback: writes `what` down and holds or runs the first call. Answers true once a held first
    /// call goes on, false for a later call or for one that ran `inside`.
    bool enter(std::string what) {
        std::unique_lock guard(_lock);
        _heard.push_back(std::move(what));
        if (_heard.size() > 1)
            return false;
        if (inside) {
            guard.unlock();
            inside();
            guard.lock();
            _insideReturned = true;
            _changed.notify_all();
            return false;
        }
        _held = true;
        _changed.notify_all();
        _changed.wait(guard, [&] { return _released; });
        _returnedWhileHeld = _operationReturned;
        return true;
    }

    /// Waits, at most ten seconds, until the first call is held.
    bool waitHeld() {
        return waitFor([&] { return _held; });
    }
    /// Waits, at most ten seconds, until `inside` has returned within the first call.
    bool waitInsideReturned() {
        return waitFor([&] { return _insideReturned; });
    }

    /// Runs `operation` on a thread of its own while the first call is held, lets the call go on once the
    /// operation has returned or 200 ms have passed, and waits for the operation. Answers whether it
    /// returned while the call was still held.
    bool operationReturnsWhileHeld(const std::function<void()>& operation) {
        std::thread other([&] {
            operation();
            std::lock_guard guard(_lock);
            _operationReturned = true;
            _changed.notify_all();
        });
        bool returned;
        {
            std::unique_lock guard(_lock);
            returned = _changed.wait_for(guard, std::chrono::milliseconds(200), [&] { return _operationReturned; });
            _released = true;
            _changed.notify_all();
        }
        other.join();
        return returned;
    }

    /// Whether the held call, once let go, found the operation already returned.
    bool returnedWhileHeld() const {
        std::lock_guard guard(_lock);
        return _returnedWhileHeld;
    }
    std::vector<std::string> heard() const {
        std::lock_guard guard(_lock);
        return _heard;
    }

private:
    bool waitFor(const std::function<bool()>& done) {
        std::unique_lock guard(_lock);
        return _changed.wait_for(guard, std::chrono::seconds(10), done);
    }

    mutable std::mutex _lock;
    std::condition_variable _changed;
    std::vector<std::string> _heard;
    bool _held = false, _released = false, _operationReturned = false, _returnedWhileHeld = false;
    bool _insideReturned = false;
};

} // namespace ludora::test
