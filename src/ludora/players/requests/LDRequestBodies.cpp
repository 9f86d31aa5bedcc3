#include "ludora/players/requests/LDRequestBodies.h"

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

} // namespace ludora
