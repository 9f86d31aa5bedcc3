#pragma once

#include "ludora/host/base/SysObject.h"
#include "ludora/host/base/SysQueue.h"

#include <cstdint>
#include <deque>
#include <mutex>

namespace ludora {

class LDDataRequest;

/// Sends the requests that must keep their order (a match search and its
/// cancel) one after the other, in the order in which they were queued,
/// whatever order the operation queue starts them in. None waits for an answer:
/// a request's turn ends once its message has left.
class LDOrderedSendLine {
public:
    static LDOrderedSendLine& shared();

    /// Takes a place in the line for round `round` of `request`. Main thread, in send order.
    void enqueue(const Ref<LDDataRequest>& request, std::uint64_t round);
    /// The request has started; it is sent when every request before it has been sent or has ended.
    void ready(const Ref<LDDataRequest>& request, std::uint64_t round);

private:
    struct Place {
        WeakRef<LDDataRequest> request;
        std::uint64_t round;
        bool ready = false;
    };
    void pump();

    std::mutex _lock;
    std::deque<Place> _line;
    Ref<SysQueue> _queue = SysQueue::serial("ordered requests");
};

} // namespace ludora
