#include "ludora/players/requests/LDRemoveGameDataRequest.h"

#include "ludora/players/requests/LDRequestBodies.h"

namespace ludora {

std::optional<SysDictionary> LDRemoveGameDataRequest::request() const {
    return SysDictionary{{"game", gameDescriptor}};
}

} // namespace ludora
