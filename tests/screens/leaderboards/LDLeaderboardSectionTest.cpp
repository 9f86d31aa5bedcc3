// The leaderboard sections: their rows, titles, loads, show more, scroll loads, search and selection.

#include "screens/leaderboards/LDLeaderboardsTestSupport.h"

#include "ludora/core/LDLocalization.h"
#include "ludora/core/LDNumberFormatting.h"
#include "ludora/host/base/SysApplication.h"
#include "ludora/host/base/SysCache.h"
#include "ludora/host/base/SysFormat.h"
#include "ludora/host/text/SysAttributedString.h"
#include "ludora/players/LDLocalPlayer.h"
#include "ludora/screens/leaderboards/LDDualLeaderboardSection.h"
#include "ludora/screens/leaderboards/LDFriendLeaderboardSection.h"
#include "ludora/screens/leaderboards/LDGlobalLeaderboardSection.h"
#include "ludora/tables/LDSectionHeader.h"

using namespace ludora;

namespace {

// The default category differs from the "distance" that one of the tests sets, so that setting is
// a real change for the section.
Ref<LDGame> boardGame() {
    auto record = LDGameInternal::internalRepresentation();
    record->bundleIdentifier = "org.example.board";
    record->defaultCategory = "speed";
    return make<LDGame>(record);
}

// Hands the leaderboards over directly, so the tests control counts and ranks without a load. With
// the top cap title off, row n holds rank n + 1 among the displayed scores: row 2 is rank 3.
template <class Section> Ref<Section> sectionWith(std::vector<Ref<LDSparseLeaderboard>> leaderboards) {
    auto section = make<Section>(boardGame());
    section->setUsesTopCapTitle(false);
    section->setLeaderboards(std::move(leaderboards));
    return section;
}

// Counts begins and finishes apart, so a test can tell a load reported twice from one that never
// ended. Which leaderboard reported is not kept.
class CountingDelegate : public LDLeaderboardDelegate {
public:
    void leaderboardDidBeginLoading(const Ref<LDLeaderboard>&) override { ++began; }
    void leaderboardDidFinishLoading(const Ref<LDLeaderboard>&) override { ++finished; }
    int began = 0;
    int finished = 0;
};

} // namespace

class LDLeaderboardSectionTest : public LDLeaderboardsTest {};

TEST_F(LDLeaderboardSectionTest, BeforeTheFirstRefreshAColumnHasNoLeaderboardAndNoRows) {
    // Built without `sectionWith`, because even an empty list of leaderboards should not have been
    // set here.
    auto section = make<LDGlobalLeaderboardSection>(boardGame());
    section->setUsesTopCapTitle(false);
    auto table = make<LDTableView>(DwRect{0, 0, 320, 480});
    EXPECT_EQ(section->sectionItemCountInTableView(table), 0);
    EXPECT_EQ(section->sectionHeaderRowCountInTableView(table), 1);
    EXPECT_EQ(section->sectionFooterRowCountInTableView(table), 0);
    // The header row alone makes up the total: 1 header, 0 items, 0 footers.
    EXPECT_EQ(section->sectionRowCountInTableView(table), 1);
    // Looking up an item must give null, and an index `notFound`, while the column has no
    // leaderboard to ask.
    EXPECT_FALSE(section->tableViewItemAtIndexColumn(table, 0, 0));
    EXPECT_FALSE(section->tableViewObjectForIndexPath(table, {0, 0}));
    EXPECT_EQ(section->tableViewIndexOfItemForPlayerID(table, "G:1"), LDSparseLeaderboard::notFound);
    EXPECT_EQ(section->currentSectionHeaderTitleInTableView(table), LDLocalizedString("ALL_PLAYERS"));

    auto dual = make<LDDualLeaderboardSection>(boardGame());
    EXPECT_EQ(dual->numberOfContentColumnsInTableView(table), 2);
    // The second column is counted as empty although no leaderboard stands behind it yet.
    EXPECT_EQ(dual->sectionItemCountInTableViewColumn(table, 1), 0);
}

TEST_F(LDLeaderboardSectionTest, ShowcasedScoresFollowTheDisplayedRowsAndTheShowMoreRowEndsThem) {
    auto section = sectionWith<LDGlobalLeaderboardSection>({LDTestLeaderboard(60, 50, 40)});
    auto table = make<LDTableView>(DwRect{0, 0, 320, 480});
    // The score count covers the displayed scores only, while the item count adds the showcased
    // rank 40. With the show-more row as footer the total is 25 + 1 + 1 = 27.
    EXPECT_EQ(section->sectionScoreCountInTableViewColumn(table, 0), 25);
    EXPECT_EQ(section->sectionItemCountInTableView(table), 26);
    EXPECT_EQ(section->sectionHeaderRowCountInTableView(table), 0);
    EXPECT_EQ(section->sectionFooterRowCountInTableView(table), 1);
    EXPECT_EQ(section->sectionRowCountInTableView(table), 27);
    EXPECT_FALSE(section->tableViewIsShowcasedScoreRow(table, 24));
    EXPECT_TRUE(section->tableViewIsShowcasedScoreRow(table, 25));
    EXPECT_TRUE(section->tableViewIsShowMoreRow(table, 26));
    // Row 25 would be rank 26 if rows and ranks ran on together. Past the displayed scores that
    // rule ends, and the row holds the showcased score.
    auto showcased = std::dynamic_pointer_cast<LDScore>(section->tableViewObjectForIndexPath(table, {0, 25}));
    ASSERT_TRUE(showcased);
    EXPECT_EQ(showcased->rank(), 40);
    EXPECT_FALSE(section->tableViewObjectForIndexPath(table, {0, 26})) << "the show-more row has no item";

    // The title takes row 0 and moves all scores down by one, so rank 1 is now found in row 1.
    // Code that turns a row into a rank has to subtract the header rows first.
    section->setUsesTopCapTitle(true);
    EXPECT_EQ(section->sectionHeaderRowCountInTableView(table), 1);
    EXPECT_EQ(section->sectionHeaderHeightInTableView(table), 15.0);
    EXPECT_EQ(std::dynamic_pointer_cast<LDScore>(section->tableViewObjectForIndexPath(table, {0, 1}))->rank(), 1);
}

TEST_F(LDLeaderboardSectionTest, AColumnWhoseOnlyScoreIsTheLocalPlayersShowsNoScores) {
    // One friend is ranked, and that one is the local player at rank 1. The score exists, but the
    // column counts it as 0, so the section falls back to its header row.
    auto friends = LDTestLeaderboard(1, 1, 1, LDLeaderboardPlayerScope::FriendsOnly);
    auto section = sectionWith<LDFriendLeaderboardSection>({friends});
    auto table = make<LDTableView>(DwRect{0, 0, 320, 480});
    EXPECT_EQ(section->sectionScoreCountInTableViewColumn(table, 0), 0);
    EXPECT_EQ(section->sectionItemCountInTableView(table), 0);
    EXPECT_EQ(section->sectionRowCountInTableView(table), 1) << "one header row";
    EXPECT_EQ(section->currentSectionHeaderTitleInTableView(table),
              LDLocalizedString("FRIENDS_ONLY_PLAYER_SCOPE_HEADER"));
}

TEST_F(LDLeaderboardSectionTest, HeaderTextsFollowTheScopeAndTheCounts) {
    auto table = make<LDTableView>(DwRect{0, 0, 320, 480});
    // The separator between digit groups can differ by locale, so the expected number comes from
    // the same formatter instead of being written out.
    std::string many = LDFormattedStringWithGroupingFromInteger(12345);
    struct Case {
        // Counts of 0 and 1 both give the plain text without a number; only the plural form names
        // the count. The scope and the uppercase setting then choose among the plural texts.
        std::uint32_t ranked;
        LDLeaderboardPlayerScope scope;
        bool uppercase;
        std::string text;
    } cases[] = {
        {0, LDLeaderboardPlayerScope::Global, false, LDLocalizedString("ALL_PLAYERS")},
        {0, LDLeaderboardPlayerScope::Global, true, LDLocalizedString("ALL_PLAYERS_UPPERCASE")},
        {1, LDLeaderboardPlayerScope::Global, false, LDLocalizedString("ALL_PLAYERS")},
        {12345, LDLeaderboardPlayerScope::Global, false,
         SysFormat(LDLocalizedString("GLOBAL_PLAYER_SCOPE_HEADER_PLURAL"), many)},
        {12345, LDLeaderboardPlayerScope::Global, true,
         SysFormat(LDLocalizedString("GLOBAL_PLAYER_SCOPE_HEADER_UPPERCASE_PLURAL"), many)},
        {12345, LDLeaderboardPlayerScope::FriendsOnly, false,
         SysFormat(LDLocalizedString("FRIENDS_ONLY_PLAYER_SCOPE_HEADER_PLURAL"), many)},
        {12345, LDLeaderboardPlayerScope::FriendsOnly, true,
         SysFormat(LDLocalizedString("FRIENDS_ONLY_PLAYER_SCOPE_HEADER_UPPERCASE_PLURAL"), many)},
    };
    for (const Case& c : cases) {
        auto section = sectionWith<LDGlobalLeaderboardSection>({LDTestLeaderboard(c.ranked, 50, 0, c.scope)});
        section->setUsesUppercaseTitles(c.uppercase);
        EXPECT_EQ(section->currentSectionHeaderTitleInTableView(table), c.text) << c.ranked << " " << c.uppercase;
    }
    // Both sides of the comparisons above use the same lookup, so they would agree even if the
    // format had no place for the number. This shows that the number really gets into the text.
    EXPECT_NE(SysFormat(LDLocalizedString("GLOBAL_PLAYER_SCOPE_HEADER_PLURAL"), many).find(many), std::string::npos);

    // The section header is built from that text, since the section sets no title.
    auto section = sectionWith<LDGlobalLeaderboardSection>({LDTestLeaderboard(12345, 50, 0)});
    auto header = std::dynamic_pointer_cast<LDSectionHeader>(section->sectionHeaderViewInTableView(table));
    ASSERT_TRUE(header);
    // Index 3 is the global case of 12345 players without uppercase, the same setup as this
    // section's. A case inserted before it would shift the index.
    EXPECT_EQ(header->primaryText(), cases[3].text);
}

TEST_F(LDLeaderboardSectionTest, ANewScopeOrCategoryStartsEveryLeaderboardAfresh) {
    auto table = make<LDTableView>(DwRect{0, 0, 320, 480});
    auto friends = LDTestLeaderboard(30, 30, 0, LDLeaderboardPlayerScope::FriendsOnly);
    auto everybody = LDTestLeaderboard(60, 50, 0);
    auto section = sectionWith<LDDualLeaderboardSection>({friends, everybody});
    // The first pass changes the time scope and the second the category. The first one empties the
    // leaderboards, so they are filled again before each change; otherwise the second pass would
    // prove nothing.
    for (int change = 0; change < 2; ++change) {
        for (const auto& leaderboard : {friends, everybody}) {
            leaderboard->setScores(LDTestPage(1, 30));
            leaderboard->setMaxRange(30);
            leaderboard->setOldScores(LDTestPage(1, 30));
            leaderboard->setOldRange({1, 30});
        }
        if (change == 0)
            section->setTimeScope(LDLeaderboardTimeScope::Today);
        else
            section->setCategoryID(std::string("distance"));
        for (const auto& leaderboard : {friends, everybody}) {
            EXPECT_FALSE(leaderboard->scores()) << change;
            EXPECT_EQ(leaderboard->maxRange(), 0u) << change << ": no former count shows under the new setting";
            EXPECT_TRUE(leaderboard->oldScores().empty()) << change;
            // A range is a start and a length, so {1, 0} is empty, while the {1, 30} set above
            // covers ranks 1 to 30.
            EXPECT_EQ(leaderboard->oldRange(), (LDRange{1, 0})) << change;
        }
    }
    // Read after the category has changed as well, so this also shows that the second change keeps
    // the time scope of the first.
    EXPECT_EQ(friends->timeScope(), LDLeaderboardTimeScope::Today);
    EXPECT_EQ(everybody->category(), std::optional<std::string>("distance"));
    EXPECT_EQ(section->sectionItemCountInTableView(table), 0);
}

TEST_F(LDLeaderboardSectionTest, OnlyOtherKnownPlayersCanBeSelected) {
    auto section = sectionWith<LDGlobalLeaderboardSection>({LDTestLeaderboard(60, 50, 0)});
    auto other = make<LDPlayer>(playerRecord("G:other", "Other"));
    auto own = make<LDPlayer>(playerRecord("G:own", "Own"));
    section->setPlayer(own);
    // The same player is refused here and accepted once friend selection is on, so the refusal
    // comes from the setting and not from the player.
    EXPECT_FALSE(section->canSelectPlayer(other)) << "without friend selection";
    section->setAllowsFriendSelection(true);
    EXPECT_TRUE(section->canSelectPlayer(other));
    EXPECT_FALSE(section->canSelectPlayer(own));
    // Another object with another name but the ID of the section's own player. It is refused, so
    // the comparison goes by ID and not by object.
    EXPECT_FALSE(section->canSelectPlayer(make<LDPlayer>(playerRecord("G:own", "Same"))));
    EXPECT_FALSE(section->canSelectPlayer(nullptr));
    EXPECT_FALSE(section->canSelectPlayer(LDPlayer::anonymousPlayer()));
    EXPECT_FALSE(section->canSelectPlayer(LDLocalPlayer::localPlayer()));

    auto table = make<LDTableView>(DwRect{0, 0, 320, 480});
    // The cache is shared by the whole process and may hold this player from an earlier test.
    // Removing the entry makes sure that row 2, which is rank 3, finds no player.
    LDPlayer::sharedCache().removeObjectForKey(LDRankedPlayerID(3));
    EXPECT_FALSE(section->tableViewWillSelectIndexPath(table, {0, 2})) << "a player not in the cache";
    section->cachePlayer(make<LDPlayer>(playerRecord(LDRankedPlayerID(3), "Third")));
    EXPECT_TRUE(section->tableViewWillSelectIndexPath(table, {0, 2}));
    // Row 25 follows the 25 scores and has no player, so the rule about known players must not
    // stop it from being tapped.
    EXPECT_TRUE(section->tableViewWillSelectIndexPath(table, {0, 25})) << "the show-more row";
}

TEST_F(LDLeaderboardSectionTest, ARefreshLoadsEveryColumnAndItsPlayers) {
    serve({.ranked = 130, .localRank = 90});
    auto delegate = std::make_shared<CountingDelegate>();
    auto section = make<LDDualLeaderboardSection>(boardGame());
    section->setLeaderboardDelegate(delegate);
    int calls = 0;
    // Starts with an error on purpose. Only a handler that was called and passed null can make the
    // check below succeed.
    Ref<SysError> error = userErrorForCodeUnderlyingError(3);
    section->refreshDataWithCompletionHandlerAndError([&](const Ref<SysError>& e) {
        ++calls;
        error = e;
    });
    ASSERT_TRUE(LDRunMainUntil([&] { return calls > 0; }));
    EXPECT_FALSE(error);
    // The section began without leaderboards, so the refresh made both, with the friends column
    // first.
    ASSERT_EQ(section->leaderboards().size(), 2u);
    EXPECT_EQ(section->friendLeaderboard(), section->leaderboards()[0]);
    EXPECT_EQ(section->friendLeaderboard()->playerScope(), LDLeaderboardPlayerScope::FriendsOnly);
    // The first load fetches 50 ranks although only 25 are displayed at first, so the next batch
    // is already at hand.
    EXPECT_EQ(section->globalLeaderboard()->availableRange(), (LDRange{1, 50}));
    EXPECT_EQ(delegate->began, 2);
    EXPECT_EQ(delegate->finished, 2);
    EXPECT_EQ(countOf("ld-get-leaderboard"), 2u);
    ASSERT_TRUE(section->playerDisplayNameForPlayerID(LDRankedPlayerID(7)));
    EXPECT_NE(section->playerDisplayNameForPlayerID(LDRankedPlayerID(7))->string().find("Player G:7"),
              std::string::npos);
    // The local rank of 90 lies outside the loaded ranks 1 to 50, so this player can only have
    // come with the local score.
    EXPECT_TRUE(section->isPlayerCached(std::string(LDBoardsLocalPlayerID))) << "the local score's player too";

    SysApplication::didReceiveMemoryWarning();
    EXPECT_FALSE(section->playerDisplayNameForPlayerID(LDRankedPlayerID(7))) << "names go with a memory warning";
    // Waits for the remaining requests before the count is checked, so that a second, late call of
    // the handler would be seen.
    LDRunMainUntil([] { return LDDataRequest::requestQueue()->operationCount() == 0; });
    EXPECT_EQ(calls, 1);
}

TEST_F(LDLeaderboardSectionTest, ShowMoreMergesTheShowcasedRowAndEndsWithTheLastRank) {
    // Rank 27 is past the first 25 rows but inside the next batch, so the row that was showcased
    // has to become an ordinary one.
    serve({.ranked = 30, .localRank = 27});
    auto section = make<LDGlobalLeaderboardSection>(boardGame());
    section->setUsesTopCapTitle(false);
    bool refreshed = false;
    section->refreshDataWithCompletionHandlerAndError([&](const Ref<SysError>&) { refreshed = true; });
    ASSERT_TRUE(LDRunMainUntil([&] { return refreshed; }));
    auto source = std::make_shared<LDOneSectionSource>(section);
    auto table = make<LDTableView>(DwRect{0, 0, 320, 480});
    table->setDataSource(source);
    table->reloadData();
    ASSERT_EQ(table->numberOfRowsInSection(0), 27u) << "25 scores, the showcased one, show more";
    // The number goes up with each reload, which lets the test tell rows inserted as a batch from
    // a reload of the whole table.
    std::uint32_t reloads = table->loadingSequenceNumber();
    // Drops the requests of the refresh, so that the count below covers only those made by show
    // more.
    daemon->clearRequests();

    section->tableViewDidSelectIndexPath(table, {0, 26});
    // Comes while the load started by the tap on row 26 is still running, and must neither send
    // another request nor add another batch.
    section->tableViewShowMoreInSection(table, 0);
    EXPECT_EQ(section->loadingState(), 1);
    EXPECT_EQ(table->loadingSequenceNumber(), reloads) << "the batch adds up, so the table is not reloaded";
    // Of the 27 rows the showcased one and show more go, and ranks 26 to 30 are added: 27 - 2 + 5
    // = 30. The rows are there before the load ends, because the first load already covered these
    // ranks.
    EXPECT_EQ(table->numberOfRowsInSection(0), 30u);
    EXPECT_EQ(section->globalLeaderboard()->displayedRange(), (LDRange{1, 30}));
    ASSERT_TRUE(LDRunMainUntil([&] { return section->loadingState() == 2; }));
    auto loads = requestsFor("ld-get-leaderboard");
    ASSERT_EQ(loads.size(), 1u) << "a second tap while loading does nothing";
    SysDictionary body = LDSentBody(loads[0]);
    // The request starts at rank 1 again and does not continue after the loaded ranks; its 75 are
    // 25 more than the 50 of the first load.
    EXPECT_TRUE(body["count"] == SysValue(75));
    EXPECT_TRUE(body["starting-rank"] == SysValue(1));
    EXPECT_GT(table->loadingSequenceNumber(), reloads) << "the table reloads after the load";
    EXPECT_EQ(section->sectionFooterRowCountInTableView(table), 0);
    // Checks each row, since a showcased score that was not merged would show rank 27 twice and
    // push the later ranks down.
    for (int row = 0; row < 30; ++row)
        EXPECT_EQ(std::dynamic_pointer_cast<LDScore>(section->tableViewObjectForIndexPath(table, {0, std::size_t(row)}))
                      ->rank(),
                  row + 1);
}

TEST_F(LDLeaderboardSectionTest, ScrollingLoadsTheWindowOfRowsOutsideTheLoadedRanks) {
    serve({.ranked = 300});
    auto table = make<LDTableView>(DwRect{0, 0, 320, 480});
    // Both ends are included, so `rows(0, 9)` gives ten paths.
    auto rows = [](std::size_t first, std::size_t last, std::size_t column = 0) {
        std::vector<SysIndexPath> paths;
        for (std::size_t row = first; row <= last; ++row)
            paths.push_back({0, row, column});
        return paths;
    };
    // Rows are zero-based and ranks start at 1. Rows 65 to 75 are ranks 66 to 76, and 76 is one
    // past the requested 75, so a window from 51 to 125 is loaded. Rows 60 to 74 end at rank 75
    // exactly and need nothing. `loaded` is empty where no request may be sent.
    struct Case {
        const char* what;
        LDRange requested;
        std::size_t first, last;
        std::optional<LDRange> loaded;
    } cases[] = {
        {"inside the requested range", {1, 50}, 0, 9, std::nullopt},
        {"past the loaded window", {1, 75}, 65, 75, LDRange{51, 75}},
        {"up to its end", {1, 75}, 60, 74, std::nullopt},
    };
    for (const Case& c : cases) {
        auto leaderboard = LDTestLeaderboard(300, c.requested.length, 0);
        leaderboard->setRange(c.requested);
        auto section = sectionWith<LDGlobalLeaderboardSection>({leaderboard});
        // Only 25 scores are on display to begin with, so rows 60 to 75 would not be score rows
        // without this wider range.
        leaderboard->setDisplayedRange({1, 100});
        daemon->clearRequests();
        int calls = 0;
        section->tableViewPrepareExpensiveContentAtIndexPathsWithCompletionHandler(table, rows(c.first, c.last),
                                                                                   [&] { ++calls; });
        // The handler has to be called even when nothing is loaded, or the caller would wait for
        // ever.
        ASSERT_TRUE(LDRunMainUntil([&] { return calls > 0; })) << c.what;
        auto loads = requestsFor("ld-get-leaderboard");
        ASSERT_EQ(loads.size(), c.loaded ? 1u : 0u) << c.what;
        if (c.loaded) {
            EXPECT_TRUE(LDSentBody(loads[0])["starting-rank"] == SysValue(c.loaded->location)) << c.what;
            EXPECT_TRUE(LDSentBody(loads[0])["count"] == SysValue(c.loaded->length)) << c.what;
        }
        EXPECT_EQ(calls, 1) << c.what;
    }
}

TEST_F(LDLeaderboardSectionTest, AScrollPassAnswersOnceWhateverItsColumns) {
    serve({.ranked = 300});
    auto table = make<LDTableView>(DwRect{0, 0, 320, 480});
    auto section = sectionWith<LDDualLeaderboardSection>(
        {LDTestLeaderboard(300, 50, 0, LDLeaderboardPlayerScope::FriendsOnly), LDTestLeaderboard(300, 50, 0)});
    // Makes rows 100 to 109 score rows in both columns, although only 50 ranks are loaded.
    for (const auto& leaderboard : section->leaderboards())
        leaderboard->setDisplayedRange({1, 200});
    int calls = 0;
    section->tableViewPrepareExpensiveContentAtIndexPathsWithCompletionHandler(table, {}, [&] { ++calls; });
    // Checked without running the main loop, so with no paths the handler must be called before
    // the method returns.
    EXPECT_EQ(calls, 1) << "nothing to do answers at once";

    calls = 0;
    std::vector<SysIndexPath> paths;
    // The columns alternate within each row, so the section has to sort the paths by column
    // itself. Each column gets ranks 101 to 110.
    for (std::size_t row = 100; row < 110; ++row)
        for (std::size_t column = 0; column < 2; ++column)
            paths.push_back({0, row, column});
    section->tableViewPrepareExpensiveContentAtIndexPathsWithCompletionHandler(table, paths, [&] { ++calls; });
    ASSERT_TRUE(LDRunMainUntil([&] { return calls > 0; }));
    // The first answer may come while the other column is still loading. Waiting for an empty
    // queue gives a wrong second call the chance to be counted.
    LDRunMainUntil([&] { return LDDataRequest::requestQueue()->operationCount() == 0; });
    // 75 ranks from 76 on, so 76 to 150, which takes in the ranks 101 to 110 that were asked for.
    for (const auto& leaderboard : section->leaderboards())
        EXPECT_EQ(leaderboard->availableRange(), (LDRange{76, 75})) << "each column loaded its window";
    // Rank 120 was not among the rows asked for, so the players of the loaded window are fetched
    // and not just those of the visible rows.
    EXPECT_TRUE(section->isPlayerCached(LDRankedPlayerID(120)));
    EXPECT_EQ(calls, 1);
}

TEST_F(LDLeaderboardSectionTest, ASearchShowsTheMatchingPlayersButNotTheLocalOne) {
    auto section = sectionWith<LDGlobalLeaderboardSection>({LDTestLeaderboard(60, 50, 4)});
    auto table = make<LDTableView>(DwRect{0, 0, 320, 480});
    // The search matches names of cached players, so they are put in the cache by hand. Zeno is
    // there to show that "zel" does not match on its first letters alone.
    section->cachePlayer(make<LDPlayer>(playerRecord(LDRankedPlayerID(3), "Zelda")));
    section->cachePlayer(make<LDPlayer>(playerRecord(LDRankedPlayerID(5), "Zeno")));
    section->cachePlayer(LDLocalPlayer::localPlayer());

    // Lowercase text finds "Zelda", so case does not count. The match moves to row 0 but keeps its
    // rank of 3.
    section->filterWithSearchText("zel");
    EXPECT_EQ(section->sectionItemCountInTableView(table), 1);
    EXPECT_EQ(section->sectionFooterRowCountInTableView(table), 0);
    EXPECT_EQ(std::dynamic_pointer_cast<LDScore>(section->tableViewObjectForIndexPath(table, {0, 0}))->rank(), 3);

    // The local player is cached and ranked 4, so the text would match; the empty result comes
    // from leaving that player out.
    section->filterWithSearchText(*LDLocalPlayer::localPlayer()->alias());
    EXPECT_EQ(section->sectionItemCountInTableView(table), 0) << "the local player is left out";
    EXPECT_EQ(section->sectionRowCountInTableView(table), 1) << "one header row";

    // An empty text ends the search instead of matching nothing, and the 25 displayed scores
    // return.
    section->filterWithSearchText("");
    EXPECT_FALSE(section->isSearching());
    EXPECT_EQ(section->sectionItemCountInTableView(table), 25);
}

TEST_F(LDLeaderboardSectionTest, ScrollResultsForAFormerTimeScopeLeaveTheRowsAlone) {
    serve({.ranked = 300});
    for (bool changed : {false, true}) {
        auto leaderboard = LDTestLeaderboard(300, 0, 0);
        // The page is given by first and last rank, the range by start and length; both mean ranks
        // 51 to 125. Rows 0 to 4 are therefore displayed but not loaded, and preparing them has to
        // send a request.
        leaderboard->setAvailableScores(LDTestPage(51, 125));
        leaderboard->setRange({51, 75});
        auto section = make<LDGlobalLeaderboardSection>(boardGame());
        section->setUsesTopCapTitle(false);
        section->setLeaderboards({leaderboard});
        auto source = std::make_shared<LDOneSectionSource>(section);
        auto table = make<LDTableView>(DwRect{0, 0, 320, 480});
        table->setDataSource(source);
        table->reloadData();
        // Without a layout there would be no cell for row 2 to look up.
        table->layoutIfNeeded();
        auto cell = std::dynamic_pointer_cast<LDTableViewCell>(table->cellForRowAtIndexPath({0, 2}));
        ASSERT_TRUE(cell);
        // Holding the old view keeps it alive, so a new view cannot get its address and pass for
        // the same one in the comparison below.
        Ref<SysView> before = cell->contents();
        ASSERT_TRUE(before);

        int calls = 0;
        std::vector<SysIndexPath> paths;
        for (std::size_t row = 0; row < 5; ++row)
            paths.push_back({0, row, 0});
        section->tableViewPrepareExpensiveContentAtIndexPathsWithCompletionHandler(table, paths, [&] { ++calls; });
        // Set after the request was started and before its answer is handled, so the page comes
        // back for a scope that the data source no longer reports.
        if (changed)
            source->scope = LDLeaderboardTimeScope::Today;
        ASSERT_TRUE(LDRunMainUntil([&] { return calls > 0; }));
        EXPECT_EQ(leaderboard->availableRange(), (LDRange{1, 50}));
        // With the scope unchanged the row gets new contents; after a change it keeps the old
        // ones. The page itself is stored in the leaderboard in both cases, as the range checked
        // above shows.
        EXPECT_EQ(cell->contents() == before, changed) << (changed ? "a former scope's page" : "the current scope's");
    }
}

TEST_F(LDLeaderboardSectionTest, ShowingMoreUntilTheEndShowsEveryRankOnce) {
    serve({.ranked = 130, .localRank = 90});
    auto section = make<LDGlobalLeaderboardSection>(boardGame());
    section->setUsesTopCapTitle(false);
    bool refreshed = false;
    section->refreshDataWithCompletionHandlerAndError([&](const Ref<SysError>&) { refreshed = true; });
    ASSERT_TRUE(LDRunMainUntil([&] { return refreshed; }));
    auto source = std::make_shared<LDOneSectionSource>(section);
    auto table = make<LDTableView>(DwRect{0, 0, 320, 480});
    table->setDataSource(source);
    table->reloadData();
    // Each tap shows up to 25 more: 25, 50, 75, 100, 125, 130. Five taps are enough, and the limit
    // ends the test if the show-more row never goes away.
    for (int taps = 0; section->sectionFooterRowCountInTableView(table) == 1; ++taps) {
        ASSERT_LT(taps, 6);
        // While there is a footer row it is the last one, so its index follows from the current
        // row count.
        section->tableViewDidSelectIndexPath(table, {0, std::size_t(section->sectionRowCountInTableView(table) - 1)});
        // A tap during a load does nothing, so the next pass has to wait until the state is back
        // at 2.
        ASSERT_TRUE(LDRunMainUntil([&] { return section->loadingState() == 2; }));
        // The table's count comes from its inserts and reloads, the section's from its
        // leaderboard. They must agree after each batch, or the next tap would hit the wrong row.
        EXPECT_EQ(table->numberOfRowsInSection(0), std::size_t(section->sectionRowCountInTableView(table)));
    }
    ASSERT_EQ(section->sectionRowCountInTableView(table), 130) << "the showcased row merged in";
    // Rank 90, showcased until the fourth batch, must now be found in row 89 and nowhere else. A
    // score without a player ID would be a rank that is displayed but was never loaded.
    for (std::size_t row = 0; row < 130; ++row) {
        auto score = std::dynamic_pointer_cast<LDScore>(section->tableViewObjectForIndexPath(table, {0, row}));
        ASSERT_TRUE(score) << row;
        EXPECT_EQ(score->rank(), int(row) + 1);
        EXPECT_TRUE(score->playerID()) << "rank " << row + 1 << " is a placeholder";
    }
}
