/*
 * Answers address questions on four UDP ports from a single thread, which waits on the sockets and
 * on an event descriptor that ends the wait. Each datagram passes from run through answer to
 * reply, which builds the answer and notes, by nonce, the address seen on each of the first two
 * ports. Once both have seen a nonce, the resulting type is filed under the first port's address,
 * where the type lookups find it. One mutex guards the maps, the descriptors and the stop flag. A
 * stopped probe can be started again.
 */
#include "ArenetProbe.h"

#include "ludora/host/base/SysDate.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace ludora::arenet {

namespace {

constexpr std::size_t NonceBytes = 16;
// 2 + 16 = 18 bytes. An answer begins with the same 18-byte layout and adds 7 more, 25 in all.
constexpr std::size_t QuestionBytes = 2 + NonceBytes;
// What a probe keeps, and for how long: enough for devices that probe before every search.
constexpr double KeptSeconds = 600;
// Holds for each of the two maps separately. When one is full, entries already in it are still
// updated, but new keys are not added until old ones expire.
constexpr std::size_t MostKept = 8192;

// The port fills the low 16 bits and the host the 32 above: host 0x0100007F and port 0xBAC2 give
// 0x0100007FBAC2. Without the widening cast the shift would lose the host's upper half. The host
// stays in network byte order, so callers must all pass it that way.
std::uint64_t addressKey(std::uint32_t host, std::uint16_t port) {
    return (std::uint64_t(host) << 16) | port;
}

} // namespace

ArenetProbe::~ArenetProbe() {
    // Destroying a std::thread that is still joinable ends the program, so the thread has to be
    // joined first.
    stop();
}

bool ArenetProbe::start(const std::string& address, unsigned short firstPort) {
    std::lock_guard guard(_lock);
    // A joinable thread is the mark of a running probe; a second start keeps the ports it has,
    // whatever address is asked for.
    if (_thread.joinable())
        return true;
    sockaddr_in where{};
    where.sin_family = AF_INET;
    // Takes only a numeric IPv4 address; a host name is refused.
    if (::inet_pton(AF_INET, address.c_str(), &where.sin_addr) != 1)
        return false;
    // With firstPort 47810 the sockets get 47810 to 47813. With 0 the system picks each port by
    // itself, so they need not be neighbours.
    for (int i = 0; i < PortCount; ++i) {
        int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        where.sin_port = htons(firstPort ? static_cast<unsigned short>(firstPort + i) : 0);
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0) {
            // This socket is not in _fds yet and is closed by hand; those of earlier rounds are,
            // and the loop below closes them, so a failed start leaves nothing open.
            if (fd >= 0)
                ::close(fd);
            for (int& open : _fds)
                if (open >= 0) {
                    ::close(open);
                    open = -1;
                }
            _ports.clear();
            return false;
        }
        // Asks for the port really bound, which is the only way to learn it when 0 was requested.
        sockaddr_in bound{};
        socklen_t length = sizeof bound;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length);
        _fds[static_cast<std::size_t>(i)] = fd;
        _ports.push_back(ntohs(bound.sin_port));
    }
    _wakeFD = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    _stopping = false;
    _thread = std::thread([this] { run(); });
    return true;
}

void ArenetProbe::stop() {
    {
        std::lock_guard guard(_lock);
        if (!_thread.joinable())
            return;
        // The wait has no timeout, so the flag alone would not be noticed. run never reads the
        // event descriptor, which therefore stays readable: a stop that falls between its check of
        // the flag and its wait still wakes it.
        _stopping = true;
        std::uint64_t one = 1;
        [[maybe_unused]] ssize_t written = ::write(_wakeFD, &one, sizeof one);
    }
    // Joined without the lock, because the thread takes it in run and reply and could otherwise
    // never finish. The descriptors are closed only afterwards, when nothing polls them any more.
    _thread.join();
    std::lock_guard guard(_lock);
    for (int& fd : _fds)
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
    ::close(_wakeFD);
    _wakeFD = -1;
    _ports.clear();
}

std::vector<unsigned short> ArenetProbe::ports() {
    std::lock_guard guard(_lock);
    return _ports;
}

int ArenetProbe::typeOf(std::uint32_t host, std::uint16_t port) {
    std::lock_guard guard(_lock);
    auto found = _found.find(addressKey(host, port));
    // Age is not checked here; old entries go when the next question makes reply call forgetOld.
    return found == _found.end() ? UnknownType : found->second.type;
}

int ArenetProbe::typeOfConnectionData(const SysData& data) {
    // Connection data starts "LC" 1 0, then the public key (32), then the outside IPv4 (4) and port (2).
    constexpr std::size_t outside = 4 + 32;
    const std::uint8_t* bytes = data.data();
    // The address ends at byte 36 + 6 = 42, so shorter data is turned away before any byte is
    // read.
    if (data.size() < outside + 6 || bytes[0] != 'L' || bytes[1] != 'C' || bytes[2] != 1)
        return UnknownType;
    std::uint32_t host;
    // The host is copied as it stands, in network byte order like the map's keys, while the port
    // is put together high byte first: 0xBA 0xC2 becomes 47810.
    std::memcpy(&host, bytes + outside, 4);
    auto port = static_cast<std::uint16_t>((bytes[outside + 4] << 8) | bytes[outside + 5]);
    return host ? typeOf(host, port) : UnknownType;
}

void ArenetProbe::run() {
    // A longer datagram is cut to 512 bytes, which is still not the 18 of a question, so reply
    // refuses it.
    std::uint8_t buffer[512];
    for (;;) {
        std::array<pollfd, PortCount + 1> fds{};
        {
            std::lock_guard guard(_lock);
            if (_stopping)
                return;
            for (std::size_t i = 0; i < PortCount; ++i)
                fds[i] = {_fds[i], POLLIN, 0};
            fds[PortCount] = {_wakeFD, POLLIN, 0};
        }
        ::poll(fds.data(), fds.size(), -1);
        for (std::size_t i = 0; i < PortCount; ++i) {
            if (!(fds[i].revents & POLLIN))
                continue;
            // At most 64 datagrams from one port in a round, so that a busy port cannot hold up
            // the others or a stop. What is left makes the next poll return at once.
            for (int batch = 0; batch < 64; ++batch) {
                sockaddr_in from{};
                socklen_t length = sizeof from;
                ssize_t got = ::recvfrom(fds[i].fd, buffer, sizeof buffer, MSG_DONTWAIT,
                                         reinterpret_cast<sockaddr*>(&from), &length);
                // Nothing more to read, or an error. An empty datagram gives 0 and goes on to
                // reply, which refuses it.
                if (got < 0)
                    break;
                answer(static_cast<int>(i), buffer, static_cast<std::size_t>(got), from.sin_addr.s_addr,
                       ntohs(from.sin_port));
            }
        }
    }
}

std::optional<std::array<std::uint8_t, ArenetProbe::AnswerBytes>>
ArenetProbe::reply(int index, const std::uint8_t* data, std::size_t length, std::uint32_t host, std::uint16_t port,
                   double now) {
    // The length is tested before the first bytes, so nothing is read past a short datagram.
    if (index < 0 || index >= PortCount || length != QuestionBytes || data[0] != 'P' || data[1] != 'Q')
        return std::nullopt;
    std::string nonce(reinterpret_cast<const char*>(data + 2), NonceBytes);
    int type = UnknownType;
    {
        std::lock_guard guard(_lock);
        forgetOld(now);
        // Only the two main ports teach anything; a question on the other two is answered with
        // type 0.
        if (index <= 1 && (_seen.size() < MostKept || _seen.count(nonce))) {
            Seen& seen = _seen[nonce];
            if (index == 0 && (!seen.first || seen.host != host || seen.port != port)) {
                seen.host = host;
                seen.port = port;
                seen.first = true;
            } else if (index == 1) {
                seen.second = true;
                seen.secondHost = host;
                seen.secondPort = port;
            }
            seen.when = now;
            // Both main ports asked: the type is known.
            if (seen.first && seen.second) {
                // Seen from port 50000 on both, a device gets type 1; from 50000 and then 50001,
                // type 2. The ports may be asked in either order, as whichever comes second
                // completes the entry.
                bool same = seen.secondHost == seen.host && seen.secondPort == seen.port;
                type = same ? SameAddressType : ChangingAddressType;
                if (_found.size() < MostKept || _found.count(addressKey(seen.host, seen.port)))
                    _found[addressKey(seen.host, seen.port)] = {type, now};
            }
        }
    }
    std::array<std::uint8_t, AnswerBytes> out{'P', 'A'};
    std::memcpy(out.data() + 2, data + 2, NonceBytes);
    // The host is already in network byte order and is copied as is; the port is in the machine's
    // order and is split high byte first.
    std::memcpy(out.data() + QuestionBytes, &host, 4);
    out[QuestionBytes + 4] = static_cast<std::uint8_t>(port >> 8);
    out[QuestionBytes + 5] = static_cast<std::uint8_t>(port);
    out[QuestionBytes + 6] = static_cast<std::uint8_t>(type);
    return out;
}

void ArenetProbe::answer(int index, const std::uint8_t* data, std::size_t length, std::uint32_t host,
                         std::uint16_t port) {
    auto out = reply(index, data, length, host, port, SysDate::now().secondsSince1970);
    if (!out)
        return;
    int fd;
    {
        std::lock_guard guard(_lock);
        // The copy stays valid after the lock is let go, since answer runs on the probe's thread
        // and stop closes the sockets only once that has ended.
        fd = _fds[static_cast<std::size_t>(index)];
    }
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = host;
    to.sin_port = htons(port);
    ::sendto(fd, out->data(), out->size(), MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&to), sizeof to);
}

// Needs _lock held by the caller. An entry exactly 600 seconds old stays; an older one goes.
void ArenetProbe::forgetOld(double now) {
    std::erase_if(_seen, [&](const auto& entry) { return now - entry.second.when > KeptSeconds; });
    std::erase_if(_found, [&](const auto& entry) { return now - entry.second.when > KeptSeconds; });
}

} // namespace ludora::arenet
