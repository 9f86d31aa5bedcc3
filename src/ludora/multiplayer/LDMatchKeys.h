#pragma once

// The keys of a peer dictionary (the description of one peer that the matchmaker, the matchmaker screen and the
// re-invite path hand to LDMatch::connectToPeersWithDictionariesVersionSessionTokenRvxTicket) and of the
// connection information a match keeps per player. They are exchanged with the service and other installations.

namespace ludora {

// Peer dictionary.
inline constexpr const char* LDMatchPeerIDKey = "peer-id";
inline constexpr const char* LDMatchPeerBlobKey = "peer-blob";
inline constexpr const char* LDMatchPeerPushTokenKey = "peer-push-token";
inline constexpr const char* LDMatchPeerNatTypeKey = "peer-nat-type";
inline constexpr const char* LDMatchPeerNatIPKey = "peer-nat-ip";
inline constexpr const char* LDMatchSessionTokenKey = "session-token";
inline constexpr const char* LDMatchNumPlayersKey = "num-players";
inline constexpr const char* LDMatchMissingClientDataKey = "missing-client-data";

// What the match adds to a player's connection information at each connect.
inline constexpr const char* LDMatchSelfBlobKey = "self-blob";
inline constexpr const char* LDMatchSelfNatIPKey = "self-nat-ip";
inline constexpr const char* LDMatchVersionKey = "match-version";

// Invitation notices read by the re-invite path.
inline constexpr const char* LDMatchNoticePlayerKey = "I";
inline constexpr const char* LDMatchInviteVersionKey = "invite-version";
inline constexpr const char* LDMatchRvxTicketKey = "rvx-ticket";

// Relay pushes.
inline constexpr const char* LDRelayNotification = "LDRelayPushNotification";
inline constexpr const char* LDPushCommandKey = "c";
inline constexpr const char* LDPushSessionTokenKey = "s";
inline constexpr const char* LDPushRelayTypeKey = "t";

} // namespace ludora
