#include "ludora/core/daemon/LDOrderedSendLine.h"

#include "ludora/core/daemon/LDDataRequest.h"

namespace ludora {

LDOrderedSendLine& LDOrderedSendLine::shared() {
    static auto* line = new LDOrderedSendLine;
    return *line;
}

void LDOrderedSendLine::enqueue(const Ref<LDDataRequest>& request, std::uint64_t round) {
    std::lock_guard guard(_lock);
    _line.push_back(Place{request, round});
}

void LDOrderedSendLine::ready(const Ref<LDDataRequest>& request, std::uint64_t round) {
    {
        std::lock_guard guard(_lock);
        for (Place& place : _line)
            if (place.round == round && place.request.lock() == request)
                place.ready = true;
    }
    _queue->async([this] { pump(); });
}

// Runs on the serial queue: sends from the head of the line while the head is
// ready, and drops places whose request has ended, been let go or sent again.
void LDOrderedSendLine::pump() {
    for (;;) {
        Ref<LDDataRequest> next;
        {
            std::lock_guard guard(_lock);
            if (_line.empty())
                return;
            Place& head = _line.front();
            Ref<LDDataRequest> request = head.request.lock();
            bool stale = !request || request->currentRound() != head.round || request->isFinished() ||
                         (request->isCancelled() && !request->isExecuting());
            if (!stale && !head.ready)
                return;
            if (!stale)
                next = std::move(request);
            _line.pop_front();
        }
        if (next)
            next->performWork();
    }
}

} // namespace ludora
