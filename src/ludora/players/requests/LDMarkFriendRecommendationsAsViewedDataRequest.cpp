#include "ludora/players/requests/LDMarkFriendRecommendationsAsViewedDataRequest.h"

#include "ludora/players/LDPlayer.h"

namespace ludora {

std::optional<SysDictionary> LDMarkFriendRecommendationsAsViewedDataRequest::request() const {
    if (recommendations.empty())
        return SysDictionary{};
    SysArray identifiers;
    for (const auto& player : recommendations)
        if (player)
            if (auto identifier = player->playerID())
                identifiers.emplace_back(*identifier);
    return SysDictionary{{viewed ? "viewed-friends" : "displayed-friends", std::move(identifiers)}};
}

} // namespace ludora
