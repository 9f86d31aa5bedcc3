/*
 * Runs a port service that answers messages by sending them back, for tests of the client side.
 * One thread accepts connections and gives each a session thread, which reads the hello and then
 * serves messages until receive fails. The hello count, last identity, reported dead ports and the
 * lists of links and sessions are shared between threads and guarded by _lock.
 */
#include "EchoServer.h"

#include "ludora/host/ports/SysPortWire.h"

#include <algorithm>
#include <cstring>

namespace ludora::test {

// The size must be at least that of the header, which is copied whole. Bytes after it stay zero
// for the caller to fill in.
std::vector<std::uint8_t> headerMessage(std::uint32_t bits, SysPortName remote, SysPortName local, std::int32_t id,
                                        std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    SysMessageHeader header = {bits, static_cast<std::uint32_t>(size), remote, local, 0, id};
    std::memcpy(bytes.data(), &header, sizeof header);
    return bytes;
}

EchoServer::EchoServer(std::string service) {
    _listener = SysPortListener::open(service);
    // If the service can't be opened, no thread starts, and stop() copes with both being absent.
    if (_listener)
        _acceptor = std::thread([this] { acceptLoop(); });
}

EchoServer::~EchoServer() {
    stop();
    std::list<std::thread> sessions;
    {
        std::lock_guard guard(_lock);
        // The sessions are taken out under the lock but joined without it, because each session
        // needs the lock to remove its link before it ends. Joining while holding it would
        // deadlock. stop() has already joined the acceptor, so no session can be added meanwhile.
        sessions.swap(_sessions);
    }
    for (auto& session : sessions)
        session.join();
}

void EchoServer::stop() {
    // Closing comes before the join because the acceptor leaves its loop only when accept() gives
    // nothing.
    if (_listener)
        _listener->close();
    if (_acceptor.joinable())
        _acceptor.join();
    std::lock_guard guard(_lock);
    // The list holds plain pointers; they are valid under the lock because a session removes its
    // own before releasing the link.
    for (auto* link : _links)
        link->shutdown();
}

std::size_t EchoServer::helloCount() {
    std::lock_guard guard(_lock);
    return _hellos;
}

SysPortClientIdentity EchoServer::lastIdentity() {
    std::lock_guard guard(_lock);
    return _identity;
}

std::vector<SysPortName> EchoServer::waitForDiedPort(SysPortName name, std::chrono::milliseconds timeout) {
    std::unique_lock guard(_lock);
    // The condition is tested before waiting, so a port reported earlier counts at once. After a
    // timeout the list is returned as it stands, so the caller must still look for the name.
    _changed.wait_for(guard, timeout,
                      [&] { return std::find(_diedPorts.begin(), _diedPorts.end(), name) != _diedPorts.end(); });
    return _diedPorts;
}

void EchoServer::acceptLoop() {
    while (auto accepted = _listener->accept()) {
        std::lock_guard guard(_lock);
        // The thread is created with the lock held, so its first step waits until it is in the
        // list. The closure owns the link for the whole session, while _links just refers to it.
        _sessions.emplace_back([this, link = std::shared_ptr<SysPortServerLink>(std::move(accepted))] {
            {
                std::lock_guard guard(_lock);
                _links.push_back(link.get());
            }
            // A connection whose hello fails is neither counted nor served.
            if (link->readHello()) {
                {
                    std::lock_guard guard(_lock);
                    ++_hellos;
                    _identity = link->identity();
                }
                serve(*link);
            }
            std::lock_guard guard(_lock);
            std::erase(_links, link.get());
        });
    }
}

void EchoServer::serve(SysPortServerLink& link) {
    link.setPortDiedHandler([this](SysPortName name) {
        std::lock_guard guard(_lock);
        _diedPorts.push_back(name);
        _changed.notify_all();
    });
    SysReceivedMessage message;
    std::vector<SysPortName> deadPorts;
    while (link.receive(message)) {
        // A copy, since the message is reused by the next receive. Messages that name a port
        // killed earlier in this session as their local port are dropped without an answer.
        const SysMessageHeader header = message.header();
        if (std::find(deadPorts.begin(), deadPorts.end(), header.localPort) != deadPorts.end())
            continue;
        switch (header.id) {
        case EchoRendezvous: {
            auto answer = headerMessage(SysMsgBitsComplex | SysMsgTypeMoveSendOnce, header.remotePort, 0, 67100, 40);
            // The 24-byte header is followed by the descriptor count at 24 and one 12-byte
            // descriptor at 28, 40 bytes in all. The descriptor begins with the new port name, and
            // its byte 10, at 38, says how the right is passed.
            SysPortStore32(answer, 24, 1);
            SysPortStore32(answer, 28, link.allocateName());
            answer[38] = SysMsgTypeMakeSend;
            link.send(answer);
            break;
        }
        case EchoReply:
        case EchoToDescriptor: {
            std::vector<std::uint8_t> fixed(message.bytes.begin(), message.bytes.begin() + message.fixedSize());
            std::vector<SysPortDescriptorRef> descriptors;
            SysPortCheckMessage(message.bytes, descriptors);
            std::vector<SysData> outOfLine;
            SysPortName target = header.remotePort;
            // EchoReply answers to the header's remote port. EchoToDescriptor answers to the first
            // port found in a descriptor instead, and falls back to the remote port if there is
            // none.
            bool targetFound = header.id == EchoReply;
            for (auto descriptor : descriptors) {
                if (descriptor.type == SysMsgOOLDescriptor) {
                    auto bytes = message.outOfLine(SysPortLoad32(fixed, descriptor.offset),
                                                   SysPortLoad32(fixed, descriptor.offset + 4));
                    // Copies the out-of-line bytes, so the answer carries its own data.
                    outOfLine.emplace_back(std::vector<std::uint8_t>(bytes->begin(), bytes->end()));
                } else if (!targetFound) {
                    target = SysPortLoad32(fixed, descriptor.offset);
                    targetFound = true;
                    // The port used as the target is blanked in the echoed descriptor, after its
                    // name has been read. Later port descriptors go back unchanged.
                    fixed[descriptor.offset + 10] = 0;
                    SysPortStore32(fixed, descriptor.offset, 0);
                }
            }
            // Keeps just the complex bit of the request, as the old bits describe the sender's
            // rights, then clears the local port and adds 100 to the id so an answer differs from
            // its request.
            SysPortStore32(fixed, 0, (header.bits & SysMsgBitsComplex) | SysMsgTypeMoveSendOnce);
            SysPortStore32(fixed, 8, target);
            SysPortStore32(fixed, 12, 0);
            SysPortStore32(fixed, 20, static_cast<std::uint32_t>(header.id + 100));
            link.send(fixed, outOfLine);
            break;
        }
        case EchoVanish:
            // No answer is sent. The break leaves only the switch; the session ends when the next
            // receive fails.
            link.shutdown();
            break;
        case EchoKillPort:
            // Remembered before the client is told, so later messages from this port are ignored.
            deadPorts.push_back(header.localPort);
            link.portDied(header.localPort);
            break;
        default:
            break;
        }
    }
}

} // namespace ludora::test
