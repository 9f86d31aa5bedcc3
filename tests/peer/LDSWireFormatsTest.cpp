/*
 * Checks the peer layer's byte formats in memory, with no socket: what is encoded or sealed must
 * come back the same, and cut, damaged, repeated or foreign input must be refused. Two further
 * tests cover settings that belong to the whole process, and put them back at their end because
 * other tests in the same run share them.
 */
#include "ludora/host/base/SysClock.h"
#include "ludora/peer/LDBluetoothSupport.h"
#include "ludora/peer/LDSConnectionData.h"
#include "ludora/peer/LDSConnectivitySettings.h"
#include "ludora/peer/LDSDiscovery.h"
#include "ludora/peer/LDSKeys.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace ludora;

TEST(LDSConnectionData, RoundTripsAndTrimsAddressesToTheLimit) {
    LDSConnectionData data;
    data.key = LDSKeyPair::generate().publicKey;
    data.external = {0x0100007f, 4000};
    data.natType = 2;
    for (std::uint16_t port = 1; port <= 5; ++port)
        data.addresses.push_back(LDSAddress::loopback(port));

    auto whole = data.encode(1024);
    ASSERT_TRUE(whole);
    auto back = LDSConnectionData::decode(*whole);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->key, data.key);
    EXPECT_EQ(back->addresses, data.addresses);
    // The external address is the four bytes of the host alone, without the port.
    EXPECT_EQ(LDSConnectionData::externalAddress(whole), SysData(&data.external.host, 4));
    EXPECT_EQ(back->natType, 2);
    EXPECT_EQ(LDSConnectionData::natTypeOf(whole), 2);
    // Data too short to hold a NAT type gives 0, not a failure.
    EXPECT_EQ(LDSConnectionData::natTypeOf(SysData::fromString("LC")), 0);

    // The fixed part takes 43 bytes and each address 6, so a limit of 55 leaves room for two of
    // the five. Addresses are dropped to fit; the fixed part never is, so 20 fails.
    auto trimmed = data.encode(43 + 2 * 6);
    ASSERT_TRUE(trimmed);
    EXPECT_EQ(LDSConnectionData::decode(*trimmed)->addresses.size(), 2u);
    EXPECT_FALSE(data.encode(20));
    // With no address to drop, the fixed part alone must still fit.
    LDSConnectionData bare;
    EXPECT_FALSE(bare.encode(20));
    // The limit is inclusive: exactly 43 bytes still fit.
    EXPECT_EQ(bare.encode(43)->size(), 43u);

    // Each shorter piece must be refused, even one cut between two addresses, which would
    // otherwise read as a shorter list.
    for (std::size_t cut = 0; cut < whole->size(); ++cut)
        EXPECT_FALSE(LDSConnectionData::decode(SysData(whole->data(), cut))) << cut;
}

TEST(LDSConnectivitySettings, OptionsOutOfAllMeasureStayUsable) {
    // Values too large are brought down to an upper limit: 1e300 becomes 86400 and 1e30 becomes
    // 65536.
    LDSConnectivitySettings::setClientOptions(
        {{LDSICETimeout, 1e300}, {LDSNATCheckTimeout, 1e300}, {LDSConnectionBlobMaxBytes, 1e30}});
    EXPECT_EQ(LDSConnectivitySettings::iceTimeout(), 86400.0);
    EXPECT_EQ(LDSConnectivitySettings::natCheckTimeout(), 86400.0);
    // Guards the conversion to the clock's own unit, where a huge value could overflow and come
    // out negative.
    EXPECT_GT(SysSeconds(LDSConnectivitySettings::connectTimeout()).count(), 0);
    EXPECT_EQ(LDSConnectivitySettings::connectionBlobMaxBytes(), 65536u);
    // A negative number or a text is not moved to the nearest limit but replaced, by 8.0 and 1024
    // here.
    LDSConnectivitySettings::setClientOptions({{LDSICETimeout, -1}, {LDSConnectionBlobMaxBytes, "big"}});
    EXPECT_EQ(LDSConnectivitySettings::iceTimeout(), 8.0);
    EXPECT_EQ(LDSConnectivitySettings::connectionBlobMaxBytes(), 1024u);
    LDSConnectivitySettings::setClientOptions({});
}

TEST(LDSHello, OpensOnlyForItsReceiverAndProvesOnlyItsToken) {
    LDSKeyPair sender = LDSKeyPair::generate(), receiver = LDSKeyPair::generate(), other = LDSKeyPair::generate();
    LDSHello hello;
    hello.senderKey = sender.publicKey;
    hello.ephemeralKey = LDSKeyPair::generate().publicKey;
    hello.participantID = "G:1";
    // The proof ties the token to all three keys, so it can't be carried over to another sender,
    // opening or receiver.
    hello.proof = LDSHello::proofFor("secret", sender.publicKey, hello.ephemeralKey, receiver.publicKey);
    std::vector<std::uint8_t> sealed = hello.seal(sender, receiver.publicKey);

    auto opened = LDSHello::open(sealed.data(), sealed.size(), receiver);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->participantID, "G:1");
    EXPECT_TRUE(opened->proves("secret", receiver.publicKey));
    // Opening and proving are separate steps: a hello that opens well may still come from someone
    // without the token.
    EXPECT_FALSE(opened->proves("guess", receiver.publicKey));
    EXPECT_FALSE(LDSHello::open(sealed.data(), sealed.size(), other));
    // One flipped bit near the front, further in or in the last byte must each stop it from
    // opening, so the leading bytes are protected as well.
    for (std::size_t at : {std::size_t(2), std::size_t(40), sealed.size() - 1}) {
        auto damaged = sealed;
        damaged[at] ^= 1;
        EXPECT_FALSE(LDSHello::open(damaged.data(), damaged.size(), receiver)) << at;
    }
}

TEST(LDSLinkCipher, OpensEachDatagramOnceAndRefusesDamage) {
    LDSSymmetricKey one{}, two{};
    one[0] = 1;
    two[0] = 2;
    // The keys are given crosswise, as each end's sending key is the other's receiving key.
    LDSLinkCipher sender(one, two), receiver(two, one);
    std::uint8_t plain[] = "ENet datagram", sealed[64], out[64];
    std::size_t first = sender.seal(plain, sizeof plain, sealed);
    // Copied because the next `seal` writes over the same buffer.
    std::vector<std::uint8_t> kept(sealed, sealed + first);
    std::size_t second = sender.seal(plain, sizeof plain, sealed);

    // The second datagram is opened before the first, as if the network had swapped them. The size
    // of `plain` is 14, with its closing zero.
    EXPECT_EQ(receiver.open(sealed, second, out), sizeof plain);
    EXPECT_EQ(receiver.open(kept.data(), kept.size(), out), sizeof plain); // late but within the window
    EXPECT_FALSE(receiver.open(kept.data(), kept.size(), out));            // a replay
    sealed[12] ^= 0x80;
    EXPECT_FALSE(receiver.open(sealed, second, out));
    EXPECT_FALSE(receiver.open(sealed, 10, out));
}

TEST(LDSDiscovery, ReadsAnnouncementsAndNothingElse) {
    // The four leading characters alone are not an announcement.
    EXPECT_FALSE(LDSDiscovery::parse(reinterpret_cast<const std::uint8_t*>("LDN1"), 4, {}));
    // The port stands with its high byte first: 0x12, 0x34 is read as 0x1234.
    std::vector<std::uint8_t> packet = {'L', 'D', 'N', '1', 1, 0x12, 0x34};
    packet.resize(packet.size() + 32, 7);
    for (const char* text : {"game", "Ann"}) {
        // Each text follows a length of two bytes, so "game" goes in as 0, 4 and its letters.
        packet.push_back(0);
        packet.push_back(static_cast<std::uint8_t>(std::strlen(text)));
        packet.insert(packet.end(), text, text + std::strlen(text));
    }
    auto seen = LDSDiscovery::parse(packet.data(), packet.size(), LDSAddress::loopback(9));
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->sessionID, "game");
    EXPECT_EQ(seen->displayName, "Ann");
    EXPECT_TRUE(seen->busy);
    // The port is the announced one, not the 9 that the datagram came from.
    EXPECT_EQ(seen->address.port, 0x1234);
    // A single byte left over after the last text makes the whole packet invalid.
    packet.push_back(0);
    EXPECT_FALSE(LDSDiscovery::parse(packet.data(), packet.size(), LDSAddress::loopback(9)));
}

TEST(LDBluetoothSupport, IsReadyUntilToldOtherwise) {
    EXPECT_EQ(LDBluetoothSupport::bluetoothStatus(), LDBluetoothStatusReady);
    LDBluetoothSupport::setBluetoothStatus(LDBluetoothStatusOff);
    EXPECT_EQ(LDBluetoothSupport::bluetoothStatus(), LDBluetoothStatusOff);
    // The status is shared by the process, and the first check above relies on finding it ready.
    LDBluetoothSupport::setBluetoothStatus(LDBluetoothStatusReady);
}
