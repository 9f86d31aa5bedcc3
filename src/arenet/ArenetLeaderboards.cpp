/*
 * Keeps the ranked boards in memory as a cache over the scores table, keyed by game, category,
 * scope and period. Reads and submissions both reach a board through mutableBoard, which loads it
 * on first use and drops the boards of other periods for the same game, category and scope. A
 * submission first collects its changes, then writes them in one transaction, and only then alters
 * the boards in memory.
 */
#include "ArenetLeaderboards.h"

#include <cmath>

namespace ludora::arenet {

namespace {

constexpr ArenetTimeScope scopes[] = {ArenetTimeScope::Today, ArenetTimeScope::Week, ArenetTimeScope::AllTime};

bool descendingFor(const ArenetGame& game, const std::string& category) {
    if (category == ArenetLeaderboards::aggregateCategory)
        return game.aggregateDescending();
    const ArenetLeaderboard* board = game.leaderboard(category);
    // A category the game does not describe ranks as descending.
    return board ? board->descending : true;
}

// One row to be written, with the cached board that takes the same entry once the transaction is
// through.
struct Change {
    ArenetBoard* board;
    std::string category;
    ArenetTimeScope scope;
    std::int64_t period;
    ArenetBoardEntry entry;
};

} // namespace

std::int64_t ArenetLeaderboards::period(ArenetTimeScope scope, double now) {
    // Rounds down, so 90000 seconds falls on day 1 and times before 1970 on negative days.
    auto days = static_cast<std::int64_t>(std::floor(now / 86400));
    switch (scope) {
    case ArenetTimeScope::Today:
        return days;
    // Day 3, a Sunday, gives 6 / 7 and so week 0; day 4, a Monday, gives 7 / 7 and starts week 1.
    case ArenetTimeScope::Week:
        // 1970-01-01 was a Thursday; weeks start on Mondays.
        return static_cast<std::int64_t>(std::floor((static_cast<double>(days) + 3) / 7));
    case ArenetTimeScope::AllTime:
        return 0;
    }
    return 0;
}

const ArenetBoard& ArenetLeaderboards::board(const ArenetGame& game, const std::string& category, ArenetTimeScope scope,
                                             double now) {
    return mutableBoard(game, category, scope, now);
}

ArenetBoard& ArenetLeaderboards::mutableBoard(const ArenetGame& game, const std::string& category,
                                              ArenetTimeScope scope, double now) {
    std::int64_t current = period(scope, now);
    // The period is part of the key, so the first call after midnight or a new week misses the
    // cache.
    Key key{game.bundleID, category, static_cast<int>(scope), current};
    auto found = _boards.find(key);
    if (found != _boards.end())
        return *found->second;
    // A board of a past period is of no more use; the new period starts from the database.
    for (auto it = _boards.begin(); it != _boards.end();) {
        const auto& [bundle, name, scopeNumber, number] = it->first;
        if (bundle == game.bundleID && name == category && scopeNumber == static_cast<int>(scope) && number != current)
            it = _boards.erase(it);
        else
            ++it;
    }
    auto board = std::make_unique<ArenetBoard>(descendingFor(game, category));
    auto rows = _database.prepare("SELECT account, value, context, date FROM scores "
                                  "WHERE game = ? AND category = ? AND scope = ? AND period = ?");
    rows.with(game.bundleID, category, static_cast<int>(scope), current);
    while (rows.step())
        board->put({rows.integer(0), rows.integer(1), static_cast<std::uint64_t>(rows.integer(2)), rows.real(3)});
    // Added only once all rows are read, so an exception while loading leaves no half-filled board
    // behind. The board's address stays the same as the map grows, which submit relies on for the
    // pointers it collects.
    return *_boards.emplace(key, std::move(board)).first->second;
}

void ArenetLeaderboards::submit(const ArenetGame& game, const ArenetLeaderboard& leaderboard, std::int64_t account,
                                std::int64_t value, std::uint64_t context, double now) {
    std::vector<Change> changes;
    for (ArenetTimeScope scope : scopes) {
        ArenetBoard& board = mutableBoard(game, leaderboard.id, scope, now);
        const ArenetBoardEntry* previous = board.find(account);
        // Each scope decides for itself: a score may be today's best and still leave the all-time
        // board alone.
        if (previous && !board.isBetter(value, previous->value))
            continue;
        // Zero for a first score, so that the whole value is added to the sum below.
        std::int64_t before = previous ? previous->value : 0;
        changes.push_back({&board, leaderboard.id, scope, period(scope, now), {account, value, context, now}});
        if (leaderboard.aggregate) {
            ArenetBoard& overall = mutableBoard(game, aggregateCategory, scope, now);
            // The new best replaces the old one in the sum: with 80 overall, going from 50 to 70
            // gives 80 + 70 - 50 = 100.
            const ArenetBoardEntry* sum = overall.find(account);
            // Sums wrap rather than overflow; no real game comes near.
            auto total =
                static_cast<std::int64_t>(static_cast<std::uint64_t>(sum ? sum->value : 0) +
                                          static_cast<std::uint64_t>(value) - static_cast<std::uint64_t>(before));
            changes.push_back({&overall, aggregateCategory, scope, period(scope, now), {account, total, 0, now}});
        }
    }
    if (changes.empty())
        return;
    // Comes before the boards change, so an exception here leaves them as they were.
    _database.transaction([&] {
        auto write = _database.prepare("INSERT INTO scores (game, category, scope, period, account, value, context, "
                                       "date) VALUES (?, ?, ?, ?, ?, ?, ?, ?) "
                                       "ON CONFLICT (game, category, scope, period, account) DO UPDATE SET "
                                       "value = excluded.value, context = excluded.context, date = excluded.date");
        for (const Change& change : changes) {
            // The context is stored as a signed number, and loading casts it back to the same 64
            // bits.
            write.with(game.bundleID, change.category, static_cast<int>(change.scope), change.period,
                       change.entry.account, change.entry.value, static_cast<std::int64_t>(change.entry.context),
                       change.entry.date);
            write.run();
            write.reset();
        }
    });
    for (const Change& change : changes)
        change.board->put(change.entry);
}

void ArenetLeaderboards::forgetGame(const std::string& bundleID) {
    // The rows stay in the database, and the next use loads them again with the ranking order the
    // game then has. References obtained from board() for this game end here.
    for (auto it = _boards.begin(); it != _boards.end();)
        it = std::get<0>(it->first) == bundleID ? _boards.erase(it) : std::next(it);
}

} // namespace ludora::arenet
