// The cells of the leaderboard section: group positions, edge marks, colour styles, heights, insets, the
// header row and the show-more row, and a picture of a loaded leaderboard.

#include "screens/leaderboards/LDLeaderboardsTestSupport.h"

#include "ludora/core/LDLocalization.h"
#include "ludora/core/LDNumberFormatting.h"
#include "ludora/host/base/SysFormat.h"
#include "ludora/host/device/SysScreen.h"
#include "ludora/host/ui/SysNavigationController.h"
#include "ludora/host/ui/SysUIDriver.h"
#include "ludora/host/ui/SysWindow.h"
#include "ludora/screens/leaderboards/LDDualLeaderboardSection.h"
#include "ludora/screens/leaderboards/LDGlobalLeaderboardSection.h"
#include "ludora/screens/leaderboards/LDLeaderboardCell.h"
#include "ludora/screens/leaderboards/LDLeaderboardCellContents.h"
#include "ludora/tables/LDSectionArrayDataSource.h"
#include "ludora/tables/LDSectionHeader.h"
#include "ludora/tables/LDTableViewControllerV2.h"

#include <filesystem>

using namespace ludora;

namespace {

using Location = SysTableViewCellSectionLocation;

// Makes a section over ready-made leaderboards, so no load has to run first. With the top cap
// title off there is no header row above the scores, so row 0 holds rank 1; the row numbers in
// these tests rest on that.
template <class Section> Ref<Section> sectionWith(std::vector<Ref<LDSparseLeaderboard>> leaderboards) {
    auto record = LDGameInternal::internalRepresentation();
    record->bundleIdentifier = "org.example.board";
    auto section = make<Section>(make<LDGame>(record));
    section->setUsesTopCapTitle(false);
    section->setLeaderboards(std::move(leaderboards));
    return section;
}

class LDLeaderboardSectionCellsTest : public LDLeaderboardsTest {
protected:
    // The interface idiom is set through a static call and outlives a fixture. One test switches
    // it to pad, so it is put back here, which also happens when an ASSERT ends that test early.
    void TearDown() override {
        SysScreen::setUserInterfaceIdiom(SysUserInterfaceIdiom::phone);
        LDLeaderboardsTest::TearDown();
    }
    // Null means either that the section gave no cell or that the cell is of another type, since
    // the cast does not tell them apart.
    Ref<LDLeaderboardCell> cellAt(const Ref<LDLeaderboardSection>& section, std::size_t row) {
        return std::dynamic_pointer_cast<LDLeaderboardCell>(section->tableViewCellForRowAtIndexPath(table, {0, row}));
    }
    // Reads the first column only. A null cell or a cell without locations gives `unset`, so the
    // comparison fails with a readable value instead of a crash; an empty list of locations would
    // make `at(0)` throw.
    Location locationAt(const Ref<LDLeaderboardSection>& section, std::size_t row) {
        auto cell = cellAt(section, row);
        return cell && cell->leaderboardSectionLocations() ? cell->leaderboardSectionLocations()->at(0)
                                                           : Location::unset;
    }
    /// A leaderboard of 60 players with the local player at 40 and a compare player at `compareRank`.
    Ref<LDGlobalLeaderboardSection> showcasing(std::uint32_t compareRank) {
        auto leaderboard = LDTestLeaderboard(60, 50, 40);
        auto compare = LDTestScore(compareRank, "G:compare");
        leaderboard->setComparePlayerScore(compare);
        auto section = sectionWith<LDGlobalLeaderboardSection>({leaderboard});
        // The section's player has the same ID as the compare score, so the score and the player
        // belong together by ID.
        section->setPlayer(make<LDPlayer>(playerRecord("G:compare", "Compare")));
        return section;
    }

    Ref<LDTableView> table = make<LDTableView>(DwRect{0, 0, 320, 480});
};

} // namespace

TEST_F(LDLeaderboardSectionCellsTest, TheShowMoreRowClosesTheGroupOfDisplayedScores) {
    auto section = sectionWith<LDGlobalLeaderboardSection>({LDTestLeaderboard(60, 50, 0)});
    // 25 displayed scores and the show-more row. The last argument of 0 leaves out a local rank,
    // so no showcased row comes between them.
    ASSERT_EQ(section->sectionRowCountInTableView(table), 26);
    EXPECT_EQ(locationAt(section, 0), Location::top);
    // Row 24, the last score, is still a middle row, because the show-more row under it takes the
    // bottom of the group.
    for (std::size_t row = 1; row < 25; ++row)
        EXPECT_EQ(locationAt(section, row), Location::middle) << row;
    Ref<LDTableViewCell> more = section->tableViewCellForRowAtIndexPath(table, {0, 25});
    ASSERT_TRUE(more);
    EXPECT_EQ(more->reuseIdentifier(), "LDLeaderboardShowMoreCell");
    EXPECT_EQ(more->sectionLocation(), Location::bottom);
    EXPECT_EQ(section->tableViewHeightForRowAtIndexPath(table, {0, 25}), 32.0);

    // The two-column section has the same 25 scores before its show-more row but another reuse
    // identifier, which keeps cells of the two layouts apart when the table reuses them.
    auto dual = sectionWith<LDDualLeaderboardSection>({LDTestLeaderboard(60, 50, 0), LDTestLeaderboard(60, 50, 0)});
    EXPECT_EQ(dual->tableViewCellForRowAtIndexPath(table, {0, 25})->reuseIdentifier(),
              "MultiColumnLeaderboardShowMoreCell");
}

TEST_F(LDLeaderboardSectionCellsTest, RowsAreNamedAndColouredByWhoseScoreAndWhichIndex) {
    // Ranks 40 and 43 are both past the 25 displayed scores, so they are showcased in rows 25 and
    // 26.
    auto section = showcasing(43);
    // Even and odd go by rank, not by the zero-based row: row 7 holds rank 8 and is even, row 8
    // holds rank 9 and is odd. The local player and the compare player share one name and one
    // style, whatever their ranks.
    struct Case {
        std::size_t row;
        const char* name;
        std::int32_t style;
    } cases[] = {{7, "LDLeaderboardScoreCellEven", 3},
                 {8, "LDLeaderboardScoreCellOdd", 2},
                 {25, "LDLeaderboardScoreCellLocalPlayer", 4},
                 {26, "LDLeaderboardScoreCellLocalPlayer", 4}};
    for (const Case& c : cases) {
        EXPECT_EQ(section->tableViewReuseIdentifierForRow(table, int(c.row)), c.name) << c.row;
        auto cell = cellAt(section, c.row);
        ASSERT_TRUE(cell) << c.row;
        // `rfind` from position 0 can match only at the start, so this is a prefix test. The
        // cell's own identifier may go on after the name that the section gives for the row.
        EXPECT_EQ(cell->reuseIdentifier().rfind(c.name, 0), 0u) << cell->reuseIdentifier();
        EXPECT_EQ(cell->leaderboardCellStyles(), (std::vector<std::int32_t>{c.style})) << c.row;
        auto contents = std::dynamic_pointer_cast<LDLeaderboardCellContents>(cell->contents());
        ASSERT_TRUE(contents) << c.row;
        // The contents are told the size of the whole leaderboard, not the 25 scores on display.
        EXPECT_EQ(contents->totalScores(), 60u);
    }
}

TEST_F(LDLeaderboardSectionCellsTest, ShowcasedRowsAreSetOffByEdgesGapsAndInsets) {
    // A row gets an edge where the ranks break off. Row 24 holds rank 25 and the next row rank 40,
    // so it has a bottom edge in both cases. Rank 43 does not follow 40, so rows 25 and 26 each
    // have both edges; rank 41 does, so the two rows form one block with only its outer edges.
    struct Case {
        std::uint32_t compareRank;
        std::int32_t edges[3][2]; // top and bottom of rows 24, 25 and 26
        // A plain row is 44 high and a row with a top edge 7 more, which makes 51. With a compare
        // rank of 41, row 26 has no top edge and stays at 44; a bottom edge adds nothing.
        double heights[3];
    } cases[] = {
        {43, {{0, 1}, {1, 1}, {1, 1}}, {44, 51, 51}},
        {41, {{0, 1}, {1, 0}, {0, 1}}, {44, 51, 44}},
    };
    for (const Case& c : cases) {
        auto section = showcasing(c.compareRank);
        // 25 displayed scores and two showcased ones. The show-more row is not an item and is not
        // counted here.
        ASSERT_EQ(section->sectionItemCountInTableView(table), 27);
        for (std::size_t k = 0; k < 3; ++k) {
            std::size_t row = 24 + k;
            auto cell = cellAt(section, row);
            ASSERT_TRUE(cell);
            EXPECT_EQ(cell->topEdgeStyle(), c.edges[k][0]) << c.compareRank << " row " << row;
            EXPECT_EQ(cell->bottomEdgeStyle(), c.edges[k][1]) << c.compareRank << " row " << row;
            EXPECT_EQ(section->tableViewHeightForRowAtIndexPath(table, {0, row}), c.heights[k])
                << c.compareRank << " row " << row;
            // The content's 7 points equal the 5 by which the background is moved down plus the 2
            // of its border. At a bottom edge the background inset is negative, so the background
            // reaches 2 points past the cell. These numbers have to change together.
            EXPECT_EQ(cell->contentInsets().top, c.edges[k][0] ? 7.0 : 0.0);
            EXPECT_EQ(cell->backgroundInsets().top, c.edges[k][0] ? 5.0 : 0.0);
            EXPECT_EQ(cell->backgroundInsets().bottom, c.edges[k][1] ? -2.0 : 0.0);
            ASSERT_TRUE(cell->cellBackgroundView());
            EXPECT_EQ(cell->cellBackgroundView()->borderInsets(),
                      (DwEdgeInsets{c.edges[k][0] ? 2.0 : 0.0, 0, c.edges[k][1] ? 2.0 : 0.0, 0}));
        }
    }
    // On a pad the same row with both edges is 53 high, although its top content inset falls from
    // 7 to 5. The phone's sum of 44 and the inset therefore does not carry over.
    SysScreen::setUserInterfaceIdiom(SysUserInterfaceIdiom::pad);
    auto section = showcasing(43);
    EXPECT_EQ(section->tableViewHeightForRowAtIndexPath(table, {0, 25}), 53.0);
    EXPECT_EQ(cellAt(section, 25)->contentInsets().top, 5.0);
}

TEST_F(LDLeaderboardSectionCellsTest, TheHeaderRowTellsWhyAColumnIsEmpty) {
    auto failed = LDTestLeaderboard(0, 0, 0);
    // This leaderboard has no scores either, yet the header must speak of the failed load, so the
    // error has to be looked at before the empty count.
    failed->setError(userErrorForCodeUnderlyingError(3));
    auto friends = LDTestLeaderboard(0, 0, 0, LDLeaderboardPlayerScope::FriendsOnly);
    struct Case {
        const char* what;
        std::vector<Ref<LDSparseLeaderboard>> leaderboards;
        // The friends scope has a text of its own only with uppercase titles: the same empty
        // leaderboard gives NO_FRIEND_SCORES_UPPERCASE with them and NO_SCORES without.
        bool uppercase;
        const char* key;
    } cases[] = {
        {"no leaderboard yet", {}, false, "LOADING_SCORES"},
        {"failed", {failed}, true, "UNABLE_TO_LOAD_UPPERCASE"},
        {"failed", {failed}, false, "UNABLE_TO_LOAD"},
        {"no friends' scores", {friends}, true, "NO_FRIEND_SCORES_UPPERCASE"},
        {"no scores", {friends}, false, "NO_SCORES"},
    };
    for (const Case& c : cases) {
        auto section = sectionWith<LDGlobalLeaderboardSection>(c.leaderboards);
        section->setUsesUppercaseTitles(c.uppercase);
        // The top cap title is off, so this header row is there only because the column has no
        // rows to show.
        ASSERT_TRUE(section->tableViewIsHeaderRow(table, 0));
        auto cell = cellAt(section, 0);
        ASSERT_TRUE(cell) << c.what;
        ASSERT_EQ(cell->contentsArray().size(), 1u);
        auto header = std::dynamic_pointer_cast<LDSectionHeader>(cell->contentsArray()[0]);
        ASSERT_TRUE(header);
        EXPECT_EQ(header->primaryText(), LDLocalizedString(c.key)) << c.what;
        // As the single row of its group, the header takes both the top and the bottom.
        EXPECT_EQ(cell->leaderboardSectionLocations()->at(0), Location::alone);
        EXPECT_EQ(section->tableViewHeightForRowAtIndexPath(table, {0, 0}), 32.0);
        // The header cell keeps its own contents when asked to prepare them.
        Ref<SysView> kept = make<SysView>(DwRect{});
        EXPECT_EQ(section->tableViewPrepareContentsForCellAtIndexPath(table, kept, cell, {0, 0}), kept);
    }
    // The number of columns belongs to the kind of section, not to its leaderboards, so an empty
    // list still gives two headers.
    auto dual = sectionWith<LDDualLeaderboardSection>({});
    auto cell = cellAt(dual, 0);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->contentsArray().size(), 2u) << "one header per column";
    EXPECT_EQ(cell->reuseIdentifier(), "LDLeaderboardHeaderCell-2-0-0");
}

TEST_F(LDLeaderboardSectionCellsTest, TheShowMoreRowSaysLoadingOrHowManyMoreItShows) {
    // The text depends on how many ranks are left after the 25 on display. Of 120 ranks 95 are
    // left, so a further batch of 25 is offered; of 40 only 15 are left, less than a batch, so the
    // row offers all of them. Loading state 1, a load under way, overrides both.
    struct Case {
        std::uint32_t ranked;
        int loadingState;
        std::string text;
    } cases[] = {
        {120, 2,
         SysFormat(LDLocalizedString("SHOW_X_MORE_CELL_IN_LEADERBOARD_FORMAT"), LDFormattedStringFromInteger(25))},
        {40, 2, LDLocalizedString("SHOW_ALL")},
        {120, 1, LDLocalizedString("LOADING")},
    };
    for (const Case& c : cases) {
        auto section = sectionWith<LDGlobalLeaderboardSection>({LDTestLeaderboard(c.ranked, 50, 0)});
        section->setLoadingState(c.loadingState);
        ASSERT_TRUE(section->tableViewCellForRowAtIndexPath(table, {0, 25}));
        ASSERT_TRUE(section->statusView());
        EXPECT_EQ(section->statusView()->primaryText(), c.text) << c.ranked;
    }
}

TEST_F(LDLeaderboardSectionCellsTest, AShorterColumnSaysWhyItEndsAndExtendsItsBorder) {
    auto friends = LDTestLeaderboard(3, 3, 0, LDLeaderboardPlayerScope::FriendsOnly);
    auto section = sectionWith<LDDualLeaderboardSection>({friends, LDTestLeaderboard(60, 50, 0)});
    // Column 1 displays 25 scores and the friends column 3, so column 1 sets the number of rows
    // and the friends column is empty from row 3 on.
    ASSERT_EQ(section->tallestColumnInTableView(table), 1);
    // Row 3 is the first empty row of the friends column and row 4 the second, where the message
    // belongs. Column 1 still has a score in both rows.
    auto gap = cellAt(section, 4);
    ASSERT_TRUE(gap);
    ASSERT_EQ(gap->contentsArray().size(), 2u);
    auto friendContents = std::dynamic_pointer_cast<LDLeaderboardCellContents>(gap->contentsArray()[0]);
    ASSERT_TRUE(friendContents);
    EXPECT_FALSE(friendContents->score());
    EXPECT_EQ(friendContents->placeholderString(), LDLocalizedString("LEADERBOARD_PLACEHOLDER_GAP_FRIENDS_MESSAGE"));
    EXPECT_FALSE(std::dynamic_pointer_cast<LDLeaderboardCellContents>(cellAt(section, 3)->contentsArray()[0])
                     ->placeholderString())
        << "only the second empty row";
    EXPECT_EQ(gap->leaderboardBorderStyles(), (std::vector<std::int32_t>{3, 0}))
        << "the empty column extends both ways";
    EXPECT_EQ(cellAt(section, 0)->leaderboardSectionLocations(), (std::vector<Location>{Location::top, Location::top}));
}

/// Shows `section` in a table screen on `driver`'s window once its columns have loaded `items` rows and their
/// players, and writes pictures of its top and its bottom.
void showLoaded(SysUIDriver& driver, const Ref<LDLeaderboardSection>& section, int items, const std::string& name) {
    auto source = make<LDSectionArrayDataSource>();
    source->setContentSections({section});
    auto screen = make<LDTableViewControllerV2>();
    screen->setRetainedSectionDataSource(source);
    // Nothing here asks the section to refresh; the load comes from the screen being set up and
    // shown in the window.
    driver.window()->setRootViewController(make<SysNavigationController>(screen));
    driver.runMainQueue();
    // A failed ASSERT returns from this helper only, not from the test that called it, and it
    // compiles only because the helper returns void.
    ASSERT_TRUE(LDRunMainUntil([&] {
        driver.runMainQueue();
        return !section->leaderboards().empty() && section->sectionItemCountInTableView(screen->ldTableView()) == items;
    }));
    // Names arrive apart from the scores, so they need a wait of their own. With 26 items the
    // second ID is that of rank 25, the last displayed score; the 26th item is the showcased local
    // player, whose rank is not 26.
    ASSERT_TRUE(LDRunMainUntil([&] {
        return section->playerDisplayNameForPlayerID(LDRankedPlayerID(1)) &&
               section->playerDisplayNameForPlayerID(LDRankedPlayerID(std::uint32_t(items) - 1));
    }));
    driver.runMainQueue();
    Ref<LDTableView> shown = screen->ldTableView();
    ASSERT_TRUE(shown);
    // Rows drawn before the names came would still lack them. The reload discards those rows and
    // the layout builds new ones at once, so that row 0 has a cell to look up.
    shown->reloadData();
    shown->layoutIfNeeded();
    auto first = std::dynamic_pointer_cast<LDLeaderboardCell>(shown->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(first);
    // The list is read because a dual section has one content view per column; `columns[0]` is
    // then the friends column.
    std::vector<Ref<SysView>> columns = first->contentsArray();
    ASSERT_FALSE(columns.empty());
    auto contents = std::dynamic_pointer_cast<LDLeaderboardCellContents>(columns[0]);
    ASSERT_TRUE(contents);
    ASSERT_TRUE(contents->score());
    EXPECT_EQ(contents->score()->rank(), 1);
    EXPECT_TRUE(contents->displayName()) << "the players arrived before the rows were drawn again";
    driver.savePNG(std::filesystem::path(LUDORA_BUILD_BINARY_DIR) / (name + "-top.png"));
    // Scrolls to the end. Content 1000 high in a view of 480 gives an offset of 520; content
    // shorter than the view would give a negative offset, which `max` turns into 0.
    shown->setContentOffset({0, std::max(0.0, shown->contentSize().height - shown->bounds().size.height)});
    // The rows at the new offset need a layout before the second picture is taken.
    shown->layoutIfNeeded();
    driver.runMainQueue();
    driver.savePNG(std::filesystem::path(LUDORA_BUILD_BINARY_DIR) / (name + "-bottom.png"));
}

TEST_F(LDLeaderboardSectionCellsTest, LoadedLeaderboardsAsTheTableShowsThem) {
    // A local rank of 90 is past the 25 displayed scores and adds one showcased row, hence the 26
    // items awaited below. In the dual section the global column reaches that number, as there are
    // only 4 friends.
    serve({.ranked = 130, .localRank = 90, .friends = 4});
    {
        // Each driver has its own block, so the phone's driver is destroyed before the tablet's is
        // made.
        SysUIDriver driver;
        auto section = make<LDGlobalLeaderboardSection>(game());
        section->setUsesTopCapTitle(false);
        showLoaded(driver, section, 26, "leaderboard-section");
    }
    {
        SysUIDriver driver(SysUIDevice::tablet);
        auto section = make<LDDualLeaderboardSection>(game());
        section->setUsesTopCapTitle(false);
        showLoaded(driver, section, 26, "leaderboard-dual-section");
    }
}
