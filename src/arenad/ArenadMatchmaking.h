#pragma once

// Auto-matching on the device's side. The library sends "ld-request-match" once
// and waits, without a time limit, until a match is made; the service answers at
// once that the search waits, so arenad holds the request: it asks the service
// again when the service's push says that the match formed, or when the service
// said to, and ends the search when the process that asked has gone.

#include "ArenadDispatch.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>

namespace ludora::arenad {

/// The searches that wait, woken by the push connection.
class ArenadMatchWaits {
public:
    static ArenadMatchWaits& shared();

    /// A match of this search formed: its waiter asks now.
    void wake(const std::string& searchID);
    /// Waits at most `duration` for a wake-up of the search, or until `stop` ends. Answers whether it was woken.
    bool wait(const std::string& searchID, std::chrono::milliseconds duration, ArenadStopSignal& stop);

private:
    std::mutex _lock;
    std::condition_variable _woken;
    std::set<std::string> _ready;
};

/// The answer to "ld-request-match", once the match is made. `sent` runs once the service holds the search, so
/// that a cancel sent after it cannot overtake it.
Ref<LDResponse> ArenadRequestMatch(const SysDictionary& header, const std::optional<SysValue>& body,
                                   const ArenadClient& client, const ArenadDispatch::Sent& sent);

} // namespace ludora::arenad
