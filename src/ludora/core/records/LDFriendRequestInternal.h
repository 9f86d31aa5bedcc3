#pragma once

#include "ludora/core/records/LDInternalRepresentation.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ludora {

/// One received friend request.
class LDFriendRequestInternal : public LDRecordClass<LDFriendRequestInternal, LDInternalRepresentation> {
public:
    /// This class's fields after its base's, in archive order.
    static const LDRecordTable& recordTable();

    std::optional<std::string> playerID; // the sender
    std::optional<SysDate> date;
    std::optional<std::string> message;
    std::optional<std::string> email;
};

} // namespace ludora
