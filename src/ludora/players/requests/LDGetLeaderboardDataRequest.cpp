#include "ludora/players/requests/LDGetLeaderboardDataRequest.h"

#include "ludora/players/LDLeaderboard.h"
#include "ludora/players/requests/LDRequestBodies.h"

namespace ludora {

std::string LDGetLeaderboardDataRequest::key() const {
    return query.playerIDs ? "ld-get-leaderboard-rank" : "ld-get-leaderboard";
}

std::optional<std::string> LDGetLeaderboardDataRequest::_timeScope(LDLeaderboardTimeScope scope) {
    switch (scope) {
    case LDLeaderboardTimeScope::Today:
        return "today";
    case LDLeaderboardTimeScope::Week:
        return "this-week";
    case LDLeaderboardTimeScope::AllTime:
        return "all-time";
    }
    return std::nullopt;
}

std::optional<std::string> LDGetLeaderboardDataRequest::_playerScope(LDLeaderboardPlayerScope scope) {
    switch (scope) {
    case LDLeaderboardPlayerScope::Global:
        return "all";
    case LDLeaderboardPlayerScope::FriendsOnly:
        return "friends";
    }
    return std::nullopt;
}

void LDGetLeaderboardDataRequest::setLeaderboard(const Ref<LDLeaderboard>& leaderboard) {
    query = leaderboard ? leaderboard->query() : LDLeaderboardQuery{};
}

std::optional<SysDictionary> LDGetLeaderboardDataRequest::request() const {
    if (!game)
        game = LDGame::currentGame();
    // Built off the main thread, from one state of the game's record, which the main thread may replace.
    Ref<LDGameInternal> record = game->internalSnapshot();
    SysDictionary body{{"game", record->serverRepresentation()}};
    if (auto word = _timeScope(query.timeScope))
        body["time-scope"] = *word;
    // Without a category the service answers with the aggregate leaderboard, when the game has one.
    if (query.category)
        body["category"] = *query.category;
    else if (!record->hasAggregateLeaderboard && record->defaultCategory)
        body["category"] = *record->defaultCategory;
    addRanks(body);
    return body;
}

void LDGetLeaderboardDataRequest::addRanks(SysDictionary& body) const {
    if (query.playerIDs) {
        SysArray players;
        for (const auto& identifier : *query.playerIDs)
            players.emplace_back(identifier);
        body["player-ids"] = std::move(players);
        return;
    }
    // A scope without a word asks for no scope: the service's default.
    if (auto word = _playerScope(query.playerScope))
        body["player-scope"] = *word;
    body["count"] = query.range.length;
    if (query.range.location != 0)
        body["starting-rank"] = query.range.location;
}

} // namespace ludora
