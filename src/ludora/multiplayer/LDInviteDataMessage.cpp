/*
 * Builds and reads the messages that the two sides of the matchmaker screen exchange. Each builder
 * writes a four-byte type word and then, depending on the type, nothing, a second word or a binary
 * property list. The parser reads the type word first and lets it decide how the remaining bytes
 * are understood, so builder and parser must agree on layout and signedness.
 */
#include "ludora/multiplayer/LDInviteDataMessage.h"

#include "ludora/core/LDLog.h"
#include "ludora/host/base/SysPropertyList.h"

namespace ludora {

namespace {

void appendWord(std::vector<std::uint8_t>& out, std::uint32_t value) {
    // The lowest byte goes first whatever the host's byte order: 258 is appended as 2, 1, 0, 0.
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::uint32_t readWord(const std::uint8_t* bytes) {
    // Each byte is widened to unsigned before its shift; otherwise it would promote to signed int,
    // and a top byte of 128 or more would be shifted into the sign bit.
    return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
           (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
}

SysData withWord(LDInviteDataMessageType type, std::uint32_t word) {
    std::vector<std::uint8_t> out;
    appendWord(out, static_cast<std::uint32_t>(type));
    appendWord(out, word);
    return SysData(std::move(out));
}

bool isListedStatus(std::int32_t status) {
    return status == 2 || status == 7 || status == 8;
}

} // namespace

SysData LDInviteDataMessage::headerOnly(LDInviteDataMessageType type) {
    std::vector<std::uint8_t> out;
    appendWord(out, static_cast<std::uint32_t>(type));
    return SysData(std::move(out));
}

SysData LDInviteDataMessage::findMorePlayers(std::uint32_t slots) {
    return withWord(LDInviteDataMessageTypeFindMorePlayers, slots);
}

SysData LDInviteDataMessage::comboMatched(std::int32_t added) {
    // The cast keeps the bit pattern, so -1 travels as 0xFFFFFFFF and the parser turns it back
    // into -1.
    return withWord(LDInviteDataMessageTypeComboMatched, static_cast<std::uint32_t>(added));
}

SysData LDInviteDataMessage::playerStatus(const std::vector<LDInvolvedPlayer>& players) {
    SysArray entries;
    for (const LDInvolvedPlayer& player : players) {
        if (!isListedStatus(player.inviteStatus))
            continue;
        SysDictionary entry;
        if (player.playerID) {
            entry[LDPlayerIDKey] = *player.playerID;
            if (player.alias) {
                entry[LDAliasKey] = *player.alias;
                entry[LDInviteStatusKey] = player.inviteStatus;
            }
        }
        // A player with a listed status but no identifier still adds an empty dictionary, so the
        // array is as long as the number of listed players.
        entries.emplace_back(std::move(entry));
    }
    SysData out = headerOnly(LDInviteDataMessageTypePlayerStatus);
    SysValue body = SysDictionary{{LDInvolvedPlayersKey, std::move(entries)}};
    // If encoding fails, the message goes out as its header alone.
    if (auto encoded = SysPropertyList::dataFromValue(body, SysPropertyList::Format::Binary))
        out.bytes.insert(out.bytes.end(), encoded->bytes.begin(), encoded->bytes.end());
    return out;
}

std::optional<LDInviteDataMessage> LDInviteDataMessage::parse(const SysData& data) {
    if (data.size() < 4)
        return std::nullopt;
    std::uint32_t header = readWord(data.data());
    // The comparison is unsigned, so a header such as 0xFFFFFFFF is rejected here and does not
    // slip through as a negative type.
    if (header > LDInviteDataMessageTypeComboMatched) {
        LD_LOG(LDLogBitMatch, "unknown header: %u", header);
        return std::nullopt;
    }
    LDInviteDataMessage message;
    message.type = static_cast<LDInviteDataMessageType>(header);
    switch (message.type) {
    case LDInviteDataMessageTypeNone:
        return std::nullopt;
    case LDInviteDataMessageTypeFindMorePlayers:
    case LDInviteDataMessageTypeComboMatched: {
        if (data.size() < 8)
            return std::nullopt;
        std::uint32_t word = readWord(data.data() + 4);
        // The same word is read by type: 0xFFFFFFFF gives -1 for a combo match but 4294967295 for
        // a slot count.
        message.count = message.type == LDInviteDataMessageTypeComboMatched
                            ? static_cast<std::int64_t>(static_cast<std::int32_t>(word))
                            : static_cast<std::int64_t>(word);
        return message;
    }
    case LDInviteDataMessageTypePlayerStatus: {
        SysData body(data.data() + 4, data.size() - 4);
        std::optional<SysValue> value = SysPropertyList::valueFromData(body, SysPropertyList::Format::Binary);
        if (!value)
            value = SysPropertyList::valueFromData(body, SysPropertyList::Format::XML);
        const SysValue* players = value ? (*value)[LDInvolvedPlayersKey] : nullptr;
        if (!players || !players->array() || players->array()->empty())
            return std::nullopt;
        message.involvedPlayers = *players->array();
        return message;
    }
    // Types 3, 4 and 5 end here: their header says everything, and bytes after it are ignored.
    default:
        return message;
    }
}

} // namespace ludora
