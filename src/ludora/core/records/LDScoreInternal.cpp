#include "ludora/core/records/LDScoreInternal.h"

#include "ludora/host/base/SysFormat.h"

namespace ludora {

const LDRecordTable& LDScoreInternal::recordTable() {
    static const auto* table = new LDRecordTable(LDRecordTable()
                                                     .field("playerID", &LDScoreInternal::playerID)
                                                     .field("category", &LDScoreInternal::category)
                                                     .field("rank", &LDScoreInternal::rank)
                                                     .field("value", &LDScoreInternal::value)
                                                     .field("formattedValue", &LDScoreInternal::formattedValue)
                                                     .field("date", &LDScoreInternal::date)
                                                     .field("context", &LDScoreInternal::context));
    return *table;
}

std::string LDScoreInternal::description() const {
    return LDRecordClass::description() +
           SysFormat(" { player: %@, rank :%d, value: %@ }", playerID, rank, formattedValue);
}

} // namespace ludora
