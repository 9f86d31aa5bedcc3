/*
 * Runs the links to other sessions over one ENet host, served by a single background thread. Other
 * threads change the shared state in Loop under _lock and then write to an eventfd, which ends the
 * thread's poll. Each turn of run() services ENet, sends what is due and collects timers, watches,
 * posted work and link events under the lock, then calls them with the lock released. The thread
 * starts in didConstruct() and ends after close(), once no link has an ENet peer or the linger
 * time is over.
 */
#include "ludora/peer/LDSLinkHost.h"

#include "ludora/peer/LDSLinkHostLoop.h"

#include <netinet/in.h>
#include <poll.h>
#include <sodium.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

namespace ludora {

namespace {

// ENet's intercept callback has no argument for user data, so serviceENet() leaves the current
// host and its loop here for the length of its call.
thread_local LDSLinkHost* tServicing = nullptr;
thread_local LDSLinkHost::Loop* tServicingLoop = nullptr;

// Answering 1 tells ENet that the datagram is dealt with and must not be parsed. That is the
// answer when no serviceENet() call is running on this thread.
int interceptDatagram(ENetHost* enet, ENetEvent*) {
    if (!tServicing || !tServicingLoop)
        return 1;
    return tServicingLoop->onDatagram(*tServicing, enet);
}

void initializeENet() {
    static const bool ready = enet_initialize() == 0;
    if (!ready)
        throw std::runtime_error("ENet cannot start");
}

// How long run() waits for connected links to finish their goodbye after close().
constexpr auto kLinger = std::chrono::seconds(3);

} // namespace

LDSLinkHost::LDSLinkHost(LDSKeyPair keys, bool loopbackOnly)
    : _keys(keys)
    , _loopbackOnly(loopbackOnly)
    , _loop(std::make_unique<Loop>()) {
    initializeENet();
    openHost(loopbackOnly);
}

void LDSLinkHost::openHost(bool loopbackOnly) {
    ENetAddress address{};
    address.host = loopbackOnly ? htonl(INADDR_LOOPBACK) : ENET_HOST_ANY;
    // Port 0 lets the system choose a free port; the chosen one is read back below.
    address.port = 0;
    auto* enet = enet_host_create(&address, 64, kChannels, 0, 0);
    if (!enet)
        return;
    enet->intercept = interceptDatagram;
    // Leaves room above the kMaximumMessageBytes + 16 that send() accepts.
    enet->maximumPacketSize = kMaximumMessageBytes + 64;
    enet->maximumWaitingData = 2 * kMaximumMessageBytes + 1024;
    ENetAddress bound{};
    enet_socket_get_address(enet->socket, &bound);
    _enet = enet;
    _wireFD = enet->socket;
    _port = bound.port;
    // Non-blocking, so neither wake() nor the read in run() can hang while _lock is held.
    _wakeFD = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

LDSLinkHost::~LDSLinkHost() {
    for (auto& [key, link] : _loop->links)
        if (link->innerFD >= 0)
            ::close(link->innerFD);
    // Also closes the socket behind _wireFD, which must therefore not be closed separately.
    if (_enet)
        enet_host_destroy(static_cast<ENetHost*>(_enet));
    if (_wakeFD >= 0)
        ::close(_wakeFD);
}

// Kept out of the constructor because the thread takes a reference to the finished object. That
// reference lasts until run() returns, so dropping the other references does not end the thread;
// close() does.
void LDSLinkHost::didConstruct() {
    if (!isOpen())
        return;
    // The thread keeps the host alive until it has closed its links.
    std::thread thread([self = self<LDSLinkHost>()] { self->run(); });
    _threadID = thread.get_id();
    thread.detach();
}

void LDSLinkHost::setIdentity(std::string participantID, std::string displayName) {
    std::lock_guard guard(_lock);
    _loop->selfParticipantID = std::move(participantID);
    _loop->selfDisplayName = std::move(displayName);
}

void LDSLinkHost::setSink(Sink sink) {
    {
        std::lock_guard guard(_lock);
        if (_loop->closing)
            return;
        _loop->sink = std::move(sink);
    }
    // Events that arrived without a sink wait in pending; waking the thread delivers them now.
    wake();
}

// Makes a link for the key or updates the one it has. Calling it again for the same key replaces
// the expectation and makes a hello due at once.
void LDSLinkHost::expect(const LDSPublicKey& key, LDSExpectation expectation) {
    if (key == _keys.publicKey || !isOpen())
        return;
    {
        std::lock_guard guard(_lock);
        if (_loop->closing)
            return;
        Link* link = nullptr;
        if (auto found = _loop->links.find(key); found != _loop->links.end())
            link = found->second.get();
        else
            link = _loop->makeLink(*this, key);
        if (!link)
            return;
        // A link that is ending and no longer up is put to use again. Its old ENet peer is dropped
        // without notice to the other side, and the handshake starts afresh.
        if (link->closing && !link->up) {
            if (link->peer)
                enet_peer_reset(link->peer);
            link->peer = nullptr;
            link->closing = false;
            link->ended = false;
            _loop->resetHandshake(link);
        }
        link->expectation = std::move(expectation);
        link->nextHello = SysClock::now();
    }
    wake();
}

// Needs a link made earlier, as by expect(); for an unknown key it does nothing.
void LDSLinkHost::relayVia(const LDSPublicKey& key, const LDSAddress& endpoint, std::string token) {
    if (key == _keys.publicKey || !isOpen() || endpoint.isAny() || endpoint.port == 0)
        return;
    {
        std::lock_guard guard(_lock);
        if (_loop->closing)
            return;
        auto found = _loop->links.find(key);
        if (found == _loop->links.end())
            return;
        Link* link = found->second.get();
        // Compared before the fields are overwritten. The same endpoint and token keep an existing
        // binding, while a change in either one requires a new one.
        bool same = link->relayed && link->relay == endpoint && link->relayToken == token;
        link->relayed = true;
        link->relay = endpoint;
        link->relayToken = std::move(token);
        if (!same)
            link->relayBound = false;
        link->nextBind = SysClock::now();
    }
    wake();
}

// Uses at most the first two usable servers, and one probe runs at a time.
void LDSLinkHost::probe(std::vector<LDSAddress> servers, double seconds, std::function<void(LDSProbeResult)> done) {
    std::erase_if(servers, [](const LDSAddress& server) { return server.isAny() || server.port == 0; });
    if (servers.size() > 2)
        servers.resize(2);
    {
        std::lock_guard guard(_lock);
        if (!isOpen() || _loop->closing || _loop->probe || servers.empty()) {
            // The empty result goes through the posted queue, so `done` is not called from inside
            // probe() or under the lock.
            if (done)
                _loop->posted.push_back([done = std::move(done)] { done({}); });
        } else {
            auto probe = std::make_unique<Probe>();
            probe->servers = std::move(servers);
            randombytes_buf(probe->nonce.data(), probe->nonce.size());
            probe->next = SysClock::now();
            // A request for 0 seconds still gets 0.1, and one for 300 gets 60.
            probe->deadline = probe->next + SysSeconds(std::clamp(seconds, 0.1, 60.0));
            probe->done = std::move(done);
            _loop->probe = std::move(probe);
        }
    }
    wake();
}

void LDSLinkHost::setOpenAdmission(std::string token) {
    std::lock_guard guard(_lock);
    _loop->openToken = std::move(token);
}

void LDSLinkHost::disconnect(const LDSPublicKey& key) {
    std::lock_guard guard(_lock);
    auto found = _loop->links.find(key);
    if (found == _loop->links.end())
        return;
    Link* link = found->second.get();
    if (link->peer && link->up) {
        link->closing = true;
        // ENet sends what is already queued before it disconnects, so the link stays in the map
        // for now. A link that is not up has nothing to finish and is removed at once below.
        enet_peer_disconnect_later(link->peer, 0);
        enet_host_flush(static_cast<ENetHost*>(_enet));
        _loop->drainInner(*this);
    } else {
        if (link->peer)
            enet_peer_reset(link->peer);
        _loop->removeLink(link);
    }
    wake();
}

bool LDSLinkHost::isUp(const LDSPublicKey& key) const {
    std::lock_guard guard(_lock);
    auto found = _loop->links.find(key);
    // A closing link counts as down although ENet may still be sending its last packets.
    return found != _loop->links.end() && found->second->up && !found->second->closing;
}

// True means that ENet took the message, not that it arrived. ENet copies the data, so the caller
// may reuse its buffer on return.
bool LDSLinkHost::send(const LDSPublicKey& key, std::uint8_t channel, const std::uint8_t* data, std::size_t length,
                       bool reliable) {
    if (length > kMaximumMessageBytes + 16 || channel >= kChannels)
        return false;
    std::lock_guard guard(_lock);
    auto found = _loop->links.find(key);
    if (found == _loop->links.end() || !found->second->up || found->second->closing)
        return false;
    ENetPacket* packet = enet_packet_create(data, length, reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    if (!packet)
        return false;
    if (enet_peer_send(found->second->peer, channel, packet) != 0) {
        // ENet owns the packet only after a successful send; after a failure it is still ours to
        // free.
        enet_packet_destroy(packet);
        return false;
    }
    enet_host_flush(static_cast<ENetHost*>(_enet));
    _loop->drainInner(*this);
    // The host's thread times retransmissions from now on: it must not sleep long.
    int sleep = _sleep.load();
    // A thread asleep without limit (-1) or for 5000 ms is woken to work out a new timeout; one
    // that sleeps for 40 ms is left alone. On the host's own thread run() does this anyway before
    // its next poll.
    if (!isHostThread() && (sleep < 0 || sleep > 100))
        wake();
    return true;
}

void LDSLinkHost::setDisconnectTimeout(double seconds) {
    std::lock_guard guard(_lock);
    auto milliseconds = static_cast<std::uint32_t>(std::clamp(seconds, 0.1, 3600.0) * 1000);
    _loop->timeoutMilliseconds = milliseconds;
    for (auto& [key, link] : _loop->links)
        if (link->peer) {
            // With equal lower and upper bounds, the time alone decides when a silent peer is
            // dropped, not the number of retries. The 0 keeps ENet's default for that number.
            enet_peer_timeout(link->peer, 0, milliseconds, milliseconds);
            // Pings give an idle link something to time out on. A timeout of 3 s pings every 375
            // ms; 0.1 s would give 12 ms and is raised to 50.
            enet_peer_ping_interval(link->peer, std::max<std::uint32_t>(50, milliseconds / 8));
        }
}

void LDSLinkHost::post(std::function<void()> work) {
    {
        std::lock_guard guard(_lock);
        _loop->posted.push_back(std::move(work));
    }
    wake();
}

std::uint64_t LDSLinkHost::after(SysClock::Duration delay, std::function<void()> work) {
    std::uint64_t id;
    {
        std::lock_guard guard(_lock);
        id = _loop->nextTimer++;
        _loop->timers.emplace(SysClock::now() + delay, std::make_pair(id, std::move(work)));
    }
    // The new timer may be due before the current poll would end.
    wake();
    return id;
}

// Searches by identifier because the timers are ordered by time. A timer that run() has already
// collected in its current turn still runs.
void LDSLinkHost::cancel(std::uint64_t timer) {
    std::lock_guard guard(_lock);
    for (auto it = _loop->timers.begin(); it != _loop->timers.end(); ++it)
        if (it->second.first == timer) {
            _loop->timers.erase(it);
            return;
        }
}

void LDSLinkHost::watch(int fd, std::function<void()> readable) {
    {
        std::lock_guard guard(_lock);
        _loop->watches[fd] = std::move(readable);
    }
    wake();
}

// A callback that run() has already collected can still be called once after this returns.
void LDSLinkHost::unwatch(int fd) {
    {
        std::lock_guard guard(_lock);
        _loop->watches.erase(fd);
    }
    wake();
}

// Begins the shutdown and returns without waiting for it; further calls do nothing. Queued events
// and work are dropped, and connected links get until lingerUntil to disconnect.
void LDSLinkHost::close() {
    {
        std::lock_guard guard(_lock);
        if (_loop->closing)
            return;
        _loop->closing = true;
        _loop->lingerUntil = SysClock::now() + kLinger;
        _loop->sink = nullptr;
        _loop->pending.clear();
        _loop->posted.clear();
        _loop->timers.clear();
        _loop->watches.clear();
        _loop->probe.reset();
        // Collected first, so that links are not removed from the map while the loop walks it.
        std::vector<Link*> idle;
        for (auto& [key, link] : _loop->links) {
            if (link->peer && link->up) {
                link->closing = true;
                enet_peer_disconnect_later(link->peer, 0);
            } else {
                idle.push_back(link.get());
            }
        }
        for (Link* link : idle) {
            if (link->peer)
                enet_peer_reset(link->peer);
            _loop->removeLink(link);
        }
        if (_enet) {
            enet_host_flush(static_cast<ENetHost*>(_enet));
            _loop->drainInner(*this);
        }
    }
    wake();
}

void LDSLinkHost::wake() {
    if (_wakeFD >= 0) {
        std::uint64_t one = 1;
        // Several wakes add up in the eventfd's counter and are cleared by one read. A write that
        // fails because the counter is full does no harm, as the descriptor is readable then
        // anyway.
        [[maybe_unused]] ssize_t written = ::write(_wakeFD, &one, sizeof one);
    }
}

// Runs with _lock held, as run() calls it. The first call reads the socket and returns at the
// first event; enet_host_check_events() then hands over the rest without reading again.
bool LDSLinkHost::serviceENet(void* host) {
    auto* enet = static_cast<ENetHost*>(host);
    tServicing = this;
    tServicingLoop = _loop.get();
    ENetEvent event;
    bool any = false;
    // ENet writes its acknowledgements of what it read before it hands over the first event; they leave with the
    // drain below, ahead of the events' delivery, however long that takes.
    if (enet_host_service(enet, &event, 0) > 0) {
        any = true;
        _loop->onENetEvent(*this, event);
        while (enet_host_check_events(enet, &event) > 0)
            _loop->onENetEvent(*this, event);
    }
    tServicing = nullptr;
    tServicingLoop = nullptr;
    _loop->drainInner(*this);
    return any;
}

void LDSLinkHost::run() {
    auto* enet = static_cast<ENetHost*>(_enet);
    std::vector<pollfd> fds;
    std::vector<std::function<void()>> readable;
    for (;;) {
        fds.clear();
        // The order matters: 0 is the wire, 1 the wake descriptor, and the watches start at 2, as
        // the code after the poll expects.
        fds.push_back({_wireFD, POLLIN, 0});
        fds.push_back({_wakeFD, POLLIN, 0});
        int timeout;
        {
            std::lock_guard guard(_lock);
            for (const auto& [fd, work] : _loop->watches)
                fds.push_back({fd, POLLIN, 0});
            timeout = _loop->pollTimeout(SysClock::now());
            // Work that is already waiting must not sit out a sleep. Events without a sink do not
            // count, or the loop would spin until one is set.
            if ((!_loop->pending.empty() && _loop->sink) || !_loop->posted.empty())
                timeout = 0;
        }
        // Published for send(), which decides by it whether to wake this thread.
        _sleep = timeout;
        ::poll(fds.data(), fds.size(), timeout);
        _sleep = 0;

        std::vector<LDSLinkEvent> events;
        std::vector<std::function<void()>> work;
        Sink sink;
        bool finished = false;
        {
            std::lock_guard guard(_lock);
            if (fds[1].revents & POLLIN) {
                std::uint64_t count;
                [[maybe_unused]] ssize_t read = ::read(_wakeFD, &count, sizeof count);
            }
            // Done each turn, whether or not the wire was readable, because ENet's retransmissions
            // and timeouts depend on it too.
            serviceENet(enet);
            SysClock::TimePoint now = SysClock::now();
            if (!_loop->closing) {
                _loop->sendProbe(*this, now);
                _loop->sendBinds(*this, now);
                _loop->sendHellos(*this, now);
            }
            _loop->sweepEnded(now);
            _loop->drainInner(*this);

            while (!_loop->timers.empty() && _loop->timers.begin()->first <= now) {
                work.push_back(std::move(_loop->timers.begin()->second.second));
                _loop->timers.erase(_loop->timers.begin());
            }
            // The watch is looked up again, since it may have been removed during the poll. Its
            // function is copied because it stays registered, while timers and posted work run
            // once and are moved out.
            for (std::size_t i = 2; i < fds.size(); ++i)
                if (fds[i].revents & (POLLIN | POLLERR))
                    if (auto found = _loop->watches.find(fds[i].fd); found != _loop->watches.end())
                        work.push_back(found->second);
            work.insert(work.end(), std::make_move_iterator(_loop->posted.begin()),
                        std::make_move_iterator(_loop->posted.end()));
            _loop->posted.clear();
            // Without a sink the events stay in pending for a later turn.
            if (_loop->sink) {
                events.swap(_loop->pending);
                sink = _loop->sink;
            }
            if (_loop->closing) {
                bool open = false;
                for (auto& [key, link] : _loop->links)
                    open |= link->peer != nullptr;
                // Links without an ENet peer have nobody to say goodbye to and do not hold up the
                // end.
                finished = !open || now >= _loop->lingerUntil;
            }
        }
        // The lock is free here, so callbacks may call send(), post() or close(). Timers come
        // first, then watches, then posted work, and the sink last.
        for (auto& item : work)
            if (item)
                item();
        // ENet holds no events after a turn (it hands them all over), and what the sink sends leaves at once:
        // what came meanwhile wakes the next poll at once, so the lock is free again as soon as the sink returns.
        if (sink && !events.empty())
            sink(events);
        if (finished)
            return;
    }
}

} // namespace ludora
