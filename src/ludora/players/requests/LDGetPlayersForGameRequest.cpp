#include "ludora/players/requests/LDGetPlayersForGameRequest.h"

#include "ludora/players/requests/LDRequestBodies.h"

namespace ludora {

std::optional<SysDictionary> LDGetPlayersForGameRequest::request() const {
    return LDBodyUntilAbsent({{"game", game ? SysValue(game->gameDescriptor()) : SysValue()}});
}

} // namespace ludora
