// Games: their records, the games a player played, ratings, recommendations.

#include "ArenetOperations.h"
#include "ArenetRecentMatches.h"
#include "ArenetRecords.h"
#include "ArenetService.h"
#include "ArenetStandings.h"
#include "ArenetWire.h"

#include "ludora/core/records/LDGameRecommendationInternal.h"
#include "ludora/core/records/LDGameRecordInternal.h"
#include "ludora/core/records/LDRecentMatchInternal.h"
#include "ludora/core/records/LDTopGameInternal.h"

#include <cmath>
#include <map>

namespace ludora::arenet {

namespace {

constexpr std::size_t mostGames = 500;

std::pair<std::string, std::string> descriptorOf(const SysValue& value) {
    const SysValue* bundle = value["bundle-id"];
    const SysValue* version = value["bundle-version"];
    return {bundle && bundle->string() ? *bundle->string() : std::string(),
            version && version->string() ? *version->string() : std::string()};
}

Ref<LDGameInternal> gameRecordFor(ArenetService& service, const std::string& bundle, const std::string& version,
                                  std::int64_t account) {
    if (auto game = service.games().find(service.database(), bundle))
        return ArenetRecords::game(service, *game, version, account);
    return ArenetRecords::unknownGame(bundle, version);
}

// One player's history with one game, as the viewer may see it.
Ref<LDGameRecordInternal> historyOf(ArenetCall& call, const ArenetAccount& subject, const std::string& bundle,
                                    const std::string& version) {
    ArenetService& service = call.service;
    ArenetDatabase& database = service.database();
    auto record = LDGameRecordInternal::internalRepresentation();
    record->game = gameRecordFor(service, bundle, version, subject.id);
    record->valid = true;
    auto row = database.prepare("SELECT last_played, rating, first_played FROM game_records WHERE account = ? AND "
                                "game = ?");
    row.with(subject.id, bundle);
    if (row.step()) {
        if (!row.isNull(0))
            record->lastPlayedDate = SysDate{row.real(0)};
        if (!row.isNull(2))
            record->purchaseDate = SysDate{row.real(2)};
        record->rating = static_cast<float>(row.real(1));
    }
    auto game = service.games().find(database, bundle);
    if (!game)
        return record;
    auto earned = database.prepare("SELECT identifier FROM achievements WHERE account = ? AND game = ? AND "
                                   "percent >= 100");
    earned.with(subject.id, bundle);
    while (earned.step())
        if (const ArenetAchievement* achievement = game->achievement(earned.text(0))) {
            record->achievements += 1;
            record->achievementPoints += achievement->points;
        }
    std::string category = record->game->defaultCategory.value_or("");
    const ArenetLeaderboard* leaderboard = game->leaderboard(category);
    if (!leaderboard)
        return record;
    record->categoryID = category;
    const ArenetBoard& board = service.leaderboards().board(*game, category, ArenetTimeScope::AllTime, call.now);
    record->maxRank = static_cast<std::uint32_t>(board.size());
    record->rank = static_cast<std::uint32_t>(board.rankOf(subject.id));
    auto friends = ArenetStandings::amongFriends(service, board, subject.id);
    record->maxFriendRank = static_cast<std::uint32_t>(friends.size());
    record->friendRank = static_cast<std::uint32_t>(ArenetStandings::rankIn(friends, subject.id));
    if (const ArenetBoardEntry* entry = board.find(subject.id))
        record->score = ArenetStandings::score(service, *game, leaderboard, *entry, record->rank);
    return record;
}

} // namespace

ArenetAnswer getGameMetadata(ArenetCall& call) {
    const SysValue* descriptors = call.field("game");
    if (!descriptors || !descriptors->array())
        return ArenetAnswer::failure(ArenetStatus::InvalidParameter, "game must be a list of descriptors");
    if (descriptors->array()->size() > mostGames)
        return ArenetAnswer::failure(ArenetStatus::InvalidParameter, "too many games");
    std::lock_guard guard(call.service.database().lock());
    SysArray records;
    for (const SysValue& descriptor : *descriptors->array()) {
        auto [bundle, version] = descriptorOf(descriptor);
        records.emplace_back(wireRecord(*gameRecordFor(call.service, bundle, version, call.caller().id)));
    }
    ArenetAnswer answer;
    answer.result = std::move(records);
    return answer;
}

ArenetAnswer getGamesPlayed(ArenetCall& call) {
    const SysValue* descriptors = call.field("games-played");
    if (!descriptors || !descriptors->array())
        return ArenetAnswer::failure(ArenetStatus::InvalidParameter, "games-played must be a list of descriptors");
    if (descriptors->array()->size() > mostGames)
        return ArenetAnswer::failure(ArenetStatus::InvalidParameter, "too many games");
    std::lock_guard guard(call.service.database().lock());
    ArenetAnswer refusal;
    auto subject = ArenetRecords::visiblePlayer(call, "friend-player-id", &refusal);
    if (!subject)
        return refusal;
    SysArray records;
    for (const SysValue& descriptor : *descriptors->array()) {
        auto [bundle, version] = descriptorOf(descriptor);
        records.emplace_back(wireRecord(*historyOf(call, *subject, bundle, version)));
    }
    ArenetAnswer answer;
    answer.result = std::move(records);
    return answer;
}

ArenetAnswer getGamesPlayedList(ArenetCall& call) {
    std::lock_guard guard(call.service.database().lock());
    ArenetAnswer refusal;
    auto subject = ArenetRecords::visiblePlayer(call, "friend-player-id", &refusal);
    if (!subject)
        return refusal;
    auto rows = call.service.database().prepare("SELECT game FROM game_records WHERE account = ? AND last_played IS "
                                                "NOT NULL ORDER BY last_played DESC");
    rows.with(subject->id);
    std::vector<std::string> bundles;
    while (rows.step())
        bundles.push_back(rows.text(0));
    SysArray records;
    for (const auto& bundle : bundles)
        records.emplace_back(wireRecord(*historyOf(call, *subject, bundle, "")));
    ArenetAnswer answer;
    answer.result = std::move(records);
    return answer;
}

ArenetAnswer getRecentlyMatched(ArenetCall& call) {
    const SysValue* count = call.field("count");
    if (!count || (count->kind() != SysValue::Kind::Int && count->kind() != SysValue::Kind::UInt) ||
        count->int64Value() < 0)
        return ArenetAnswer::failure(ArenetStatus::InvalidParameter, "count must be a whole number of at least 0");
    ArenetRecentMatchFilter filter;
    filter.count = count->int64Value();
    if (const SysValue* since = call.field("since-time")) {
        if (!since->isNumber() || !std::isfinite(since->doubleValue()))
            return ArenetAnswer::failure(ArenetStatus::InvalidParameter, "since-time must be milliseconds since 1970");
        filter.since = since->doubleValue() / 1000;
    }
    const SysValue* other = call.field("other-player-id");
    if (other && !other->string())
        return ArenetAnswer::failure(ArenetStatus::InvalidParameter, "other-player-id must be a player identifier");
    // Without a game, the matches of every game; each record then names its own.
    std::string version;
    if (const SysValue* game = call.field("game"); game && game->dictionary()) {
        auto [bundle, named] = ArenetRecords::gameNamed(call, "game");
        filter.game = bundle;
        version = named;
    }
    ArenetService& service = call.service;
    ArenetDatabase& database = service.database();
    std::lock_guard guard(database.lock());
    if (other) {
        auto account = ArenetAccounts::byPlayerID(database, *other->string());
        if (!account)
            return ArenetAnswer::failure(ArenetStatus::InvalidPlayer, "no such player");
        filter.other = account->id;
    }
    std::map<std::string, Ref<LDGameInternal>> games;
    std::vector<Ref<LDRecentMatchInternal>> matches;
    for (const ArenetRecentMatch& row : ArenetRecentMatches::of(database, call.caller().id, filter)) {
        auto& game = games[row.game];
        if (!game)
            game = gameRecordFor(service, row.game, version, 0);
        auto match = LDRecentMatchInternal::internalRepresentation();
        match->playerID = service.playerIDOf(row.other);
        match->game = game;
        match->date = SysDate{row.date};
        matches.push_back(std::move(match));
    }
    ArenetAnswer answer;
    answer.result = wireRecords(matches);
    return answer;
}

ArenetAnswer getFriendsWhoPlayedGame(ArenetCall& call) {
    auto [bundle, version] = ArenetRecords::gameNamed(call, "game");
    ArenetDatabase& database = call.service.database();
    std::lock_guard guard(database.lock());
    auto rows = database.prepare("SELECT r.account, r.last_played FROM friends f JOIN game_records r ON r.account = "
                                 "f.friend WHERE f.account = ? AND r.game = ? AND r.last_played IS NOT NULL "
                                 "ORDER BY r.last_played DESC");
    rows.with(call.caller().id, bundle);
    std::vector<Ref<LDRecentMatchInternal>> matches;
    auto game = gameRecordFor(call.service, bundle, version, 0);
    while (rows.step()) {
        auto match = LDRecentMatchInternal::internalRepresentation();
        match->playerID = call.service.playerIDOf(rows.integer(0));
        match->game = game;
        match->date = SysDate{rows.real(1)};
        matches.push_back(std::move(match));
    }
    ArenetAnswer answer;
    answer.result = wireRecords(matches);
    return answer;
}

ArenetAnswer getGameRecommendations(ArenetCall& call) {
    ArenetDatabase& database = call.service.database();
    std::lock_guard guard(database.lock());
    auto friendsPlaying = database.prepare("SELECT count(*) FROM friends f JOIN game_records r ON r.account = "
                                           "f.friend WHERE f.account = ? AND r.game = ? AND r.last_played IS NOT NULL");
    auto played = database.prepare("SELECT 1 FROM game_records WHERE account = ? AND game = ? AND last_played IS NOT "
                                   "NULL");
    std::vector<Ref<LDGameRecommendationInternal>> recommendations;
    for (const auto& game : call.service.games().all(database)) {
        played.with(call.caller().id, game->bundleID);
        bool hasPlayed = played.step();
        played.reset();
        if (hasPlayed)
            continue;
        friendsPlaying.with(call.caller().id, game->bundleID);
        std::int64_t friends = friendsPlaying.step() ? friendsPlaying.integer(0) : 0;
        friendsPlaying.reset();
        auto recommendation = LDGameRecommendationInternal::internalRepresentation();
        recommendation->game = ArenetRecords::game(call.service, *game, "", call.caller().id);
        recommendation->reason = friends ? std::to_string(friends) + (friends == 1 ? " friend plays" : " friends play")
                                         : std::string("New to you");
        recommendation->engineID = "arenet-unplayed";
        recommendations.push_back(std::move(recommendation));
    }
    ArenetAnswer answer;
    answer.result = wireRecords(recommendations);
    return answer;
}

ArenetAnswer submitGameRating(ArenetCall& call) {
    const SysValue* rating = call.field("rating");
    if (!rating || !rating->isNumber() || !std::isfinite(rating->doubleValue()) || rating->doubleValue() < 0 ||
        rating->doubleValue() > 5)
        return ArenetAnswer::failure(ArenetStatus::InvalidParameter, "rating must be a number from 0 to 5");
    auto [bundle, version] = ArenetRecords::gameNamed(call, "game");
    ArenetDatabase& database = call.service.database();
    std::lock_guard guard(database.lock());
    if (!call.service.games().find(database, bundle))
        return ArenetAnswer::failure(ArenetStatus::UnknownGame, "no such game");
    database
        .prepare("INSERT INTO game_records (account, game, rating) VALUES (?, ?, ?) ON CONFLICT (account, game) DO "
                 "UPDATE SET rating = excluded.rating")
        .with(call.caller().id, bundle, rating->doubleValue())
        .run();
    return {};
}

ArenetAnswer removeGame(ArenetCall& call) {
    auto [bundle, version] = ArenetRecords::gameNamed(call, "game");
    ArenetDatabase& database = call.service.database();
    std::lock_guard guard(database.lock());
    database.transaction([&, bundle = bundle] {
        database.prepare("DELETE FROM game_records WHERE account = ? AND game = ?")
            .with(call.caller().id, bundle)
            .run();
        database.prepare("DELETE FROM achievements WHERE account = ? AND game = ?")
            .with(call.caller().id, bundle)
            .run();
        database.prepare("DELETE FROM scores WHERE account = ? AND game = ?").with(call.caller().id, bundle).run();
        // The caller's matches of the game go with its history; the other players keep theirs.
        database.prepare("DELETE FROM recent_matches WHERE account = ? AND game = ?")
            .with(call.caller().id, bundle)
            .run();
    });
    // The ranked boards are read again from the database when next used.
    call.service.leaderboards().forgetGame(bundle);
    return {};
}

ArenetAnswer getTopGameList(ArenetCall& call) {
    ArenetDatabase& database = call.service.database();
    std::lock_guard guard(database.lock());
    auto players = database.prepare("SELECT count(*) FROM game_records WHERE game = ? AND last_played IS NOT NULL");
    std::vector<std::pair<std::int64_t, Ref<LDTopGameInternal>>> ranked;
    for (const auto& game : call.service.games().all(database)) {
        players.with(game->bundleID);
        std::int64_t count = players.step() ? players.integer(0) : 0;
        players.reset();
        auto entry = LDTopGameInternal::internalRepresentation();
        entry->game = ArenetRecords::game(call.service, *game, "", 0);
        entry->icons = entry->game->icons;
        ranked.emplace_back(count, std::move(entry));
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    SysArray list;
    for (const auto& [count, entry] : ranked)
        list.emplace_back(wireRecord(*entry));
    ArenetAnswer answer;
    answer.result = std::move(list);
    return answer;
}

} // namespace ludora::arenet
