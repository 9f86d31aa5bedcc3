#include "ludora/players/requests/LDGetAchievementDescriptionsDataRequest.h"

#include "ludora/players/requests/LDRequestBodies.h"

namespace ludora {

std::optional<SysDictionary> LDGetAchievementDescriptionsDataRequest::request() const {
    return SysDictionary{{"game", LDDescriptorOfGameOrCurrent(game)}};
}

} // namespace ludora
