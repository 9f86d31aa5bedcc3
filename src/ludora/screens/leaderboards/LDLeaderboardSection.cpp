/*
 * Turns leaderboards, one for each column, into table rows: an optional header row, the ranked
 * scores, showcased rows for the local and the compared player, and a show-more row. Row counts
 * are not stored but worked out from each leaderboard's displayed range and maxRange, so a change
 * to either must go with a matching table update or reload. Loading runs in two steps, scores
 * first and then their players, who land in a shared cache that the cells and the selection code
 * read. While _searching is set, the search results stand in for the leaderboard's rows.
 */
#include "ludora/screens/leaderboards/LDLeaderboardSection.h"

#include "ludora/controls/LDActionRouting.h"
#include "ludora/controls/LDIndexPathAdditions.h"
#include "ludora/core/LDCompletionHandlers.h"
#include "ludora/core/LDLocalization.h"
#include "ludora/core/LDLog.h"
#include "ludora/core/LDNumberFormatting.h"
#include "ludora/host/base/SysCache.h"
#include "ludora/host/base/SysFormat.h"
#include "ludora/host/text/SysAttributedString.h"
#include "ludora/players/LDLocalPlayer.h"
#include "ludora/players/LDPlayerIdentity.h"
#include "ludora/tables/LDTableHeaderSearchController.h"
#include "ludora/tables/LDTableView.h"
#include "ludora/tables/LDTableViewCell.h"
#include "ludora/tables/LDTableViewControllerMultiDataSource.h"
#include "ludora/tables/LDTableViewControllerV2.h"

#include <algorithm>

namespace ludora {

LDLeaderboardSection::LDLeaderboardSection() {
    // The default action for a selected row; tableViewDidSelectItem hands the base class a player
    // to go with it.
    setAction(&didSelectPlayer);
    // 2 is the state a finished show-more returns to. Starting in state 1 would make
    // tableViewShowMoreInSection return at once.
    setLoadingState(2);
}

LDLeaderboardSection::LDLeaderboardSection(Ref<LDGame> game)
    : LDLeaderboardSection() {
    _game = std::move(game);
}

void LDLeaderboardSection::didConstruct() {
    LDInterleavedListTableSection::didConstruct();
    // The observer holds the section weakly, so the registration does not keep it alive and a
    // warning that comes after its end does nothing.
    std::weak_ptr<LDLeaderboardSection> weak = self<LDLeaderboardSection>();
    _memoryWarnings = SysNotificationCenter::defaultCenter().addObserver(
        SysApplicationDidReceiveMemoryWarningNotification, nullptr, [weak](const SysNotification&) {
            if (auto section = weak.lock())
                section->didReceiveMemoryWarning();
        });
}

void LDLeaderboardSection::didReceiveMemoryWarning() {
    // _displayNames has no lock and is filled on the main queue by cachePlayer, so a warning that
    // arrives on another thread is sent there before the map is touched.
    if (!SysQueue::isMainThread()) {
        std::weak_ptr<LDLeaderboardSection> weak = self<LDLeaderboardSection>();
        SysQueue::main()->async([weak] {
            if (auto section = weak.lock())
                section->didReceiveMemoryWarning();
        });
        return;
    }
    // Only the prepared names go; the players stay in LDPlayer's shared cache. Until a later load
    // caches a player again, playerDisplayNameForPlayerID returns null for them.
    _displayNames.clear();
}

// MARK: settings and leaderboards

void LDLeaderboardSection::setTimeScope(LDLeaderboardTimeScope scope) {
    // Setting the current scope again must keep the loaded scores, because a real change below
    // throws them away.
    if (scope == _timeScope)
        return;
    _timeScope = scope;
    // Each leaderboard starts afresh: a later empty or failed load must not put back the former scope's
    // count or older pages.
    for (const auto& leaderboard : _leaderboards) {
        leaderboard->setTimeScope(scope);
        leaderboard->setScores(std::nullopt);
        // With maxRange at 0 the score count is 0 too, whatever the displayed range is. Outside a
        // search the section then falls back to its single header row until a load brings scores.
        leaderboard->setMaxRange(0);
        leaderboard->purgeOldScores();
    }
}

void LDLeaderboardSection::setCategoryID(std::optional<std::string> categoryID) {
    if (categoryID == _categoryID)
        return;
    _categoryID = std::move(categoryID);
    // The same fresh start as in setTimeScope: scores, count and older pages belong to the former
    // category.
    for (const auto& leaderboard : _leaderboards) {
        leaderboard->setCategory(_categoryID);
        leaderboard->setScores(std::nullopt);
        leaderboard->setMaxRange(0);
        leaderboard->purgeOldScores();
    }
}

// Null for a column without a leaderboard. The row counts read that as zero rows, so callers may
// ask for a column before the leaderboards have been prepared.
Ref<LDSparseLeaderboard> LDLeaderboardSection::leaderboardAtColumn(int column) const {
    if (column < 0 || std::size_t(column) >= _leaderboards.size())
        return nullptr;
    return _leaderboards[std::size_t(column)];
}

// The base class makes no leaderboards; a subclass overrides this to fill _leaderboards. If the
// list stays empty, a refresh completes at once without an error.
void LDLeaderboardSection::prepareLeaderboards() {
    LD_LOG(LDLogBitError, "Implement this");
}

Ref<LDSparseLeaderboard> LDLeaderboardSection::newLeaderboard() const {
    return make<LDSparseLeaderboard>(_game);
}

// Category and scopes come from the arguments, while game and player are the section's own. The
// delegate is not set here; adopt does that.
Ref<LDSparseLeaderboard>
LDLeaderboardSection::leaderboardForCategoryIDTimeScopePlayerScope(const std::optional<std::string>& categoryID,
                                                                   LDLeaderboardTimeScope timeScope,
                                                                   LDLeaderboardPlayerScope playerScope) {
    Ref<LDSparseLeaderboard> leaderboard = newLeaderboard();
    leaderboard->setCategory(categoryID);
    leaderboard->setTimeScope(timeScope);
    leaderboard->setPlayerScope(playerScope);
    leaderboard->setGame(_game);
    leaderboard->setPlayer(_player);
    return leaderboard;
}

Ref<LDSparseLeaderboard> LDLeaderboardSection::adopt(Ref<LDSparseLeaderboard> leaderboard) {
    if (leaderboard)
        leaderboard->setDelegate(_leaderboardDelegate);
    return leaderboard;
}

void LDLeaderboardSection::purgeCachedData() {
    for (const auto& leaderboard : _leaderboards)
        leaderboard->purgeOldScores();
}

// MARK: loading

void LDLeaderboardSection::refreshDataWithCompletionHandlerAndError(ErrorHandler handler) {
    // Leaderboards are made on the first refresh and kept for later ones, which only reload their
    // scores.
    if (_leaderboards.empty())
        prepareLeaderboards();
    if (_leaderboards.empty()) {
        if (handler)
            handler(nullptr);
        return;
    }
    // One count shared by the loads: with two leaderboards it goes 2, 1, 0, and the second answer
    // calls the handler. It needs no lock because the load method delivers its completions on the
    // main queue. Those completions carry no error, so the handler gets null.
    auto remaining = std::make_shared<std::size_t>(_leaderboards.size());
    auto section = self<LDLeaderboardSection>();
    // Loops over a copy, so a change to _leaderboards during the loop cannot invalidate the
    // iteration.
    for (const auto& leaderboard : std::vector<Ref<LDSparseLeaderboard>>(_leaderboards))
        loadScoresForLeaderboardInRangeWithCompletionHandler(leaderboard, leaderboard->range(),
                                                             [section, remaining, handler] {
                                                                 if (--*remaining == 0 && handler)
                                                                     handler(nullptr);
                                                             });
}

// Collects the scores whose players a load must fetch. The local and the compared player can rank
// outside the loaded scores, so theirs are appended; one that is also among the scores appears
// twice. A leaderboard without scores counts as an empty list.
std::vector<Ref<LDScore>> LDLeaderboardSection::scoresWithPlayers(const Ref<LDSparseLeaderboard>& leaderboard) {
    std::vector<Ref<LDScore>> scores = leaderboard->scores().value_or(std::vector<Ref<LDScore>>{});
    if (leaderboard->localPlayerScore())
        scores.push_back(leaderboard->localPlayerScore());
    if (leaderboard->comparePlayerScore())
        scores.push_back(leaderboard->comparePlayerScore());
    return scores;
}

void LDLeaderboardSection::loadScoresForLeaderboardInRangeWithCompletionHandler(
    const Ref<LDSparseLeaderboard>& leaderboard, LDRange range, Handler handler) {
    if (!leaderboard) {
        // The handler still runs, so a caller that counts answers reaches zero. It is queued
        // rather than called directly, which lets callers rely on it not running before this
        // method returns.
        if (handler)
            SysQueue::main()->async(handler);
        return;
    }
    auto section = self<LDLeaderboardSection>();
    // The error is not looked at: whatever scores the leaderboard holds afterwards get their
    // players loaded, and the handler follows. swapScores must come before scoresWithPlayers reads
    // the leaderboard.
    leaderboard->loadScoresInRangeWithCompletionHandler(range, [section, leaderboard, handler](const Ref<SysError>&) {
        leaderboard->swapScores();
        section->loadPlayersForScoresForLeaderboardWithCompletionHandler(scoresWithPlayers(leaderboard), leaderboard,
                                                                         handler);
    });
}

void LDLeaderboardSection::loadPlayersForScoresForLeaderboardWithCompletionHandler(
    const std::vector<Ref<LDScore>>& scores, const Ref<LDSparseLeaderboard>& leaderboard, Handler handler) {
    std::vector<std::string> identifiers;
    for (const auto& score : scores)
        if (score && score->playerID())
            identifiers.push_back(*score->playerID());
    // Nothing to look up, for instance after an empty load. The handler is queued here as well, so
    // both outcomes answer asynchronously on the main queue.
    if (identifiers.empty()) {
        if (handler)
            SysQueue::main()->async(handler);
        return;
    }
    // Friends come with more of their profile.
    std::uint32_t pieces = leaderboard && leaderboard->playerScope() == LDLeaderboardPlayerScope::FriendsOnly ? 7u : 3u;
    auto section = self<LDLeaderboardSection>();
    SysQueue::global()->async([section, identifiers, pieces, handler] {
        LDPlayer::loadPlayersForIdentifiersWithPiecesWithCompletionHandler(
            identifiers, pieces,
            [section, handler](const std::optional<std::vector<Ref<LDPlayer>>>& players, const Ref<SysError>& error) {
                // Back to the main queue, because cachePlayer writes _displayNames and the
                // handlers touch the table. An error is only logged: players that came with it are
                // still cached, and the handler runs either way, so no caller is left waiting.
                SysQueue::main()->async([section, handler, players, error] {
                    if (error)
                        LD_LOG(LDLogBitError, "error:%@", error);
                    for (const auto& player : players.value_or(std::vector<Ref<LDPlayer>>{}))
                        section->cachePlayer(player);
                    if (handler)
                        handler();
                });
            });
    });
}

// MARK: players

void LDLeaderboardSection::cachePlayer(const Ref<LDPlayer>& player) {
    // Fills two stores: the player goes into the cache shared through LDPlayer, the display name
    // into this section's own map. The identifiable form of the name is asked for only when the
    // player is a friend. If no name comes back, an earlier entry stays.
    if (!player || !player->playerID())
        return;
    LDPlayer::sharedCache().setObjectForKey(player, *player->playerID());
    if (Ref<SysAttributedString> name = player->attributedDisplayNameWithIdentifiableName(player->isFriend()))
        _displayNames[*player->playerID()] = name;
}

bool LDLeaderboardSection::isPlayerCached(const std::optional<std::string>& playerID) const {
    return playerForPlayerID(playerID) != nullptr;
}

// Null means either that there is no identifier or that the cache does not hold the player, for
// example before the load has answered. Callers have to expect it: canSelectPlayer refuses a null
// player, which makes such a row unselectable.
Ref<LDPlayer> LDLeaderboardSection::playerForPlayerID(const std::optional<std::string>& playerID) const {
    if (!playerID)
        return nullptr;
    return LDPlayer::sharedCache().objectForKey<LDPlayer>(*playerID);
}

Ref<LDPlayer> LDLeaderboardSection::playerForScore(const Ref<LDScore>& score) const {
    return score ? playerForPlayerID(score->playerID()) : nullptr;
}

Ref<SysAttributedString>
LDLeaderboardSection::playerDisplayNameForPlayerID(const std::optional<std::string>& playerID) const {
    if (!playerID)
        return nullptr;
    auto found = _displayNames.find(*playerID);
    return found == _displayNames.end() ? nullptr : found->second;
}

// MARK: the row model

bool LDLeaderboardSection::isLocalPlayersScore(const Ref<LDScore>& score) {
    std::optional<std::string> local = LDLocalPlayerIdentifier();
    // Without the check on local, a score with no player identifier would match when there is no
    // local identifier either, since two empty optionals compare equal.
    return score && local && score->playerID() == local;
}

int LDLeaderboardSection::numberOfContentColumnsInTableView(const Ref<LDTableView>&) {
    return 1;
}

int LDLeaderboardSection::columnCountInTableView(const Ref<LDTableView>& table) {
    return numberOfContentColumnsInTableView(table);
}

std::optional<int> LDLeaderboardSection::tableViewNumberOfColumnsForRow(const Ref<LDTableView>& table, int) {
    // At least one column, so a table that reports no content columns can still lay out its header
    // row.
    return std::max(numberOfContentColumnsInTableView(table), 1);
}

int LDLeaderboardSection::sectionScoreCountInTableViewColumn(const Ref<LDTableView>&, int column) {
    if (_searching)
        return searchResultCount();
    Ref<LDSparseLeaderboard> leaderboard = leaderboardAtColumn(column);
    if (!leaderboard)
        return 0;
    // The displayed range may reach past the last rank, so maxRange caps it: a displayed length of
    // 25 with a maxRange of 10 gives 10 rows.
    std::uint32_t shown = std::min(leaderboard->displayedRange().length, leaderboard->maxRange());
    // A column whose only score is the local player's shows no score rows.
    if (shown == 1 && isLocalPlayersScore(leaderboard->visibleScoreAtIndex(0)))
        return 0;
    // The cap keeps a large unsigned count from turning negative in the conversion to int.
    return int(std::min<std::uint32_t>(shown, 2147483647u));
}

int LDLeaderboardSection::sectionShowcasedScoreCountInTableViewColumn(const Ref<LDTableView>& table, int column) {
    return sectionItemCountInTableViewColumn(table, column);
}

// Showcased rows are added only below existing scores: 10 scores with both players showcased give
// 12 items, while 0 scores give 0 items even if a showcased score is known. Search results come
// without showcased rows.
int LDLeaderboardSection::sectionItemCountInTableViewColumn(const Ref<LDTableView>& table, int column) {
    if (_searching)
        return searchResultCount();
    int scores = sectionScoreCountInTableViewColumn(table, column);
    Ref<LDSparseLeaderboard> leaderboard = leaderboardAtColumn(column);
    if (scores == 0 || !leaderboard)
        return 0;
    return scores + (leaderboard->displayLocalPlayer() ? 1 : 0) + (leaderboard->displayComparePlayer() ? 1 : 0);
}

int LDLeaderboardSection::sectionContentRowCountInTableViewColumn(const Ref<LDTableView>& table, int column) {
    return sectionItemCountInTableViewColumn(table, column);
}

// With a top cap title the header row is permanent. Otherwise it appears only while the whole
// section is empty, as the place where its state can be shown. The test covers the table and not
// the column, so the columns agree on where content starts.
int LDLeaderboardSection::sectionHeaderRowCountInTableViewColumn(const Ref<LDTableView>& table, int) {
    if (usesTopCapTitle())
        return 1;
    return sectionItemCountInTableView(table) == 0 ? 1 : 0;
}

// The show-more row is left out during a search and in an empty section, where the header row is
// shown instead.
int LDLeaderboardSection::sectionFooterRowCountInTableViewColumn(const Ref<LDTableView>& table, int column) {
    if (_searching || sectionItemCountInTableView(table) == 0)
        return 0;
    Ref<LDSparseLeaderboard> leaderboard = leaderboardAtColumn(column);
    return leaderboard && leaderboard->moreScoresAvailable() ? 1 : 0;
}

// Measured in the tallest column, whose rows are the table's. With no header row and 10 scores,
// row 9 is the last score and row 10 the first showcased one.
bool LDLeaderboardSection::tableViewIsShowcasedScoreRow(const Ref<LDTableView>& table, int row) {
    if (!tableViewIsContentRow(table, row))
        return false;
    int tallest = tallestColumnInTableView(table);
    return row - sectionHeaderRowCountInTableViewColumn(table, tallest) >=
           sectionScoreCountInTableViewColumn(table, tallest);
}

// With one header row, row 3 has index 2 and row 0 has index -1; tableViewScoreAtIndexColumn
// answers null for negative indexes.
int LDLeaderboardSection::tableViewItemIndexForRow(const Ref<LDTableView>& table, int row) {
    return row - sectionHeaderRowCountInTableView(table);
}

// One index runs through the scores and on into the showcased ones. With 10 scores, index 9 is the
// last score, index 10 becomes showcase index 0 and index 11 showcase index 1. During a search the
// column is ignored and the index points into the visible items.
Ref<LDScore> LDLeaderboardSection::tableViewScoreAtIndexColumn(const Ref<LDTableView>& table, int index, int column) {
    if (index < 0)
        return nullptr;
    if (_searching)
        return index < searchResultCount() ? std::dynamic_pointer_cast<LDScore>(visibleItems()[std::size_t(index)])
                                           : nullptr;
    Ref<LDSparseLeaderboard> leaderboard = leaderboardAtColumn(column);
    if (!leaderboard)
        return nullptr;
    int scores = sectionScoreCountInTableViewColumn(table, column);
    if (index < scores)
        return leaderboard->scoreAtIndex(std::uint32_t(index));
    return leaderboard->showcasedScoreAtShowcaseIndex(std::uint32_t(index - scores));
}

Ref<SysObject> LDLeaderboardSection::tableViewItemAtIndexColumn(const Ref<LDTableView>& table, int index, int column) {
    return tableViewScoreAtIndexColumn(table, index, column);
}

Ref<SysObject> LDLeaderboardSection::tableViewItemAtIndex(const Ref<LDTableView>& table, int index) {
    return tableViewScoreAtIndexColumn(table, index, 0);
}

Ref<SysObject> LDLeaderboardSection::tableViewObjectForIndexPath(const Ref<LDTableView>& table,
                                                                 const SysIndexPath& path) {
    int row = int(_ldRow(path));
    if (!tableViewIsContentRow(table, row))
        return nullptr;
    int column = int(_ldColumn(path));
    // Columns can differ in length while rows follow the tallest one, so a valid content row may
    // lie below the end of a shorter column. Such a cell has no object.
    int index = tableViewItemIndexForRow(table, row);
    if (index >= sectionItemCountInTableViewColumn(table, column))
        return nullptr;
    return tableViewItemAtIndexColumn(table, index, column);
}

// Looks in the searchable leaderboard only. Callers must compare the result with notFound before
// using it as an index.
std::uint32_t LDLeaderboardSection::tableViewIndexOfItemForPlayerID(const Ref<LDTableView>&,
                                                                    const std::string& playerID) {
    Ref<LDSparseLeaderboard> leaderboard = searchableLeaderboard();
    return leaderboard ? leaderboard->indexOfScoreForPlayerID(playerID) : LDSparseLeaderboard::notFound;
}

// MARK: titles

double LDLeaderboardSection::sectionHeaderHeightInTableView(const Ref<LDTableView>&) {
    return usesTopCapTitle() ? 15.0 : 42.0;
}

std::string LDLeaderboardSection::tableViewHeaderTextForLeaderboardUppercase(
    const Ref<LDTableView>& table, const Ref<LDSparseLeaderboard>& leaderboard, bool uppercase) {
    // Without a leaderboard the section's own player scope picks the wording and the count is
    // taken as 0.
    LDLeaderboardPlayerScope scope = leaderboard ? leaderboard->playerScope() : _playerScope;
    std::uint32_t ranked = leaderboard ? leaderboard->maxRange() : 0;
    std::string count = LDFormattedStringWithGroupingFromInteger(ranked);
    if (scope == LDLeaderboardPlayerScope::FriendsOnly) {
        // An empty friends section gets the plain title, since the singular and plural texts are
        // formatted with a count.
        int items = sectionItemCountInTableView(table);
        if (items == 0)
            return LDLocalizedString(uppercase ? "FRIENDS_ONLY_PLAYER_SCOPE_HEADER_UPPERCASE"
                                               : "FRIENDS_ONLY_PLAYER_SCOPE_HEADER");
        const char* key = items == 1 ? (uppercase ? "FRIENDS_ONLY_PLAYER_SCOPE_HEADER_UPPERCASE_SINGULAR"
                                                  : "FRIENDS_ONLY_PLAYER_SCOPE_HEADER_SINGULAR")
                                     : (uppercase ? "FRIENDS_ONLY_PLAYER_SCOPE_HEADER_UPPERCASE_PLURAL"
                                                  : "FRIENDS_ONLY_PLAYER_SCOPE_HEADER_PLURAL");
        return SysFormat(LDLocalizedString(key), count);
    }
    if (ranked == 0)
        return LDLocalizedString(uppercase ? "ALL_PLAYERS_UPPERCASE" : "ALL_PLAYERS");
    // "ALL_PLAYERS" has no placeholder; the count goes unused for one player.
    const char* key =
        ranked == 1 ? (uppercase ? "ALL_PLAYERS_UPPERCASE" : "ALL_PLAYERS")
                    : (uppercase ? "GLOBAL_PLAYER_SCOPE_HEADER_UPPERCASE_PLURAL" : "GLOBAL_PLAYER_SCOPE_HEADER_PLURAL");
    return SysFormat(LDLocalizedString(key), count);
}

std::optional<std::string> LDLeaderboardSection::currentSectionHeaderTitleInTableView(const Ref<LDTableView>& table) {
    // A title set on the section wins over the computed one.
    if (title())
        return title();
    return tableViewHeaderTextForLeaderboardUppercase(table, searchableLeaderboard(), _usesUppercaseTitles);
}

// MARK: search

void LDLeaderboardSection::filterWithSearchText(const std::string& text) {
    // Clearing the text ends the search and drops the gathered players, so the next search starts
    // from the scores loaded by then.
    if (text.empty()) {
        setVisibleItems({});
        _searching = false;
        _searchPlayers.reset();
        return;
    }
    Ref<LDSparseLeaderboard> leaderboard = searchableLeaderboard();
    // Players are gathered once, at the first non-empty text, and further typing filters that same
    // list. Scores loaded in between are therefore not searched until the text has been cleared.
    // Anonymous players and players missing from the shared cache are left out.
    if (!_searchPlayers) {
        _searchPlayers.emplace();
        if (leaderboard)
            for (const auto& score : leaderboard->scores().value_or(std::vector<Ref<LDScore>>{})) {
                if (!score || !score->playerID() || *score->playerID() == LDAnonymousPlayerID)
                    continue;
                if (Ref<LDPlayer> player = playerForPlayerID(score->playerID()))
                    _searchPlayers->push_back(player);
            }
    }
    LDSearchableSectionDataSource::Predicate matches =
        LDTableHeaderSearchController::playerNamePredicateForSearchText(text);
    std::optional<std::string> local = LDLocalPlayerIdentifier();
    std::vector<std::string> identifiers;
    // The matching is done on players, but the rows need scores, so the matches are gathered as
    // identifiers and looked up in the leaderboard. The local player is never among the results.
    for (const auto& player : *_searchPlayers)
        if (matches && matches(player) && player->playerID() && player->playerID() != local)
            identifiers.push_back(*player->playerID());
    std::vector<Ref<SysObject>> results;
    if (leaderboard)
        for (const auto& score : leaderboard->scoresForPlayerIDs(identifiers))
            results.push_back(score);
    setVisibleItems(std::move(results));
    // Set even when nothing matched, so that the section shows no scores rather than the full
    // list.
    _searching = true;
}

// MARK: scrolling

bool LDLeaderboardSection::_shouldApplyExpensiveContentsFromLeaderboardToTableView(
    const Ref<LDSparseLeaderboard>& leaderboard, const Ref<LDTableView>& table) {
    if (!leaderboard || !table)
        return false;
    // Finds the data source that the table shows right now: a V2 controller is asked for its
    // section source, and a source made of several for its current one.
    Ref<SysTableViewDataSource> answerer = table->dataSource();
    Ref<LDTableViewControllerDataSource> source;
    if (auto controller = std::dynamic_pointer_cast<LDTableViewControllerV2>(answerer))
        source = controller->sectionDataSource();
    else
        source = std::dynamic_pointer_cast<LDTableViewControllerDataSource>(answerer);
    if (auto multiple = std::dynamic_pointer_cast<LDTableViewControllerMultiDataSource>(source))
        source = multiple->currentDataSource();
    auto scoped = std::dynamic_pointer_cast<LDLeaderboardTimeScopeSource>(source);
    // Scores can arrive after the user has switched scope. A leaderboard whose scope is no longer
    // the shown one must not fill cells, and neither must one whose table now has a source without
    // a time scope.
    return scoped && scoped->timeScope() == leaderboard->timeScope();
}

// Shared by the columns of one scroll request: how many have yet to finish, and the table's
// handler to call after the last.
struct LDLeaderboardSection::ScrollPass {
    std::size_t remaining = 0;
    std::function<void()> handler;
};

void LDLeaderboardSection::tableViewPrepareExpensiveContentAtIndexPathsWithCompletionHandler(
    const Ref<LDTableView>& table, const std::vector<SysIndexPath>& paths, std::function<void()> handler) {
    struct Column {
        Ref<LDSparseLeaderboard> leaderboard;
        std::vector<SysIndexPath> paths;
    };
    std::vector<Column> columns;
    int count = numberOfContentColumnsInTableView(table);
    for (int column = 0; column < count; ++column) {
        int header = sectionHeaderRowCountInTableViewColumn(table, column);
        // Each column has its own leaderboard, so the paths are sorted by column. Header rows show
        // no score and are dropped; a column with no leaderboard or no remaining paths takes no
        // part in the count.
        Column work{leaderboardAtColumn(column), {}};
        for (const auto& path : paths)
            if (int(_ldColumn(path)) == column && int(_ldRow(path)) >= header)
                work.paths.push_back(path);
        if (work.leaderboard && !work.paths.empty())
            columns.push_back(std::move(work));
    }
    // The table waits for one answer: with nothing to load it comes at once, else after the last column.
    if (columns.empty()) {
        if (handler)
            handler();
        return;
    }
    auto pass = std::make_shared<ScrollPass>(ScrollPass{columns.size(), std::move(handler)});
    auto section = self<LDLeaderboardSection>();
    // The load may outlive the table, so it does not hold on to it; the section itself is kept
    // alive until the answer.
    std::weak_ptr<LDTableView> weakTable = table;
    for (Column& work : columns) {
        int column = int(_ldColumn(work.paths.front()));
        int header = sectionHeaderRowCountInTableViewColumn(table, column);
        // Turns rows into ranks, which start at 1. With no header row, rows 4 to 9 become ranks 5
        // to 10, a range at 5 with length 6. Only the first and last path are read, so the paths
        // must come in ascending order.
        std::uint32_t first = std::uint32_t(int(_ldRow(work.paths.front())) - header + 1);
        std::uint32_t last = std::uint32_t(int(_ldRow(work.paths.back())) - header + 1);
        ObRange visible{first, last >= first ? last - first + 1 : 0};
        Ref<LDSparseLeaderboard> leaderboard = work.leaderboard;
        LDRange requested = leaderboard->range();
        LDRange available = leaderboard->availableRange();
        // If the visible ranks lie wholly within the requested or the available range, no scores
        // are loaded; just the players are fetched and the cells refilled.
        if (ObRangeInRange(visible, {requested.location, requested.length}) ||
            ObRangeInRange(visible, {available.location, available.length})) {
            finishScrollColumn(table, leaderboard, std::move(work.paths), pass);
            continue;
        }
        leaderboard->loadScoresInRangeWithCompletionHandler(
            LDSparseLeaderboard::rangeToLoadForRank(last),
            [section, weakTable, leaderboard, paths = std::move(work.paths), pass](const Ref<SysError>&) {
                leaderboard->swapScores();
                section->finishScrollColumn(weakTable.lock(), leaderboard, paths, pass);
            });
    }
}

// The second half of a column's work: load the players, refill the cells, then count the column as
// done. The count goes down even if the table is gone, so the handler still runs. With two
// columns, the first answer leaves 1 and the second calls it.
void LDLeaderboardSection::finishScrollColumn(const Ref<LDTableView>& table,
                                              const Ref<LDSparseLeaderboard>& leaderboard,
                                              std::vector<SysIndexPath> paths,
                                              const std::shared_ptr<ScrollPass>& pass) {
    auto section = self<LDLeaderboardSection>();
    std::weak_ptr<LDTableView> weakTable = table;
    loadPlayersForScoresForLeaderboardWithCompletionHandler(
        scoresWithPlayers(leaderboard), leaderboard, [section, weakTable, leaderboard, paths, pass] {
            if (Ref<LDTableView> table = weakTable.lock())
                section->refillCellsAtPaths(table, leaderboard, paths);
            if (--pass->remaining == 0 && pass->handler) {
                // Moved out first, so the shared pass no longer holds the handler while it runs.
                auto handler = std::move(pass->handler);
                handler();
            }
        });
}

void LDLeaderboardSection::refillCellsAtPaths(const Ref<LDTableView>& table,
                                              const Ref<LDSparseLeaderboard>& leaderboard,
                                              const std::vector<SysIndexPath>& paths) {
    for (const auto& path : paths) {
        // The incoming paths carry a column, but the table finds its cells by row and section
        // alone.
        SysIndexPath row = SysIndexPath::forRowInSection(_ldRow(path), _ldSection(path));
        // Checked again for each path, since the rows or the scope may have changed while the load
        // was under way.
        if (!tableViewIsContentRow(table, int(row.row())) ||
            !_shouldApplyExpensiveContentsFromLeaderboardToTableView(leaderboard, table))
            continue;
        auto cell = std::dynamic_pointer_cast<LDTableViewCell>(table->cellForRowAtIndexPath(row));
        // A row that has scrolled out of view has no cell to refill, so it is passed over.
        if (!cell) {
            LD_LOG(LDLogBitDefault, "cell is nil for indexPath:%@", row.description());
            continue;
        }
        tableViewPrepareContentsForCellAtIndexPath(table, nullptr, cell, row);
    }
}

void LDLeaderboardSection::forwardHandlePressGestureForTableView(const Ref<SysGestureRecognizer>& gesture,
                                                                 const Ref<LDTableView>& table) {
    if (table)
        _ldSendActionViaResponder(handlePressGesture, table, gesture);
}

// MARK: show more

std::vector<SysIndexPath>
LDLeaderboardSection::tableViewIndexPathsForLeaderboardRangeInSection(const Ref<LDTableView>& table, LDRange range,
                                                                      std::size_t section) {
    std::vector<SysIndexPath> paths;
    std::size_t header = std::size_t(std::max(sectionHeaderRowCountInTableView(table), 0));
    for (std::uint32_t i = 0; i < range.length; ++i)
        paths.push_back(SysIndexPath::forRowInSection(header + range.location - 1 + i, section));
    return paths;
}

void LDLeaderboardSection::tableViewShowMoreInSection(const Ref<LDTableView>& table, std::size_t sectionIndex) {
    // State 1 means a show-more is under way; a second tap must not widen the ranges again.
    if (!table || loadingState() == 1)
        return;
    // The show-more row is the section's last. Its path is worked out before any range changes,
    // because the row counts follow the ranges.
    int lastRow = sectionRowCountInTableView(table) - 1;
    SysIndexPath showMore = SysIndexPath::forRowInSection(std::size_t(std::max(lastRow, 0)), sectionIndex);
    setLoadingState(1);
    updateStatusViewInTableView(table);

    int tallest = tallestColumnInTableView(table);
    int header = sectionHeaderRowCountInTableView(table);
    auto remaining = std::make_shared<std::size_t>(0);
    auto section = self<LDLeaderboardSection>();
    std::weak_ptr<LDTableView> weakTable = table;
    std::vector<Ref<LDSparseLeaderboard>> leaderboards = _leaderboards;
    for (std::size_t k = 0; k < leaderboards.size(); ++k) {
        const Ref<LDSparseLeaderboard>& leaderboard = leaderboards[k];
        table->deselectRowAtIndexPathAnimated(showMore, true);
        LDRange displayed = leaderboard->displayedRange();
        std::uint32_t start = displayed.location + displayed.length;
        // Ranks left after the displayed ones. Displayed ranks 1 to 25 with a maxRange of 40 give
        // start 26 and left 15, so at most 15 ranks are added, fewer if pageSize is smaller. The
        // arithmetic is signed and 64 bits wide because left is negative when start lies more than
        // one past maxRange; the clamp turns that into 0.
        std::int64_t left = std::int64_t(leaderboard->maxRange()) - std::int64_t(start) + 1;
        LDRange added{start, std::uint32_t(std::clamp<std::int64_t>(left, 0, LDSparseLeaderboard::pageSize))};
        if (leaderboard->moreScoresAvailable() && !leaderboard->isLoading()) {
            if (int(k) == tallest) {
                // The rows of the tallest column are the table's: change them in one batch, as the
                // counts change.
                int itemIndex = int(showMore.row()) - header;
                auto rowAt = [&](int index) {
                    return SysIndexPath::forRowInSection(std::size_t(header + index), sectionIndex);
                };
                auto ranked = [&](const Ref<LDScore>& score) {
                    return score && LDRangeContainsRank(added, std::uint32_t(score->rank()));
                };
                std::vector<SysIndexPath> deleted;
                Ref<LDScore> local = leaderboard->localPlayerScore();
                Ref<LDScore> compare = leaderboard->comparePlayerScore();
                // A player whose rank falls within the added ranks now gets an ordinary score row,
                // so a showcased row goes. If both do, the two rows above show-more are removed,
                // 25 and 26 in the example; if only one does, a single row is.
                if (compare) {
                    if (ranked(local) && ranked(compare))
                        deleted = {rowAt(itemIndex - 2), rowAt(itemIndex - 1)};
                    else if (ranked(local) || ranked(compare))
                        deleted = {rowAt(itemIndex - 1)};
                } else if (ranked(local)) {
                    deleted = {rowAt(itemIndex - 1)};
                }
                table->beginUpdates();
                leaderboard->setDisplayedRange(LDRangeUnion(displayed, added));
                if (!deleted.empty())
                    table->deleteRowsAtIndexPathsWithRowAnimation(deleted, SysTableViewRowAnimation::none);
                // Once the last rank is displayed there is nothing more to show, so the show-more
                // row goes in the same batch.
                if (LDRangeContainsRank(leaderboard->displayedRange(), leaderboard->maxRange()))
                    table->deleteRowsAtIndexPathsWithRowAnimation({showMore}, SysTableViewRowAnimation::none);
                table->insertRowsAtIndexPathsWithRowAnimation(
                    tableViewIndexPathsForLeaderboardRangeInSection(table, added, sectionIndex),
                    SysTableViewRowAnimation::none);
                table->endUpdates();
            } else {
                // No rows are inserted for a shorter column; its new cells appear with the reload
                // after the load.
                leaderboard->setDisplayedRange(LDRangeUnion(displayed, added));
            }
        }
        // Counted up as each load starts. This relies on the completions being queued on the main
        // queue: one that ran inside the call would bring the count to 0 after the first column
        // and end the loading state too early.
        ++*remaining;
        loadScoresForLeaderboardInRangeWithCompletionHandler(
            leaderboard, LDSparseLeaderboard::rangeToLoadForRank(start), [section, weakTable, remaining] {
                Ref<LDTableView> table = weakTable.lock();
                if (--*remaining == 0) {
                    section->setLoadingState(2);
                    section->updateStatusViewInTableView(table);
                }
                // Reloads after each column's answer, so a fast column does not wait for a slow
                // one.
                if (table)
                    table->reloadData();
            });
    }
    // Sent as soon as the loads have been started, not when they finish, so whoever answers it
    // cannot count on the new scores being there.
    if (const ShowMoreAction* action = didShowMoreAction())
        _ldSendActionViaResponder(*action, table, table, sectionIndex);
}

// MARK: selection

bool LDLeaderboardSection::canSelectPlayer(const Ref<LDPlayer>& player) const {
    if (!_allowsFriendSelection || !player)
        return false;
    // The player the section was set up for cannot be picked. The reference is compared first,
    // then isEqual catches another object for the same player.
    if (player == _player || (_player && player->isEqual(*_player)))
        return false;
    return !player->isLocalPlayer() && !player->isAnonymousPlayer();
}

std::optional<SysIndexPath> LDLeaderboardSection::tableViewWillSelectIndexPath(const Ref<LDTableView>& table,
                                                                               const SysIndexPath& path) {
    int row = int(_ldRow(path));
    // An empty answer refuses the selection. Header rows are refused, the show-more row is
    // accepted, and a score row is accepted only if its player is cached and canSelectPlayer
    // agrees.
    if (tableViewIsHeaderRow(table, row))
        return std::nullopt;
    if (tableViewIsShowMoreRow(table, row))
        return path;
    if (tableViewIsContentRow(table, row) &&
        canSelectPlayer(playerForScore(std::dynamic_pointer_cast<LDScore>(tableViewObjectForIndexPath(table, path)))))
        return path;
    return std::nullopt;
}

void LDLeaderboardSection::tableViewDidSelectIndexPath(const Ref<LDTableView>& table, const SysIndexPath& path) {
    if (tableViewIsShowMoreRow(table, int(_ldRow(path)))) {
        tableViewShowMoreInSection(table, _ldSection(path));
        return;
    }
    // Cells below the end of a shorter column have no item, and selecting them does nothing.
    if (Ref<SysObject> item = tableViewObjectForIndexPath(table, path))
        tableViewDidSelectItem(table, item);
}

// The rows hold scores, but the base class is given the player behind the score. A score whose
// player is not cached is ignored.
void LDLeaderboardSection::tableViewDidSelectItem(const Ref<LDTableView>& table, const Ref<SysObject>& item) {
    Ref<LDPlayer> player = playerForScore(std::dynamic_pointer_cast<LDScore>(item));
    if (player)
        LDInterleavedListTableSection::tableViewDidSelectItem(table, player);
}

} // namespace ludora
