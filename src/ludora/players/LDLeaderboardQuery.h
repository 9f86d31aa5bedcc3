#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ludora {

/// Whose scores a leaderboard asks for, by when they were made.
enum class LDLeaderboardTimeScope : std::int32_t { Today = 0, Week = 1, AllTime = 2 };
/// Whose scores a leaderboard asks for, by player.
enum class LDLeaderboardPlayerScope : std::int32_t { Global = 0, FriendsOnly = 1 };

/// Ranks `location` to `location + length - 1`, 1-based.
struct LDRange {
    std::uint32_t location = 0;
    std::uint32_t length = 0;
    bool operator==(const LDRange&) const = default;
};

/// What one load of a leaderboard asks for. A request takes its own copy, so a
/// leaderboard changed after the call does not change a load under way.
struct LDLeaderboardQuery {
    LDLeaderboardTimeScope timeScope = LDLeaderboardTimeScope::AllTime;
    LDLeaderboardPlayerScope playerScope = LDLeaderboardPlayerScope::Global;
    LDRange range;
    std::optional<std::string> category;
    /// When set (also when empty), these players' scores instead of a range.
    std::optional<std::vector<std::string>> playerIDs;
};

} // namespace ludora
