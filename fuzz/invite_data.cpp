// Reads outside bytes as an invite-data message from the other side of the matchmaker screen. What reads as a
// count message is written again to the same first eight bytes; a player-status message always lists players.
#include "ludora/multiplayer/LDInviteDataMessage.h"

#include <cstdlib>
#include <cstring>

using namespace ludora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    auto message = LDInviteDataMessage::parse(SysData(bytes, size));
    if (!message)
        return 0;
    SysData written;
    switch (message->type) {
    case LDInviteDataMessageTypeFindMorePlayers:
        written = LDInviteDataMessage::findMorePlayers(static_cast<std::uint32_t>(message->count));
        break;
    case LDInviteDataMessageTypeComboMatched:
        written = LDInviteDataMessage::comboMatched(static_cast<std::int32_t>(message->count));
        break;
    case LDInviteDataMessageTypePlayerStatus:
        if (message->involvedPlayers.empty())
            std::abort();
        return 0;
    default:
        written = LDInviteDataMessage::headerOnly(message->type);
        break;
    }
    if (written.size() > size || std::memcmp(written.data(), bytes, written.size()) != 0)
        std::abort();
    return 0;
}
