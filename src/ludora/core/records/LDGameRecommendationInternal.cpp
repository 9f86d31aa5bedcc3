#include "ludora/core/records/LDGameRecommendationInternal.h"

namespace ludora {

const LDRecordTable& LDGameRecommendationInternal::recordTable() {
    static const auto* table = new LDRecordTable(LDRecordTable()
                                                     .field("game", &LDGameRecommendationInternal::game)
                                                     .field("reason", &LDGameRecommendationInternal::reason)
                                                     .field("engineID", &LDGameRecommendationInternal::engineID));
    return *table;
}

} // namespace ludora
