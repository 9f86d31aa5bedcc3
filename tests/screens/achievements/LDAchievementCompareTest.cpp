/*
 * Checks the achievement comparison, from its data source and cells up to the whole screen,
 * against answers that each test hands to serve(). The fixture pairs the local player's record
 * with a friend's for the same game and gives both to one section, which tests of the rows load
 * through refresh() and read through row(). Tests of the screen build their own controller from
 * the same two records and find its sections in a fixed order: friend header, local header,
 * comparison. Answers arrive asynchronously, so these tests run the main queue until a completion
 * or a row count shows that the data is there.
 */
#include "screens/achievements/LDAchievementsFixture.h"

#include "ludora/host/device/SysScreen.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/host/ui/SysNavigationController.h"
#include "ludora/host/ui/SysTableViewCell.h"
#include "ludora/host/ui/SysUIDriver.h"
#include "ludora/look/text/LDTextElement.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/screens/achievements/LDAchievementCompareCellContent.h"
#include "ludora/screens/achievements/LDAchievementCompareHeaderCellContents.h"
#include "ludora/screens/achievements/LDAchievementCompareHeaderDataSourceSection.h"
#include "ludora/screens/achievements/LDAchievementCompareSectionHeader.h"
#include "ludora/screens/achievements/LDAchievementCompareViewControllerPrivate.h"
#include "ludora/screens/achievements/LDAchievementCompareViewSectionDataSource.h"
#include "ludora/tables/LDBackgroundView.h"
#include "ludora/tables/LDSectionArrayDataSource.h"
#include "ludora/tables/LDTableView.h"

namespace ludora {
namespace {

constexpr const char* friendID = "G:kim";

// Adds a friend and a comparison section to the base fixture. The section is used on its own, with
// no table, so its results can be read without any layout.
class LDAchievementCompareTest : public LDAchievementScreensTest {
protected:
    void SetUp() override {
        LDAchievementScreensTest::SetUp();
        kim = make<LDPlayer>(playerRecord(friendID, "Kim"));
        // The friend's record is made for the same game as the local one; the comparison sets two
        // players' progress in one game side by side.
        friendRecord = LDGameRecord::gameRecordForPlayerGame(kim, game);
        section = make<LDAchievementCompareViewSectionDataSource>();
        section->setGameRecord(localRecord());
        section->setFriendRecord(friendRecord);
        background = make<LDBackgroundView>(DwRect{0, 0, 320, 400});
        // The section writes its status text to this view, which is where the test of empty and
        // failed loads reads it.
        section->setBgView(background);
    }

    // Loads the section and returns the error from its completion handler, null on success. The
    // handler stores the error before it raises the flag, so the wait cannot end with the result
    // still unset.
    Ref<SysError> refresh() {
        bool done = false;
        Ref<SysError> got;
        section->refreshDataWithCompletionHandlerAndError([&](const Ref<SysError>& error) {
            got = error;
            done = true;
        });
        EXPECT_TRUE(LDRunMainUntil([&] { return done; }));
        return got;
    }

    // Asks the section for the item at an index and then for that item's contents, passing null
    // for the table. The result is null if the contents are of another class.
    Ref<LDAchievementCompareCellContent> row(int index) {
        return std::dynamic_pointer_cast<LDAchievementCompareCellContent>(
            section->tableViewPrepareContentsForItem(nullptr, nullptr, section->tableViewItemAtIndex(nullptr, index)));
    }

    Ref<LDPlayer> kim;
    Ref<LDGameRecord> friendRecord;
    Ref<LDAchievementCompareViewSectionDataSource> section;
    Ref<LDBackgroundView> background;
};

TEST_F(LDAchievementCompareTest, EachRowChecksThePlayersWhoCompletedIt) {
    // The second argument of describe() is the points and the fourth hides the achievement. The
    // local player has finished "first" and is halfway through "second"; the friend has finished
    // "first", "third" and the hidden "secret".
    serve({.descriptions = {describe("first", 0), describe("second", 1), describe("third", 25),
                            describe("secret", 5, true)},
           .achievements = {{LDBoardsLocalPlayerID, {progress("first", 100), progress("second", 50)}},
                            {friendID, {progress("first", 100), progress("third", 100), progress("secret", 100)}}}});
    EXPECT_FALSE(refresh());
    ASSERT_EQ(section->sectionItemCountInTableView(nullptr), 4) << "every achievement, hidden ones too";
    ASSERT_EQ(section->sectionContentRowCountInTableView(nullptr), 4);
    Ref<SysImage> check = LDUITheme::sharedTheme()->image(LDThemeImage::achievementsCompareCheckMark);
    // The checks follow each player's own completion, but the words follow the local player's.
    // "third" has the friend's check and still reads "third to do", and "secret" stays masked with
    // an empty description although the friend has earned it. Points of 0, 1 and 25 take three
    // different string keys.
    struct Case {
        int index;
        bool mine, theirs;
        std::string title, description, points;
    } cases[] = {
        {0, true, true, "first title", "first done", localized("ACHIEVEMENT_POINTS_ZERO", "0")},
        {1, false, false, "second title", "second to do", localized("ACHIEVEMENT_POINTS_SINGULAR", "1")},
        {2, false, true, "third title", "third to do", localized("ACHIEVEMENT_POINTS_PLURAL", "25")},
        {3, false, true, LDLocalizedString("HIDDEN"), "", localized("ACHIEVEMENT_POINTS_PLURAL", "5")},
    };
    for (const Case& c : cases) {
        Ref<LDAchievementCompareCellContent> view = row(c.index);
        ASSERT_TRUE(view);
        EXPECT_EQ(view->imageCheck0() != nullptr, c.mine) << c.index;
        EXPECT_EQ(view->imageCheck1() != nullptr, c.theirs) << c.index;
        // Images are compared by identity with the theme's check mark. Where both players have
        // one, the local player's is the one compared; a row with neither has nothing to compare.
        if (c.mine || c.theirs) {
            EXPECT_EQ(c.mine ? view->imageCheck0() : view->imageCheck1(), check);
        }
        EXPECT_EQ(view->lineAtIndex(0)->text().value_or(""), c.title) << c.index;
        EXPECT_EQ(view->lineAtIndex(1)->text().value_or(""), c.description) << c.index;
        EXPECT_EQ(view->lineAtIndex(2)->text().value_or(""), c.points) << c.index;
    }
    // "second" stands at 50 percent for the local player, yet its picture is the not-started icon:
    // the comparison shows no partial progress.
    EXPECT_EQ(row(1)->image(), LDUITheme::sharedTheme()->image(LDThemeImage::achievementsNotStartedIcon));
}

TEST_F(LDAchievementCompareTest, WithoutDescriptionsThereAreNoRowsAndAnyFailureShows) {
    // Both passes serve no descriptions, so the rows and the header are absent either way. What
    // differs is the error handed back and the status text on the background.
    for (bool failing : {false, true}) {
        Served served;
        // The failure is placed on the games-played request, not on one for achievements, so this
        // also shows that an error there reaches the section's completion handler.
        if (failing)
            served.failures = {{"ld-get-games-played", 3}};
        serve(served);
        EXPECT_EQ(refresh() != nullptr, failing);
        EXPECT_EQ(section->sectionItemCountInTableView(nullptr), 0);
        EXPECT_FALSE(section->sectionHeaderViewInTableView(nullptr));
        EXPECT_EQ(background->status(), LDLocalizedString(failing ? "UNABLE_TO_LOAD_ACHIEVEMENTS" : "NO_ACHIEVEMENTS"));
    }
}

TEST_F(LDAchievementCompareTest, RowsPlaceTheChecksAndPointsOverTheirColumns) {
    auto view = make<LDAchievementCompareCellContent>();
    view->setFrame({0, 0, 320, 61});
    // Three lines: title, description and points. There is no percentage line as in the plain
    // achievement cell.
    EXPECT_EQ(view->lines().size(), 3u);
    // The friend's check is centred at 252 + 8 = 260 and the local player's at 292 + 8 = 300. The
    // header's columns, tested further down, are centred at 260.5 and 299.5, so a change to either
    // layout has to be matched in the other.
    EXPECT_EQ(LDAchievementCompareCellContent::friendCheckRect(view->bounds()), (DwRect{252, 31, 16, 16}));
    EXPECT_EQ(LDAchievementCompareCellContent::localCheckRect(view->bounds()), (DwRect{292, 31, 16, 16}));
    view->setTextForLine("25 points", LDAchievementCellContent::points);
    // The rectangle is passed by reference and the cell moves it. The points end up centred at
    // 280, midway between the checks at 260 and 300, and start at 8, above the checks at 31.
    DwRect points;
    view->drawLineIndexInRectHighlighted(LDAchievementCellContent::points, points, false);
    EXPECT_DOUBLE_EQ(points.midX(), 280);
    EXPECT_EQ(points.origin.y, 8);
    DwRect title{10, 10, 200, 20};
    view->drawLineIndexInRectHighlighted(LDAchievementCellContent::title, title, false);
    EXPECT_EQ(title, (DwRect{10, 10, 200, 20})) << "the title keeps its width";
    // The inset of 82 ends the text at 320 - 82 = 238, just short of the header's left strip,
    // which starts at 240.
    EXPECT_EQ(view->contentInsets(), (DwEdgeInsets{6, 6, 6, 82}));
}

TEST_F(LDAchievementCompareTest, HeaderRowsTellTheLocalPlayerByIdentityAndPickTheirSummaryKey) {
    auto contents = make<LDAchievementCompareHeaderCellContents>();
    contents->setPlayer(LDLocalPlayer::localPlayer());
    EXPECT_TRUE(contents->isLocalPlayerRow());
    // This player has the local player's identifier but is another object, so a comparison by
    // identifier would wrongly pass here.
    contents->setPlayer(make<LDPlayer>(playerRecord(LDBoardsLocalPlayerID, "Me")));
    EXPECT_FALSE(contents->isLocalPlayerRow()) << "an equal player is drawn as the friend";

    // The key joins a form for the achievements with a form for the points. With no achievements
    // it is ZERO_ZERO whatever the points are, as the first case shows with 0 and 10.
    struct Case {
        std::uint32_t achievements, points;
        const char* key;
    } cases[] = {
        {0, 10, "ACHIEVEMENTS_1_POINTS_2_ZERO_ZERO"},        {1, 0, "ACHIEVEMENTS_1_POINTS_2_SINGULAR_ZERO"},
        {1, 1, "ACHIEVEMENTS_1_POINTS_2_SINGULAR_SINGULAR"}, {1, 7, "ACHIEVEMENTS_1_POINTS_2_SINGULAR_PLURAL"},
        {3, 1, "ACHIEVEMENTS_1_POINTS_2_PLURAL_SINGULAR"},   {3, 0, "ACHIEVEMENTS_1_POINTS_2_PLURAL_ZERO"},
        {3, 40, "ACHIEVEMENTS_1_POINTS_2_PLURAL_PLURAL"},
    };
    // EXPECT_STREQ compares the characters; EXPECT_EQ on two C strings would compare their
    // addresses.
    for (const Case& c : cases)
        EXPECT_STREQ(LDAchievementCompareHeaderCellContents::summaryKey(c.achievements, c.points), c.key);
}

TEST_F(LDAchievementCompareTest, TheHandsetHeaderCutsItsColumnsFromTheRight) {
    SysUIDriver driver;
    // Cutting from the right edge of 320 leaves a margin of 2, so the local column ends at 318 and
    // starts at 318 - 37 = 281. A strip of 2 starts at 279, the friend's column at 279 - 37 = 242
    // and the last strip at 240.
    auto columns = LDAchievementCompareSectionHeader::columnsForRect({0, 0, 320, 42});
    EXPECT_EQ(columns.me, (DwRect{281, 0, 37, 42}));
    EXPECT_EQ(columns.rightStrip, (DwRect{279, 0, 2, 42}));
    EXPECT_EQ(columns.friendColumn, (DwRect{242, 0, 37, 42}));
    EXPECT_EQ(columns.leftStrip, (DwRect{240, 0, 2, 42}));

    auto header = make<LDAchievementCompareSectionHeader>();
    header->setTheme(LDUITheme::sharedTheme());
    header->setFrame({0, 0, 320, 42});
    // The header is in no window here, so the layout is forced before the label frames are read.
    header->layoutIfNeeded();
    ASSERT_TRUE(header->friendLabel() && header->meLabel());
    EXPECT_FALSE(header->cellSeparatorViewLeft()) << "separators are the tablet's";
    EXPECT_EQ(header->meLabel()->text(), LDLocalizedString("ME_TEXT_IN_COMPARE_ACHIEVEMENT_SCREEN"));
    // The label's bottom edge is 5 points above the header's, at 42 - 5 = 37.
    EXPECT_DOUBLE_EQ(header->meLabel()->frame().maxY(), 37);
    EXPECT_EQ(header->friendLabel()->frame().origin.x, 242);
}

TEST_F(LDAchievementCompareTest, TheScreenShowsBothHeadersOverTheComparison) {
    SysUIDriver driver;
    serve({.descriptions = {describe("first")},
           .achievements = {{friendID, {progress("first", 100)}}},
           .records = {{LDBoardsLocalPlayerID, recordFor(0, 0)}, {friendID, recordFor(1, 10)}}});
    auto screen = make<LDAchievementCompareViewControllerPrivate>(localRecord(), friendRecord);
    // Asking for the view loads it, which comes before the sections are read.
    screen->view();
    auto source = std::dynamic_pointer_cast<LDSectionArrayDataSource>(screen->retainedSectionDataSource());
    ASSERT_TRUE(source);
    auto sections = source->contentSections();
    // The order matters beyond this test: the heights below and the index paths in later tests
    // address these sections by number.
    ASSERT_EQ(sections.size(), 3u);
    EXPECT_EQ(sections[0], screen->achievementCompareFriendHeaderViewSection());
    EXPECT_EQ(sections[1], screen->achievementCompareMeHeaderViewSection());
    EXPECT_EQ(sections[2], screen->achievementCompareViewSection());
    EXPECT_FALSE(screen->achievementViewSection()) << "the compare screen has no plain achievement section";
    EXPECT_EQ(screen->achievementCompareFriendHeaderViewSection()->gameRecord(), friendRecord);

    // The handler's error is ignored here; success is judged from the refreshed record and the row
    // count that follow.
    bool done = false;
    screen->_ldUpdateContentsWithCompletionHandlerAndError([&](const Ref<SysError>&) { done = true; });
    ASSERT_TRUE(LDRunMainUntil([&] { return done; }));
    EXPECT_EQ(friendRecord->achievements(), 1u) << "both records were refreshed";
    // Only the comparison has a header with labels, and its 42 is the height the column layout was
    // tested with. The friend's section has 20 above it and the local player's has none, so the
    // two player rows stand together.
    EXPECT_EQ(screen->tableViewHeightForHeaderInSection(screen->tableView(), 0), 20.0);
    EXPECT_EQ(screen->tableViewHeightForHeaderInSection(screen->tableView(), 1), 0.0);
    EXPECT_EQ(screen->tableViewHeightForHeaderInSection(screen->tableView(), 2), 42.0)
        << "the comparison's header, which labels the check columns";
    EXPECT_EQ(screen->achievementCompareViewSection()->sectionItemCountInTableView(nullptr), 1);
    EXPECT_TRUE(LDUITheme::sharedTheme()->font(LDThemeFont::gameHeaderFontOfSize, 24))
        << "the display face for the tokens' points is held while the screen lives";
}

TEST_F(LDAchievementCompareTest, OnTheHandsetTheColumnLabelsStandOverTheChecks) {
    SysUIDriver driver;
    serve({.descriptions = {describe("first"), describe("second")},
           .achievements = {{friendID, {progress("first", 100)}}},
           .records = {{LDBoardsLocalPlayerID, recordFor(0, 0)}, {friendID, recordFor(1, 10)}}});
    auto screen = make<LDAchievementCompareViewControllerPrivate>(localRecord(), friendRecord);
    driver.window()->setRootViewController(make<SysNavigationController>(screen));
    driver.advance(1);
    // The condition advances the driver itself on each poll, so the interface keeps moving while
    // the answers are awaited. Two items mean that both descriptions have been loaded.
    ASSERT_TRUE(LDRunMainUntil([&] {
        driver.advance(0.1);
        return screen->achievementCompareViewSection()->sectionItemCountInTableView(nullptr) == 2;
    }));
    driver.advance(1);
    std::vector<DwRect> labels;
    for (const char* key : {"FRIEND", "ME_TEXT_IN_COMPARE_ACHIEVEMENT_SCREEN"}) {
        Ref<SysView> label = driver.find(LDLocalizedString(key));
        ASSERT_TRUE(label) << key;
        // A null target view converts to window coordinates. Labels and row have different
        // parents, so their frames could not be compared directly.
        labels.push_back(label->convertRectToView(label->bounds(), nullptr));
    }
    Ref<SysTableView> table = screen->tableView();
    // Section 2 is the comparison, after the two player headers, and this is its first row.
    Ref<SysTableViewCell> first = table->cellForRowAtIndexPath({2, 0});
    ASSERT_TRUE(first);
    DwRect row = first->convertRectToView(first->bounds(), nullptr);
    for (const DwRect& label : labels) {
        EXPECT_GT(label.size.height, 10) << "a whole line of text";
        EXPECT_LE(label.maxY(), row.minY()) << "above the first row";
        // The header above the first row is 42 high, so a label starting higher than that would
        // lie outside it.
        EXPECT_GT(label.minY(), row.minY() - 42) << "within the comparison's header";
    }
    // The added 1 lets the two labels touch or overlap by less than a point.
    EXPECT_LT(labels[0].maxX(), labels[1].minX() + 1) << "the friend's column left of the local player's";
}

TEST_F(LDAchievementCompareTest, OnAWideTableEachPlayerStillHasOneHeaderRow) {
    SysUIDriver driver(SysUIDevice::tablet);
    auto screen = make<LDAchievementCompareViewControllerPrivate>(localRecord(), friendRecord);
    driver.window()->setRootViewController(screen);
    driver.advance(1);
    const Ref<LDTableView>& table = screen->ldTableView();
    ASSERT_TRUE(table);
    // Without this the test would prove nothing: on a table with one column by default, a header
    // row has one column anyway.
    ASSERT_GE(table->defaultColumnCount(), 2) << "a table wide enough for rows side by side";
    // Sections 0 and 1 are the friend's and the local player's header rows. Each must span the
    // table; otherwise two or more columns would share its width.
    for (std::size_t section : {0u, 1u})
        EXPECT_EQ(screen->columnCountForTableViewRowAtIndexPath(table, SysIndexPath{section, 0}), 1) << section;
}

} // namespace
} // namespace ludora
