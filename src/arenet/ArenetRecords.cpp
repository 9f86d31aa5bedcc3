/*
 * Builds player and game records from the account, friend, photo, achievement and game tables, and
 * answers who may see whose games. Building a player starts from the relation between viewer and
 * subject, which settles the pieces to fill; private helpers then run the queries for each piece.
 * A last played game becomes a nested game record through the same code that serves games
 * directly. Nothing is cached here between calls, so the database is the only shared state.
 */
#include "ArenetRecords.h"

#include "ArenetService.h"

#include "ludora/core/records/LDPlayerEmailInternal.h"

namespace ludora::arenet {

namespace {

struct GameStatistics {
    std::int32_t games = 0;
    std::int32_t achievements = 0;
    std::int32_t points = 0;
};

GameStatistics statisticsOf(ArenetService& service, std::int64_t account) {
    ArenetDatabase& database = service.database();
    GameStatistics statistics;
    auto games = database.prepare("SELECT count(*) FROM game_records WHERE account = ? AND last_played IS NOT NULL");
    games.with(account);
    if (games.step())
        statistics.games = static_cast<std::int32_t>(games.integer(0));
    auto earned = database.prepare("SELECT game, identifier FROM achievements WHERE account = ? AND percent >= 100");
    earned.with(account);
    // An achievement counts once its row reaches 100 percent, but its points come from the game's
    // definition. Rows at 100, 100 and 40 percent, the first worth 10 points and the second of a
    // game that is not found, give 2 achievements and 10 points.
    while (earned.step()) {
        ++statistics.achievements;
        if (auto game = service.games().find(database, earned.text(0)))
            if (const ArenetAchievement* achievement = game->achievement(earned.text(1)))
                statistics.points += static_cast<std::int32_t>(achievement->points);
    }
    return statistics;
}

// Joins the two accounts' records by game; a record with no last played date on either side drops
// the pair. Played games A, B, C against B, C, D give 2.
std::int32_t gamesInCommon(ArenetDatabase& database, std::int64_t account, std::int64_t other) {
    auto row = database.prepare(
        "SELECT count(*) FROM game_records a JOIN game_records b ON a.game = b.game "
        "WHERE a.account = ? AND b.account = ? AND a.last_played IS NOT NULL AND b.last_played IS NOT NULL");
    row.with(account, other);
    return row.step() ? static_cast<std::int32_t>(row.integer(0)) : 0;
}

// Counts the friends that stand in both accounts' lists: 3, 4, 5 against 4, 5, 6 gives 2.
std::int32_t friendsInCommon(ArenetDatabase& database, std::int64_t account, std::int64_t other) {
    auto row = database.prepare("SELECT count(*) FROM friends a JOIN friends b ON a.friend = b.friend "
                                "WHERE a.account = ? AND b.account = ?");
    row.with(account, other);
    return row.step() ? static_cast<std::int32_t>(row.integer(0)) : 0;
}

void fillLastPlayed(ArenetService& service, LDPlayerInternal& record, std::int64_t account) {
    auto row = service.database().prepare(
        "SELECT game, last_played FROM game_records WHERE account = ? AND last_played IS NOT NULL "
        "ORDER BY last_played DESC LIMIT 1");
    row.with(account);
    // An account that has played nothing leaves both fields as they were.
    if (!row.step())
        return;
    record.lastPlayedDate = SysDate{row.real(1)};
    std::string bundle = row.text(0);
    // The nested record is a general one: the empty version sets no bundle version, and account 0
    // keeps the game's own default leaderboard instead of the player's choice.
    if (auto game = service.games().find(service.database(), bundle))
        record.lastPlayedGame = ArenetRecords::game(service, *game, "", 0);
    else
        record.lastPlayedGame = ArenetRecords::unknownGame(bundle, "");
}

void fillAccount(ArenetService& service, LDPlayerInternal& record, const ArenetAccount& subject) {
    record.accountName = subject.name;
    record.underage = subject.isUnderage();
    record.findable = subject.findable;
    std::vector<Ref<LDPlayerEmailInternal>> addresses;
    // Primary address first, the rest by address, so the order is the same in each answer.
    auto rows = service.database().prepare(
        "SELECT address, is_primary, verified FROM emails WHERE account = ? ORDER BY is_primary DESC, address");
    rows.with(subject.id);
    while (rows.step()) {
        auto email = LDPlayerEmailInternal::internalRepresentation();
        email->address = rows.text(0);
        email->primary = rows.integer(1) != 0;
        email->verified = rows.integer(2) != 0;
        addresses.push_back(std::move(email));
    }
    record.emailAddresses = std::move(addresses);
}

} // namespace

// Looks in one direction only, from `account` to `other`; a row the other way round does not count
// here.
bool ArenetRecords::areFriends(ArenetService& service, std::int64_t account, std::int64_t other) {
    auto row = service.database().prepare("SELECT 1 FROM friends WHERE account = ? AND friend = ?");
    row.with(account, other);
    return row.step();
}

std::vector<std::int64_t> ArenetRecords::friendsOf(ArenetService& service, std::int64_t account) {
    std::vector<std::int64_t> friends;
    auto rows = service.database().prepare("SELECT friend FROM friends WHERE account = ? ORDER BY friend");
    rows.with(account);
    while (rows.step())
        friends.push_back(rows.integer(0));
    return friends;
}

std::vector<std::string> ArenetRecords::friendPlayerIDs(ArenetService& service, std::int64_t account) {
    std::vector<std::string> identifiers;
    // The join turns internal account numbers into player identifiers and drops a friend row that
    // has no account.
    auto rows = service.database().prepare("SELECT a.player_id FROM friends f JOIN accounts a ON a.id = f.friend "
                                           "WHERE f.account = ? ORDER BY a.player_id");
    rows.with(account);
    while (rows.step())
        identifiers.push_back(rows.text(0));
    return identifiers;
}

std::optional<SysDictionary> ArenetRecords::photos(ArenetService& service, std::int64_t account) {
    SysDictionary sizes;
    auto rows = service.database().prepare("SELECT size, picture FROM photos WHERE account = ?");
    rows.with(account);
    while (rows.step())
        sizes.emplace(rows.text(0), service.pictureURL(rows.text(1)));
    if (sizes.empty())
        return std::nullopt;
    // A size without its own rendering shows the whole photo, or the largest one there is.
    const SysValue* fallback = sizes.count("large") ? &sizes["large"] : &sizes.begin()->second;
    // Copied before the loop, which inserts into the same dictionary that `fallback` points into.
    SysValue whole = *fallback;
    // emplace leaves a size that is already there, so stored renderings win. An account with only
    // "list" stored answers all five sizes with that one picture.
    for (const char* size : ArenetPhotoSizes)
        sizes.emplace(size, whole);
    return sizes;
}

// Settles the relation and the pieces first, then fills the record; the fields of a piece that is
// left out stay as the fresh record has them.
Ref<LDPlayerInternal> ArenetRecords::player(ArenetService& service, const ArenetAccount& viewer,
                                            const ArenetAccount& subject, std::uint32_t pieces) {
    bool self = viewer.id == subject.id;
    bool friends = !self && areFriends(service, viewer.id, subject.id);
    // The local player's record replaces the whole of the library's copy, so it always comes complete.
    pieces = self ? ArenetPieces::All : (pieces | ArenetPieces::Identity) & ~ArenetPieces::Account;
    auto record = LDPlayerInternal::internalRepresentation();
    // For another player, Identity is added and Account taken away: asking for 20 (Statistics and
    // Account) gives (20 | 1) & ~16 = 5. The mask with All keeps unknown request bits out of what
    // the record claims to hold.
    record->validPieces = pieces & ArenetPieces::All;
    record->playerID = subject.playerID;
    record->alias = subject.alias;
    record->status = subject.status;
    if (subject.lastSeen > 0)
        record->lastSeenDate = SysDate{subject.lastSeen};
    record->photos = photos(service, subject.id);
    if (pieces & ArenetPieces::Social) {
        auto count = friendsOf(service, subject.id).size();
        record->numberOfFriends = static_cast<std::int32_t>(count);
        record->numberOfFriendsInCommon = self ? 0 : friendsInCommon(service.database(), viewer.id, subject.id);
        if (self || friends) {
            record->firstName = subject.firstName;
            record->lastName = subject.lastName;
        }
    }
    if (pieces & ArenetPieces::Statistics) {
        GameStatistics statistics = statisticsOf(service, subject.id);
        record->numberOfGames = statistics.games;
        record->numberOfAchievements = statistics.achievements;
        record->numberOfAchievementPoints = statistics.points;
        // A player shares all its played games with itself, so the join is skipped and its own
        // count stands; friends in common are 0 in the same case.
        record->numberOfGamesInCommon =
            self ? statistics.games : gamesInCommon(service.database(), viewer.id, subject.id);
    }
    if (pieces & ArenetPieces::LastPlayed)
        fillLastPlayed(service, *record, subject.id);
    if (self) {
        fillAccount(service, *record, subject);
        // Whole means with the friends too: the device's copy of the local player is replaced by this one.
        record->friends = friendPlayerIDs(service, subject.id);
    }
    return record;
}

Ref<LDGameInternal> ArenetRecords::game(ArenetService& service, const ArenetGame& game, const std::string& version,
                                        std::int64_t account) {
    auto record = LDGameInternal::internalRepresentation();
    record->bundleIdentifier = game.bundleID;
    if (!version.empty())
        record->bundleVersion = version;
    record->name = game.name;
    record->supportsLeaderboards = !game.leaderboards.empty();
    record->hasAggregateLeaderboard = game.hasAggregate();
    record->numberOfCategories = static_cast<std::uint32_t>(game.leaderboards.size());
    if (!game.defaultLeaderboard.empty())
        record->defaultCategory = game.defaultLeaderboard;
    if (account) {
        auto chosen =
            service.database().prepare("SELECT default_category FROM game_records WHERE account = ? AND game = ?");
        chosen.with(account, game.bundleID);
        // The stored choice counts only while the game still has that leaderboard; a null, missing
        // or outdated choice keeps the game's default set above.
        if (chosen.step() && !chosen.isNull(0) && game.leaderboard(chosen.text(0)))
            record->defaultCategory = chosen.text(0);
    }
    record->supportsAchievements = !game.achievements.empty();
    record->numberOfAchievements = static_cast<std::uint32_t>(game.achievements.size());
    record->maxAchievementPoints = game.maxAchievementPoints();
    record->supportsMultiplayer = game.multiplayer;
    record->icons = icons(service, game.icon,
                          {"phone", "phone-hi-res", "phone-game-list", "phone-game-list-hi-res", "phone-game-detail",
                           "phone-game-detail-hi-res", "pad-game-list", "pad-game-detail", "pad-my-leaderboards",
                           "pad-my-achievements"});
    record->valid = true;
    return record;
}

// Sets no name, leaderboard or achievement facts, so look at `valid` before reading them.
Ref<LDGameInternal> ArenetRecords::unknownGame(const std::string& bundleID, const std::string& version) {
    auto record = LDGameInternal::internalRepresentation();
    record->bundleIdentifier = bundleID;
    if (!version.empty())
        record->bundleVersion = version;
    record->valid = false;
    return record;
}

std::optional<SysDictionary> ArenetRecords::icons(ArenetService& service, const std::optional<std::string>& picture,
                                                  std::initializer_list<const char*> styles) {
    if (!picture)
        return std::nullopt;
    SysDictionary icons;
    std::string url = service.pictureURL(*picture);
    for (const char* style : styles)
        icons.emplace(style, url);
    return icons;
}

std::pair<std::string, std::string> ArenetRecords::gameNamed(const ArenetCall& call, const char* field) {
    const SysValue* descriptor = call.field(field);
    if (descriptor && descriptor->dictionary()) {
        // A descriptor that is present is taken as it stands: a missing or non-text entry becomes
        // an empty string and is not filled in from the calling game. One with only
        // "bundle-version" "2" gives an empty identifier and version 2.
        const SysValue* bundle = (*descriptor)["bundle-id"];
        const SysValue* version = (*descriptor)["bundle-version"];
        return {bundle && bundle->string() ? *bundle->string() : std::string(),
                version && version->string() ? *version->string() : std::string()};
    }
    return {call.bundleID, call.bundleVersion};
}

// Writes `refusal` only when it answers nothing, so the pointer has to be valid and its content
// matters only after an empty result.
std::optional<ArenetAccount> ArenetRecords::visiblePlayer(const ArenetCall& call, const char* field,
                                                          ArenetAnswer* refusal) {
    auto identifier = call.text(field);
    if (!identifier || *identifier == call.caller().playerID)
        return call.caller();
    auto subject = ArenetAccounts::byPlayerID(call.service.database(), *identifier);
    if (!subject) {
        *refusal = ArenetAnswer::failure(ArenetStatus::InvalidPlayer, "no such player");
        return std::nullopt;
    }
    // Checked from the caller's side: the subject has to be in the caller's friend list.
    if (!areFriends(call.service, call.caller().id, subject->id)) {
        *refusal = ArenetAnswer::failure(ArenetStatus::Forbidden, "only friends may see a player's games");
        return std::nullopt;
    }
    return subject;
}

// Inserts or updates the row in one statement, which relies on (account, game) being unique.
// Played at 100 and again at 250, the row holds first_played 100 and last_played 250. The coalesce
// fills first_played where an earlier row had none.
void ArenetRecords::notePlayed(ArenetService& service, std::int64_t account, const std::string& bundleID, double now) {
    service.database()
        .prepare("INSERT INTO game_records (account, game, first_played, last_played) VALUES (?, ?, ?, ?) "
                 "ON CONFLICT (account, game) DO UPDATE SET last_played = excluded.last_played, "
                 "first_played = coalesce(first_played, excluded.first_played)")
        .with(account, bundleID, now, now)
        .run();
}

} // namespace ludora::arenet
