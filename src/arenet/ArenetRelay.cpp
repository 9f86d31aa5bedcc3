/*
 * Hands out pairs of UDP sockets to two players and passes datagrams between them on one
 * background thread. Callers make, find and expire allocations in a map; the thread polls the
 * sockets of that map, judges what arrives and answers or forwards it. One mutex guards the map,
 * the addresses and the stop flag, and is not held while the thread waits. An eventfd breaks that
 * wait when allocations come or go or the relay stops. Grants are copies, which the free functions
 * turn into answers and pushes.
 */
#include "ArenetRelay.h"

#include "ArenetMatchmaker.h"

#include "ludora/host/base/SysBase64.h"
#include "ludora/host/base/SysDate.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sodium.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace ludora::arenet {

namespace {

// First byte of the relay's own messages; judge() never forwards a datagram that starts with it,
// so the players' traffic must begin with another byte.
constexpr std::uint8_t ControlByte = 'R';
constexpr std::uint8_t BindByte = 'B';
constexpr std::uint8_t BoundByte = 'b';
constexpr std::size_t IdentifierBytes = 16;
constexpr std::size_t TransactionBytes = 12;
constexpr std::size_t MostReachedDevices = 65536;

// Sorts the two players so that both ask under one key: ("bob", "al") and ("al", "bob") both give
// al, bob. The smaller identifier therefore holds ends[0].
ArenetRelay::Key keyOf(const SysData& token, const std::string& a, const std::string& b) {
    return a < b ? ArenetRelay::Key{std::string(token.view()), a, b}
                 : ArenetRelay::Key{std::string(token.view()), b, a};
}

} // namespace

ArenetRelay::ArenetRelay(std::string address)
    : _address(std::move(address)) {}

ArenetRelay::~ArenetRelay() {
    {
        // Released before the join, since run() needs the lock to see the flag. The sockets are
        // closed after the join, when the thread no longer uses them.
        std::lock_guard guard(_lock);
        _stopping = true;
        wake();
    }
    if (_thread.joinable())
        _thread.join();
    for (auto& [key, allocation] : _allocations)
        closeAllocation(allocation);
    if (_wakeFD >= 0)
        ::close(_wakeFD);
}

void ArenetRelay::setAddress(std::string address) {
    std::lock_guard guard(_lock);
    _address = std::move(address);
}

std::uint32_t ArenetRelay::hostFor(std::uint32_t reached) {
    std::lock_guard guard(_lock);
    std::uint32_t host = 0;
    ::inet_pton(AF_INET, _address.c_str(), &host);
    return host ? host : reached;
}

void ArenetRelay::noteReached(std::int64_t account, const std::string& device, std::uint32_t host) {
    if (device.empty() || !host)
        return;
    std::lock_guard guard(_lock);
    // A known device is updated before the size check, so it pushes out no other. In a full map
    // the entry with the smallest account and device goes, whatever its age.
    auto found = _reached.find({account, device});
    if (found != _reached.end()) {
        found->second = host;
        return;
    }
    // Bounded: a device that is forgotten is told the relay's own address until it asks again.
    if (_reached.size() >= MostReachedDevices)
        _reached.erase(_reached.begin());
    _reached.emplace(std::pair{account, device}, host);
}

std::uint32_t ArenetRelay::reachedBy(std::int64_t account, const std::string& device) {
    std::lock_guard guard(_lock);
    auto found = _reached.find({account, device});
    return found == _reached.end() ? 0 : found->second;
}

void ArenetRelay::setIdleSeconds(double seconds) {
    std::lock_guard guard(_lock);
    _idleSeconds = seconds;
}

// Changes `end` only on success: after a failure its fd stays -1, which closeAllocation() skips.
// Needs the lock, as it reads the relay's address.
bool ArenetRelay::openEnd(End& end) {
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    // Zeroed, so the port is 0 and the system picks a free one; getsockname() below reads back
    // which.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    if (::inet_pton(AF_INET, _address.c_str(), &address.sin_addr) != 1 ||
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return false;
    }
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    end.fd = fd;
    end.port = ntohs(address.sin_port);
    return true;
}

void ArenetRelay::closeAllocation(Allocation& allocation) {
    for (End& end : allocation.ends)
        if (end.fd >= 0) {
            ::close(end.fd);
            end.fd = -1;
        }
}

// `self` is the index of the asking end, 0 or 1, and 1 - self the other. The host is 0 when the
// relay binds on every address, until ArenetPlaceGrant() fills it in. Call with the lock held.
ArenetRelayGrant ArenetRelay::grantOf(const Allocation& allocation, std::size_t self) const {
    std::uint32_t host = 0;
    ::inet_pton(AF_INET, _address.c_str(), &host);
    auto endOf = [&](const End& end) {
        ArenetRelayEnd out{end.playerID, end.token, host, end.port, std::nullopt};
        if (end.bound)
            out.bound = std::pair{end.boundHost, end.boundPort};
        return out;
    };
    return {allocation.connectionID, allocation.transactionID, endOf(allocation.ends[self]),
            endOf(allocation.ends[1 - self]), false};
}

std::optional<ArenetRelayGrant> ArenetRelay::allocate(const SysData& sessionToken, const std::string& self,
                                                      const std::string& peer, double now) {
    if (self == peer || self.empty() || peer.empty())
        return std::nullopt;
    // Comes before the lock because expire() takes the same mutex, and it frees places before the
    // limit is checked. `now` has to be in seconds since 1970, as it is compared with clock times
    // in lastActive.
    expire(now);
    std::lock_guard guard(_lock);
    if (_stopping)
        return std::nullopt;
    Key key = keyOf(sessionToken, self, peer);
    auto found = _allocations.find(key);
    if (found == _allocations.end()) {
        if (_allocations.size() >= MostAllocations)
            return std::nullopt;
        Allocation allocation;
        allocation.connectionID = ArenetRandomBytes(IdentifierBytes);
        allocation.transactionID = ArenetRandomBytes(TransactionBytes);
        allocation.lastActive = SysDate::now().secondsSince1970;
        allocation.ends[0].playerID = std::get<1>(key);
        allocation.ends[1].playerID = std::get<2>(key);
        for (End& end : allocation.ends) {
            end.token = ArenetRandomBytes(TokenBytes);
            // Both sockets or none: if the second fails, the first is closed too.
            if (!openEnd(end)) {
                closeAllocation(allocation);
                return std::nullopt;
            }
        }
        found = _allocations.emplace(key, std::move(allocation)).first;
        ArenetRelayGrant grant = grantOf(found->second, found->second.ends[0].playerID == self ? 0 : 1);
        grant.fresh = true;
        startThread();
        // A thread that is already waiting polls the old set of sockets and would not notice the
        // new ones without this.
        wake();
        return grant;
    }
    return grantOf(found->second, found->second.ends[0].playerID == self ? 0 : 1);
}

std::optional<ArenetRelayGrant> ArenetRelay::find(const SysData& sessionToken, const std::string& self,
                                                  const std::string& peer) {
    std::lock_guard guard(_lock);
    auto found = _allocations.find(keyOf(sessionToken, self, peer));
    if (found == _allocations.end() || self == peer)
        return std::nullopt;
    return grantOf(found->second, found->second.ends[0].playerID == self ? 0 : 1);
}

std::size_t ArenetRelay::expire(double now) {
    std::size_t ended = 0;
    {
        std::lock_guard guard(_lock);
        for (auto it = _allocations.begin(); it != _allocations.end();) {
            // Strictly longer: with 60 seconds and lastActive 1000, an allocation stays at 1060
            // and ends at 1061.
            if (now - it->second.lastActive > _idleSeconds) {
                closeAllocation(it->second);
                it = _allocations.erase(it);
                ++ended;
            } else {
                ++it;
            }
        }
        if (ended)
            wake();
    }
    return ended;
}

std::size_t ArenetRelay::allocationCount() {
    std::lock_guard guard(_lock);
    return _allocations.size();
}

void ArenetRelay::startThread() {
    // Called with the lock held.
    if (_thread.joinable())
        return;
    // Made before the thread, which polls it from its first round. Both are made once and last
    // until the destructor.
    _wakeFD = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    _thread = std::thread([this] { run(); });
}

void ArenetRelay::wake() {
    // Called with the lock held.
    if (_wakeFD >= 0) {
        std::uint64_t one = 1;
        [[maybe_unused]] ssize_t written = ::write(_wakeFD, &one, sizeof one);
    }
}

void ArenetRelay::run() {
    std::vector<pollfd> fds;
    std::vector<std::pair<Key, std::size_t>> owners;
    std::vector<std::uint8_t> buffer(65536);
    for (;;) {
        fds.clear();
        owners.clear();
        {
            // Copies descriptors and keys under the lock, then waits without it, so that other
            // calls can go on. fds[0] is the wake descriptor, hence fds[i] belongs to owners[i -
            // 1]: fds[3] is end 0 of the second allocation.
            std::lock_guard guard(_lock);
            if (_stopping)
                return;
            fds.push_back({_wakeFD, POLLIN, 0});
            for (const auto& [key, allocation] : _allocations)
                for (std::size_t end = 0; end < 2; ++end) {
                    fds.push_back({allocation.ends[end].fd, POLLIN, 0});
                    owners.emplace_back(key, end);
                }
        }
        ::poll(fds.data(), fds.size(), -1);
        if (fds[0].revents & POLLIN) {
            // Reading resets the counter; otherwise the next poll would return at once.
            std::uint64_t count;
            [[maybe_unused]] ssize_t read = ::read(_wakeFD, &count, sizeof count);
        }
        std::lock_guard guard(_lock);
        if (_stopping)
            return;
        for (std::size_t i = 1; i < fds.size(); ++i) {
            if (!(fds[i].revents & POLLIN))
                continue;
            auto found = _allocations.find(owners[i - 1].first);
            if (found == _allocations.end())
                continue; // ended meanwhile; its sockets are closed
            std::size_t end = owners[i - 1].second;
            // At most 64 datagrams for a socket in one round, so a busy one cannot keep the others
            // waiting. What is left makes the next poll return at once.
            for (int batch = 0; batch < 64; ++batch) {
                sockaddr_in from{};
                socklen_t fromLength = sizeof from;
                ssize_t length = ::recvfrom(found->second.ends[end].fd, buffer.data(), buffer.size(), MSG_DONTWAIT,
                                            reinterpret_cast<sockaddr*>(&from), &fromLength);
                if (length < 0)
                    break;
                onDatagram(found->second, end, buffer.data(), static_cast<std::size_t>(length), from.sin_addr.s_addr,
                           ntohs(from.sin_port));
            }
        }
    }
}

ArenetRelay::Verdict ArenetRelay::judge(End& end, const End& other, const std::uint8_t* data, std::size_t length,
                                        std::uint32_t fromHost, std::uint16_t fromPort) {
    Verdict verdict;
    // A bind is exactly 34 bytes: two marks and the 32 of the token. The comparison takes the same
    // time wherever the bytes differ, and a wrong token gets no answer.
    if (length == 2 + TokenBytes && data[0] == ControlByte && data[1] == BindByte) {
        if (end.token.size() != TokenBytes || sodium_memcmp(data + 2, end.token.data(), TokenBytes) != 0)
            return verdict;
        // A later bind with the right token replaces the address, so a device whose address
        // changed goes on by binding again.
        end.bound = true;
        end.boundHost = fromHost;
        end.boundPort = fromPort;
        verdict.kind = Verdict::Kind::Bound;
        verdict.answer = {ControlByte, BoundByte};
        // The host is in network order already and copied as it is; the port goes high byte first:
        // 5000 (0x1388) becomes 0x13, 0x88.
        std::memcpy(verdict.answer.data() + 2, &fromHost, 4);
        verdict.answer[6] = static_cast<std::uint8_t>(fromPort >> 8);
        verdict.answer[7] = static_cast<std::uint8_t>(fromPort);
        return verdict;
    }
    // Only the exact host and port that bound may send; the length is tested first, so an empty
    // datagram is dropped before data[0] is read.
    if (length == 0 || data[0] == ControlByte || !end.bound || end.boundHost != fromHost || end.boundPort != fromPort ||
        !other.bound)
        return verdict;
    verdict.kind = Verdict::Kind::Forward;
    return verdict;
}

void ArenetRelay::onDatagram(Allocation& allocation, std::size_t index, const std::uint8_t* data, std::size_t length,
                             std::uint32_t fromHost, std::uint16_t fromPort) {
    End& end = allocation.ends[index];
    End& other = allocation.ends[1 - index];
    Verdict verdict = judge(end, other, data, length, fromHost, fromPort);
    if (verdict.kind == Verdict::Kind::Drop)
        return;
    // Set after the drop check, so stray datagrams do not keep an idle allocation alive.
    allocation.lastActive = SysDate::now().secondsSince1970;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    if (verdict.kind == Verdict::Kind::Bound) {
        to.sin_addr.s_addr = fromHost;
        to.sin_port = htons(fromPort);
        ::sendto(end.fd, verdict.answer.data(), verdict.answer.size(), MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&to),
                 sizeof to);
        return;
    }
    // Sent out of the other end's socket, so the receiver sees it come from the same address and
    // port that it sends to itself.
    to.sin_addr.s_addr = other.boundHost;
    to.sin_port = htons(other.boundPort);
    ::sendto(other.fd, data, length, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&to), sizeof to);
}

namespace {

SysData addressBytes(std::uint32_t host) {
    return SysData(&host, 4);
}

} // namespace

// Run it before the answer or push is built, since both read the hosts from the grant.
void ArenetPlaceGrant(ArenetRelay& relay, ArenetRelayGrant& grant, std::uint32_t selfReached,
                      std::uint32_t peerReached) {
    grant.self.host = relay.hostFor(selfReached);
    grant.peer.host = relay.hostFor(peerReached);
}

// Carries the asking end's token only; the peer gets its own through the start push.
SysDictionary ArenetRelayAnswer(const ArenetRelayGrant& grant) {
    return {{"relay-type", ArenetRelay::RelayType},
            {"relay-connection-id", grant.connectionID},
            {"relay-transaction-id-alloc", grant.transactionID},
            {"self-relay-ip", addressBytes(grant.self.host)},
            {"self-relay-port", grant.self.port},
            {"peer-relay-ip", addressBytes(grant.peer.host)},
            {"peer-relay-port", grant.peer.port},
            {"relay-token-alloc-req", grant.self.token}};
}

// Roles are swapped against ArenetRelayAnswer(): "h", "o" and "r" describe the receiver's end, "H"
// and "O" the grant's own. Binary values go as Base64 text here.
SysDictionary ArenetRelayStartPush(const ArenetRelayGrant& grant, const SysData& sessionToken) {
    // The peer is told its own end: where to send and the token that binds it there.
    return {{"I", grant.self.playerID},
            {"s", SysBase64::encode(sessionToken)},
            {"c", 2},
            {"t", ArenetRelay::RelayType},
            {"k", SysBase64::encode(grant.connectionID)},
            {"q", SysBase64::encode(grant.transactionID)},
            {"r", SysBase64::encode(grant.peer.token)},
            {"h", SysBase64::encode(addressBytes(grant.peer.host))},
            {"o", grant.peer.port},
            {"H", SysBase64::encode(addressBytes(grant.self.host))},
            {"O", grant.self.port}};
}

} // namespace ludora::arenet
