#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace ludora::test {

/// Things that arrive on other threads, taken one at a time with a deadline.
template <class T> class Inbox {
public:
    void put(T item) {
        {
            std::lock_guard guard(_lock);
            _items.push_back(std::move(item));
        }
        _changed.notify_all();
    }
    /// The first item that `match` accepts, removed; none when none comes in time.
    std::optional<T> take(std::function<bool(const T&)> match = nullptr,
                          std::chrono::milliseconds deadline = std::chrono::seconds(10)) {
        std::unique_lock guard(_lock);
        std::optional<T> found;
        _changed.wait_for(guard, deadline, [&] {
            for (auto it = _items.begin(); it != _items.end(); ++it)
                if (!match || match(*it)) {
                    found = std::move(*it);
                    _items.erase(it);
                    return true;
                }
            return false;
        });
        return found;
    }
    std::size_t size() {
        std::lock_guard guard(_lock);
        return _items.size();
    }
    std::deque<T> all() {
        std::lock_guard guard(_lock);
        return _items;
    }

private:
    std::mutex _lock;
    std::condition_variable _changed;
    std::deque<T> _items;
};

/// Waits until `done` answers true, up to `deadline`.
inline bool eventually(const std::function<bool()>& done,
                       std::chrono::milliseconds deadline = std::chrono::seconds(10)) {
    auto end = std::chrono::steady_clock::now() + deadline;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

} // namespace ludora::test
