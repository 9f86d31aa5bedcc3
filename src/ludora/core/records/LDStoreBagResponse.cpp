#include "ludora/core/records/LDStoreBagResponse.h"

namespace ludora {

const LDRecordTable& LDStoreBagResponse::recordTable() {
    static const auto* table = new LDRecordTable(LDRecordTable(LDResponse::recordTable())
                                                     .field("playerID", &LDStoreBagResponse::playerID)
                                                     .field("authToken", &LDStoreBagResponse::authToken)
                                                     .field("accountName", &LDStoreBagResponse::accountName)
                                                     .field("pushToken", &LDStoreBagResponse::pushToken));
    return *table;
}

} // namespace ludora
