#pragma once

// The UDP relay for two devices of a match that cannot reach each other.
//
// An allocation joins two players of one session token. It has two endpoints,
// one UDP socket for each end, and a secret token for each. An end binds
// itself by sending its token to its own endpoint ('R' 'B' | token); the relay
// answers with the address it saw ('R' 'b' | IPv4 | port), and from then on
// forwards every other datagram that comes from that address to the other end,
// as sent from the other end's endpoint. Nothing else is forwarded: datagrams
// from unbound addresses, and anything before both ends are bound, are dropped.
// The relay never looks inside what it forwards; the links are encrypted end to
// end. An allocation that carries nothing for a while ends by itself.

#include "ludora/host/base/SysValue.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <tuple>

namespace ludora::arenet {

/// One end of an allocation as its holder is told of it.
struct ArenetRelayEnd {
    std::string playerID;
    SysData token;
    /// Where this end sends: the relay's address (network byte order) and its port for this end.
    std::uint32_t host = 0;
    std::uint16_t port = 0;
    /// The address the relay saw this end bind from; none before it bound.
    std::optional<std::pair<std::uint32_t, std::uint16_t>> bound;
};

/// An allocation from one end's side.
struct ArenetRelayGrant {
    SysData connectionID;
    SysData transactionID;
    ArenetRelayEnd self;
    ArenetRelayEnd peer;
    /// Whether this call made it (false: the other end asked first).
    bool fresh = false;
};

class ArenetRelay {
public:
    /// The kind of relay in every answer and push.
    static constexpr int RelayType = 1;
    static constexpr std::size_t TokenBytes = 32;
    /// At most this many allocations at once.
    static constexpr std::size_t MostAllocations = 256;
    /// Session token, and the two players in ascending order.
    using Key = std::tuple<std::string, std::string, std::string>;

    /// Endpoints bind on `address` (an IPv4 text) when the first allocation is made.
    explicit ArenetRelay(std::string address = "127.0.0.1");
    ~ArenetRelay();
    ArenetRelay(const ArenetRelay&) = delete;
    ArenetRelay& operator=(const ArenetRelay&) = delete;

    void setAddress(std::string address);
    /// Where an end is to send, in network byte order: the address the relay's endpoints bind on, or, when they
    /// bind on every address, the one at which that end's device reached the service (`reached`, 0 when unknown).
    std::uint32_t hostFor(std::uint32_t reached);
    /// Notes the IPv4 address (network byte order) at which an account's device last reached the service.
    void noteReached(std::int64_t account, const std::string& device, std::uint32_t host);
    /// The address noted for an account's device; 0 when none is.
    std::uint32_t reachedBy(std::int64_t account, const std::string& device);
    /// Seconds without a bind or a forwarded datagram after which an allocation ends (60 by default).
    void setIdleSeconds(double seconds);

    /// The allocation of a pair of players under a session token, made when there is none: both players asking
    /// at once get the same one. None when no more can be made.
    std::optional<ArenetRelayGrant> allocate(const SysData& sessionToken, const std::string& self,
                                             const std::string& peer, double now);
    /// The existing allocation of the pair, from `self`'s side.
    std::optional<ArenetRelayGrant> find(const SysData& sessionToken, const std::string& self, const std::string& peer);
    /// Ends the allocations that have been idle too long; answers how many ended.
    std::size_t expire(double now);
    std::size_t allocationCount();

    /// One end of an allocation as the relay keeps it.
    struct End {
        std::string playerID;
        SysData token;
        int fd = -1;
        std::uint16_t port = 0;
        bool bound = false;
        std::uint32_t boundHost = 0;
        std::uint16_t boundPort = 0;
    };
    /// What becomes of one datagram that reached an end's endpoint.
    struct Verdict {
        enum class Kind { Drop, Bound, Forward };
        Kind kind = Kind::Drop;
        /// For Bound: the answer to the sender ('R' 'b' | IPv4 | port).
        std::array<std::uint8_t, 8> answer{};
    };
    /// Judges a datagram from `fromHost`:`fromPort` (network byte order, host order) at `end`'s endpoint: a bind
    /// with the end's token binds it there, and only datagrams from a bound end to a bound other end are
    /// forwarded.
    static Verdict judge(End& end, const End& other, const std::uint8_t* data, std::size_t length,
                         std::uint32_t fromHost, std::uint16_t fromPort);

private:
    struct Allocation {
        SysData connectionID;
        SysData transactionID;
        std::array<End, 2> ends;
        double lastActive = 0;
    };
    ArenetRelayGrant grantOf(const Allocation& allocation, std::size_t self) const;
    bool openEnd(End& end);
    void closeAllocation(Allocation& allocation);
    void startThread();
    void run();
    void onDatagram(Allocation& allocation, std::size_t end, const std::uint8_t* data, std::size_t length,
                    std::uint32_t fromHost, std::uint16_t fromPort);
    void wake();

    std::mutex _lock;
    std::string _address;
    double _idleSeconds = 60;
    std::map<Key, Allocation> _allocations;
    std::map<std::pair<std::int64_t, std::string>, std::uint32_t> _reached;
    bool _stopping = false;
    int _wakeFD = -1;
    std::thread _thread;
};

/// Points both ends of a grant at the addresses that their devices reached the service at, where the relay serves
/// every address.
void ArenetPlaceGrant(ArenetRelay& relay, ArenetRelayGrant& grant, std::uint32_t selfReached,
                      std::uint32_t peerReached);

/// The relay part of an answer, from the grant's own side: the eight "relay-" and "-relay-" keys, as data and
/// numbers.
SysDictionary ArenetRelayAnswer(const ArenetRelayGrant& grant);
/// The start push for the grant's peer, from the peer's side ("I" is the grant's own player).
SysDictionary ArenetRelayStartPush(const ArenetRelayGrant& grant, const SysData& sessionToken);

} // namespace ludora::arenet
