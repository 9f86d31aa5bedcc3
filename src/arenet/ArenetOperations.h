#pragma once

// The one table of operation keys, and the handlers behind them, grouped by
// subject. A handler runs on a work thread; it takes the database's lock itself.

#include "ArenetCall.h"

#include <cstddef>
#include <string_view>

namespace ludora::arenet {

/// Who may call an operation.
enum class ArenetAccess {
    Anyone,  // with or without a token (sign-in)
    Account, // only with a valid token of an account that may play
};

struct ArenetOperation {
    const char* key;
    ArenetAccess access;
    ArenetAnswer (*handler)(ArenetCall& call);
    std::size_t bodyLimit;
};

/// The largest body of most operations, and of the photo uploads.
inline constexpr std::size_t ArenetBodyLimit = 1u << 20;
inline constexpr std::size_t ArenetPhotoBodyLimit = 8u << 20;

class ArenetOperations {
public:
    /// The operation of a key; nullptr for an unknown one.
    static const ArenetOperation* find(std::string_view key);
};

// Accounts and sign-in.
ArenetAnswer authenticateUser(ArenetCall& call);
ArenetAnswer logoutUser(ArenetCall& call);
// Profiles.
ArenetAnswer getProfileInfo(ArenetCall& call);
ArenetAnswer setPlayerStatus(ArenetCall& call);
ArenetAnswer addEmail(ArenetCall& call);
// Friends.
ArenetAnswer requestFriends(ArenetCall& call);
ArenetAnswer getIncomingFriendRequests(ArenetCall& call);
ArenetAnswer acceptFriendRequest(ArenetCall& call);
ArenetAnswer rejectFriendRequest(ArenetCall& call);
ArenetAnswer removeFriend(ArenetCall& call);
ArenetAnswer getFriendPlayerIDs(ArenetCall& call);
ArenetAnswer findFriendsMeta(ArenetCall& call);
ArenetAnswer getFriendRecommendations(ArenetCall& call);
ArenetAnswer dismissFriendRecommendations(ArenetCall& call);
ArenetAnswer sendContacts(ArenetCall& call);
ArenetAnswer acknowledge(ArenetCall& call);
// Games.
ArenetAnswer getGameMetadata(ArenetCall& call);
ArenetAnswer getGamesPlayed(ArenetCall& call);
ArenetAnswer getGamesPlayedList(ArenetCall& call);
ArenetAnswer getRecentlyMatched(ArenetCall& call);
ArenetAnswer getFriendsWhoPlayedGame(ArenetCall& call);
ArenetAnswer getGameRecommendations(ArenetCall& call);
ArenetAnswer submitGameRating(ArenetCall& call);
ArenetAnswer removeGame(ArenetCall& call);
ArenetAnswer getTopGameList(ArenetCall& call);
// Leaderboards and scores.
ArenetAnswer getLeaderboard(ArenetCall& call);
ArenetAnswer getLeaderboardRank(ArenetCall& call);
ArenetAnswer getLeaderboardCategories(ArenetCall& call);
ArenetAnswer submitScore(ArenetCall& call);
ArenetAnswer setDefaultLeaderboard(ArenetCall& call);
ArenetAnswer getLastScoreTimeScope(ArenetCall& call);
// Achievements.
ArenetAnswer getPlayerAchievements(ArenetCall& call);
ArenetAnswer getGameAchievements(ArenetCall& call);
ArenetAnswer submitAchievement(ArenetCall& call);
ArenetAnswer resetAchievements(ArenetCall& call);
// Turn-based matches and their events.
ArenetAnswer tbCreateSession(ArenetCall& call);
ArenetAnswer tbFindSessions(ArenetCall& call);
ArenetAnswer tbGetSession(ArenetCall& call);
ArenetAnswer tbTurn(ArenetCall& call);
ArenetAnswer tbAccept(ArenetCall& call);
ArenetAnswer tbDecline(ArenetCall& call);
ArenetAnswer tbResign(ArenetCall& call);
ArenetAnswer tbComplete(ArenetCall& call);
ArenetAnswer tbRemoveSession(ArenetCall& call);
// The turn-based invitations that wait for the player's answer, listed beside the real-time ones, and the
// answer that the device's user gives them outside the game (nothing when no such invitation waits). Call
// both with the database's lock held.
SysArray pendingTurnInvitations(ArenetService& service, std::int64_t account);
std::optional<ArenetAnswer> answerTurnInvitation(ArenetService& service, std::int64_t account,
                                                 const std::string& sessionID, bool accept);
ArenetAnswer getAcceptedTurnBasedEvent(ArenetCall& call);
// Pictures.
ArenetAnswer setProfileImage(ArenetCall& call);
// Auto-matching.
ArenetAnswer requestMatch(ArenetCall& call);
ArenetAnswer awaitMatch(ArenetCall& call);
ArenetAnswer cancelMatch(ArenetCall& call);
ArenetAnswer getFlowRate(ArenetCall& call);
// Real-time invitations and the pending stores.
ArenetAnswer initiateInvitation(ArenetCall& call);
ArenetAnswer getPendingInvitations(ArenetCall& call);
ArenetAnswer answerInvitation(ArenetCall& call);
ArenetAnswer acceptInvitation(ArenetCall& call);
ArenetAnswer cancelInvitation(ArenetCall& call);
ArenetAnswer sendInvitation(ArenetCall& call);
ArenetAnswer targetCancelInvitation(ArenetCall& call);
ArenetAnswer reconnectInvitation(ArenetCall& call);
ArenetAnswer getInviteSessionToken(ArenetCall& call);
ArenetAnswer getAcceptedInvite(ArenetCall& call);
ArenetAnswer setPlayersToInvite(ArenetCall& call);
ArenetAnswer getPlayersToInvite(ArenetCall& call);
// Relays between members of a match.
ArenetAnswer relayInitiate(ArenetCall& call);
ArenetAnswer relayUpdate(ArenetCall& call);

} // namespace ludora::arenet
