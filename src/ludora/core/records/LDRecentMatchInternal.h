#pragma once

#include "ludora/core/records/LDGameInternal.h"
#include "ludora/core/records/LDInternalRepresentation.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ludora {

/// One recent match with another player.
class LDRecentMatchInternal : public LDRecordClass<LDRecentMatchInternal, LDInternalRepresentation> {
public:
    /// This class's fields after its base's, in archive order.
    static const LDRecordTable& recordTable();

    std::optional<std::string> playerID; // the other player
    Ref<LDGameInternal> game;
    std::optional<SysDate> date;
};

} // namespace ludora
