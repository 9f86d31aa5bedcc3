#include "ludora/players/requests/LDMarkGameRecommendationsAsViewedDataRequest.h"

#include "ludora/players/requests/LDRequestBodies.h"

namespace ludora {

std::optional<SysDictionary> LDMarkGameRecommendationsAsViewedDataRequest::request() const {
    if (recommendations.empty())
        return SysDictionary{};
    return SysDictionary{{viewed ? "viewed-games" : "displayed-games", LDRecommendedGameEntries(recommendations)}};
}

} // namespace ludora
