#include "ludora/players/requests/LDRequestBodies.h"

#include "ludora/players/LDGameRecommendation.h"
#include "ludora/players/LDPlayerIdentity.h"

namespace ludora {

SysDictionary LDDescriptorOfGameOrCurrent(Ref<LDGame>& game) {
    if (!game)
        game = LDGame::currentGame();
    return game->gameDescriptor();
}

SysDictionary LDBodyUntilAbsent(std::initializer_list<std::pair<const char*, SysValue>> entries) {
    SysDictionary body;
    for (const auto& [key, value] : entries) {
        if (value.isNull())
            break;
        body[key] = value;
    }
    return body;
}

void LDAddPlayerIdentifier(SysDictionary& body, const char* key, const Ref<LDPlayer>& player) {
    if (std::optional<std::string> identifier = LDPlayerIdentifierOf(player))
        body[key] = *identifier;
}

SysArray LDDescriptorsOfGames(const std::vector<Ref<LDGame>>& games) {
    SysArray descriptors;
    for (const auto& game : games)
        if (game)
            descriptors.emplace_back(game->gameDescriptor());
    return descriptors;
}

SysArray LDRecommendedGameEntries(const std::vector<Ref<LDGameRecommendation>>& recommendations) {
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
    return games;
}

} // namespace ludora
