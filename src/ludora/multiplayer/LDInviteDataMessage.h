#pragma once

#include "ludora/host/base/SysValue.h"
#include "ludora/players/LDPlayer.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ludora {

/// The 4-byte little-endian header of a message between the two sides of the matchmaker screen.
enum LDInviteDataMessageType : std::int32_t {
    LDInviteDataMessageTypeNone = 0,
    LDInviteDataMessageTypePlayerStatus = 1,    ///< a binary structured value: the involved players
    LDInviteDataMessageTypeFindMorePlayers = 2, ///< 4-byte unsigned total number of player slots
    LDInviteDataMessageTypeFindMoreCancelled = 3,
    LDInviteDataMessageTypeDone = 4,
    LDInviteDataMessageTypeCancelled = 5,
    LDInviteDataMessageTypeComboMatched = 6, ///< 4-byte signed number of players that auto-matching added
};

// Keys of the player-status body.
inline constexpr const char* LDInvolvedPlayersKey = "involvedPlayers";
inline constexpr const char* LDPlayerIDKey = "player-id";
inline constexpr const char* LDAliasKey = "alias";
// The invite status is under LDInviteStatusKey (players/LDPlayer.h).

/// One player of a player-status message.
struct LDInvolvedPlayer {
    std::optional<std::string> playerID;
    std::optional<std::string> alias;
    std::int32_t inviteStatus = 0;
};

/// One invite-data message, built or read.
struct LDInviteDataMessage {
    LDInviteDataMessageType type = LDInviteDataMessageTypeNone;
    /// The count of messages 2 (unsigned on the wire) and 6 (signed).
    std::int64_t count = 0;
    /// The player dictionaries of message 1.
    SysArray involvedPlayers;

    /// A message that is its header alone (0, 3, 4, 5).
    static SysData headerOnly(LDInviteDataMessageType type);
    static SysData findMorePlayers(std::uint32_t slots);
    static SysData comboMatched(std::int32_t added);
    /// Message 1, listing only the players invited, connecting or ready (invite states 2, 7 and 8). An entry
    /// ends at its first missing value.
    static SysData playerStatus(const std::vector<LDInvolvedPlayer>& players);

    /// The message in `data`; none when it is too short, its header is unknown (logged) or 0, or the body of a
    /// message 1 is not a dictionary with a non-empty "involvedPlayers" array.
    static std::optional<LDInviteDataMessage> parse(const SysData& data);
};

} // namespace ludora
