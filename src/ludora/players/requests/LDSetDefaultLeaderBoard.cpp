#include "ludora/players/requests/LDSetDefaultLeaderBoard.h"

#include "ludora/core/LDServerTimestamp.h"
#include "ludora/players/requests/LDRequestBodies.h"

namespace ludora {

std::optional<SysDictionary> LDSetDefaultLeaderBoard::request() const {
    return LDBodyUntilAbsent({{"category", categoryID}, {"timestamp", _ldServerTimestampNow()}});
}

} // namespace ludora
