#pragma once

// Who was matched with whom: when a real-time match forms or a turn-based match
// takes a further player, each player of it gets a row for every other one, with
// the game and the moment. A player keeps only its newest rows, as many as a
// request for recent matches may ask for by default.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ludora::arenet {

class ArenetDatabase;

struct ArenetRecentMatch {
    std::int64_t other = 0;
    std::string game;
    double date = 0;
};

/// What a player's recent matches are narrowed to.
struct ArenetRecentMatchFilter {
    std::optional<std::int64_t> other;
    std::optional<std::string> game;
    std::optional<double> since; // seconds since 1970
    std::int64_t count = 0;
};

class ArenetRecentMatches {
public:
    /// The rows kept for each player.
    static constexpr std::int64_t MostKept = 100;

    // Call these with the database's lock held. `note` writes several rows: run it within a transaction.

    /// Notes that `players` (accounts; repeats count once) met in a match of `game` at `now`.
    static void note(ArenetDatabase& database, const std::string& game, const std::vector<std::int64_t>& players,
                     double now);
    /// Notes that `joining` came into a match of `game` whose players were `others` already.
    static void noteJoined(ArenetDatabase& database, const std::string& game, std::int64_t joining,
                           const std::vector<std::int64_t>& others, double now);
    /// The account's matches that the filter lets through, newest first, at most `filter.count`.
    static std::vector<ArenetRecentMatch> of(ArenetDatabase& database, std::int64_t account,
                                             const ArenetRecentMatchFilter& filter);
};

} // namespace ludora::arenet
