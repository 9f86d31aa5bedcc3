#include "ludora/players/requests/LDDismissGameRecommendationsDataRequest.h"

#include "ludora/players/LDGameRecommendation.h"

namespace ludora {

std::optional<SysDictionary> LDDismissGameRecommendationsDataRequest::request() const {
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
    return SysDictionary{{"dismissed-games", std::move(games)}};
}

} // namespace ludora
