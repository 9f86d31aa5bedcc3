// The UDP relay on its own: one allocation per pair and token, forwarding only between the two bound ends,
// and expiry.

#include "arenet/ArenetRelay.h"

#include "ludora/host/base/SysDate.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace ludora::arenet::test {
namespace {

/// A UDP socket on loopback, as a device behind the relay.
class Socket {
public:
    // The port in the address stays 0, so the system picks a free one, and getsockname reads it
    // back. Sockets in tests that run side by side therefore do not collide.
    Socket() {
        _fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(_fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(_fd, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
    }
    ~Socket() { ::close(_fd); }

    // Takes the port in host order, as the grants and `port` hold it, and converts it here.
    void sendTo(std::uint16_t to, const std::string& bytes) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(to);
        ::sendto(_fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&address), sizeof address);
    }
    // Asks the relay to bind this socket to an endpoint by sending "RB" and the raw token. It does
    // not call the system's bind, which the constructor has already done.
    void bind(std::uint16_t endpoint, const SysData& token) { sendTo(endpoint, "RB" + std::string(token.view())); }

    /// The next datagram and the port it came from; none within the deadline.
    std::optional<std::pair<std::string, std::uint16_t>> receive(int milliseconds = 5000) {
        pollfd fd{_fd, POLLIN, 0};
        // A timeout gives 0 and an error a negative number; both count as nothing received.
        if (::poll(&fd, 1, milliseconds) <= 0)
            return std::nullopt;
        char buffer[2048];
        sockaddr_in from{};
        socklen_t length = sizeof from;
        ssize_t got = ::recvfrom(_fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &length);
        if (got < 0)
            return std::nullopt;
        // Built with the received length, so zero bytes inside a datagram are kept. An empty
        // datagram gives an empty string, which is not the same as no datagram.
        return std::pair{std::string(buffer, static_cast<std::size_t>(got)), ntohs(from.sin_port)};
    }

    std::uint16_t port = 0;

private:
    int _fd = -1;
};

const SysData token = SysData::fromString("a session token of the match");

TEST(ArenetRelayTest, BothSidesOfAPairShareOneAllocationPerSessionToken) {
    ArenetRelay relay;
    double now = SysDate::now().secondsSince1970;
    // The second call names the same pair the other way round. It finds the first allocation and
    // shows it from Bob's view, with self and peer swapped; only the first call is told that it is
    // fresh.
    auto ann = relay.allocate(token, "ann", "bob", now);
    auto bob = relay.allocate(token, "bob", "ann", now);
    ASSERT_TRUE(ann && bob);
    EXPECT_TRUE(ann->fresh);
    EXPECT_FALSE(bob->fresh);
    EXPECT_EQ(ann->connectionID, bob->connectionID);
    EXPECT_EQ(ann->self.port, bob->peer.port);
    EXPECT_EQ(ann->peer.port, bob->self.port);
    EXPECT_NE(ann->self.port, ann->peer.port);
    EXPECT_NE(ann->self.token, ann->peer.token) << "each end has a token of its own";
    EXPECT_EQ(ann->self.token, bob->peer.token);
    EXPECT_EQ(relay.find(token, "bob", "ann")->connectionID, ann->connectionID);

    // Another token or another partner each makes an allocation of its own, even though Ann takes
    // part in all of them.
    EXPECT_NE(relay.allocate(SysData::fromString("another match"), "ann", "bob", now)->connectionID, ann->connectionID);
    EXPECT_NE(relay.allocate(token, "ann", "carl", now)->connectionID, ann->connectionID);
    EXPECT_FALSE(relay.allocate(token, "ann", "ann", now)) << "never a relay to oneself";
    EXPECT_FALSE(relay.find(token, "bob", "carl"));
    // The three are Ann and Bob, the same two under the other token, and Ann and Carl. Bob's
    // request joined the first, the one to oneself was refused, and find creates nothing.
    EXPECT_EQ(relay.allocationCount(), 3u);
}

TEST(ArenetRelayTest, ARelayOnEveryAddressNamesTheAddressThatEachDeviceReached) {
    // No allocation is made here, so nothing binds on every address.
    std::uint32_t loopback = htonl(INADDR_LOOPBACK), other = htonl(0x7f000002);
    ArenetRelay own;
    EXPECT_EQ(own.hostFor(other), loopback) << "a relay on one address names that one";
    ArenetRelay every("0.0.0.0");
    EXPECT_EQ(every.hostFor(other), other);
    EXPECT_EQ(every.hostFor(0), 0u);

    // The entries are kept by account and device name together. Account 1's phone is noted at
    // loopback and then at the other address, which replaces the first; account 2's phone of the
    // same name has its own entry.
    every.noteReached(1, "ann-phone", loopback);
    every.noteReached(2, "ann-phone", other);
    every.noteReached(1, "ann-phone", other);
    every.noteReached(1, "ann-tablet", 0);
    EXPECT_EQ(every.reachedBy(1, "ann-phone"), other) << "the last address counts";
    EXPECT_EQ(every.reachedBy(2, "ann-phone"), other) << "devices are told apart by their account";
    EXPECT_EQ(every.reachedBy(1, "ann-tablet"), 0u);
    // A device that was never noted gives 0, the same as one noted with 0, so 0 means that no
    // address is known.
    EXPECT_EQ(every.reachedBy(3, "ann-phone"), 0u);

    ArenetRelayGrant grant;
    // The third argument is the address for the grant's own end, the fourth the one for the peer.
    // The two may differ, because each device is told the address that it reached itself.
    ArenetPlaceGrant(every, grant, loopback, other);
    EXPECT_EQ(grant.self.host, loopback);
    EXPECT_EQ(grant.peer.host, other);
    SysDictionary answer = ArenetRelayAnswer(grant);
    EXPECT_EQ(*answer["self-relay-ip"].data(), SysData(&loopback, 4));
    EXPECT_EQ(*answer["peer-relay-ip"].data(), SysData(&other, 4));
}

TEST(ArenetRelayTest, OnlyTheTwoBoundEndsAreForwardedToEachOther) {
    ArenetRelay relay;
    auto grant = relay.allocate(token, "ann", "bob", SysDate::now().secondsSince1970);
    ASSERT_TRUE(grant);
    std::uint16_t annEnd = grant->self.port, bobEnd = grant->peer.port;
    Socket ann, bob, intruder;

    // A wrong token binds nothing and gets no answer; the right one is answered with the address seen.
    ann.bind(annEnd, grant->peer.token);
    // If the wrong token above were answered too, one answer would stay queued and turn up later
    // in place of "hello ann".
    ann.bind(annEnd, grant->self.token);
    auto bound = ann.receive();
    ASSERT_TRUE(bound);
    EXPECT_EQ(bound->second, annEnd);
    ASSERT_EQ(bound->first.size(), 8u);
    EXPECT_EQ(bound->first.substr(0, 2), "Rb");
    // The answer is "Rb", four bytes of address and two of port, high byte first. Port 50000 comes
    // as 0xC3 0x50: 195 * 256 + 80 = 50000. The casts are needed because char may be signed, and
    // 0xC3 would then count as negative.
    EXPECT_EQ((std::uint8_t(bound->first[6]) << 8) | std::uint8_t(bound->first[7]), ann.port);
    EXPECT_FALSE(relay.find(token, "bob", "ann")->self.bound) << "bob has not bound yet";
    EXPECT_TRUE(relay.find(token, "ann", "bob")->self.bound);

    ann.sendTo(annEnd, "before bob is there"); // dropped: nobody to forward to
    bob.bind(bobEnd, grant->peer.token);
    ASSERT_TRUE(bob.receive());

    // Sent to the same endpoint before Ann's message, so if it were forwarded it would reach Bob
    // first and fail the comparison below.
    intruder.sendTo(annEnd, "from a stranger");
    // A failed bind must not push Bob out either: his binding stands, and "hello bob" still goes
    // to him.
    intruder.bind(bobEnd, SysData::fromString("guessed"));
    ann.sendTo(annEnd, "hello bob");
    auto atBob = bob.receive();
    ASSERT_TRUE(atBob);
    EXPECT_EQ(atBob->first, "hello bob") << "only what ann sent arrives, and nothing from before";
    EXPECT_EQ(atBob->second, bobEnd) << "as sent from bob's own endpoint";

    bob.sendTo(bobEnd, "hello ann");
    auto atAnn = ann.receive();
    ASSERT_TRUE(atAnn);
    EXPECT_EQ(atAnn->first, "hello ann");
    EXPECT_EQ(atAnn->second, annEnd);

    // An end sending to the other's endpoint is not bound there.
    ann.sendTo(bobEnd, "sideways");
    // Follows "sideways" into the same endpoint. Had the relay taken Ann's datagram for Bob's, it
    // would have come back to her ahead of "again".
    bob.sendTo(bobEnd, "again");
    ASSERT_EQ(ann.receive()->first, "again");
}

TEST(ArenetRelayTest, AnIdleAllocationEndsByItselfAndFreesItsEndpoints) {
    ArenetRelay relay;
    relay.setIdleSeconds(30);
    double now = SysDate::now().secondsSince1970;
    auto grant = relay.allocate(token, "ann", "bob", now);
    ASSERT_TRUE(grant);
    // The time is passed in, so nothing has to wait: after 10 of the 30 idle seconds the
    // allocation stays, after 31 it ends. The result is the number of allocations ended by this
    // call.
    EXPECT_EQ(relay.expire(now + 10), 0u);
    EXPECT_EQ(relay.expire(now + 31), 1u);
    EXPECT_EQ(relay.allocationCount(), 0u);
    EXPECT_FALSE(relay.find(token, "ann", "bob"));
    auto again = relay.allocate(token, "ann", "bob", now + 31);
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->fresh);
    // A new connection ID sets the new allocation apart from the ended one, although the token and
    // the pair are the same.
    EXPECT_NE(again->connectionID, grant->connectionID);
}

} // namespace
} // namespace ludora::arenet::test
