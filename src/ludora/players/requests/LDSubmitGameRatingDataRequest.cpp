#include "ludora/players/requests/LDSubmitGameRatingDataRequest.h"

#include "ludora/players/requests/LDRequestBodies.h"

namespace ludora {

std::optional<SysDictionary> LDSubmitGameRatingDataRequest::request() const {
    return LDBodyUntilAbsent({{"rating", rating}, {"game", game ? SysValue(game->gameDescriptor()) : SysValue()}});
}

} // namespace ludora
