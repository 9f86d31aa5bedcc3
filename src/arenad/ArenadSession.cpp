#include "ArenadSession.h"

#include "ArenadAccount.h"
#include "ArenadCodec.h"
#include "ArenadGames.h"
#include "ArenadInvitations.h"
#include "ArenadReplies.h"

#include "ludora/core/LDErrors.h"
#include "ludora/core/daemon/LDDaemonMessages.h"
#include "ludora/host/base/SysLog.h"
#include "ludora/host/ports/SysPortWire.h"

#include <thread>

namespace ludora::arenad {

namespace {

constexpr std::size_t DataRequestSize = 88;
// Requests of one client that may run at once; the next waits for a place.
constexpr std::size_t LargestRunning = 8;
// A client that sends faster than its requests are served waits once this much is queued.
constexpr std::size_t LargestQueuedBytes = 64u << 20;
// How many of the latest deaths of a client's ports are kept for requests that come after them.
constexpr std::size_t RememberedDeaths = 4096;

std::uint32_t load32(const SysReceivedMessage& message, std::size_t at) {
    return SysPortLoad32(message.bytes, at);
}

// The bytes of the out-of-line descriptor at `offset` when its length field agrees.
std::optional<SysData> outOfLineAt(const SysReceivedMessage& message, std::size_t offset, std::size_t lengthField) {
    if (message.bytes[offset + 11] != SysMsgOOLDescriptor ||
        load32(message, offset + 4) != load32(message, lengthField))
        return std::nullopt;
    auto bytes = message.outOfLine(load32(message, offset), load32(message, offset + 4));
    if (!bytes)
        return std::nullopt;
    return SysData(bytes->data(), bytes->size());
}

// The port that a data request's answer goes to: the first descriptor's, or none.
SysPortName replyPortOf(const SysReceivedMessage& message) {
    bool shaped = message.fixedSize() == DataRequestSize && (message.header().bits & SysMsgBitsComplex) &&
                  load32(message, 24) == 3 && message.bytes[39] == SysMsgPortDescriptor;
    return shaped ? load32(message, 28) : SysPortNull;
}

} // namespace

ArenadSession::ArenadSession(std::unique_ptr<SysPortServerLink> link, std::function<void()> onTerminate)
    : _link(std::move(link))
    , _onTerminate(std::move(onTerminate)) {}

void ArenadSession::run() {
    if (_link->readHello()) {
        _client.processID = _link->processID();
        _client.identity = _link->identity(); // written before the request thread reads it
        _link->setPortDiedHandler([this](SysPortName port) { replyPortDied(port); });
        std::thread requests([this] { serveDataRequests(); });
        serve();
        endDataRequests();
        requests.join();
        endWorkers(); // they answer on this link
    }
    _client.stopSignal->stop();
    _link->shutdown(); // the client sees its end now, not when the daemon next tidies up
}

void ArenadSession::serve() {
    SysReceivedMessage message;
    while (_link->receive(message)) {
        if (message.header().localPort == SysPortServiceWireName)
            serveServicePort(message);
        else if (message.header().localPort == _requestPort && _requestPort != SysPortNull)
            serveRequestPort(message);
    }
}

void ArenadSession::queueDataRequest(SysReceivedMessage message) {
    std::unique_lock guard(_queueLock);
    _queueChanged.wait(guard, [&] { return _ended || _queued.empty() || _queuedBytes < LargestQueuedBytes; });
    if (_ended)
        return;
    // Known before the next frame is read, so that the death of its reply port, which follows, finds it.
    auto stopSignal = std::make_shared<ArenadStopSignal>();
    SysPortName replyPort = replyPortOf(message);
    // A port that died before its request came (the two frames crossed) ends the request as if it died after.
    if (replyPort != SysPortNull && _deadPorts.count(replyPort))
        stopSignal->stop();
    _open.emplace(replyPort, stopSignal);
    _queuedBytes += message.bytes.size();
    _queued.push_back({std::move(message), std::move(stopSignal)});
    _queueChanged.notify_all();
}

void ArenadSession::replyPortDied(SysPortName port) {
    std::lock_guard guard(_queueLock);
    auto [first, last] = _open.equal_range(port);
    for (auto at = first; at != last; ++at)
        at->second->stop();
    // The client never names a port again once it has given it up, so a request that still names it was sent
    // while the port went, on another thread, and its frame may follow this death.
    if (_deadPorts.insert(port).second) {
        _deathOrder.push_back(port);
        if (_deathOrder.size() > RememberedDeaths) {
            _deadPorts.erase(_deathOrder.front());
            _deathOrder.pop_front();
        }
    }
}

void ArenadSession::forgetDataRequest(const std::shared_ptr<ArenadStopSignal>& stopSignal) {
    std::lock_guard guard(_queueLock);
    for (auto at = _open.begin(); at != _open.end(); ++at)
        if (at->second == stopSignal) {
            _open.erase(at);
            return;
        }
}

void ArenadSession::serveDataRequests() {
    // Before the game's first request: the service must know a game that describes itself when it signs in.
    ArenadLoadGameOf(_client.identity);
    for (;;) {
        DataRequest request;
        {
            std::unique_lock guard(_queueLock);
            _queueChanged.wait(guard, [&] { return _ended || !_queued.empty(); });
            if (_ended)
                return; // the client has gone: nobody takes the answers of what is left
            request = std::move(_queued.front());
            _queued.pop_front();
            _queuedBytes -= request.message.bytes.size();
            _queueChanged.notify_all();
        }
        const SysReceivedMessage& message = request.message;
        std::string key;
        if (message.fixedSize() == DataRequestSize)
            if (auto header = outOfLineAt(message, 40, 80))
                key = ArenadDispatch::keyOf(*header);
        if (ArenadDispatch::changesAccount(key)) {
            waitForRunning();
            serveDataRequest(request, nullptr);
            forgetDataRequest(request.stopSignal);
        } else if (ArenadDispatch::answersAtOnce(key)) {
            serveDataRequest(request, nullptr);
            forgetDataRequest(request.stopSignal);
        } else {
            startDataRequest(std::move(request));
        }
    }
}

void ArenadSession::waitForRunning() {
    std::unique_lock guard(_queueLock);
    _queueChanged.wait(guard, [&] { return _running == 0; });
}

void ArenadSession::startDataRequest(DataRequest request) {
    struct Latch {
        std::mutex lock;
        std::condition_variable opened;
        bool open = false;
    };
    auto latch = std::make_shared<Latch>();
    auto sent = [latch] {
        std::lock_guard guard(latch->lock);
        latch->open = true;
        latch->opened.notify_all();
    };
    {
        std::unique_lock guard(_queueLock);
        _queueChanged.wait(guard, [&] { return _running < LargestRunning; });
        ++_running;
        _handed.push_back({std::move(request), sent});
        // A worker that waits takes it; when every waiting one already has a request coming, another starts.
        if (_idleWorkers >= _handed.size())
            _workHanded.notify_one();
        else
            _workers.emplace_back([this] { work(); });
    }
    std::unique_lock guard(latch->lock);
    latch->opened.wait(guard, [&] { return latch->open; });
}

void ArenadSession::work() {
    std::unique_lock guard(_queueLock);
    for (;;) {
        if (!_handed.empty()) {
            HandedRequest handed = std::move(_handed.front());
            _handed.pop_front();
            guard.unlock();
            serveDataRequest(handed.request, handed.sent);
            handed.sent();
            forgetDataRequest(handed.request.stopSignal);
            handed = {};
            guard.lock();
            --_running;
            _queueChanged.notify_all();
            continue;
        }
        if (_closing)
            return;
        ++_idleWorkers;
        _workHanded.wait(guard);
        --_idleWorkers;
    }
}

void ArenadSession::endWorkers() {
    waitForRunning();
    std::vector<std::thread> workers;
    {
        std::lock_guard guard(_queueLock);
        _closing = true;
        _workHanded.notify_all();
        workers.swap(_workers);
    }
    for (std::thread& worker : workers)
        worker.join();
}

void ArenadSession::endDataRequests() {
    _client.stopSignal->stop(); // a request that waits gives up now
    std::lock_guard guard(_queueLock);
    _ended = true;
    for (auto& [port, stopSignal] : _open)
        stopSignal->stop();
    _queued.clear();
    _queuedBytes = 0;
    _queueChanged.notify_all();
}

void ArenadSession::reply(const std::vector<std::uint8_t>& bytes, std::span<const SysData> outOfLine) {
    if (SysPortLoad32(bytes, 8) != SysPortNull)
        _link->send(bytes, outOfLine); // a client that is gone ends the session on the next read
}

void ArenadSession::serveServicePort(const SysReceivedMessage& message) {
    const SysMessageHeader& header = message.header();
    switch (header.id) {
    case LDMessageRendezvous:
        // One request port per client: a second rendezvous (after the client forgot its port) gets the same.
        if (_requestPort == SysPortNull)
            _requestPort = _link->allocateName();
        reply(rendezvousReply(header.remotePort, _requestPort));
        break;
    case LDMessageTerminate:
        SysLog::write("arenad: asked to shut down");
        if (_onTerminate)
            _onTerminate();
        break;
    default:
        reply(errorReply(header.remotePort, header.id + 100, LDMigBadId));
        break;
    }
}

void ArenadSession::serveRequestPort(const SysReceivedMessage& message) {
    const SysMessageHeader& header = message.header();
    switch (header.id) {
    case LDMessageDataRequest:
        queueDataRequest(message);
        break;
    case LDMessageHasAuthenticatedAccount:
        reply(integerReply(header.remotePort, header.id + 100, ArenadAccount::shared().held() ? 1 : 0));
        break;
    case LDMessageGetAccountName: {
        auto held = ArenadAccount::shared().held();
        reply(textReply(header.remotePort, header.id + 100, held ? held->accountName : ""));
        break;
    }
    case LDMessageGetAuthenticatedPlayerID: {
        auto held = ArenadAccount::shared().held();
        reply(textReply(header.remotePort, header.id + 100, held ? held->playerID : ""));
        break;
    }
    case LDMessageUpdateNotifications:
        SysLog::write("arenad: notification settings changed");
        break;
    case LDMessageBulletinResponse:
        // Answered here, before the client's next message is read, so that what it asks next sees the answer.
        if (message.fixedSize() == 52 && load32(message, 24) == 1)
            if (auto bytes = outOfLineAt(message, 28, 48); !bytes || !ArenadAnswerBulletin(*bytes, _client))
                SysLog::write("arenad: a bulletin response of " + std::to_string(load32(message, 48)) +
                              " bytes holds no answer");
        break;
    default:
        reply(errorReply(header.remotePort, header.id + 100, LDMigBadId));
        break;
    }
}

void ArenadSession::serveDataRequest(const DataRequest& request, const std::function<void()>& sent) {
    const SysReceivedMessage& message = request.message;
    // Without a reply port in its first descriptor there is nobody to answer.
    SysPortName replyPort = replyPortOf(message);
    if (replyPort == SysPortNull) {
        SysLog::write("arenad: dropped a data request without a reply port");
        return;
    }
    std::uint64_t context = load32(message, 72) | std::uint64_t(load32(message, 76)) << 32;
    auto header = outOfLineAt(message, 40, 80);
    auto body = outOfLineAt(message, 52, 84);
    // A request that waits (a match search) ends when its reply port dies, as when the whole client goes.
    ArenadClient client = _client;
    client.stopSignal = request.stopSignal;
    SysData answer = header && body ? ArenadDispatch::shared().answer(*header, *body, client, sent)
                                    : ArenadDispatch::shared().answer(SysData(), SysData(), client, sent);
    const SysData pieces[] = {answer};
    if (_link->send(dataResult(replyPort, context, answer.size()), pieces) == SysMsgSendInvalidData) {
        // An answer too large for one message still answers the request, with an error.
        SysDictionary info{{SysLocalizedFailureReasonErrorKey, SysValue("answer too large")}};
        SysData failure = archiveAnswer(LDResponse::responseWithError(
            SysError::make(LDErrorDomain, static_cast<std::int64_t>(LDErrorCode::Unknown), std::move(info))));
        const SysData instead[] = {failure};
        reply(dataResult(replyPort, context, failure.size()), instead);
    }
}

} // namespace ludora::arenad
