#include "ludora/core/records/LDAchievementDescriptionInternal.h"

#include "ludora/host/base/SysFormat.h"

namespace ludora {

const LDRecordTable& LDAchievementDescriptionInternal::recordTable() {
    static const auto* table =
        new LDRecordTable(LDRecordTable()
                              .field("identifier", &LDAchievementDescriptionInternal::identifier)
                              .field("title", &LDAchievementDescriptionInternal::title)
                              .field("achievedDescription", &LDAchievementDescriptionInternal::achievedDescription)
                              .field("unachievedDescription", &LDAchievementDescriptionInternal::unachievedDescription)
                              .field("maximumPoints", &LDAchievementDescriptionInternal::maximumPoints)
                              .field("hidden", &LDAchievementDescriptionInternal::hidden)
                              .field("icons", &LDAchievementDescriptionInternal::icons));
    return *table;
}

std::string LDAchievementDescriptionInternal::description() const {
    return LDRecordClass::description() +
           SysFormat(" { id: %@, title: %@, description: %@ }", identifier, title, achievedDescription);
}

} // namespace ludora
