#include "ludora/core/records/LDLeaderboardCategoryInternal.h"

namespace ludora {

const LDRecordTable& LDLeaderboardCategoryInternal::recordTable() {
    static const auto* table =
        new LDRecordTable(LDRecordTable()
                              .field("categoryID", &LDLeaderboardCategoryInternal::categoryID)
                              .field("localizedTitle", &LDLeaderboardCategoryInternal::localizedTitle)
                              .field("overallRank", &LDLeaderboardCategoryInternal::overallRank)
                              .field("overallRankCount", &LDLeaderboardCategoryInternal::overallRankCount)
                              .field("rankAmongFriends", &LDLeaderboardCategoryInternal::rankAmongFriends)
                              .field("friendCount", &LDLeaderboardCategoryInternal::friendCount)
                              .field("icons", &LDLeaderboardCategoryInternal::icons));
    return *table;
}

} // namespace ludora
