#pragma once

// Every leaderboard of every game, by time scope: each player's best of today,
// of this week and of all time, kept in SQLite and ranked in memory. A board is
// read from the database the first time it is used.

#include "ArenetBoard.h"
#include "ArenetDatabase.h"
#include "ArenetGame.h"

#include <map>
#include <memory>
#include <string>
#include <tuple>

namespace ludora::arenet {

/// The time scopes as the library numbers them.
enum class ArenetTimeScope { Today = 0, Week = 1, AllTime = 2 };

class ArenetLeaderboards {
public:
    explicit ArenetLeaderboards(ArenetDatabase& database)
        : _database(database) {}

    /// The category of the overall leaderboard, which sums the bests of the aggregate boards.
    static constexpr const char* aggregateCategory = "";

    /// The board of `category` for the period of `scope` that holds `now`. Call with the database's lock held.
    const ArenetBoard& board(const ArenetGame& game, const std::string& category, ArenetTimeScope scope, double now);
    /// Records a score on every scope of its board (and on the overall board); the player keeps the best.
    void submit(const ArenetGame& game, const ArenetLeaderboard& board, std::int64_t account, std::int64_t value,
                std::uint64_t context, double now);
    /// Drops what is in memory of a game, after its description changed.
    void forgetGame(const std::string& bundleID);

    /// The number of the period of `scope` that holds `now` (days, weeks from a Monday, or 0).
    static std::int64_t period(ArenetTimeScope scope, double now);

private:
    using Key = std::tuple<std::string, std::string, int, std::int64_t>;
    ArenetBoard& mutableBoard(const ArenetGame& game, const std::string& category, ArenetTimeScope scope, double now);

    ArenetDatabase& _database;
    std::map<Key, std::unique_ptr<ArenetBoard>> _boards;
};

} // namespace ludora::arenet
