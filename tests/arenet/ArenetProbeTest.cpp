// The address probe: a connection learns its socket's outside address and type from the service's probe
// ports before it gives its connection data, and the service tells other players that type.

#include "ArenetTestService.h"

#include "arenet/ArenetProbe.h"

#include "ludora/host/base/SysQueue.h"
#include "ludora/peer/LDConnection.h"
#include "ludora/peer/LDSConnectionData.h"
#include "ludora/peer/LDSConnectivitySettings.h"

#include <arpa/inet.h>

#include <gtest/gtest.h>

namespace ludora::arenet::test {
namespace {

class ArenetProbeTest : public testing::Test {
protected:
    void SetUp() override {
        LDSConnectivitySettings::setLoopbackOnly(true);
        ASSERT_TRUE(probe.start("127.0.0.1", 0));
        ASSERT_EQ(probe.ports().size(), 4u);
    }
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

    static std::optional<SysData> connectionDataOf(const Ref<LDConnection>& connection) {
        std::optional<SysData> data;
        bool answered = false;
        connection->getLocalConnectionDataWithCompletionHandler([&](std::optional<SysData> given, Ref<SysError>) {
            data = std::move(given);
            answered = true;
        });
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
    EXPECT_EQ(decoded->external.host, htonl(INADDR_LOOPBACK));
    EXPECT_EQ(decoded->external.port, connection->linkHost()->port()) << "seen from the link's own socket";
    SysData address = LDConnection::externalAddressForSelfConnectionData(data);
    EXPECT_EQ(address, SysData("\x7f\0\0\1", 4));
    // The same socket towards both main ports: one outside address for every destination.
    EXPECT_EQ(probe.typeOfConnectionData(*data), ArenetProbe::SameAddressType);
    EXPECT_EQ(connectionDataOf(connection), data) << "the same data each time";
}

TEST_F(ArenetProbeTest, ProbeTypesAndWhatTheServiceCannotTell) {
    // A probe that answers nowhere: connection data without an outside address, after the time-out.
    LDSConnectivitySettings::setClientOptions({{LDSNATCheckTimeout, 0.2}});
    LDSConnectivitySettings::setServerAddresses(
        {{LDSNatProbeServerMain0Address, "127.0.0.1:9"}, {LDSNatProbeServerMain1Address, "127.0.0.1:9"}});
    auto unanswered = connectionDataOf(make<LDConnection>(std::string("bob")));
    ASSERT_TRUE(unanswered);
    EXPECT_TRUE(LDSConnectionData::decode(*unanswered)->external.isAny());
    EXPECT_EQ(probe.typeOfConnectionData(*unanswered), ArenetProbe::UnknownType);

    // Only the first main port asked: the address, but no type.
    LDSConnectivitySettings::setServerAddresses(
        {{LDSNatProbeServerMain0Address, "127.0.0.1:" + std::to_string(probe.ports()[0])}});
    auto halfway = connectionDataOf(make<LDConnection>(std::string("carl")));
    ASSERT_TRUE(halfway);
    EXPECT_FALSE(LDSConnectionData::decode(*halfway)->external.isAny());
    EXPECT_EQ(probe.typeOfConnectionData(*halfway), ArenetProbe::UnknownType);

    for (const SysData& odd : {SysData(), SysData::fromString("LC"), SysData::fromString(std::string(60, 'x'))})
        EXPECT_EQ(probe.typeOfConnectionData(odd), ArenetProbe::UnknownType);
}

TEST(ArenetProbeServiceTest, MatchedPlayersLearnTheTypeThatTheProbeFoundForEachOther) {
    LDSConnectivitySettings::setLoopbackOnly(true);
    ArenetTestService service;
    ASSERT_TRUE(service.service().probe().start("127.0.0.1", 0));
    auto ports = service.service().probe().ports();
    LDSConnectivitySettings::setServerAddresses(
        {{LDSNatProbeServerMain0Address, "127.0.0.1:" + std::to_string(ports[0])},
         {LDSNatProbeServerMain1Address, "127.0.0.1:" + std::to_string(ports[1])}});
    auto connection = make<LDConnection>(std::string("ann"));
    std::optional<SysData> blob;
    connection->getLocalConnectionDataWithCompletionHandler(
        [&](std::optional<SysData> data, Ref<SysError>) { blob = data.value_or(SysData::fromString("none")); });
    ASSERT_TRUE(SysMainQueue::runUntil([&] { return blob.has_value(); }, std::chrono::seconds(10)));
    LDSConnectivitySettings::setServerAddresses({});

    service.loadGame(tilesGameJSON());
    service.addAccount("ann@example.org", "a long password", "Ann");
    service.addAccount("bob@example.org", "a long password", "Bob");
    ArenetTestDevice ann{service.port(), service.fingerprint()}, bob{service.port(), service.fingerprint()};
    ann.device = "ann-phone";
    bob.device = "bob-phone";
    ASSERT_EQ(ann.signIn("ann@example.org", "a long password").status(), 0);
    ASSERT_EQ(bob.signIn("bob@example.org", "a long password").status(), 0);
    auto search = [](const SysData& blob) {
        return SysDictionary{{"min-peers", 2}, {"max-peers", 2}, {"client-data", SysDictionary{{"conn-blob", blob}}}};
    };
    ASSERT_EQ(ann.call("ld-request-match", search(*blob)).status(), 0);
    auto matched = bob.call("ld-request-match", search(SysData::fromString("unprobed")));
    ASSERT_TRUE(matched.result()["matches"]);
    const SysValue& annEntry = (*matched.result()["matches"]->array())[0];
    EXPECT_EQ((*annEntry["client-data"])["nat-type"]->int64Value(), ArenetProbe::SameAddressType);
}

} // namespace
} // namespace ludora::arenet::test
