/*
 * Makes one friends-only board for the section's category and time scope, kept both as the friend
 * leaderboard and as the list's sole entry.
 */
#include "ludora/screens/leaderboards/LDFriendLeaderboardSection.h"

namespace ludora {

void LDFriendLeaderboardSection::prepareLeaderboards() {
    auto leaderboard = adopt(
        leaderboardForCategoryIDTimeScopePlayerScope(categoryID(), timeScope(), LDLeaderboardPlayerScope::FriendsOnly));
    setFriendLeaderboard(leaderboard);
    setLeaderboards({leaderboard});
}

} // namespace ludora
