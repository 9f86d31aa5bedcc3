#pragma once

// The inner state of LDSLinkHost, shared by its two source files. Guarded by the host's lock.

#include "ludora/peer/LDSLinkHost.h"

#include <enet/enet.h>

#include <array>
#include <map>
#include <memory>
#include <optional>

namespace ludora {

struct LDSLinkHost::Link {
    LDSPublicKey key{};
    LDSExpectation expectation;
    LDSKeyPair ephemeral;
    bool keyed = false;
    LDSPublicKey peerEphemeral{};
    LDSLinkCipher cipher;
    bool haveAddress = false;
    LDSAddress address;
    /// The private loopback socket that ENet sends this link's datagrams to, and its address.
    int innerFD = -1;
    ENetAddress innerAddress{};
    ENetPeer* peer = nullptr;
    bool up = false;
    bool closing = false;
    /// The link is over; it stays a moment so that ENet's last acknowledgements still go out.
    bool ended = false;
    SysClock::TimePoint removeAt{};
    SysClock::TimePoint nextHello{};
    SysClock::TimePoint keyedAt{};
    /// What the peer proved in its opening datagram.
    std::string participantID;
    std::string displayName;
    /// The relay endpoint of this link, when one was given, and whether it took this end's binding.
    bool relayed = false;
    LDSAddress relay;
    std::string relayToken;
    bool relayBound = false;
    SysClock::TimePoint nextBind{};
};

struct LDSLinkHost::Probe {
    std::vector<LDSAddress> servers;
    std::size_t stage = 0;
    std::array<std::uint8_t, 16> nonce{};
    SysClock::TimePoint next{};
    SysClock::TimePoint deadline{};
    LDSProbeResult result;
    std::function<void(LDSProbeResult)> done;
};

struct LDSLinkHost::Loop {
    std::map<LDSPublicKey, std::unique_ptr<Link>> links;
    std::map<std::uint64_t, Link*> byAddress;
    std::map<std::uint32_t, Link*> byInnerHost;
    std::uint32_t nextInnerHost = 0;
    std::string openToken;
    std::string selfParticipantID;
    std::string selfDisplayName;
    Sink sink;
    std::vector<LDSLinkEvent> pending;
    std::vector<std::function<void()>> posted;
    std::multimap<SysClock::TimePoint, std::pair<std::uint64_t, std::function<void()>>> timers;
    std::uint64_t nextTimer = 1;
    std::map<int, std::function<void()>> watches;
    std::unique_ptr<Probe> probe;
    bool closing = false;
    /// The link is over; it stays a moment so that ENet's last acknowledgements still go out.
    bool ended = false;
    SysClock::TimePoint removeAt{};
    SysClock::TimePoint lingerUntil{};
    std::uint32_t timeoutMilliseconds = 10000;
    /// ENet's datagrams that have been taken from the private sockets (of its count of datagrams sent), and
    /// since when some that it sent have not arrived there.
    std::uint32_t drainedDatagrams = 0;
    std::optional<SysClock::TimePoint> missingSince;
    std::uint8_t plain[ENET_PROTOCOL_MAXIMUM_MTU + 64];
    std::uint8_t sealed[ENET_PROTOCOL_MAXIMUM_MTU + 64];

    Link* makeLink(LDSLinkHost& host, const LDSPublicKey& key);
    void removeLink(Link* link);
    void setAddress(Link* link, const LDSAddress& address);
    void resetHandshake(Link* link);
    void endLink(Link* link);
    void sweepEnded(SysClock::TimePoint now);
    void sendHello(LDSLinkHost& host, Link* link, const LDSAddress& to, bool reply);
    void sendHellos(LDSLinkHost& host, SysClock::TimePoint now);
    /// Binds relayed links at their endpoints: often until bound, then now and then to keep the binding.
    void sendBinds(LDSLinkHost& host, SysClock::TimePoint now);
    static bool bindsDue(const Link& link);
    void onRelayAnswer(const LDSAddress& from, const std::uint8_t* data, std::size_t length);
    /// Asks the probe server of the current stage again when due, and ends the probe at its deadline.
    void sendProbe(LDSLinkHost& host, SysClock::TimePoint now);
    void onProbeAnswer(const LDSAddress& from, const std::uint8_t* data, std::size_t length);
    void finishProbe();
    void connectENet(LDSLinkHost& host, Link* link);
    /// ENet's received datagram: opened in place of the sealed one (0), or dropped (1).
    int onDatagram(LDSLinkHost& host, ENetHost* enet);
    void onHello(LDSLinkHost& host, const LDSAddress& from, const std::uint8_t* data, std::size_t length);
    void onENetEvent(LDSLinkHost& host, ENetEvent& event);
    /// Seals and sends what ENet has written to the links' private sockets. Reads them only while ENet has
    /// sent more than was taken, so that the many calls in which it sent nothing cost no system call.
    void drainInner(LDSLinkHost& host);
    int pollTimeout(SysClock::TimePoint now) const;
};

} // namespace ludora
