#include "ludora/players/requests/LDSubmitAchievementDataRequest.h"

#include "ludora/core/LDServerTimestamp.h"
#include "ludora/players/requests/LDRequestBodies.h"

namespace ludora {

std::optional<SysDictionary> LDSubmitAchievementDataRequest::request() const {
    return LDBodyUntilAbsent({{"achievement-id", achievementID},
                              {"is-hidden", isHidden},
                              {"achievement-pct", percentComplete},
                              {"timestamp", _ldServerTimestampNow()}});
}

} // namespace ludora
