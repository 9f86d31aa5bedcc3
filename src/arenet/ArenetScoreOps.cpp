// Leaderboards and scores: loading ranked windows, ranks of named players,
// categories, submitting scores and the player's default leaderboard.

#include "ArenetOperations.h"
#include "ArenetRecords.h"
#include "ArenetService.h"
#include "ArenetStandings.h"
#include "ArenetWire.h"

#include "ludora/core/records/LDLeaderboardCategoryInternal.h"
#include "ludora/core/records/LDLeaderboardInternal.h"

namespace ludora::arenet {

namespace {

// A larger count is refused, not cut down: 100 passes, 101 gets InvalidParameter.
constexpr std::size_t mostScores = 100;
// Passed to `texts` as its limit when a rank request's player-ids are read.
constexpr std::size_t mostPlayers = 500;

// A request without the word means all-time, but an unknown word gives nothing, so `readAsked`
// refuses it instead of quietly answering for all-time. The match is exact: "Today" is unknown.
std::optional<ArenetTimeScope> timeScopeOf(const ArenetCall& call) {
    auto word = call.text("time-scope");
    if (!word || *word == "all-time")
        return ArenetTimeScope::AllTime;
    if (*word == "today")
        return ArenetTimeScope::Today;
    if (*word == "this-week")
        return ArenetTimeScope::Week;
    return std::nullopt;
}

// Puts the heading in the answer's result and the rows beside it as extras. "scores" is present
// even when empty, while "localScore" is left out when the player has none.
void finish(ArenetAnswer& answer, const Ref<LDLeaderboardInternal>& heading, const SysArray& scores,
            const Ref<LDScoreInternal>& localScore) {
    answer.result = wireRecord(*heading);
    answer.extras.emplace("scores", scores);
    if (localScore)
        answer.extras.emplace("localScore", wireRecord(*localScore));
}

/// A refusal of a leaderboard request: it still carries the heading, with no scores.
ArenetAnswer refusal(const Ref<LDLeaderboardInternal>& heading, int status, std::string reason) {
    // `finish` touches only the result and the extras, so the failure's status and reason stay as
    // set here.
    ArenetAnswer answer = ArenetAnswer::failure(status, std::move(reason));
    finish(answer, heading, {}, nullptr);
    return answer;
}

// The board that a leaderboard request names; the heading is made always, and `answer` holds the refusal
// when the request names no board.
struct Asked {
    // `leaderboard` is a bare pointer obtained from this game, so the game is held here for as
    // long as the pointer is used.
    std::shared_ptr<const ArenetGame> game;
    const ArenetLeaderboard* leaderboard = nullptr; // null for the overall board
    // The key the board is looked up by. On the overall board it is the aggregate's key, while the
    // heading's categoryID stays unset.
    std::string category;
    ArenetTimeScope scope = ArenetTimeScope::AllTime;
};

// Returns true with `asked` filled, or false with `answer` ready to send. The game is checked
// first, then the time scope, then the category. Both callers hold the database lock, which the
// game lookup relies on.
bool readAsked(ArenetCall& call, Asked& asked, Ref<LDLeaderboardInternal>& heading, ArenetAnswer& answer) {
    auto [bundle, version] = ArenetRecords::gameNamed(call, "game");
    heading = LDLeaderboardInternal::internalRepresentation();
    auto category = call.text("category");
    // Set before any check, so that a refusal repeats the category the request named, even one the
    // game does not have.
    heading->categoryID = category;
    asked.game = call.service.games().find(call.service.database(), bundle);
    if (!asked.game) {
        answer = refusal(heading, ArenetStatus::UnknownGame, "no such game");
        return false;
    }
    auto scope = timeScopeOf(call);
    if (!scope) {
        answer = refusal(heading, ArenetStatus::InvalidParameter, "unknown time-scope");
        return false;
    }
    asked.scope = *scope;
    // Without a category, a game that has an aggregate answers with its overall board:
    // `leaderboard` stays null and the game's own name serves as the title.
    if (!category && asked.game->hasAggregate()) {
        asked.category = ArenetLeaderboards::aggregateCategory;
        heading->localizedTitle = asked.game->name;
        return true;
    }
    // Reached with a named category, or with none in a game without an aggregate, where the
    // default leaderboard stands in. A default that matches no leaderboard is refused below like
    // any unknown name.
    asked.category = category.value_or(asked.game->defaultLeaderboard);
    asked.leaderboard = asked.game->leaderboard(asked.category);
    if (!asked.leaderboard) {
        answer = refusal(heading, ArenetStatus::InvalidParameter, "the game has no such leaderboard");
        return false;
    }
    // Matters when the request named no category: the heading then tells which leaderboard the
    // default turned out to be.
    heading->categoryID = asked.category;
    heading->localizedTitle = asked.leaderboard->title;
    return true;
}

} // namespace

// Answers one window of ranks plus the caller's own score, which is looked up apart from the
// window and so is sent even when its rank lies outside it. The lock is kept to the end because
// the board is read by reference while the rows are made.
ArenetAnswer getLeaderboard(ArenetCall& call) {
    ArenetService& service = call.service;
    std::lock_guard guard(service.database().lock());
    Asked asked;
    Ref<LDLeaderboardInternal> heading;
    ArenetAnswer answer;
    if (!readAsked(call, asked, heading, answer))
        return answer;
    const SysValue* countField = call.field("count");
    const SysValue* startField = call.field("starting-rank");
    // Without these fields the answer covers ranks 1 to 25.
    std::int64_t count = countField ? countField->int64Value() : 25;
    std::int64_t start = startField ? startField->int64Value() : 1;
    // Ranks start at 1, and the friends branch reads `entries[rank - 1]`, so a start of 0 must not
    // get through. Refusing negatives also makes the casts to std::size_t below keep their value.
    // A count of 0 is allowed and gives just the heading and the caller's score.
    if (count < 0 || count > static_cast<std::int64_t>(mostScores) || start < 1)
        return refusal(heading, ArenetStatus::InvalidParameter, "count or starting-rank out of range");
    const ArenetBoard& board = service.leaderboards().board(*asked.game, asked.category, asked.scope, call.now);
    std::int64_t me = call.caller().id;
    SysArray scores;
    Ref<LDScoreInternal> local;
    auto first = static_cast<std::size_t>(start);
    // Any word other than "friends" is taken as "all"; unlike time-scope, an unknown one is not
    // refused.
    if (call.text("player-scope").value_or("all") == "friends") {
        // Ranks are numbered among the player and the player's friends.
        auto entries = ArenetStandings::amongFriends(service, board, me);
        heading->maxRank = static_cast<std::uint32_t>(entries.size());
        // Stops at the end of the window or of the list, whichever comes first. With 12 entries, a
        // start of 10 and a count of 25, it sends ranks 10, 11 and 12; a start of 13 sends none.
        for (std::size_t rank = first; rank < first + static_cast<std::size_t>(count) && rank <= entries.size(); ++rank)
            scores.emplace_back(
                wireRecord(*ArenetStandings::score(service, *asked.game, asked.leaderboard, entries[rank - 1], rank)));
        // A rank of 0 means the caller is not in the list, and then no local score is sent.
        if (std::size_t rank = ArenetStandings::rankIn(entries, me))
            local = ArenetStandings::score(service, *asked.game, asked.leaderboard, entries[rank - 1], rank);
    } else {
        heading->maxRank = static_cast<std::uint32_t>(board.size());
        // The rank is counted along with the window's entries: a start of 21 numbers them 21, 22,
        // 23 and so on.
        std::size_t rank = first;
        for (const ArenetBoardEntry& entry : board.window(first, static_cast<std::size_t>(count)))
            scores.emplace_back(
                wireRecord(*ArenetStandings::score(service, *asked.game, asked.leaderboard, entry, rank++)));
        if (const ArenetBoardEntry* own = board.find(me))
            local = ArenetStandings::score(service, *asked.game, asked.leaderboard, *own, board.rankOf(me));
    }
    finish(answer, heading, scores, local);
    return answer;
}

// Looks up named players on the board instead of a window. Ranks are places on the whole board,
// not among the players asked for.
ArenetAnswer getLeaderboardRank(ArenetCall& call) {
    ArenetService& service = call.service;
    // When `texts` yields no list, the request still succeeds with the heading and the caller's
    // own score.
    auto identifiers = call.texts("player-ids", mostPlayers).value_or(std::vector<std::string>());
    std::lock_guard guard(service.database().lock());
    Asked asked;
    Ref<LDLeaderboardInternal> heading;
    ArenetAnswer answer;
    if (!readAsked(call, asked, heading, answer))
        return answer;
    const ArenetBoard& board = service.leaderboards().board(*asked.game, asked.category, asked.scope, call.now);
    heading->maxRank = static_cast<std::uint32_t>(board.size());
    SysArray scores;
    // Rows follow the order of the request, but unknown players and players without an entry are
    // skipped. Three identifiers, one of them unknown and one without a score, give a single row,
    // so a row's position does not tell whose it is.
    for (const auto& identifier : identifiers) {
        auto player = ArenetAccounts::byPlayerID(service.database(), identifier);
        if (!player)
            continue;
        if (const ArenetBoardEntry* entry = board.find(player->id))
            scores.emplace_back(wireRecord(
                *ArenetStandings::score(service, *asked.game, asked.leaderboard, *entry, board.rankOf(player->id))));
    }
    // Sent whether or not the caller is among the identifiers.
    Ref<LDScoreInternal> local;
    if (const ArenetBoardEntry* own = board.find(call.caller().id))
        local = ArenetStandings::score(service, *asked.game, asked.leaderboard, *own, board.rankOf(call.caller().id));
    finish(answer, heading, scores, local);
    return answer;
}

// Lists the game's leaderboards with one player's standing on each, always from the all-time
// boards.
ArenetAnswer getLeaderboardCategories(ArenetCall& call) {
    ArenetService& service = call.service;
    auto [bundle, version] = ArenetRecords::gameNamed(call, "game");
    std::lock_guard guard(service.database().lock());
    auto game = service.games().find(service.database(), bundle);
    if (!game)
        return ArenetAnswer::failure(ArenetStatus::UnknownGame, "no such game");
    std::optional<ArenetAccount> player = call.caller();
    // A player-id that matches nobody empties `player`, so the request is refused below and does
    // not fall back to the caller.
    if (auto identifier = call.text("player-id"))
        player = ArenetAccounts::byPlayerID(service.database(), *identifier);
    if (!player)
        return ArenetAnswer::failure(ArenetStatus::InvalidPlayer, "no such player");
    std::vector<Ref<LDLeaderboardCategoryInternal>> categories;
    for (const auto& leaderboard : game->leaderboards) {
        const ArenetBoard& board =
            service.leaderboards().board(*game, leaderboard.id, ArenetTimeScope::AllTime, call.now);
        auto category = LDLeaderboardCategoryInternal::internalRepresentation();
        category->categoryID = leaderboard.id;
        category->localizedTitle = leaderboard.title;
        category->overallRank = static_cast<std::uint32_t>(board.rankOf(player->id));
        category->overallRankCount = static_cast<std::uint32_t>(board.size());
        // The friends are those of the player asked about, who need not be the caller.
        auto friends = ArenetStandings::amongFriends(service, board, player->id);
        // 0 when the player is not in the list.
        category->rankAmongFriends = static_cast<std::uint32_t>(ArenetStandings::rankIn(friends, player->id));
        category->friendCount = static_cast<std::uint32_t>(friends.size());
        // A leaderboard without an icon of its own shows the game's.
        category->icons = ArenetRecords::icons(service, leaderboard.icon ? leaderboard.icon : game->icon,
                                               {"phone", "phone-hi-res", "pad-my-leaderboards"});
        categories.push_back(std::move(category));
    }
    return ArenetAnswer::success(wireRecords(categories));
}

ArenetAnswer submitScore(ArenetCall& call) {
    ArenetService& service = call.service;
    const SysValue* value = call.field("score-value");
    // Fractions and text are refused here, before the lock is taken.
    if (!value || (value->kind() != SysValue::Kind::Int && value->kind() != SysValue::Kind::UInt))
        return ArenetAnswer::failure(ArenetStatus::InvalidParameter, "score-value must be a whole number");
    // The cast below wraps modulo 2^64: a context sent as -1 is passed on as 18446744073709551615.
    // A missing one counts as 0.
    const SysValue* context = call.field("context");
    // The context is the game's unsigned 64-bit value, sent as a signed one.
    std::uint64_t contextValue = context ? static_cast<std::uint64_t>(context->int64Value()) : 0;
    std::lock_guard guard(service.database().lock());
    // The game is the calling one, not a "game" field as in the loading requests.
    auto game = service.games().find(service.database(), call.bundleID);
    if (!game)
        return ArenetAnswer::failure(ArenetStatus::UnknownGame, "no such game");
    // An older game sends neither category nor context: its score goes to the default leaderboard.
    std::string category = call.text("category").value_or(game->defaultLeaderboard);
    const ArenetLeaderboard* leaderboard = game->leaderboard(category);
    if (!leaderboard)
        return ArenetAnswer::failure(ArenetStatus::InvalidParameter, "the game has no such leaderboard");
    // Comes after the checks, so a refused score does not mark the game as played.
    ArenetRecords::notePlayed(service, call.caller().id, game->bundleID, call.now);
    service.leaderboards().submit(*game, *leaderboard, call.caller().id, value->int64Value(), contextValue, call.now);
    return {};
}

ArenetAnswer setDefaultLeaderboard(ArenetCall& call) {
    ArenetService& service = call.service;
    auto category = call.text("category");
    std::lock_guard guard(service.database().lock());
    auto game = service.games().find(service.database(), call.bundleID);
    if (!game)
        return ArenetAnswer::failure(ArenetStatus::UnknownGame, "no such game");
    // A missing category is refused like an unknown one, so this request cannot clear a default.
    if (!category || !game->leaderboard(*category))
        return ArenetAnswer::failure(ArenetStatus::InvalidParameter, "the game has no such leaderboard");
    // The first choice inserts the row for this account and game; a later one changes just
    // default_category and leaves the row's other columns alone.
    service.database()
        .prepare("INSERT INTO game_records (account, game, default_category) VALUES (?, ?, ?) ON CONFLICT (account, "
                 "game) DO UPDATE SET default_category = excluded.default_category")
        .with(call.caller().id, game->bundleID, *category)
        .run();
    return {};
}

ArenetAnswer getLastScoreTimeScope(ArenetCall& call) {
    ArenetService& service = call.service;
    auto [bundle, version] = ArenetRecords::gameNamed(call, "game");
    std::lock_guard guard(service.database().lock());
    std::optional<ArenetAccount> player = call.caller();
    if (auto identifier = call.text("player-id"))
        player = ArenetAccounts::byPlayerID(service.database(), *identifier);
    if (!player)
        return ArenetAnswer::failure(ArenetStatus::InvalidPlayer, "no such player");
    // max() without GROUP BY yields a row even when nothing matches, holding NULL; hence the
    // isNull test below. With no score the answer stays all-time.
    auto row = service.database().prepare("SELECT max(date) FROM scores WHERE game = ? AND account = ? AND scope = ?");
    row.with(bundle, player->id, static_cast<int>(ArenetTimeScope::AllTime));
    // The narrowest scope whose board still holds the player's last score.
    int scope = static_cast<int>(ArenetTimeScope::AllTime);
    if (row.step() && !row.isNull(0)) {
        double last = row.real(0);
        // Two dates share a scope when their periods are equal. Today is tested first, so a score
        // that fits both today and this week is reported as today.
        if (ArenetLeaderboards::period(ArenetTimeScope::Today, last) ==
            ArenetLeaderboards::period(ArenetTimeScope::Today, call.now))
            scope = static_cast<int>(ArenetTimeScope::Today);
        else if (ArenetLeaderboards::period(ArenetTimeScope::Week, last) ==
                 ArenetLeaderboards::period(ArenetTimeScope::Week, call.now))
            scope = static_cast<int>(ArenetTimeScope::Week);
    }
    // Sent as the scope's number, not as the words that `timeScopeOf` reads.
    return ArenetAnswer::success(SysDictionary{{"time-scope", scope}});
}

} // namespace ludora::arenet
