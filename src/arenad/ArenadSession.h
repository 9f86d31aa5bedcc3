#pragma once

// One client process of arenad: its connection, its request port, and its
// requests. Data requests are taken in the order they arrived, on a thread of
// their own, so that the rendezvous and the synchronous calls are answered at
// once however long a request takes. What arenad answers itself is answered in
// that order (what it answers from what it holds, such as the store bag, on the
// request thread itself); a request carried to the service (or a picture load) runs beside
// the others once it has left, so a client's requests leave for the service in
// the order they were sent while a slow one holds up nothing. A request that
// changes the account runs alone: after those before it, before those after it.

#include "ArenadDispatch.h"

#include "ludora/host/ports/SysPortServerLink.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace ludora::arenad {

class ArenadSession {
public:
    /// `onTerminate` runs when the client asks the daemon to shut down.
    ArenadSession(std::unique_ptr<SysPortServerLink> link, std::function<void()> onTerminate);

    /// Serves the client until it leaves or sends what breaks the protocol's framing.
    void run();
    /// Ends the connection from another thread; `run` then returns.
    void stop() {
        _client.stopSignal->stop();
        _link->shutdown();
    }

private:
    void serve();
    /// A data request with what ends it early: the session's end, or the death of its reply port.
    struct DataRequest {
        SysReceivedMessage message;
        std::shared_ptr<ArenadStopSignal> stopSignal;
    };
    /// Hands a data request to the request thread; waits while too many bytes wait there.
    void queueDataRequest(SysReceivedMessage message);
    /// The client gave up a port: the requests that would answer there stop waiting, also one that comes later.
    void replyPortDied(SysPortName port);
    /// The request is over: nothing stops it any more.
    void forgetDataRequest(const std::shared_ptr<ArenadStopSignal>& stopSignal);
    /// The request thread: serves the queued data requests until the client has gone.
    void serveDataRequests();
    void endDataRequests();
    void serveServicePort(const SysReceivedMessage& message);
    void serveRequestPort(const SysReceivedMessage& message);
    void serveDataRequest(const DataRequest& request, const std::function<void()>& sent);
    /// Runs one request beside the others; returns once it has left for the service.
    void startDataRequest(DataRequest request);
    /// A worker: serves the requests handed to it, one after another, until the session closes.
    void work();
    /// Waits until no request runs, then lets the workers go.
    void endWorkers();
    /// Waits until no request runs.
    void waitForRunning();
    void reply(const std::vector<std::uint8_t>& bytes, std::span<const SysData> outOfLine = {});

    std::unique_ptr<SysPortServerLink> _link;
    std::function<void()> _onTerminate;
    ArenadClient _client;
    SysPortName _requestPort = SysPortNull;

    std::mutex _queueLock;
    std::condition_variable _queueChanged;
    std::deque<DataRequest> _queued;
    // The stop signals of the requests queued or running, by reply port.
    std::multimap<SysPortName, std::shared_ptr<ArenadStopSignal>> _open;
    // The latest ports that the client gave up, oldest first in `_deathOrder`.
    std::set<SysPortName> _deadPorts;
    std::deque<SysPortName> _deathOrder;
    std::size_t _queuedBytes = 0;
    bool _ended = false;
    std::size_t _running = 0;
    // Requests handed to the workers and not yet taken; a worker stays for the session's life, so that a
    // client's every request does not cost a thread of its own.
    struct HandedRequest {
        DataRequest request;
        std::function<void()> sent;
    };
    std::deque<HandedRequest> _handed;
    std::condition_variable _workHanded;
    std::vector<std::thread> _workers;
    std::size_t _idleWorkers = 0;
    bool _closing = false;
};

} // namespace ludora::arenad
