#pragma once

#include "ludora/core/records/LDInternalRepresentation.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ludora {

/// One recommended friend.
class LDFriendRecommendationInternal : public LDRecordClass<LDFriendRecommendationInternal, LDInternalRepresentation> {
public:
    /// This class's fields after its base's, in archive order.
    static const LDRecordTable& recordTable();

    std::optional<std::string> playerID;
    std::optional<std::string> reasonID; // the reason's identifier
    std::optional<std::string> reason;   // the reason's text
    std::optional<std::string> reason2;  // a second reason text
    std::optional<std::int64_t> rid;     // the service's identifier of the recommendation
};

} // namespace ludora
