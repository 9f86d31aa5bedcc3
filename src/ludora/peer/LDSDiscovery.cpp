/*
 * Finds sessions nearby through UDP multicast: it announces this device's session and reports the
 * announcements of others. The constructor opens the socket, has the link host watch it and starts
 * a beat that repeats the announcement. Incoming packets go through readable, which parses them,
 * answers where asked and passes sightings on while listening. The host's callbacks hold the
 * shared State weakly, so a late one finds it gone and does nothing. The State's lock is not
 * recursive: code that holds it calls send directly, never announce.
 */
#include "ludora/peer/LDSDiscovery.h"

#include "ludora/peer/LDSLinkHost.h"
#include "ludora/peer/LDSMessages.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <mutex>

namespace ludora {

namespace {

// Bits of the flag byte at offset 4, which can be combined: 5 is a busy session that asks for
// answers.
constexpr std::uint8_t kFlagBusy = 1;
constexpr std::uint8_t kFlagLeaving = 2;
constexpr std::uint8_t kFlagAnswerMe = 4;

} // namespace

struct LDSDiscovery::State {
    Ref<LDSLinkHost> host;
    std::function<void(const LDSSighting&)> sighting;
    std::function<void()> tick;
    int fd = -1;
    std::mutex lock;
    std::optional<Announcement> announcement;
    bool listening = false;
    std::uint64_t timer = 0;

    // The socket closes with the last reference to the State, so a callback still running keeps a
    // valid descriptor.
    ~State() {
        if (fd >= 0)
            ::close(fd);
    }

    // On failure `fd` stays or becomes -1, and the constructor then starts neither the watch nor
    // the beat.
    void open() {
        fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0)
            return;
        // Both options let several processes on one machine bind the same port, each with its own
        // socket.
        int one = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &one, sizeof one);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(kPort);
        inet_pton(AF_INET, kGroup, &address.sin_addr);
        in_addr interface {};
        interface.s_addr = host->loopbackOnly() ? htonl(INADDR_LOOPBACK) : htonl(INADDR_ANY);
        ip_mreq membership{};
        membership.imr_multiaddr = address.sin_addr;
        membership.imr_interface = interface;
        // A time-to-live of 0 keeps packets on this machine and 1 keeps them on the local network.
        // Looping them back lets other processes here receive them, but this one as well.
        unsigned char loop = 1, ttl = host->loopbackOnly() ? 0 : 1;
        if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::setsockopt(fd, IPPROTO_IP, IP_ADD_MEMBERSHIP, &membership, sizeof membership) != 0 ||
            ::setsockopt(fd, IPPROTO_IP, IP_MULTICAST_LOOP, &loop, sizeof loop) != 0 ||
            ::setsockopt(fd, IPPROTO_IP, IP_MULTICAST_TTL, &ttl, sizeof ttl) != 0 ||
            (host->loopbackOnly() &&
             ::setsockopt(fd, IPPROTO_IP, IP_MULTICAST_IF, &interface, sizeof interface) != 0)) {
            ::close(fd);
            fd = -1;
        }
    }

    void send(const Announcement& what, std::uint8_t flags) {
        // The port sent is the link host's, not that of this socket, since peers connect to the
        // former. It goes high byte first: 8080 becomes 0x1F, 0x90.
        std::vector<std::uint8_t> packet = {'L',
                                            'D',
                                            'N',
                                            '1',
                                            flags,
                                            static_cast<std::uint8_t>(host->port() >> 8),
                                            static_cast<std::uint8_t>(host->port())};
        const LDSPublicKey& key = host->keys().publicKey;
        packet.insert(packet.end(), key.begin(), key.end());
        LDSMessageWriter texts(LDSMessageKind::Data);
        texts.text(what.sessionID).text(what.displayName);
        // The writer's first byte is left out: parse reads the texts straight after the 39 bytes
        // of prefix, flags, port and key.
        packet.insert(packet.end(), texts.result().begin() + 1, texts.result().end());
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(kPort);
        inet_pton(AF_INET, kGroup, &to.sin_addr);
        ::sendto(fd, packet.data(), packet.size(), MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&to), sizeof to);
    }

    // Sends nothing while no session is announced. Takes the lock, so it must not be called with
    // it held.
    void announce(bool answerMe) {
        std::lock_guard guard(lock);
        if (announcement)
            send(*announcement,
                 static_cast<std::uint8_t>((announcement->busy ? kFlagBusy : 0) | (answerMe ? kFlagAnswerMe : 0)));
    }

    // Reads until the socket has nothing more, since several packets may be waiting for one
    // wake-up.
    void readable() {
        std::uint8_t buffer[1500];
        for (;;) {
            sockaddr_in from{};
            socklen_t length = sizeof from;
            ssize_t got =
                ::recvfrom(fd, buffer, sizeof buffer, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &length);
            if (got < 0)
                return;
            std::optional<LDSSighting> seen =
                parse(buffer, static_cast<std::size_t>(got), LDSAddress::fromSocket(from));
            // Multicast loops our own packets back; the key tells them apart.
            if (!seen || seen->key == host->keys().publicKey)
                continue;
            bool listen, answer;
            {
                std::lock_guard guard(lock);
                listen = listening;
                // Only a device announcing the same session answers. The answer does not ask for
                // one in turn, or two devices would go on answering each other without end.
                answer = announcement && (buffer[4] & kFlagAnswerMe) && announcement->sessionID == seen->sessionID;
            }
            if (answer)
                announce(false);
            // Called without the lock, so the handler may change the announcement or the listening
            // state.
            if (listen && sighting)
                sighting(*seen);
        }
    }
};

LDSDiscovery::LDSDiscovery(Ref<LDSLinkHost> host, std::function<void(const LDSSighting&)> sighting,
                           std::function<void()> tick)
    : _state(std::make_shared<State>()) {
    _state->host = std::move(host);
    _state->sighting = std::move(sighting);
    _state->tick = std::move(tick);
    _state->open();
    if (_state->fd < 0)
        return;
    std::weak_ptr<State> weak = _state;
    _state->host->watch(_state->fd, [weak] {
        if (auto state = weak.lock())
            state->readable();
    });
    // The function refers to itself weakly, as a strong reference would keep it alive forever.
    // `_beat` holds the only lasting one, and each run schedules the next.
    auto beat = std::make_shared<std::function<void()>>();
    *beat = [weak, beat = std::weak_ptr<std::function<void()>>(beat)] {
        auto state = weak.lock();
        auto again = beat.lock();
        if (!state || !again)
            return;
        state->announce(false);
        if (state->tick)
            state->tick();
        std::lock_guard guard(state->lock);
        state->timer = state->host->after(kInterval, *again);
    };
    // The beat lives as long as the state does.
    _beat = beat;
    _state->timer = _state->host->after(kInterval, *beat);
}

LDSDiscovery::~LDSDiscovery() {
    // The leaving packet has to go out first, while the State still holds the announcement it
    // names.
    setAnnouncement(std::nullopt);
    if (_state->fd >= 0)
        _state->host->unwatch(_state->fd);
    std::lock_guard guard(_state->lock);
    _state->host->cancel(_state->timer);
}

bool LDSDiscovery::isOpen() const {
    return _state->fd >= 0;
}

void LDSDiscovery::setAnnouncement(std::optional<Announcement> announcement) {
    bool fresh;
    {
        std::lock_guard guard(_state->lock);
        if (_state->fd < 0)
            return;
        // Withdrawing an announcement tells the others at once. The packet needs the old session
        // identifier, so it is sent before the value is replaced.
        if (!announcement && _state->announcement)
            _state->send(*_state->announcement, kFlagLeaving);
        fresh = announcement.has_value();
        _state->announcement = std::move(announcement);
    }
    // Only after the lock is released, since announce takes it again.
    if (fresh)
        _state->announce(true);
}

void LDSDiscovery::setListening(bool listening) {
    std::lock_guard guard(_state->lock);
    bool started = listening && !_state->listening;
    _state->listening = listening;
    // A new listener asks the others to answer at once rather than at their next beat.
    if (started && _state->announcement)
        _state->send(*_state->announcement,
                     static_cast<std::uint8_t>((_state->announcement->busy ? kFlagBusy : 0) | kFlagAnswerMe));
}

// Returns nothing for a malformed packet. The address joins the sender's host with the port named
// in the packet, as the packet itself comes from the discovery port.
std::optional<LDSSighting> LDSDiscovery::parse(const std::uint8_t* data, std::size_t length, const LDSAddress& from) {
    if (length < 4 + 1 + 2 + 32 + 4 || std::memcmp(data, "LDN1", 4) != 0)
        return std::nullopt;
    LDSSighting seen;
    std::uint8_t flags = data[4];
    seen.busy = flags & kFlagBusy;
    seen.leaving = flags & kFlagLeaving;
    seen.address = {from.host, static_cast<std::uint16_t>((data[5] << 8) | data[6])};
    std::memcpy(seen.key.data(), data + 7, 32);
    SysData rest(data + 39, length - 39);
    LDSMessageReader reader(rest);
    std::optional<std::string> sessionID = reader.text();
    std::optional<std::string> name = reader.text();
    // Both texts must fill the rest exactly, and port 0 is refused because nothing can be reached
    // there.
    if (!sessionID || !name || reader.remaining() != 0 || seen.address.port == 0)
        return std::nullopt;
    seen.sessionID = std::move(*sessionID);
    seen.displayName = std::move(*name);
    return seen;
}

} // namespace ludora
