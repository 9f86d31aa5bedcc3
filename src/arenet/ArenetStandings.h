#pragma once

// Where players stand on a board: overall, and among one player's friends
// (who include that player). Call with the database's lock held.

#include "ArenetBoard.h"
#include "ArenetGame.h"

#include "ludora/core/records/LDScoreInternal.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ludora::arenet {

class ArenetService;

class ArenetStandings {
public:
    /// The entries of the player and the player's friends, in rank order.
    static std::vector<ArenetBoardEntry> amongFriends(ArenetService& service, const ArenetBoard& board,
                                                      std::int64_t account);
    /// The player's rank among `entries` (from 1); 0 when absent.
    static std::size_t rankIn(const std::vector<ArenetBoardEntry>& entries, std::int64_t account);
    /// A score record; `leaderboard` is null for the overall board.
    static Ref<LDScoreInternal> score(ArenetService& service, const ArenetGame& game,
                                      const ArenetLeaderboard* leaderboard, const ArenetBoardEntry& entry,
                                      std::size_t rank);
};

} // namespace ludora::arenet
