#pragma once

// What arenad does for each data request: the handler named by the header's
// "header-key" makes the answer; every other "ld-" key is carried to the service.

#include "ludora/core/records/LDResponse.h"
#include "ludora/host/ports/SysPort.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <sys/types.h>

namespace ludora::arenad {

/// Lets a handler that waits give up at once when its client's session ends.
class ArenadStopSignal {
public:
    void stop() {
        std::lock_guard guard(_lock);
        _stopped = true;
        _changed.notify_all();
    }
    /// Waits `duration`; false when the session ended first.
    bool waitFor(std::chrono::milliseconds duration) {
        std::unique_lock guard(_lock);
        return !_changed.wait_for(guard, duration, [&] { return _stopped; });
    }

private:
    std::mutex _lock;
    std::condition_variable _changed;
    bool _stopped = false;
};

/// Who sent a request.
struct ArenadClient {
    pid_t processID = 0;
    SysPortClientIdentity identity;
    std::shared_ptr<ArenadStopSignal> stopSignal = std::make_shared<ArenadStopSignal>();
};

class ArenadDispatch {
public:
    using Handler = std::function<Ref<LDResponse>(const SysDictionary& header, const std::optional<SysValue>& body,
                                                  const ArenadClient& client)>;
    /// Called once the request has left for the service (or will not), so that the next may start.
    using Sent = std::function<void()>;

    /// The daemon's handlers, by request key.
    static const ArenadDispatch& shared();

    /// The archived answer to one request's header and body bytes. Every request
    /// gets one: unreadable headers and unknown keys get an error answer. `sent`
    /// runs once a forwarded request has left for the service (or a picture load
    /// has begun); for the rest the caller decides when the next may start.
    SysData answer(const SysData& header, const SysData& body, const ArenadClient& client,
                   const Sent& sent = nullptr) const;

    /// The request key of header bytes; empty when they hold none.
    static std::string keyOf(const SysData& header);
    /// Whether requests of a client that come after one with this key must wait for its answer (and it for theirs):
    /// the keys that change the device's account.
    static bool changesAccount(std::string_view key);
    /// Whether arenad answers requests with this key from what it holds, at once and without waiting on anything,
    /// so that they need no thread of their own.
    static bool answersAtOnce(std::string_view key);

private:
    ArenadDispatch();
    std::map<std::string, Handler, std::less<>> _handlers;
};

} // namespace ludora::arenad
