/*
 * Drives the list of a game's leaderboard categories by calling its table, update and button
 * methods directly, without a user's touch. A test makes the list with listFor, scripts the
 * daemon's answer with serve, runs update to its end and then reads cells, sections, status texts
 * or the selection. An aggregate leaderboard puts an overall row in section 0 and moves the
 * categories to section 1, which is why index paths differ between tests. The application launcher
 * and the usage counters are global, so the play test compares counts relatively and takes its
 * launcher away.
 */
#include "players/support/LDBoardsFixture.h"

#include "ludora/controls/LDMultilineCellContentView.h"
#include "ludora/core/LDLocalization.h"
#include "ludora/core/records/LDGameInternal.h"
#include "ludora/core/records/LDLeaderboardCategoryInternal.h"
#include "ludora/host/base/SysApplication.h"
#include "ludora/host/base/SysFormat.h"
#include "ludora/host/ui/SysNavigationItem.h"
#include "ludora/look/text/LDTextElement.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/multiplayer/LDUsageCounters.h"
#include "ludora/players/LDGame.h"
#include "ludora/players/LDLeaderboardCategory.h"
#include "ludora/screens/leaderboards/LDLeaderboardCategoryPopoverDelegate.h"
#include "ludora/screens/leaderboards/LDLeaderboardCategoryViewController.h"
#include "ludora/tables/LDBackgroundView.h"
#include "ludora/tables/LDTableView.h"
#include "ludora/tables/LDTableViewCell.h"

#include <gtest/gtest.h>

using namespace ludora;

namespace {

Ref<LDGame> gameWith(bool aggregate, std::optional<std::string> bundle = "org.example.four") {
    auto record = make<LDGameInternal>();
    record->hasAggregateLeaderboard = aggregate;
    record->bundleIdentifier = std::move(bundle);
    return make<LDGame>(record);
}

// The four numbers form two pairs, the overall rank with its count and the rank among friends with
// the friend count. The title is made from the identifier, so "moves" can be recognised in a cell
// as "Title moves".
Ref<LDLeaderboardCategoryInternal> categoryRecord(std::string identifier, std::uint32_t rank, std::uint32_t count,
                                                  std::uint32_t friendRank = 0, std::uint32_t friends = 0) {
    auto record = LDLeaderboardCategoryInternal::internalRepresentation();
    record->categoryID = identifier;
    record->localizedTitle = "Title " + identifier;
    record->overallRank = rank;
    record->overallRankCount = count;
    record->rankAmongFriends = friendRank;
    record->friendCount = friends;
    return record;
}

// Expects a cell of the LDTableViewCell kind with multiline contents. Both casts are used
// unchecked, so a cell of another kind would crash the test and not fail an expectation.
std::string lineOf(const Ref<SysTableViewCell>& cell, std::size_t line) {
    auto contents = std::dynamic_pointer_cast<LDMultilineCellContentView>(
        std::dynamic_pointer_cast<LDTableViewCell>(cell)->contents());
    return contents->lineAtIndex(line)->text().value_or("");
}

// Removes spaces only, so a label that holds a single blank compares equal to one without text.
std::string blank(std::string text) {
    std::erase(text, ' ');
    return text;
}

// Records taps in order. A null category and one without an identifier both become nullopt, so the
// list of touches does not tell these two apart.
struct Touches : LDLeaderboardCategoryPopoverDelegate {
    std::vector<std::optional<std::string>> touched;
    void tableViewPopoverLeaderboardCategoryTouched(const Ref<SysTableView>&,
                                                    const Ref<LDLeaderboardCategory>& category) override {
        touched.push_back(category ? category->categoryID() : std::nullopt);
    }
};

class LDLeaderboardCategoryViewControllerTest : public LDBoardsTest {
protected:
    Ref<LDLeaderboardCategoryViewController> listFor(const Ref<LDGame>& game) {
        auto list = make<LDLeaderboardCategoryViewController>(game, nullptr);
        // The result is dropped; the call is there to have the view made before a test reaches for
        // its table.
        list->view();
        return list;
    }
    void serve(std::vector<Ref<LDLeaderboardCategoryInternal>> records) {
        // The records are captured by value because the script runs later, after serve has
        // returned. Each request gets the same answer until another script replaces this one.
        daemon->setScript([records](LDScriptedDaemon& d, const LDScriptedDaemon::Request& r) {
            d.answer(r, LDAnswerOfRecords(records));
        });
    }
    /// Runs a content update to its end; answers its error.
    Ref<SysError> update(const Ref<LDLeaderboardCategoryViewController>& list) {
        // The handler writes to these locals by reference, so update must not return before it has
        // run; the wait below sees to that. If the wait gives up, the expectation fails but the
        // call still returns a null error, so a null result means success only when the wait held.
        bool done = false;
        Ref<SysError> error;
        list->_ldUpdateContentsWithCompletionHandlerAndError([&](const Ref<SysError>& e) {
            error = e;
            done = true;
        });
        EXPECT_TRUE(LDRunMainUntil([&] { return done; }));
        return error;
    }
    // Takes the row before the section, the reverse of how an index path is usually read aloud.
    Ref<SysTableViewCell> cellAt(const Ref<LDLeaderboardCategoryViewController>& list, std::size_t row,
                                 std::size_t section) {
        return list->tableViewCellForRowAtIndexPath(list->ldTableView(), SysIndexPath::forRowInSection(row, section));
    }
};

// Runs the same two categories with and without the overall row. Without it the categories are in
// section 0, with it in section 1, and their order and texts stay the same. "moves" has 80 scores
// but rank 0, so it reads as unranked.
TEST_F(LDLeaderboardCategoryViewControllerTest, OverallRowHasASectionOfItsOwn) {
    serve({categoryRecord("speed", 4, 120), categoryRecord("moves", 0, 80)});
    for (bool aggregate : {false, true}) {
        auto list = listFor(gameWith(aggregate));
        EXPECT_EQ(update(list), nullptr);
        const Ref<LDTableView>& table = list->ldTableView();
        EXPECT_EQ(list->numberOfSectionsInTableView(table), aggregate ? 2u : 1u);
        std::size_t categories = aggregate ? 1 : 0;
        EXPECT_EQ(list->tableViewNumberOfRowsInSection(table, categories), 2u);
        EXPECT_EQ(lineOf(cellAt(list, 1, categories), 1), "Title moves");
        EXPECT_EQ(lineOf(cellAt(list, 1, categories), 2), LDLocalizedString("RANK_NONE"));
        if (!aggregate)
            continue;
        EXPECT_EQ(list->tableViewNumberOfRowsInSection(table, 0), 1u);
        // The load never brings an aggregate category: the overall row shows an empty one.
        Ref<SysTableViewCell> overall = cellAt(list, 0, 0);
        EXPECT_EQ(lineOf(overall, 1), LDLocalizedString("OVERALL_LEADERBOARD_CATEGORY_TITLE"));
        EXPECT_EQ(lineOf(overall, 0), "");
        EXPECT_EQ(lineOf(overall, 2), LDLocalizedString("RANK_NONE"));
    }
}

// A table may ask for the overall cell before an update has run. There is no aggregate category
// then, and the cell has to be built without one.
TEST_F(LDLeaderboardCategoryViewControllerTest, OverallRowBeforeAnyLoadReadsAsEmpty) {
    auto list = listFor(gameWith(true));
    ASSERT_EQ(list->aggregateCategory(), nullptr);
    EXPECT_EQ(lineOf(cellAt(list, 0, 0), 2), LDLocalizedString("RANK_NONE"));
}

// The singular form goes by the size of the board or the circle of friends, not by the rank: rank
// 3 of 1 is singular, 2 of 3 plural. A rank of 0 takes neither form, even with 5 scores on the
// board. Larger numbers are expected with grouping, 1500 as "1,500".
TEST_F(LDLeaderboardCategoryViewControllerTest, RankLinesChooseSingularOrPlural) {
    struct Case {
        std::uint32_t friendRank, friends, rank, count;
        std::string friendLine, rankLine;
    } cases[] = {
        {1, 1, 3, 1, SysFormat(LDLocalizedString("INVITE_ALERT_HEADER_ALIAS_1_GAME_NAME_2_SINGULAR"), "1", "1"),
         SysFormat(LDLocalizedString("RANK_1_LEADERBOARD_SIZE_2_SINGULAR"), "3", "1")},
        {2, 3, 1500, 12000, SysFormat(LDLocalizedString("INVITE_ALERT_HEADER_ALIAS_1_GAME_NAME_2_PLURAL"), "2", "3"),
         SysFormat(LDLocalizedString("RANK_1_LEADERBOARD_SIZE_2_PLURAL"), "1,500", "12,000")},
        {0, 3, 0, 5, "", LDLocalizedString("RANK_NONE")},
    };
    auto list = listFor(gameWith(false));
    for (const Case& c : cases) {
        auto contents = LDMultilineCellContentView::threeLineContentViewWithTheme(LDUITheme::sharedTheme());
        // The contents are configured on their own, with no cell or load, which lets each case
        // choose its numbers freely.
        list->configureCellContentsCategory(
            contents, make<LDLeaderboardCategory>(categoryRecord("x", c.rank, c.count, c.friendRank, c.friends)));
        EXPECT_EQ(contents->lineAtIndex(0)->text().value_or(""), c.friendLine);
        EXPECT_EQ(contents->lineAtIndex(2)->text().value_or(""), c.rankLine);
    }
}

// Three updates run on one list, and the status view fetched at the start is read after each: an
// error sets a text and stops the loading sign, a good answer clears it, and an empty answer sets
// another text without throwing away the category already loaded.
TEST_F(LDLeaderboardCategoryViewControllerTest, LoadedCategoriesClearAnEarlierFailure) {
    auto list = listFor(gameWith(false));
    Ref<LDBackgroundView> status = list->ldTableView()->statusView();
    daemon->setScript([](LDScriptedDaemon& d, const LDScriptedDaemon::Request& r) { d.answer(r, LDAnswerOfError(3)); });
    EXPECT_NE(update(list), nullptr);
    EXPECT_EQ(status->status(), LDLocalizedString("UNABLE_TO_LOAD_LEADERBOARDS"));
    EXPECT_FALSE(status->loading());

    serve({categoryRecord("speed", 4, 120)});
    EXPECT_EQ(update(list), nullptr);
    EXPECT_EQ(list->categories().size(), 1u);
    // A cleared label keeps a blank.
    EXPECT_EQ(blank(status->status()), "");
    EXPECT_EQ(blank(status->info()), "");

    // An empty answer keeps the list it had and says so.
    serve({});
    update(list);
    EXPECT_EQ(list->categories().size(), 1u);
    EXPECT_EQ(status->status(), LDLocalizedString("NO_LEADERBOARDS"));
}

// Popover mode is set before the update, since the update itself selects a row. With no category
// chosen that is the overall row, section 0 row 0.
TEST_F(LDLeaderboardCategoryViewControllerTest, PopoverKeepsTheChosenRowSelectedAndReportsTaps) {
    serve({categoryRecord("speed", 4, 120), categoryRecord("moves", 2, 80)});
    auto list = listFor(gameWith(true));
    auto touches = std::make_shared<Touches>();
    list->setIsInPopover(true);
    list->setDelegate(touches);
    const Ref<LDTableView>& table = list->ldTableView();

    update(list);
    EXPECT_EQ(table->indexPathForSelectedRow(), SysIndexPath::forRowInSection(0, 0));
    // "moves" is the second record served, so it is row 1 of section 1. An identifier that matches
    // no category must clear the selection, or the popover would go on marking the earlier row.
    list->setSelectedCategoryID("moves");
    list->updateSelection();
    EXPECT_EQ(table->indexPathForSelectedRow(), SysIndexPath::forRowInSection(1, 1));
    list->setSelectedCategoryID("gone");
    list->updateSelection();
    EXPECT_FALSE(table->indexPathForSelectedRow());

    // The overall row is reported without an identifier, and this is how the delegate can tell it
    // from a real category.
    list->tableViewDidSelectRowAtIndexPath(table, SysIndexPath::forRowInSection(0, 0));
    list->tableViewDidSelectRowAtIndexPath(table, SysIndexPath::forRowInSection(1, 1));
    EXPECT_EQ(touches->touched, (std::vector<std::optional<std::string>>{std::nullopt, "moves"}));
}

// The list starts with a right bar button. Switching to remove takes it away and switching to play
// puts one back, so the style can be changed at any time after the view is made.
TEST_F(LDLeaderboardCategoryViewControllerTest, BarButtonsDoneAndPlay) {
    auto list = listFor(gameWith(false, ""));
    EXPECT_NE(list->navigationItem()->rightBarButtonItem(), nullptr);
    list->setNavbarStyle(LDCategoryListNavbarStyle::remove);
    EXPECT_EQ(list->navigationItem()->rightBarButtonItem(), nullptr);
    list->setNavbarStyle(LDCategoryListNavbarStyle::play);
    EXPECT_NE(list->navigationItem()->rightBarButtonItem(), nullptr);

    std::vector<std::string> launched;
    // Stands in for launching an application and notes the identifier. Returning true reports the
    // launch as done.
    SysApplication::setApplicationLauncher([&](const std::string& identifier, bool suspended) {
        EXPECT_FALSE(suspended);
        launched.push_back(identifier);
        return true;
    });
    // The counter may already have been raised elsewhere in the process, so the checks use the
    // difference: unchanged after the first tap, one more after the second.
    std::uint64_t before = LDUsageCounters::value("play.leaderboard");
    list->playTapped();
    EXPECT_EQ(LDUsageCounters::value("play.leaderboard"), before);
    auto named = listFor(gameWith(false, "org.example.four"));
    named->playTapped();
    EXPECT_EQ(LDUsageCounters::value("play.leaderboard"), before + 1);
    EXPECT_EQ(launched, std::vector<std::string>{"org.example.four"});
    // The launcher refers to the local list of identifiers and must not outlive it.
    SysApplication::setApplicationLauncher(nullptr);
}

TEST_F(LDLeaderboardCategoryViewControllerTest, ResetForgetsTheSelectedCategory) {
    auto list = listFor(gameWith(false));
    list->setSelectedCategoryID("speed");
    list->_ldResetContents();
    EXPECT_FALSE(list->selectedCategoryID());
}

} // namespace
