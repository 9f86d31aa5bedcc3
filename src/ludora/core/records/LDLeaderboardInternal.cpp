#include "ludora/core/records/LDLeaderboardInternal.h"

#include "ludora/host/base/SysFormat.h"

namespace ludora {

const LDRecordTable& LDLeaderboardInternal::recordTable() {
    static const auto* table = new LDRecordTable(LDRecordTable()
                                                     .field("categoryID", &LDLeaderboardInternal::categoryID)
                                                     .field("localizedTitle", &LDLeaderboardInternal::localizedTitle)
                                                     .field("maxRank", &LDLeaderboardInternal::maxRank)
                                                     .field("scoreType", &LDLeaderboardInternal::scoreType));
    return *table;
}

std::string LDLeaderboardInternal::description() const {
    return LDRecordClass::description() +
           SysFormat(" { category: %@, title :%@, max: %d }", categoryID, localizedTitle, maxRank);
}

} // namespace ludora
