/*
 * Maps the key of an operation to its handler, its access rule and its body limit. The table is
 * constant and built at compile time, so lookups need no lock and the pointers handed out stay
 * valid for the whole run. The lookup only passes the access rule and the limit along with the
 * handler; applying them is up to the caller, before it runs the handler. A new operation needs a
 * handler declared in the header and a row here.
 */
#include "ArenetOperations.h"

namespace ludora::arenet {

namespace {

// Short names that keep a row of the table on one line.
constexpr ArenetAccess anyone = ArenetAccess::Anyone;
// In this file the bare name means an access rule, not an account number as in the handlers'
// parameters.
constexpr ArenetAccess account = ArenetAccess::Account;

// The columns follow the field order of ArenetOperation: key, access, handler, body limit. Keys
// must be unique, because the search stops at the first match and a second row with the same key
// would never be reached. Several keys may share a handler, as the three rows with acknowledge and
// the two with getGamesPlayedList do. Signing in, signing out and the top game list are open to
// anyone; the other rows need an account. Only the profile image has the larger limit, 8388608
// bytes against 1048576.
constexpr ArenetOperation operations[] = {
    {"ld-authenticate-user", anyone, authenticateUser, ArenetBodyLimit},
    {"ld-logout-user", anyone, logoutUser, ArenetBodyLimit},

    {"ld-get-profile-info", account, getProfileInfo, ArenetBodyLimit},
    {"ld-set-player-status", account, setPlayerStatus, ArenetBodyLimit},
    {"ld-add-email", account, addEmail, ArenetBodyLimit},

    {"ld-request-friends", account, requestFriends, ArenetBodyLimit},
    {"ld-get-incoming-friend-requests", account, getIncomingFriendRequests, ArenetBodyLimit},
    {"ld-accept-friend-request", account, acceptFriendRequest, ArenetBodyLimit},
    {"ld-reject-friend-request", account, rejectFriendRequest, ArenetBodyLimit},
    {"ld-remove-friend", account, removeFriend, ArenetBodyLimit},
    {"ld-get-friend-player-ids", account, getFriendPlayerIDs, ArenetBodyLimit},
    {"ld-find-friends-meta", account, findFriendsMeta, ArenetBodyLimit},
    {"ld-get-friend-recommendations", account, getFriendRecommendations, ArenetBodyLimit},
    {"ld-dismiss-friend-recommendations", account, dismissFriendRecommendations, ArenetBodyLimit},
    {"ld-viewed-friend-recommendations", account, acknowledge, ArenetBodyLimit},
    {"ld-send-contacts", account, sendContacts, ArenetBodyLimit},

    {"ld-get-game-metadata", account, getGameMetadata, ArenetBodyLimit},
    {"ld-get-games-played", account, getGamesPlayed, ArenetBodyLimit},
    {"ld-get-games-played-descriptor", account, getGamesPlayedList, ArenetBodyLimit},
    {"ld-get-games-played-descriptors-with-achievements", account, getGamesPlayedList, ArenetBodyLimit},
    {"ld-get-recently-matched", account, getRecentlyMatched, ArenetBodyLimit},
    {"ld-get-friends-who-played-game", account, getFriendsWhoPlayedGame, ArenetBodyLimit},
    {"ld-get-game-recommendations", account, getGameRecommendations, ArenetBodyLimit},
    {"ld-dismiss-game-recommendations", account, acknowledge, ArenetBodyLimit},
    {"ld-viewed-game-recommendations", account, acknowledge, ArenetBodyLimit},
    {"ld-submit-game-rating", account, submitGameRating, ArenetBodyLimit},
    {"ld-remove-game", account, removeGame, ArenetBodyLimit},
    {"ld-get-top-game-list", anyone, getTopGameList, ArenetBodyLimit},

    {"ld-get-leaderboard", account, getLeaderboard, ArenetBodyLimit},
    {"ld-get-leaderboard-rank", account, getLeaderboardRank, ArenetBodyLimit},
    {"ld-get-leaderboard-categories", account, getLeaderboardCategories, ArenetBodyLimit},
    {"ld-submit-score", account, submitScore, ArenetBodyLimit},
    {"ld-set-default-leaderboard", account, setDefaultLeaderboard, ArenetBodyLimit},
    {"ld-get-last-score-timescope", account, getLastScoreTimeScope, ArenetBodyLimit},

    {"ld-get-player-achievements", account, getPlayerAchievements, ArenetBodyLimit},
    {"ld-get-game-achievements", account, getGameAchievements, ArenetBodyLimit},
    {"ld-submit-achievement", account, submitAchievement, ArenetBodyLimit},
    {"ld-reset-achievements", account, resetAchievements, ArenetBodyLimit},

    {"ld-tb-create-session", account, tbCreateSession, ArenetBodyLimit},
    {"ld-tb-find-sessions", account, tbFindSessions, ArenetBodyLimit},
    {"ld-tb-get-session", account, tbGetSession, ArenetBodyLimit},
    {"ld-tb-turn", account, tbTurn, ArenetBodyLimit},
    {"ld-tb-accept", account, tbAccept, ArenetBodyLimit},
    {"ld-tb-decline", account, tbDecline, ArenetBodyLimit},
    {"ld-tb-resign", account, tbResign, ArenetBodyLimit},
    {"ld-tb-complete", account, tbComplete, ArenetBodyLimit},
    {"ld-tb-remove-session", account, tbRemoveSession, ArenetBodyLimit},
    {"ld-get-accepted-turnbased-event", account, getAcceptedTurnBasedEvent, ArenetBodyLimit},

    {"ld-set-profile-image", account, setProfileImage, ArenetPhotoBodyLimit},

    {"ld-request-match", account, requestMatch, ArenetBodyLimit},
    {"ld-await-match", account, awaitMatch, ArenetBodyLimit},
    {"ld-cancel-match", account, cancelMatch, ArenetBodyLimit},
    {"ld-get-flow-rate", account, getFlowRate, ArenetBodyLimit},

    {"ld-invitation-initiate", account, initiateInvitation, ArenetBodyLimit},
    {"ld-get-pending-invitations", account, getPendingInvitations, ArenetBodyLimit},
    {"ld-answer-invitation", account, answerInvitation, ArenetBodyLimit},
    {"ld-invitation-accept", account, acceptInvitation, ArenetBodyLimit},
    {"ld-invitation-cancel", account, cancelInvitation, ArenetBodyLimit},
    {"ld-invitation-send", account, sendInvitation, ArenetBodyLimit},
    {"ld-target-cancel-invitation", account, targetCancelInvitation, ArenetBodyLimit},
    {"ld-reconnect-send", account, reconnectInvitation, ArenetBodyLimit},
    {"ld-get-invite-session-token", account, getInviteSessionToken, ArenetBodyLimit},
    {"ld-get-accepted-invite", account, getAcceptedInvite, ArenetBodyLimit},
    {"ld-set-players-to-invite", account, setPlayersToInvite, ArenetBodyLimit},
    {"ld-get-players-to-invite", account, getPlayersToInvite, ArenetBodyLimit},
    {"ld-invitation-relay-initiate", account, relayInitiate, ArenetBodyLimit},
    {"ld-invitation-relay-update", account, relayUpdate, ArenetBodyLimit},
};

} // namespace

// Compares the whole key by content and case, so "ld-tb" does not find "ld-tb-turn", and an empty
// key finds nothing. The scan is linear over a few dozen rows, and the order of the rows does not
// change the result while keys are unique.
const ArenetOperation* ArenetOperations::find(std::string_view key) {
    // The loop variable must stay a reference: its address is returned, and the address of a copy
    // would dangle as soon as the function ends.
    for (const ArenetOperation& operation : operations)
        if (key == operation.key)
            return &operation;
    // An unknown key is an ordinary outcome, so the caller has to test the pointer before it reads
    // the entry.
    return nullptr;
}

} // namespace ludora::arenet
