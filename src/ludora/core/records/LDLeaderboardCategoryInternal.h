#pragma once

#include "ludora/core/records/LDInternalRepresentation.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ludora {

/// One leaderboard category of a game.
class LDLeaderboardCategoryInternal : public LDRecordClass<LDLeaderboardCategoryInternal, LDInternalRepresentation> {
public:
    /// This class's fields after its base's, in archive order.
    static const LDRecordTable& recordTable();

    std::optional<std::string> categoryID;
    std::optional<std::string> localizedTitle;
    std::uint32_t overallRank = 0;      // the local player's rank
    std::uint32_t overallRankCount = 0; // players ranked
    std::uint32_t rankAmongFriends = 0;
    std::uint32_t friendCount = 0;      // friends ranked
    std::optional<SysDictionary> icons; // style key to image URL text
};

} // namespace ludora
