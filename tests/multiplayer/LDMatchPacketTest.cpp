/*
 * Pins down the byte layouts of match packets and invite messages by building them, parsing them
 * back and comparing both with bytes written out by hand. The packet tests build their input
 * through one framing helper, then damage copies of it and hand them to the parsing constructor.
 * The two parsers report bad input differently: a packet still exists but is not valid and holds
 * the whole input as its data, while an invite message comes back as an empty optional. No test
 * depends on another, so they can run in any order.
 */
#include "ludora/multiplayer/LDMatchPacket.h"
#include "ludora/multiplayer/LDInviteDataMessage.h"

#include "ludora/host/base/SysPropertyList.h"

#include <gtest/gtest.h>

using namespace ludora;

namespace {

SysData bytes(std::initializer_list<std::uint8_t> list) {
    return SysData(std::vector<std::uint8_t>(list));
}

// The total length and the checksum are not set here: the packet works them out itself, so tests
// that compare the result check that calculation too.
SysData framed(std::uint8_t type, std::uint32_t sequence, const SysData& payload) {
    LDMatchPacket packet;
    packet.setPacketType(type);
    packet.setSequenceNumber(sequence);
    packet.setData(payload);
    return packet.message();
}

} // namespace

TEST(LDMatchPacket, BuildsTheHeaderLittleEndianWithItsChecksum) {
    SysData message = framed(LDMatchPacketTypeReliable, 1, bytes({0x2A}));
    // The checksum is the inverted sum of the header's 16-bit words, low byte first: 0x8001 +
    // 0x0001 + 0x000D = 0x800F, inverted 0x7FF0, stored as F0 7F. The length 0x0D is 12 header
    // bytes plus one of payload.
    EXPECT_EQ(message, bytes({0x01, 0x80, 0x01, 0x00, 0x00, 0x00, 0x0D, 0x00, 0x00, 0x00, 0xF0, 0x7F, 0x2A}));
    // Summing the whole header, checksum included, gives 0x800F + 0x7FF0 = 0xFFFF, which inverts
    // to 0. A reader can therefore check a header without first blanking the field.
    EXPECT_EQ(headerChecksum(12, message.data()), 0);

    // Four different bytes in the sequence number make a wrong byte order show up: the lowest, D4,
    // must come first.
    SysData empty = framed(LDMatchPacketTypeVersion, 0xA1B2C3D4, SysData());
    ASSERT_EQ(empty.size(), 12u);
    EXPECT_EQ(empty.bytes[2], 0xD4);
    EXPECT_EQ(empty.bytes[5], 0xA1);
    LDMatchPacket parsed(empty);
    EXPECT_TRUE(parsed.valid());
    EXPECT_EQ(parsed.totalLength(), 12u);
    EXPECT_EQ(parsed.sequenceNumber(), 0xA1B2C3D4u);
    EXPECT_TRUE(parsed.data().empty());
}

TEST(LDMatchPacket, ChecksumFoldsCarriesAndCountsAnOddLastByte) {
    struct Case {
        std::vector<std::uint8_t> input;
        std::uint16_t sum;
    };
    // Each expected value is the sum inverted. A lone last byte counts as the low half of a word,
    // so 0x01 gives 0xFFFE; 0xFFFF + 2 = 0x10001 folds to 0x0002 and gives 0xFFFD.
    const Case cases[] = {
        {{}, 0xFFFF},
        {{0x01}, 0xFFFE},
        {{0x01, 0x02}, 0xFDFE},             // the word 0x0201: first byte low
        {{0xFF, 0xFF, 0x02, 0x00}, 0xFFFD}, // 0xFFFF + 2 carries into the low bits
        {{0x00, 0x00, 0x00}, 0xFFFF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(headerChecksum(static_cast<std::uint16_t>(c.input.size()), c.input.data()), c.sum)
            << c.input.size() << " bytes";
}

TEST(LDMatchPacket, ParsesOnlySoundHeadersAndKeepsTheWholeDataOtherwise) {
    SysData payload = SysData::fromString("payload");
    SysData good = framed(LDMatchPacketTypeUnreliable, 7, payload);
    auto changed = [&](std::size_t at, std::uint8_t value) {
        SysData copy = good;
        copy.bytes[at] = value;
        return copy;
    };
    // The header of the good packet states 19 bytes, 12 of header and 7 of payload. These copies
    // have 20 and 18, and the stated length must match exactly.
    SysData longer = good;
    longer.bytes.insert(longer.bytes.end(), 1, 0);
    SysData shorter(good.data(), good.size() - 1);
    // A different version byte with the checksum made right again is read like any other.
    SysData otherVersion = good;
    otherVersion.bytes[0] = 9;
    otherVersion.bytes[10] = otherVersion.bytes[11] = 0;
    // The sum covers the ten bytes ahead of the checksum field and is stored low byte first.
    // Without this step the changed byte 0 would make the packet invalid for its checksum alone.
    std::uint16_t sum = headerChecksum(10, otherVersion.data());
    otherVersion.bytes[10] = static_cast<std::uint8_t>(sum);
    otherVersion.bytes[11] = static_cast<std::uint8_t>(sum >> 8);

    struct Case {
        const char* what;
        SysData input;
        bool valid;
        SysData data; // what the packet then holds
    };
    // The checksum covers only the header, so a changed payload byte at offset 12 goes unnoticed
    // and the packet stays valid.
    const Case cases[] = {
        {"sound", good, true, payload},
        {"a payload byte changed", changed(12, 'P'), true, SysData::fromString("Payload")},
        {"eleven bytes", SysData(good.data(), 11), false, SysData(good.data(), 11)},
        {"nothing", SysData(), false, SysData()},
        {"more data than the total length", longer, false, longer},
        {"less data than the total length", shorter, false, shorter},
        {"another version byte", otherVersion, true, payload},
    };
    for (const Case& c : cases) {
        LDMatchPacket packet(c.input);
        EXPECT_EQ(packet.valid(), c.valid) << c.what;
        EXPECT_EQ(packet.data(), c.data) << c.what;
    }
    // Flipping one bit changes a word by 0x0010 or 0x1000, which the folded sum cannot hide, so
    // damage to any header byte is caught, the checksum's own two included.
    for (std::size_t at = 0; at < LDMatchPacket::headerLength; ++at) {
        LDMatchPacket packet(changed(at, static_cast<std::uint8_t>(good.bytes[at] ^ 0x10)));
        EXPECT_FALSE(packet.valid()) << "header byte " << at;
    }
    LDMatchPacket packet(good);
    EXPECT_EQ(packet.packetType(), LDMatchPacketTypeUnreliable);
    EXPECT_EQ(packet.sequenceNumber(), 7u);
}

TEST(LDMatchPacket, SendModesMapToTypesAndAnyOtherModeToZero) {
    EXPECT_EQ(packetTypeFromMode(LDMatchDataModeReliable), LDMatchPacketTypeReliable);
    EXPECT_EQ(packetTypeFromMode(LDMatchDataModeUnreliable), LDMatchPacketTypeUnreliable);
    // 0x80 is the type byte of a reliable packet, yet as a mode it gives zero: modes are mapped,
    // not passed through.
    for (std::int32_t mode : {2, -1, 0x80})
        EXPECT_EQ(packetTypeFromMode(mode), 0) << mode;
}

TEST(LDInviteDataMessage, ReadsEveryKnownHeaderAndDropsShortOrUnknownOnes) {
    struct Case {
        const char* what;
        SysData input;
        std::optional<LDInviteDataMessageType> type;
        std::int64_t count;
    };
    // The header is four bytes, low byte first, and 6 is the highest known value. Bytes 0, 0, 0,
    // 0x80 would be negative if read as signed and could slip past a check against 6. Counts are
    // signed, so -3 survives the round trip.
    const Case cases[] = {
        {"done", LDInviteDataMessage::headerOnly(LDInviteDataMessageTypeDone), LDInviteDataMessageTypeDone, 0},
        {"cancelled", LDInviteDataMessage::headerOnly(LDInviteDataMessageTypeCancelled),
         LDInviteDataMessageTypeCancelled, 0},
        {"find more cancelled", LDInviteDataMessage::headerOnly(LDInviteDataMessageTypeFindMoreCancelled),
         LDInviteDataMessageTypeFindMoreCancelled, 0},
        {"find more", LDInviteDataMessage::findMorePlayers(4), LDInviteDataMessageTypeFindMorePlayers, 4},
        {"combo", LDInviteDataMessage::comboMatched(2), LDInviteDataMessageTypeComboMatched, 2},
        {"negative combo", LDInviteDataMessage::comboMatched(-3), LDInviteDataMessageTypeComboMatched, -3},
        {"none", LDInviteDataMessage::headerOnly(LDInviteDataMessageTypeNone), std::nullopt, 0},
        {"header 7", bytes({7, 0, 0, 0}), std::nullopt, 0},
        {"header above 6 read unsigned", bytes({0, 0, 0, 0x80}), std::nullopt, 0},
        {"three bytes", bytes({4, 0, 0}), std::nullopt, 0},
        {"combo without its count", bytes({6, 0, 0, 0, 1, 0}), std::nullopt, 0},
        {"find more without its count", bytes({2, 0, 0, 0}), std::nullopt, 0},
        {"player status that is no structured value", bytes({1, 0, 0, 0, 0xFF}), std::nullopt, 0},
    };
    for (const Case& c : cases) {
        auto message = LDInviteDataMessage::parse(c.input);
        // This must stop the test on a mismatch, because the type expected below is read from an
        // optional that is empty for dropped messages.
        ASSERT_EQ(message.has_value(), c.type.has_value()) << c.what;
        if (message) {
            EXPECT_EQ(message->type, *c.type) << c.what;
            EXPECT_EQ(message->count, c.count) << c.what;
        }
    }
    EXPECT_EQ(LDInviteDataMessage::headerOnly(LDInviteDataMessageTypeDone), bytes({4, 0, 0, 0}));
}

TEST(LDInviteDataMessage, PlayerStatusListsOnlyInvitedConnectingAndReadyPlayers) {
    std::vector<LDInvolvedPlayer> players;
    // Running through statuses 0 to 13 shows the filter on both sides of each accepted value: only
    // 2, 7 and 8 get through, in the order given.
    for (std::int32_t status = 0; status <= 13; ++status)
        players.push_back({"G:" + std::to_string(status), "alias " + std::to_string(status), status});
    players.push_back({"G:noalias", std::nullopt, 7});
    auto message = LDInviteDataMessage::parse(LDInviteDataMessage::playerStatus(players));
    ASSERT_TRUE(message);
    ASSERT_EQ(message->type, LDInviteDataMessageTypePlayerStatus);
    std::vector<std::string> listed;
    for (const SysValue& entry : message->involvedPlayers)
        listed.push_back(entry[LDPlayerIDKey]->string() ? *entry[LDPlayerIDKey]->string() : "?");
    EXPECT_EQ(listed, (std::vector<std::string>{"G:2", "G:7", "G:8", "G:noalias"}));
    const SysValue& ready = message->involvedPlayers[2];
    EXPECT_EQ(ready[LDInviteStatusKey]->int64Value(), 8);
    EXPECT_EQ(*ready[LDAliasKey]->string(), "alias 8");
    // An entry ends at its first missing value: no alias, so no status either.
    EXPECT_EQ(message->involvedPlayers[3].dictionary()->size(), 1u);

    // Status 1 is filtered out, which leaves no players, and a status message without players does
    // not parse.
    EXPECT_FALSE(LDInviteDataMessage::parse(LDInviteDataMessage::playerStatus({{"G:1", "a", 1}})))
        << "an empty list means nothing";
    // Readers take the structured value in either form.
    SysData xml = LDInviteDataMessage::headerOnly(LDInviteDataMessageTypePlayerStatus);
    // The body is written as XML by hand and appended to the four header bytes, since the parser
    // must not depend on the form that the builder picks.
    auto body = SysPropertyList::dataFromValue(
        SysDictionary{{LDInvolvedPlayersKey, SysArray{SysDictionary{{LDPlayerIDKey, "G:x"}}}}},
        SysPropertyList::Format::XML);
    ASSERT_TRUE(body);
    xml.bytes.insert(xml.bytes.end(), body->bytes.begin(), body->bytes.end());
    auto fromXML = LDInviteDataMessage::parse(xml);
    ASSERT_TRUE(fromXML);
    EXPECT_EQ(fromXML->involvedPlayers.size(), 1u);
}
