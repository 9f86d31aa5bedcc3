#include "ludora/core/records/LDPlayerEmailInternal.h"

namespace ludora {

const LDRecordTable& LDPlayerEmailInternal::recordTable() {
    static const auto* table = new LDRecordTable(LDRecordTable()
                                                     .field("address", &LDPlayerEmailInternal::address)
                                                     .field("primary", &LDPlayerEmailInternal::primary)
                                                     .field("verified", &LDPlayerEmailInternal::verified));
    return *table;
}

} // namespace ludora
