#include "ludora/core/records/LDAchievementInternal.h"

#include "ludora/core/records/LDHiddenSecrets.h"
#include "ludora/host/base/SysFormat.h"

namespace ludora {

const LDRecordTable& LDAchievementInternal::recordTable() {
    static const auto* table =
        new LDRecordTable(LDRecordTable()
                              .field("identifier", &LDAchievementInternal::identifier)
                              .field("lastReportedDate", &LDAchievementInternal::lastReportedDate)
                              .field("percentComplete", &LDAchievementInternal::percentComplete));
    return *table;
}

std::string LDAchievementInternal::description() const {
    return LDRecordClass::description() + SysFormat(" { id: %@, percentComplete :%f, date: %@ }", identifier,
                                                    percentComplete, LDDescriptionHidingSecrets(lastReportedDate));
}

} // namespace ludora
