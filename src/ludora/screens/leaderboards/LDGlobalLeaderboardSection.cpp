/*
 * Makes one board of global scope for the section's category and time scope, kept both as the
 * global leaderboard and as the list's sole entry.
 */
#include "ludora/screens/leaderboards/LDGlobalLeaderboardSection.h"

namespace ludora {

void LDGlobalLeaderboardSection::prepareLeaderboards() {
    auto leaderboard = adopt(
        leaderboardForCategoryIDTimeScopePlayerScope(categoryID(), timeScope(), LDLeaderboardPlayerScope::Global));
    setGlobalLeaderboard(leaderboard);
    setLeaderboards({leaderboard});
}

} // namespace ludora
