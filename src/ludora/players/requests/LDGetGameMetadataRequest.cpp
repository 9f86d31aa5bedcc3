#include "ludora/players/requests/LDGetGameMetadataRequest.h"

#include "ludora/players/requests/LDRequestBodies.h"

namespace ludora {

std::optional<SysDictionary> LDGetGameMetadataRequest::request() const {
    return SysDictionary{{"game", LDDescriptorsOfGames(games)}};
}

} // namespace ludora
