#include "ludora/screens/leaderboards/LDDualLeaderboardSection.h"

namespace ludora {

void LDDualLeaderboardSection::prepareLeaderboards() {
    auto friends = adopt(
        leaderboardForCategoryIDTimeScopePlayerScope(categoryID(), timeScope(), LDLeaderboardPlayerScope::FriendsOnly));
    auto everybody = adopt(
        leaderboardForCategoryIDTimeScopePlayerScope(categoryID(), timeScope(), LDLeaderboardPlayerScope::Global));
    setFriendLeaderboard(friends);
    setGlobalLeaderboard(everybody);
    setLeaderboards({friends, everybody});
}

int LDDualLeaderboardSection::numberOfContentColumnsInTableView(const Ref<LDTableView>&) {
    return 2;
}

} // namespace ludora
