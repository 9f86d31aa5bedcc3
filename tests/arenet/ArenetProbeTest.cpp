// The address probe: a connection learns its socket's outside address and type from the service's probe
// ports before it gives its connection data, and the service tells other players that type.

#include "ArenetTestService.h"

#include "peer/LDSPeerTestSupport.h"

#include "arenet/ArenetProbe.h"

#include "ludora/host/base/SysBase64.h"
#include "ludora/host/base/SysQueue.h"
#include "ludora/peer/LDConnection.h"
#include "ludora/peer/LDSConnectionData.h"
#include "ludora/peer/LDSConnectivitySettings.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace ludora::arenet::test {
namespace {

// Asks a live address probe on the loopback interface from real sockets and checks which outside
// address and which type come of it. Connections find the probe through static connectivity
// settings, so these have to be set before connection data is asked for and are cleared
// afterwards. The fixture runs a probe of its own, while the later tests use the one inside a test
// service, because there the type must reach other players through a match or an invitation. As
// loopback translates no address, a changing one is imitated with two sockets and connection data
// written by hand.
class ArenetProbeTest : public testing::Test {
protected:
    // Port 0 lets the system pick free ports, so tests running side by side do not collide. The
    // count of four is asserted because useProbe indexes the list without a check of its own.
    void SetUp() override {
        LDSConnectivitySettings::setLoopbackOnly(true);
        ASSERT_TRUE(probe.start("127.0.0.1", 0));
        ASSERT_EQ(probe.ports().size(), 4u);
    }
    // The settings are static and outlive the fixture. Without this reset the next test would ask
    // a probe that has gone, or keep the short time-out one test sets.
    void TearDown() override {
        LDSConnectivitySettings::setServerAddresses({});
        LDSConnectivitySettings::setClientOptions({});
    }

    void useProbe(std::size_t main0, std::size_t main1) {
        auto address = [&](std::size_t index) {
            return "127.0.0.1:" + std::to_string(probe.ports()[index]);
        };
        LDSConnectivitySettings::setServerAddresses(
            {{LDSNatProbeServerMain0Address, address(main0)}, {LDSNatProbeServerMain1Address, address(main1)}});
    }

    // Turns the completion handler into a plain return value. An empty result means either that
    // the handler gave no data or that it never ran; the second case is also recorded as a
    // failure, but the test goes on, so callers assert on the result before they use it.
    static std::optional<SysData> connectionDataOf(const Ref<LDConnection>& connection) {
        std::optional<SysData> data;
        bool answered = false;
        connection->getLocalConnectionDataWithCompletionHandler([&](std::optional<SysData> given, Ref<SysError>) {
            data = std::move(given);
            answered = true;
        });
        // The flag, not the data, ends the wait, because a handler that is given no data has
        // answered as well. Ten seconds leaves ample room for the 0.2 second probe time-out set
        // further down.
        EXPECT_TRUE(SysMainQueue::runUntil([&] { return answered; }, std::chrono::seconds(10)));
        return data;
    }

    ArenetProbe probe;
};

TEST_F(ArenetProbeTest, AConnectionGivesTheAddressTheProbeSawAndTheServiceKnowsItsType) {
    useProbe(0, 1);
    auto connection = make<LDConnection>(std::string("ann"));
    auto data = connectionDataOf(connection);
    ASSERT_TRUE(data);
    auto decoded = LDSConnectionData::decode(*data);
    ASSERT_TRUE(decoded);
    // The decoded host is in network byte order, hence htonl: the four bytes in memory are 7f 00
    // 00 01.
    EXPECT_EQ(decoded->external.host, htonl(INADDR_LOOPBACK));
    EXPECT_EQ(decoded->external.port, connection->linkHost()->port()) << "seen from the link's own socket";
    // The length 4 is spelled out because the literal holds zero bytes; read as a C string it
    // would end after its first byte.
    SysData address = LDConnection::externalAddressForSelfConnectionData(data);
    EXPECT_EQ(address, SysData("\x7f\0\0\1", 4));
    // The same socket towards both main ports: one outside address for every destination.
    EXPECT_EQ(probe.typeOfConnectionData(*data), ArenetProbe::SameAddressType);
    EXPECT_EQ(decoded->natType, ArenetProbe::SameAddressType) << "the data carries the type to the peer";
    EXPECT_EQ(connectionDataOf(connection), data) << "the same data each time";
}

TEST_F(ArenetProbeTest, ProbeTypesAndWhatTheServiceCannotTell) {
    // A probe that answers nowhere: connection data without an outside address, after the time-out.
    LDSConnectivitySettings::setClientOptions({{LDSNATCheckTimeout, 0.2}});
    // Both main ports point at an address where this probe does not listen. The time-out has to
    // pass before data comes, and it still comes: the missing outside address shows as isAny, not
    // as an error.
    LDSConnectivitySettings::setServerAddresses(
        {{LDSNatProbeServerMain0Address, "127.0.0.1:9"}, {LDSNatProbeServerMain1Address, "127.0.0.1:9"}});
    auto unanswered = connectionDataOf(make<LDConnection>(std::string("bob")));
    ASSERT_TRUE(unanswered);
    EXPECT_TRUE(LDSConnectionData::decode(*unanswered)->external.isAny());
    EXPECT_EQ(probe.typeOfConnectionData(*unanswered), ArenetProbe::UnknownType);

    // Only the first main port asked: the address, but no type.
    LDSConnectivitySettings::setServerAddresses(
        {{LDSNatProbeServerMain0Address, "127.0.0.1:" + std::to_string(probe.ports()[0])}});
    // One answer is enough to learn an address, but the type rests on comparing what two
    // destinations saw. With one port asked there is nothing to compare, so the probe has to say
    // unknown and not guess that the address is the same.
    auto halfway = connectionDataOf(make<LDConnection>(std::string("carl")));
    ASSERT_TRUE(halfway);
    EXPECT_FALSE(LDSConnectionData::decode(*halfway)->external.isAny());
    EXPECT_EQ(probe.typeOfConnectionData(*halfway), ArenetProbe::UnknownType);

    // Input the probe cannot read must give the unknown type and not fail: nothing at all, the two
    // opening letters with nothing after them, and sixty bytes that do not open with those
    // letters.
    for (const SysData& odd : {SysData(), SysData::fromString("LC"), SysData::fromString(std::string(60, 'x'))})
        EXPECT_EQ(probe.typeOfConnectionData(odd), ArenetProbe::UnknownType);
}

TEST(ArenetProbeServiceTest, MatchedPlayersLearnTheTypeThatTheProbeFoundForEachOther) {
    LDSConnectivitySettings::setLoopbackOnly(true);
    ArenetTestService service;
    // The service's own probe has to be the one asked, since it is the service that later puts the
    // type into its answers. A separate probe would learn the address without the service knowing
    // of it.
    ASSERT_TRUE(service.service().probe().start("127.0.0.1", 0));
    auto ports = service.service().probe().ports();
    LDSConnectivitySettings::setServerAddresses(
        {{LDSNatProbeServerMain0Address, "127.0.0.1:" + std::to_string(ports[0])},
         {LDSNatProbeServerMain1Address, "127.0.0.1:" + std::to_string(ports[1])}});
    auto connection = make<LDConnection>(std::string("ann"));
    std::optional<SysData> blob;
    // Data that did not come is replaced by a filler text, so the wait below ends as soon as the
    // handler has run. Such a failure then shows in the type compared at the end, not as a
    // time-out.
    connection->getLocalConnectionDataWithCompletionHandler(
        [&](std::optional<SysData> data, Ref<SysError>) { blob = data.value_or(SysData::fromString("none")); });
    ASSERT_TRUE(SysMainQueue::runUntil([&] { return blob.has_value(); }, std::chrono::seconds(10)));
    // This test has no fixture to clean up after it, so the static addresses are cleared by hand
    // as soon as the data is there.
    LDSConnectivitySettings::setServerAddresses({});

    service.loadGame(tilesGameJSON());
    service.addAccount("ann@example.org", "a long password", "Ann");
    service.addAccount("bob@example.org", "a long password", "Bob");
    ArenetTestDevice ann{service.port(), service.fingerprint()}, bob{service.port(), service.fingerprint()};
    ann.device = "ann-phone";
    bob.device = "bob-phone";
    ASSERT_EQ(ann.signIn("ann@example.org", "a long password").status(), 0);
    ASSERT_EQ(bob.signIn("bob@example.org", "a long password").status(), 0);
    // With a minimum and maximum of 2, the first search waits and the second completes the match.
    auto search = [](const SysData& blob) {
        return SysDictionary{{"min-peers", 2}, {"max-peers", 2}, {"client-data", SysDictionary{{"conn-blob", blob}}}};
    };
    // Ann searches first so that Bob's call returns the finished match directly, with her entry in
    // it. No push connection is needed to see what he is told about her.
    ASSERT_EQ(ann.call("ld-request-match", search(*blob)).status(), 0);
    // Bob's blob is plain text that no probe has seen. It does not matter here, because the type
    // checked is the one in Ann's entry.
    auto matched = bob.call("ld-request-match", search(SysData::fromString("unprobed")));
    ASSERT_TRUE(matched.result()["matches"]);
    const SysValue& annEntry = (*matched.result()["matches"]->array())[0];
    // The type was not part of what Ann sent in her client data; the service added it for the blob
    // she gave.
    EXPECT_EQ((*annEntry["client-data"])["nat-type"]->int64Value(), ArenetProbe::SameAddressType);
}

/// Connection data whose outside address is a socket that asked the two main probe ports from two different
/// ports, as a device behind an address translation that changes the port with the destination would.
SysData changingConnectionData(ArenetProbe& probe, char nonceSeed) {
    auto ports = probe.ports();
    // The question is 18 bytes: two letters and the seed repeated sixteen times. Both sockets send
    // the same bytes, which is what lets two questions from different ports count as one asker.
    // Callers pass different seeds to keep two players apart.
    std::string question = "PQ" + std::string(16, nonceSeed);
    std::uint16_t firstPort = 0;
    int type = -1;
    // Each round opens a new socket, so the two main ports see different source ports. One socket
    // for both would be the unchanging case that the fixture's first test covers.
    for (std::size_t main = 0; main < 2; ++main) {
        int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        // The socket was bound to port 0, so the port the system chose has to be read back before
        // it can go into the connection data.
        socklen_t length = sizeof address;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        // The connection data carries the port that the first main port saw.
        if (main == 0)
            firstPort = ntohs(address.sin_port);
        // The same structure now becomes the destination: the loopback host stays and only the
        // port is replaced. The socket's own port must therefore be taken out before this line.
        address.sin_port = htons(ports[main]);
        ::sendto(fd, question.data(), question.size(), 0, reinterpret_cast<sockaddr*>(&address), sizeof address);
        // An answer counts only when it is exactly 25 bytes long, and its last byte, at index 24,
        // is the type. The second round overwrites the first, so the value left is the one given
        // once both ports were asked. Without an answer it stays -1 and the expectation below
        // fails.
        pollfd waiting{fd, POLLIN, 0};
        std::uint8_t answer[64];
        if (::poll(&waiting, 1, 5000) == 1 && ::recv(fd, answer, sizeof answer, 0) == 25)
            type = answer[24];
        ::close(fd);
    }
    EXPECT_EQ(type, ArenetProbe::ChangingAddressType);
    // Builds 43 bytes: a 4 byte head, 32 bytes of the seed, the 4 address bytes 7f 00 00 01, the
    // port with its high byte first, and a closing zero. Port 50000 is 0xC350, so it is written as
    // C3 50. The zero bytes are added as counted strings because a literal would end at them.
    std::string data = "LC\x01" + std::string(1, '\0') + std::string(32, nonceSeed) + "\x7f" + std::string(2, '\0') +
                       "\x01" + char(firstPort >> 8) + char(firstPort & 0xFF) + std::string(1, '\0');
    return SysData::fromString(data);
}

TEST(ArenetProbeServiceTest, AnInvitationBetweenTwoChangingAddressesComesWithARelayPreparedForBothSides) {
    ArenetTestService service;
    ASSERT_TRUE(service.service().probe().start("127.0.0.1", 0));
    service.loadGame(tilesGameJSON());
    std::string annID = service.addAccount("ann@example.org", "a long password", "Ann");
    std::string bobID = service.addAccount("bob@example.org", "a long password", "Bob");
    ArenetTestDevice ann{service.port(), service.fingerprint()}, bob{service.port(), service.fingerprint()};
    ann.device = "ann-phone";
    bob.device = "bob-phone";
    ASSERT_EQ(ann.signIn("ann@example.org", "a long password").status(), 0);
    ASSERT_EQ(bob.signIn("bob@example.org", "a long password").status(), 0);
    ArenetTestPush annPush(service.port(), service.fingerprint(), ann.token, ann.device);
    // The client can be connected before the service has noted the connection, and a notice sent
    // in between would be missed. The database lock is taken anew for each look, so the service
    // can get on with its work between two of them.
    ASSERT_TRUE(ludora::test::eventually([&] {
        std::lock_guard guard(service.service().database().lock());
        auto account = ArenetAccounts::redeem(service.service().database(), ann.token, 0)->account.id;
        return service.service().push().connectionCount(account) > 0;
    }));

    // Both blobs are made after the push connection stands and before the invitation, so the
    // service's probe already knows both addresses when it has to compare them.
    SysData annBlob = changingConnectionData(service.service().probe(), 'a');
    SysData bobBlob = changingConnectionData(service.service().probe(), 'b');
    auto invited = ann.call("ld-invitation-initiate",
                            SysDictionary{{"peers", SysArray{SysDictionary{{"raw-id", bobID}}}},
                                          {"blob-type", 1},
                                          {"self-blob", annBlob},
                                          {"self-nat-ip", SysData("\x7f\0\0\1", 4)}},
                            SysDictionary{{"message", "a game?"}});
    ASSERT_EQ(invited.status(), 0);
    std::string inviteID = *invited.result()["rid"]->string();
    ASSERT_EQ(bob.call("ld-answer-invitation", SysDictionary{{"invite-id", inviteID}, {"accept", true}}).status(), 0);
    // Bob learns the inviter's type with the invite itself, before he has sent any connection data
    // of his own.
    SysValue invite = bob.call("ld-get-accepted-invite").result();
    EXPECT_EQ(invite["peer-nat-type"]->int64Value(), ArenetProbe::ChangingAddressType);
    SysData token = *invite["session-token"]->data();

    // Only with Bob's blob does the service know both sides. As both addresses change, it puts a
    // relay into this answer without being asked for one.
    auto accepted = bob.call(
        "ld-invitation-accept",
        SysDictionary{{"session-token", token}, {"self-blob", bobBlob}, {"self-nat-ip", SysData("\x7f\0\0\1", 4)}});
    ASSERT_EQ(accepted.status(), 0);
    const SysValue& answer = accepted.result();
    ASSERT_TRUE(answer["relay-type"]) << "the relay is prepared";
    ASSERT_TRUE(answer["relay-token-alloc-req"] && answer["self-relay-port"]);

    std::optional<SysDictionary> joined;
    // Other notices for Ann are dropped until the one about Bob's acceptance comes. When none
    // comes in time the loop ends with nothing joined, and the assertion below reports it.
    while (auto notice = annPush.next(std::chrono::seconds(5)))
        if (*SysValue(*notice)["name"]->string() == "LDInviteeAcceptedGameInvite") {
            joined = *SysValue(*notice)["userInfo"]->dictionary();
            break;
        }
    ASSERT_TRUE(joined);
    SysValue notice(*joined);
    EXPECT_EQ(notice["peer-nat-type"]->int64Value(), ArenetProbe::ChangingAddressType);
    EXPECT_EQ(notice["c"]->int64Value(), 2) << "a whole start push";
    EXPECT_EQ(*SysBase64::decode(*notice["s"]->string()), token);
    // Both sides must be given the same relay connection, while the port in Ann's notice under
    // this capital letter is the one Bob's answer calls his own.
    EXPECT_EQ(*SysBase64::decode(*notice["k"]->string()), *answer["relay-connection-id"]->data());
    EXPECT_EQ(notice["O"]->int64Value(), answer["self-relay-port"]->int64Value());
    // The allocation tokens must differ: each side gets its own for the one shared connection.
    EXPECT_NE(*SysBase64::decode(*notice["r"]->string()), *answer["relay-token-alloc-req"]->data());
    for (const char* key : {"I", "t", "q", "h", "o", "H"})
        EXPECT_TRUE(notice[key]) << key;

    // A later request of the inviter for the pair gets the relay that was prepared.
    auto asked = ann.call("ld-invitation-relay-initiate", SysDictionary{{"session-token", token},
                                                                        {"self-nat-ip", SysData("\x7f\0\0\1", 4)},
                                                                        {"self-blob", annBlob},
                                                                        {"peer-id", bobID},
                                                                        {"peer-push-token", SysData()},
                                                                        {"peer-nat-type", 2},
                                                                        {"peer-nat-ip", SysData("\x7f\0\0\1", 4)},
                                                                        {"peer-blob", bobBlob}});
    ASSERT_EQ(asked.status(), 0);
    EXPECT_EQ(*asked.result()["relay-connection-id"], *answer["relay-connection-id"]);
    // Ann's own port in this answer equals the lower-case entry of her earlier notice, so asking
    // again has not set up a second relay.
    EXPECT_EQ(asked.result()["self-relay-port"]->int64Value(), notice["o"]->int64Value());
}

} // namespace
} // namespace ludora::arenet::test
