#include "ludora/core/records/LDRecentMatchInternal.h"

namespace ludora {

const LDRecordTable& LDRecentMatchInternal::recordTable() {
    static const auto* table = new LDRecordTable(LDRecordTable()
                                                     .field("playerID", &LDRecentMatchInternal::playerID)
                                                     .field("game", &LDRecentMatchInternal::game)
                                                     .field("date", &LDRecentMatchInternal::date));
    return *table;
}

} // namespace ludora
