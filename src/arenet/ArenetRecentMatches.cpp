/*
 * Records who played with whom, as two rows to a pair, so that each account's list can be read and
 * cut short without touching the other's. A whole match and a late joiner are noted by separate
 * methods, which share the insert and then trim the lists they added to. Reading applies optional
 * filters and gives the newest first.
 */
#include "ArenetRecentMatches.h"

#include "ArenetDatabase.h"

#include <algorithm>
#include <set>

namespace ludora::arenet {

namespace {

void insertPair(ArenetStatement& insert, std::int64_t account, std::int64_t other, const std::string& game,
                double now) {
    insert.with(account, other, game, now).run();
    // Makes the one prepared statement ready for the next pair.
    insert.reset();
}

// Drops the account's rows beyond the newest ones kept.
void prune(ArenetDatabase& database, std::int64_t account) {
    // Among rows of equal date the higher rowid counts as newer, the same order in which the list
    // is read.
    database
        .prepare("DELETE FROM recent_matches WHERE account = ?1 AND rowid NOT IN (SELECT rowid FROM recent_matches "
                 "WHERE account = ?1 ORDER BY date DESC, rowid DESC LIMIT ?2)")
        .with(account, ArenetRecentMatches::MostKept)
        .run();
}

} // namespace

void ArenetRecentMatches::note(ArenetDatabase& database, const std::string& game,
                               const std::vector<std::int64_t>& players, double now) {
    // The set drops repeated players: 5, 5 leaves one account and nothing is noted, while three
    // different players give 3 x 2 = 6 rows.
    std::set<std::int64_t> accounts(players.begin(), players.end());
    if (accounts.size() < 2)
        return;
    auto insert = database.prepare("INSERT OR IGNORE INTO recent_matches (account, other, game, date) VALUES (?, ?, "
                                   "?, ?)");
    for (std::int64_t account : accounts)
        for (std::int64_t other : accounts)
            if (other != account)
                insertPair(insert, account, other, game, now);
    // Trimmed only after all pairs are in, so one delete for each account is enough.
    for (std::int64_t account : accounts)
        prune(database, account);
}

void ArenetRecentMatches::noteJoined(ArenetDatabase& database, const std::string& game, std::int64_t joining,
                                     const std::vector<std::int64_t>& others, double now) {
    std::set<std::int64_t> met(others.begin(), others.end());
    // The joining player may be among the others and must not be paired with itself.
    met.erase(joining);
    if (met.empty())
        return;
    auto insert = database.prepare("INSERT OR IGNORE INTO recent_matches (account, other, game, date) VALUES (?, ?, "
                                   "?, ?)");
    // Only pairs with the newcomer are added: joining three others gives 6 rows, and the pairs
    // among those three are left alone.
    for (std::int64_t other : met) {
        insertPair(insert, joining, other, game, now);
        insertPair(insert, other, joining, game, now);
    }
    prune(database, joining);
    for (std::int64_t other : met)
        prune(database, other);
}

std::vector<ArenetRecentMatch> ArenetRecentMatches::of(ArenetDatabase& database, std::int64_t account,
                                                       const ArenetRecentMatchFilter& filter) {
    // A filter that is not set is bound as null, which makes its condition true for each row.
    auto rows = database.prepare("SELECT other, game, date FROM recent_matches WHERE account = ?1 AND (?2 IS NULL OR "
                                 "other = ?2) AND (?3 IS NULL OR game = ?3) AND (?4 IS NULL OR date >= ?4) ORDER BY "
                                 "date DESC, rowid DESC LIMIT ?5");
    // A larger count than MostKept is cut down to it.
    rows.with(account, filter.other, filter.game, filter.since, std::min(filter.count, MostKept));
    std::vector<ArenetRecentMatch> matches;
    while (rows.step())
        matches.push_back({rows.integer(0), rows.text(1), rows.real(2)});
    return matches;
}

} // namespace ludora::arenet
