#include "ludora/core/records/LDFriendRecommendationInternal.h"

namespace ludora {

const LDRecordTable& LDFriendRecommendationInternal::recordTable() {
    static const auto* table = new LDRecordTable(LDRecordTable()
                                                     .field("playerID", &LDFriendRecommendationInternal::playerID)
                                                     .field("reasonID", &LDFriendRecommendationInternal::reasonID)
                                                     .field("reason", &LDFriendRecommendationInternal::reason)
                                                     .field("reason2", &LDFriendRecommendationInternal::reason2)
                                                     .field("rid", &LDFriendRecommendationInternal::rid));
    return *table;
}

} // namespace ludora
