#include "ludora/players/requests/LDDismissGameRecommendationsDataRequest.h"

#include "ludora/players/requests/LDRequestBodies.h"

namespace ludora {

std::optional<SysDictionary> LDDismissGameRecommendationsDataRequest::request() const {
    return SysDictionary{{"dismissed-games", LDRecommendedGameEntries(recommendations)}};
}

} // namespace ludora
