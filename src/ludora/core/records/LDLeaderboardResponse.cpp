#include "ludora/core/records/LDLeaderboardResponse.h"

#include "ludora/core/records/LDHiddenSecrets.h"
#include "ludora/host/base/SysFormat.h"

namespace ludora {

const LDRecordTable& LDLeaderboardResponse::recordTable() {
    static const auto* table = new LDRecordTable(LDRecordTable(LDResponse::recordTable())
                                                     .field("scores", &LDLeaderboardResponse::scores)
                                                     .field("localScore", &LDLeaderboardResponse::localScore));
    return *table;
}

std::string LDLeaderboardResponse::description() const {
    SysValue scoreList = LDFieldCoding<decltype(scores)>::toValue(scores);
    return LDRecordClass::description() +
           SysFormat(" { scores: %@ localSCore: %@ }", LDDescriptionHidingSecrets(scoreList), localScore);
}

} // namespace ludora
