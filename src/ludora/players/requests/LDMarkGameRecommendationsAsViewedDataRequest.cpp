#include "ludora/players/requests/LDMarkGameRecommendationsAsViewedDataRequest.h"

#include "ludora/players/LDGameRecommendation.h"

namespace ludora {

std::optional<SysDictionary> LDMarkGameRecommendationsAsViewedDataRequest::request() const {
    if (recommendations.empty())
        return SysDictionary{};
    SysArray games;
    for (const auto& recommendation : recommendations) {
        if (!recommendation || !recommendation->game())
            continue;
        SysDictionary descriptor = recommendation->game()->gameDescriptor();
        if (descriptor.empty())
            continue;
        SysDictionary entry{{"game", std::move(descriptor)}};
        if (recommendation->engineID())
            entry["engine-id"] = *recommendation->engineID();
        games.emplace_back(std::move(entry));
    }
    return SysDictionary{{viewed ? "viewed-games" : "displayed-games", std::move(games)}};
}

} // namespace ludora
