// The ports and queues that all requests of a process share.

#include "ludora/core/daemon/LDDataRequest.h"

#include "ludora/core/LDDevice.h"
#include "ludora/core/LDErrors.h"
#include "ludora/core/LDNetworkActivityManager.h"
#include "ludora/core/LDPreferences.h"
#include "ludora/core/daemon/LDDaemonLauncher.h"
#include "ludora/core/daemon/LDDaemonMessages.h"

#include <atomic>
#include <map>
#include <mutex>

namespace ludora {

namespace {

bool holdsPort(SysPortName port) {
    return port != SysPortNull && port != SysPortDead;
}

std::atomic<SysPortName>& sBootstrapPort() {
    static auto* port = new std::atomic<SysPortName>(SysPortNull);
    return *port;
}

std::atomic<SysPortName>& sRequestPort() {
    static auto* port = new std::atomic<SysPortName>(SysPortNull);
    return *port;
}

// The watches on the request ports' death, one per port handed out. A watch
// outlives the move to the background, so that the requests that go on there
// still learn that arenad has died.
struct Watches {
    std::mutex lock;
    std::map<SysPortName, Ref<SysPortSource>> byPort;
};
Watches& watches() {
    static auto* shared = new Watches;
    return *shared;
}

void requestPortDidDie(SysPortName port) {
    Ref<SysPortSource> watch;
    {
        std::lock_guard guard(watches().lock);
        auto found = watches().byPort.find(port);
        if (found == watches().byPort.end())
            return;
        watch = std::move(found->second);
        watches().byPort.erase(found);
    }
    LDNetworkActivityManager::sharedManager()->resetNetworkActivity();
    LDDataRequest::_forgetRequestPort(port);
    // Only the requests that wait on this port are lost. A port that a newer one replaced (after the move to
    // the background, or a second rendezvous) may die late, and a request may already have met arenad afresh
    // once the port was forgotten: those, and the ones still to be sent, go on.
    LDDataRequest::_cancelRequestsSentToPortWithError(port, userErrorForCodeUnderlyingError(LDErrorCode::Unknown));
    watch->cancel();
    // A dead right still holds its connection to the old arenad open; nobody sends on it any more, so let it go,
    // or each death of arenad keeps one descriptor for the life of the process.
    SysPortDeallocate(port);
}

void observeBackgroundOnce() {
    static auto* subscription = new SysSubscription(SysNotificationCenter::defaultCenter().addObserver(
        SysApplicationDidEnterBackgroundNotification, nullptr, [](const SysNotification&) {
            LDDataRequest::_resetRequestPort();
            LDDataRequest::_cancelActiveRequestsWithErrorForce(userErrorForCodeUnderlyingError(LDErrorCode::Cancelled),
                                                               false);
        }));
    (void)subscription;
}

void watchRequestPort(SysPortName port) {
    {
        // arenad hands a process the same request port again after a reset; one watch serves it.
        std::lock_guard guard(watches().lock);
        if (watches().byPort.count(port))
            return;
    }
    Ref<SysPortSource> watch =
        SysPortSource::deadName(port, LDDataRequest::responseQueue(), [port] { requestPortDidDie(port); });
    if (!watch)
        return;
    {
        std::lock_guard guard(watches().lock);
        if (!watches().byPort.emplace(port, watch).second) {
            watch->cancel(); // another request watched it meanwhile
            return;
        }
    }
    watch->resume();
}

} // namespace

std::string LDDataRequest::protocolVersion() {
    return LDGetProtocolVersionString(useTestProtocol());
}

bool LDDataRequest::useTestProtocol() {
    return LDPreferences::sharedPreferences()->useTestProtocols();
}

SysPortName LDDataRequest::bootstrapPort() {
    SysPortName port = sBootstrapPort().load();
    if (holdsPort(port))
        return port;
    SysPortName found = SysPortNull;
    if (LDDaemonLookUpServicePort(&found) == SysKernSuccess && holdsPort(found))
        sBootstrapPort().store(found);
    return sBootstrapPort().load();
}

SysPortName LDDataRequest::requestPort() {
    SysPortName port = sRequestPort().load();
    if (holdsPort(port))
        return port;
    SysPortName fresh = SysPortNull;
    if (LDSendRendezvous(bootstrapPort(), &fresh) != SysKernSuccess || !holdsPort(fresh))
        return sRequestPort().load();
    // Two requests may meet arenad at once; the port stored last wins, and both stay watched.
    sRequestPort().store(fresh);
    watchRequestPort(fresh);
    return fresh;
}

Ref<SysQueue> LDDataRequest::responseQueue() {
    return SysQueue::global(SysQueuePriority::Background);
}

Ref<SysOperationQueue> LDDataRequest::requestQueue() {
    static auto* queue = [] {
        // From the first request on, also the ones still on their way to arenad.
        observeBackgroundOnce();
        return new Ref<SysOperationQueue>(make<SysOperationQueue>());
    }();
    return *queue;
}

void LDDataRequest::_resetRequestPort() {
    LDNetworkActivityManager::sharedManager()->resetNetworkActivity();
    sRequestPort().store(SysPortNull);
}

void LDDataRequest::_forgetRequestPort(SysPortName port) {
    SysPortName expected = port;
    sRequestPort().compare_exchange_strong(expected, SysPortNull);
}

void LDDataRequest::_cancelActiveRequestsWithErrorForce(const Ref<SysError>& error, bool force) {
    Ref<SysOperationQueue> queue = requestQueue();
    queue->setSuspended(true);
    for (const Ref<SysOperation>& operation : queue->operations()) {
        if (auto request = std::dynamic_pointer_cast<LDDataRequest>(operation)) {
            if (force || !request->shouldProcessInBackground())
                request->cancelWithError(error);
        } else if (force) {
            operation->cancel();
        }
    }
    queue->setSuspended(false);
}

void LDDataRequest::_cancelRequestsSentToPortWithError(SysPortName requestPort, const Ref<SysError>& error) {
    for (const Ref<SysOperation>& operation : requestQueue()->operations()) {
        auto request = std::dynamic_pointer_cast<LDDataRequest>(operation);
        if (!request)
            continue;
        bool waiting;
        {
            std::lock_guard guard(request->_lock);
            waiting = request->_isExecuting && !request->_isFinished && request->_sentToPort == requestPort;
        }
        if (waiting)
            request->cancelWithError(error);
    }
}

} // namespace ludora
