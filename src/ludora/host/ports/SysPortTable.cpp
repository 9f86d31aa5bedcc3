/*
 * Keeps the process's port names and the connections to service daemons that its send rights ride
 * on. linkForService connects, says hello and starts a detached reader thread running readLink,
 * which feeds each frame to takeFrame. That turns the daemon's names into local ones and hands
 * messages to deliver, or marks a send right dead. When reading stops or a frame is refused,
 * breakLink kills the link's rights and answers the replies still owed. One non-recursive mutex,
 * `lock`, guards the shared maps, so callbacks are gathered under it and called after it is let
 * go.
 */
#include "ludora/host/ports/SysPortTable.h"

#include "ludora/host/base/SysBundle.h"

#include "ludora/host/ports/SysPortInternal.h"
#include "ludora/host/ports/SysPortSocket.h"
#include "ludora/host/ports/SysPortWire.h"

#include <cstring>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace ludora {

namespace {

// A bare header already in received form: no reply port, and the local port is the receive right
// whose awaited reply will not come.
SysReceivedMessage sendOnceNotice(SysPortName port) {
    SysReceivedMessage notice;
    notice.bytes.resize(sizeof(SysMessageHeader));
    SysMessageHeader header = {0, sizeof(SysMessageHeader), SysPortNull, port, 0, SysMsgSendOnceNotification};
    std::memcpy(notice.bytes.data(), &header, sizeof header);
    return notice;
}

// Turns a message from the daemon into what the receiver sees: the names are
// ours, the header's remote port is the reply port and its local port the port
// the message arrived on. Answers the receive right, or none for bytes that
// break the protocol.
SysPortName translateIncoming(SysPortTable& table, const std::shared_ptr<SysPortLink>& link,
                              std::vector<std::uint8_t>& bytes) {
    std::vector<SysPortDescriptorRef> descriptors;
    if (!SysPortCheckMessage(bytes, descriptors))
        return SysPortDead;
    // Read before the conversion below, which moves the destination from offset 8 to offset 12. A
    // message addressed to SysPortDead itself is refused by the caller like a malformed one.
    SysPortName destination = SysPortLoad32(bytes, 8);
    SysPortToReceivedForm(bytes, descriptors, [&](SysPortName wire) { return table.sendRightForWire(link, wire); });
    return destination;
}

// Body of a link's detached reader thread. Its shared pointer keeps the link, and so the socket,
// alive while it reads.
void readLink(std::shared_ptr<SysPortLink> link) {
    SysPortTable& table = SysPortTable::shared();
    SysPortFrame frame;
    while (SysPortReadFrame(link->socket, frame) && table.takeFrame(link, frame)) {
    }
    table.breakLink(link);
}

} // namespace

// What a process tells the daemon of itself unless it says otherwise.
SysPortClientIdentity SysPortMainBundleIdentity() {
    SysPortClientIdentity identity;
    // Without a main bundle the identity keeps its default fields; a version that is not a string
    // is left out.
    if (auto bundle = SysBundle::mainBundle()) {
        identity.bundleIdentifier = bundle->bundleIdentifier();
        if (auto version = bundle->objectForInfoDictionaryKey(SysBundleVersionKey); version && version->string())
            identity.bundleVersion = *version->string();
        identity.resourceFolder = bundle->bundlePath().string();
    }
    return identity;
}

// A socket of -1 means none was ever attached.
SysPortLink::~SysPortLink() {
    if (socket >= 0)
        ::close(socket);
}

SysPortTable& SysPortTable::shared() {
    // Never deleted, so detached reader threads can still use the table while the process's
    // statics are torn down.
    static auto* table = new SysPortTable;
    return *table;
}

SysPortName SysPortTable::newName() {
    SysPortName name = _nextName++;
    // Checked after each increment, so SysPortDead itself is never given out as a name.
    if (_nextName == SysPortDead)
        _nextName = 0x100; // four thousand million names later; the old ones are long gone
    return name;
}

SysPortName SysPortTable::sendRightForWire(const std::shared_ptr<SysPortLink>& link, SysPortName wire) {
    // The same wire name yields the same local name while its send right exists. Once that right
    // is gone from sendRights, a new name replaces the old mapping.
    if (auto known = link->localForWire.find(wire); known != link->localForWire.end())
        if (sendRights.count(known->second))
            return known->second;
    SysPortName name = newName();
    SysPortSendRight right;
    right.link = link;
    right.wire = wire;
    // breakLink has already walked the names of a broken link, so a right made afterwards must
    // start out dead.
    right.dead = link->broken;
    sendRights.emplace(name, std::move(right));
    link->localForWire[wire] = name;
    return name;
}

// Looks for a live link, then looks again under _connecting, so that two threads asking for one
// service do not both connect. `lock` is not held while connecting or starting the daemon, which
// leaves the table usable meanwhile. `*link` is written only on success.
SysKernReturn SysPortTable::linkForService(const std::string& service, bool start, std::shared_ptr<SysPortLink>* link) {
    auto current = [&]() -> bool {
        std::lock_guard guard(lock);
        auto found = links.find(service);
        if (found == links.end() || found->second->broken)
            return false;
        *link = found->second;
        return true;
    };
    if (current())
        return SysKernSuccess;
    std::lock_guard connecting(_connecting);
    if (current())
        return SysKernSuccess;

    std::filesystem::path path;
    if (SysKernReturn result = SysPortSocketPath(service, &path); result != SysKernSuccess)
        return result;
    int socket = SysPortConnect(path);
    if (socket < 0) {
        // Without `start` an absent daemon is an error at once; with it the daemon is started and
        // the connection tried once more.
        if (!start)
            return SysMsgSendInvalidDest;
        if (SysKernReturn result = SysPortStartDaemon(service); result != SysKernSuccess)
            return result;
        socket = SysPortConnect(path);
        if (socket < 0)
            return SysBootstrapStartFailed;
    }

    SysPortHello hello;
    hello.processID = static_cast<std::uint32_t>(::getpid());
    std::optional<SysPortClientIdentity> named;
    {
        std::lock_guard guard(lock);
        named = identity;
    }
    hello.identity = named ? *named : SysPortMainBundleIdentity();
    auto helloBytes = SysPortEncodeHello(hello);
    std::span<const std::uint8_t> parts[] = {helloBytes};
    // Sent before the link is published, so no other thread can write a frame ahead of the hello.
    if (!SysPortWriteFrame(socket, SysPortFrameKind::Hello, parts)) {
        ::close(socket);
        return SysMsgSendInvalidDest;
    }
    auto made = std::make_shared<SysPortLink>();
    made->socket = socket;
    made->service = service;
    {
        std::lock_guard guard(lock);
        // Entered before the reader starts, so a reader that fails at once finds this entry to
        // remove in breakLink.
        links[service] = made;
    }
    std::thread(readLink, made).detach();
    *link = made;
    return SysKernSuccess;
}

bool SysPortTable::takeFrame(const std::shared_ptr<SysPortLink>& link, SysPortFrame& frame) {
    if (frame.kind == SysPortFrameKind::PortDied) {
        if (frame.body.size() != 4)
            return false;
        std::vector<std::function<void()>> watchers;
        {
            std::lock_guard guard(lock);
            auto local = link->localForWire.find(SysPortLoad32(frame.body, 0));
            // The death of a name we never received is no breach of the protocol; the link goes
            // on.
            if (local == link->localForWire.end())
                return true;
            if (auto right = sendRights.find(local->second); right != sendRights.end()) {
                right->second.dead = true;
                // Moved out and run once the lock is released, as a watcher that used the table
                // would otherwise deadlock.
                for (auto& [token, watcher] : right->second.deathWatchers)
                    watchers.push_back(std::move(watcher));
                right->second.deathWatchers.clear();
            }
        }
        for (auto& watcher : watchers)
            watcher();
        return true;
    }
    if (frame.kind != SysPortFrameKind::Message)
        return false;
    SysPortName destination;
    {
        std::lock_guard guard(lock);
        destination = translateIncoming(*this, link, frame.body);
        if (destination == SysPortDead)
            return false;
        // Each message to a port settles one owed reply. With two owed and one arrived, one
        // remains, and breakLink would then send a single notice.
        if (auto owed = link->owedSendOnce.find(destination); owed != link->owedSendOnce.end())
            if (--owed->second == 0)
                link->owedSendOnce.erase(owed);
    }
    deliver(destination, SysReceivedMessage{std::move(frame.body)});
    frame.body = {};
    return true;
}

void SysPortTable::deliver(SysPortName receiveRight, SysReceivedMessage message) {
    std::function<void()> wake;
    {
        std::lock_guard guard(lock);
        auto right = receiveRights.find(receiveRight);
        if (right == receiveRights.end())
            return; // a late message to a port that is gone harms nobody
        right->second.messages.push_back(std::move(message));
        // Copied under the lock, because the receive right may be gone by the time it is called.
        wake = right->second.onArrival;
    }
    // Waiters on all ports share one condition variable, so each must wake to look at its own
    // queue.
    arrived.notify_all();
    if (wake)
        wake();
}

void SysPortTable::breakLink(const std::shared_ptr<SysPortLink>& link) {
    std::vector<std::function<void()>> watchers;
    std::vector<SysPortName> notices;
    {
        std::lock_guard guard(lock);
        // A second call does nothing, so rights die and notices go out once.
        if (link->broken)
            return;
        link->broken = true;
        for (auto& [wire, local] : link->localForWire) {
            auto right = sendRights.find(local);
            if (right == sendRights.end())
                continue;
            right->second.dead = true;
            for (auto& [token, watcher] : right->second.deathWatchers)
                watchers.push_back(std::move(watcher));
            right->second.deathWatchers.clear();
        }
        // One notice for each owed reply: a port with a count of 3 gets three.
        for (auto& [port, count] : link->owedSendOnce)
            notices.insert(notices.end(), count, port);
        link->owedSendOnce.clear();
        // Erased only if the entry is still this link; a newer one for the same service stays.
        if (auto current = links.find(link->service); current != links.end() && current->second == link)
            links.erase(current);
    }
    ::shutdown(link->socket, SHUT_RDWR);
    for (SysPortName port : notices)
        deliver(port, sendOnceNotice(port));
    for (auto& watcher : watchers)
        watcher();
}

} // namespace ludora
