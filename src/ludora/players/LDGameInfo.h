#pragma once

#include <cstdint>

namespace ludora {

/// What a game supports and how much of it there is, copied from its record.
struct LDGameInfo {
    bool supportsLeaderboards = false;
    bool supportsAchievements = false;
    bool supportsMultiplayer = false;
    bool hasAggregateLeaderboard = false;
    std::uint32_t numberOfCategories = 0;
    std::uint32_t numberOfAchievements = 0;
    std::uint32_t maxAchievementPoints = 0;
};

} // namespace ludora
