#pragma once

#include "ludora/core/records/LDInternalRepresentation.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ludora {

/// A leaderboard's heading.
class LDLeaderboardInternal : public LDRecordClass<LDLeaderboardInternal, LDInternalRepresentation> {
public:
    /// This class's fields after its base's, in archive order.
    static const LDRecordTable& recordTable();

    std::string description() const override;

    std::optional<std::string> categoryID;
    std::optional<std::string> localizedTitle;
    std::uint32_t maxRank = 0; // number of ranked entries
    std::optional<std::string> scoreType;
};

} // namespace ludora
