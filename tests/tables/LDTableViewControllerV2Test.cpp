/*
 * Runs a table screen inside a simulated UI and checks how it makes cells, routes taps and swipes
 * to columns, refreshes its data and lets go of itself. Two fakes feed it: `Section` supplies rows
 * and records the index paths it is given, and `Source` hands out that section and can hold
 * completion handlers, so a test decides when a load ends. `show()` must run before a test uses
 * `table`; column count and swiping are set before it, so the first cells are built with them.
 * Tests then act through the driver or the screen and read what the fakes recorded.
 */
#include "ludora/tables/LDTableViewControllerV2.h"

#include "ludora/controls/LDInviteButton.h"
#include "ludora/core/LDPreferences.h"
#include "ludora/host/base/SysApplication.h"
#include "ludora/host/base/SysException.h"
#include "ludora/host/base/SysPreferences.h"
#include "ludora/host/ui/SysNavigationController.h"
#include "ludora/host/ui/SysSwipeGestureRecognizer.h"
#include "ludora/host/ui/SysUIDriver.h"
#include "ludora/host/ui/SysWindow.h"
#include "ludora/tables/LDBackgroundView.h"
#include "ludora/tables/LDMultiColumnTableViewCell.h"
#include "ludora/tables/LDTableSection.h"
#include "ludora/tables/LDTableView.h"
#include "ludora/tables/LDTableViewControllerDataSource.h"
#include "tables/support/TablesTestContents.h"

#include <gtest/gtest.h>

namespace ludora {
namespace {

/// Rows of test contents, in as many columns as asked, that note what is done to them.
class Section : public SysObject, public LDTableSection {
public:
    int sectionRowCountInTableView(const Ref<LDTableView>&) override { return rows; }
    std::string tableViewReuseIdentifierForRow(const Ref<LDTableView>&, int) override { return reuse; }
    Ref<SysView> tableViewPrepareContentsForCellAtIndexPath(const Ref<LDTableView>&, const Ref<SysView>& contents,
                                                            const Ref<LDTableViewCell>&,
                                                            const SysIndexPath& path) override {
        prepared.push_back(path);
        // A view handed in goes back unchanged, so a reused cell keeps its contents; a new view is
        // made only when there is none.
        return contents ? contents : make<TablesTestContents>();
    }
    std::optional<int> tableViewNumberOfColumnsForRow(const Ref<LDTableView>&, int) override { return columns; }
    // At a fixed 60 points, a tap 20 points down in a row, as one test makes, lands inside that
    // row.
    double tableViewHeightForRowAtIndexPath(const Ref<LDTableView>&, const SysIndexPath&) override { return 60; }
    void tableViewDidSelectIndexPath(const Ref<LDTableView>&, const SysIndexPath& path) override {
        selected.push_back(path);
    }
    bool answersSwipeToDelete() const override { return swipes; }
    void tableViewDidSwipeToDeleteRow(const Ref<LDTableView>&, const SysIndexPath& path) override {
        deleted.push_back(path);
    }

    int rows = 6;
    int columns = 1;
    // Base identifier. The controller adds the column count for rows of several columns, as in
    // "row3C", and raises when this is empty.
    std::string reuse = "row";
    bool swipes = false;
    // In call order. A path is {section, row} for a plain row and {section, row, column} for a row
    // of several columns.
    std::vector<SysIndexPath> prepared, selected, deleted;
};

/// One section; refreshes finish when the test says so, and the status-view calls are counted.
class Source : public LDTableViewControllerDataSource {
public:
    int numberOfSectionsInTableView(const Ref<LDTableView>&) override { return 1; }
    Ref<LDTableSection> tableViewSectionAtIndex(const Ref<LDTableView>&, int) override { return section; }
    // The handler is kept and not called, so the load stays open until the test runs it. A second
    // refresh before then would replace the first handler.
    void refreshDataWithCompletionHandlerAndError(ErrorHandler handler) override { pending = std::move(handler); }
    void tableViewPrepareExpensiveContentAtIndexPathsWithCompletionHandler(const Ref<LDTableView>&,
                                                                           const std::vector<SysIndexPath>&,
                                                                           std::function<void()> handler) override {
        // Unless a test asks to hold it, the pass ends at once. The handler is tested first
        // because calling an empty std::function throws.
        if (holdExpensive)
            expensive = std::move(handler);
        else if (handler)
            handler();
    }
    std::optional<std::uint64_t> contextForTableViewUpdateStatusViewBeforeLoading(const Ref<LDTableView>&,
                                                                                  const Ref<SysView>&) override {
        // A value selects the context calls, and nullopt leaves the controller to the plain pair
        // below.
        return context;
    }
    bool tableViewUpdateStatusViewAfterLoadingContextWithError(const Ref<LDTableView>&, const Ref<SysView>&,
                                                               std::uint64_t given, const Ref<SysError>&) override {
        // Must agree with the call before loading: false without a context sends the controller on
        // to the plain call, while true tells it that the status view has been dealt with.
        if (!context)
            return false;
        contextsBack.push_back(given);
        return true;
    }
    void tableViewUpdateStatusViewBeforeLoading(const Ref<LDTableView>&, const Ref<LDBackgroundView>&) override {
        ++plainCalls;
    }
    void tableViewUpdateStatusViewAfterLoadingWithError(const Ref<LDTableView>&, const Ref<LDBackgroundView>&,
                                                        const Ref<SysError>&) override {
        ++plainCalls;
    }

    Ref<Section> section = make<Section>();
    // Set while a refresh is open. Tests take it out with std::exchange, so it is already null
    // when the handler runs and a refresh started from inside the handler would not be wiped.
    ErrorHandler pending;
    bool holdExpensive = false;
    std::function<void()> expensive;
    std::optional<std::uint64_t> context;
    std::vector<std::uint64_t> contextsBack;
    // Counts the calls before and after loading together, so one full update without a context
    // adds 2.
    int plainCalls = 0;
};

class LDTableViewControllerV2Test : public testing::Test {
protected:
    void show(SysUIDriver& driver) {
        // The data source goes in before the screen reaches the window, so the first load already
        // asks it.
        screen->setRetainedSectionDataSource(source);
        driver.window()->setRootViewController(make<SysNavigationController>(screen));
        driver.runMainQueue();
        // Showing the screen loads it once; that load ends here.
        if (source->pending)
            std::exchange(source->pending, nullptr)(nullptr);
        // Forgets the opening load, so a test counts its own updates only. The section's lists are
        // not cleared here; a test that compares `prepared` clears it itself.
        source->plainCalls = 0;
        source->contextsBack.clear();
        table = screen->ldTableView();
        // A fatal assertion leaves only the function it stands in, and needs that function to
        // return void.
        ASSERT_TRUE(table);
        table->layoutIfNeeded();
    }
    Ref<SysTableViewCell> cellAt(std::size_t row) const {
        // The helper takes the row first, whereas a path written in braces starts with the
        // section: cellAt(2) is the cell at {0, 2}.
        return table->cellForRowAtIndexPath(SysIndexPath::forRowInSection(row, 0));
    }
    /// A quick horizontal stroke across the middle of a view, from `x` to `x - 80` in its coordinates. The
    /// swipe must end within half a second of the library's clock, which also runs with the real one, so the
    /// stroke draws nothing on its way (a slow build takes a while to draw).
    void swipe(SysUIDriver& driver, const Ref<SysView>& view, double x) {
        // Converting to nullptr gives window coordinates, which is what the driver expects. A
        // start at x = 200 ends at 120, at the same height.
        DwPoint from = view->convertPointToView({x, view->bounds().size.height / 2}, nullptr);
        driver.swipe(from, {from.x - 80, from.y});
        // Runs whatever the gesture queued, so the caller can look at the outcome straight away.
        driver.runMainQueue();
    }
    Ref<LDInviteButton> confirmation() const {
        // Looks only at the overlay's direct subviews. Null means either that there is no overlay
        // or that it holds no such button.
        const Ref<SysView>& overlay = screen->overlayTouchView();
        if (!overlay)
            return nullptr;
        for (const Ref<SysView>& view : overlay->subviews())
            if (auto button = std::dynamic_pointer_cast<LDInviteButton>(view))
                return button;
        return nullptr;
    }

    Ref<LDTableViewControllerV2> screen = make<LDTableViewControllerV2>();
    std::shared_ptr<Source> source = std::make_shared<Source>();
    // Filled by `show()`. It is a strong reference, so the table can still be read after a test
    // has dropped the screen.
    Ref<LDTableView> table;
};

TEST_F(LDTableViewControllerV2Test, MakesAPlainCellOrAMultiColumnCellNamedByItsColumnCount) {
    struct Case {
        int columns;
        const char* identifier;
        std::vector<SysIndexPath> prepared;
    };
    // One column keeps the identifier and a two-part path. Three columns give "row" plus "3C" and
    // one preparation for each column, from {0, 2, 0} to {0, 2, 2}, in that order.
    for (const Case& c : {Case{1, "row", {{0, 2}}}, Case{3, "row3C", {{0, 2, 0}, {0, 2, 1}, {0, 2, 2}}}}) {
        SCOPED_TRACE(c.identifier);
        SysUIDriver driver(SysUIDevice::tablet);
        // The device belongs to the driver, which is new for each case, so the fixture's screen
        // and source are replaced as well.
        screen = make<LDTableViewControllerV2>();
        source = std::make_shared<Source>();
        source->section->columns = c.columns;
        show(driver);
        // Drops the paths recorded while the screen was shown, so the comparison covers just the
        // direct call below.
        source->section->prepared.clear();
        Ref<SysTableViewCell> cell = screen->tableViewCellForRowAtIndexPath(table, {0, 2});
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->reuseIdentifier(), c.identifier);
        EXPECT_EQ(source->section->prepared, c.prepared);
        auto multi = std::dynamic_pointer_cast<LDMultiColumnTableViewCell>(cell);
        EXPECT_EQ(bool(multi), c.columns > 1);
        if (multi) {
            // Only the three-column case gets here, hence the fixed numbers.
            EXPECT_EQ(multi->columnCount(), 3u);
            EXPECT_EQ(multi->contentsArray().size(), 3u);
        }
    }
}

TEST_F(LDTableViewControllerV2Test, ARowWithoutACellRaises) {
    SysUIDriver driver;
    show(driver);
    // Emptied only after `show()`, because laying out the table there asks for cells too and would
    // raise outside the try block.
    source->section->reuse.clear();
    try {
        screen->tableViewCellForRowAtIndexPath(table, {0, 0});
        // Reached only when the call returns normally.
        ADD_FAILURE() << "no exception";
    } catch (const SysException& exception) {
        EXPECT_EQ(exception.name(), "Ludora Exception");
        EXPECT_NE(std::string(exception.what()).find("Will crash with a nil cell"), std::string::npos);
    }
}

TEST_F(LDTableViewControllerV2Test, ATapSelectsOnlyTheColumnUnderItAndTheGapSelectsNothing) {
    SysUIDriver driver(SysUIDevice::tablet);
    source->section->columns = 2;
    screen->setColumnSeparatorWidth(20);
    show(driver);
    auto cell = std::dynamic_pointer_cast<LDMultiColumnTableViewCell>(cellAt(1));
    ASSERT_TRUE(cell);
    ASSERT_EQ(cell->contentsArray().size(), 2u);
    const Ref<SysView>& right = cell->contentsArray()[1];

    driver.tap(right);
    driver.runMainQueue();
    // Section 0, row 1, column 1: one entry, so the left column was not selected along with the
    // right one.
    EXPECT_EQ(source->section->selected, (std::vector<SysIndexPath>{{0, 1, 1}}));
    EXPECT_EQ(cell->selectedColumn(), 1);

    DwRect left = cell->contentsArray()[0]->frame();
    // The middle of the space between the columns: if the left one ended at 370 and the right one
    // began at 390, this would be 380.
    DwPoint gap{(left.maxX() + right->frame().minX()) / 2, left.midY()};
    // Proves that there is a gap and that the point lies in it; otherwise an empty selection below
    // could come from a tap that missed for another reason.
    ASSERT_LT(left.maxX(), gap.x);
    ASSERT_LT(gap.x, right->frame().minX());
    source->section->selected.clear();
    driver.tapAt(cell->contentView()->convertPointToView(gap, nullptr));
    driver.runMainQueue();
    EXPECT_TRUE(source->section->selected.empty());
    // Asks the controller directly about the same point, this time in the table's coordinates and
    // not the window's.
    EXPECT_EQ(screen->tableViewIndexPathWithColumnForCellAtPoint(table, cell, {0, 1},
                                                                 cell->contentView()->convertPointToView(gap, table)),
              std::nullopt);
}

TEST_F(LDTableViewControllerV2Test, SelectingTheControllersNoColumnSelectsNoneInTheCell) {
    auto cell = make<LDMultiColumnTableViewCell>("cell");
    cell->setColumnCount(2);
    // Starts from a selected column, so that clearing it is a visible change.
    cell->setSelectedColumn(1);
    EXPECT_EQ(screen->selectedColumn(), LDTableViewControllerV2::noColumn);
    screen->selectColumnInCell(cell);
    // The controller and the cell each define their own `noColumn`, so the check is against the
    // cell's constant.
    EXPECT_EQ(cell->selectedColumn(), LDMultiColumnTableViewCell::noColumn);
    screen->setSelectedColumn(0);
    screen->selectColumnInCell(cell);
    EXPECT_EQ(cell->selectedColumn(), 0);
}

TEST_F(LDTableViewControllerV2Test, AnUpdateRefreshesReloadsAndHandsTheContextBackEvenAfterTheScreenIsGone) {
    SysUIDriver driver;
    show(driver);
    // Set after `show()`, so the opening load used the plain calls and only this update carries
    // the context.
    source->context = 7;
    std::uint32_t loads = table->loadingSequenceNumber();
    std::vector<Ref<SysError>> results;
    screen->_ldUpdateContentsWithCompletionHandlerAndError(
        [&](const Ref<SysError>& error) { results.push_back(error); });
    ASSERT_TRUE(source->pending);
    // The requester must wait for the refresh; nothing is reported while the handler is still
    // held.
    EXPECT_TRUE(results.empty());

    // The screen closes before the refresh ends; the completion still finds it.
    driver.window()->setRootViewController(nullptr);
    driver.runMainQueue();
    // Taken before the test gives up its own reference, so that it can tell later whether anything
    // else still holds the screen.
    WeakRef<LDTableViewControllerV2> weak = screen;
    screen = nullptr;
    auto error = make<SysError>("test", 1);
    std::exchange(source->pending, nullptr)(error);
    // The requester gets the very error object that the refresh ended with, once.
    EXPECT_EQ(results, (std::vector<Ref<SysError>>{error}));
    EXPECT_EQ(source->contextsBack, (std::vector<std::uint64_t>{7}));
    EXPECT_EQ(source->plainCalls, 0);
    EXPECT_GT(table->loadingSequenceNumber(), loads);
    // A content update can hold the screen a little longer than the handler does, so time moves on
    // before the weak reference is checked.
    driver.advance(1.5);
    EXPECT_TRUE(weak.expired()) << "the completion lets go once it has run";
}

TEST_F(LDTableViewControllerV2Test, AnExpensiveContentPassReachesTheRowsEvenAfterTheScreenIsGone) {
    SysUIDriver driver;
    show(driver);
    // Turned on after `show()`, so only the pass requested next is held.
    source->holdExpensive = true;
    screen->prepareExpensiveVisibleContents();
    ASSERT_TRUE(source->expensive);
    auto contents = std::dynamic_pointer_cast<TablesTestContents>(
        std::dynamic_pointer_cast<LDTableViewCell>(cellAt(0))->contents());
    ASSERT_TRUE(contents);
    // Read after the pass was requested but before it is answered, so a rise can only come from
    // the answer.
    int before = contents->refreshes;

    driver.window()->setRootViewController(nullptr);
    driver.advance(1.5); // past the content update's window, which holds the screen too
    WeakRef<LDTableViewControllerV2> weak = screen;
    screen = nullptr;
    EXPECT_FALSE(weak.expired()) << "the pass holds the screen until the data source answers";
    // std::exchange returns the handler as a temporary, which is destroyed with its captures at
    // the end of this statement. That is why the weak reference can be checked right after it.
    std::exchange(source->expensive, nullptr)();
    EXPECT_GT(contents->refreshes, before) << "the rows still get their expensive parts";
    EXPECT_TRUE(weak.expired()) << "the pass lets go once it has run";
}

TEST_F(LDTableViewControllerV2Test, PlainStatusCallsAndTheLaunchSnapshotAndNoDataSource) {
    SysUIDriver driver;
    show(driver);
    int calls = 0;
    screen->_ldUpdateContentsWithCompletionHandlerAndError([&](const Ref<SysError>&) { ++calls; });
    std::exchange(source->pending, nullptr)(nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(source->plainCalls, 2) << "before and after, on the table's status view";

    // This flag is static and outlives the test, so it has to be switched back below before
    // anything else is checked.
    SysApplication::setDrawingLaunchSnapshot(true);
    screen->_ldUpdateContentsWithCompletionHandlerAndError([&](const Ref<SysError>&) { ++calls; });
    EXPECT_FALSE(source->pending);
    // The section still offers 6 rows; the controller reports none while the snapshot is drawn.
    EXPECT_EQ(screen->tableViewNumberOfRowsInSection(table, 0), 0u);
    SysApplication::setDrawingLaunchSnapshot(false);
    EXPECT_EQ(calls, 1) << "nothing happens while the snapshot is drawn";

    screen->_ldResetContents();
    EXPECT_FALSE(screen->sectionDataSource());
    screen->_ldUpdateContentsWithCompletionHandlerAndError([&](const Ref<SysError>& error) {
        EXPECT_FALSE(error);
        ++calls;
    });
    // The count goes from 1 to 2 with no pending handler being run.
    EXPECT_EQ(calls, 2) << "without a data source the requester hears at once";
}

TEST_F(LDTableViewControllerV2Test, ASwipeShowsTheRemoveButtonUntilATapElsewhere) {
    SysUIDriver driver;
    source->section->swipes = true;
    show(driver);
    ASSERT_TRUE(table->isScrollEnabled());
    swipe(driver, cellAt(1), 200);
    Ref<LDInviteButton> button = confirmation();
    ASSERT_TRUE(button) << "the swipe shows a confirmation";
    EXPECT_EQ(button->titleLabel()->text(), "Remove");
    EXPECT_EQ(button->buttonStyle(), LDInviteButtonStyle::remove);
    EXPECT_FALSE(table->isScrollEnabled());
    auto contents = std::dynamic_pointer_cast<TablesTestContents>(
        std::dynamic_pointer_cast<LDTableViewCell>(cellAt(1))->contents());
    EXPECT_EQ(screen->editingContentView(), contents);

    // Row 4 lies well away from the button shown for row 1, so this tap dismisses and does not
    // confirm.
    driver.tapAt(cellAt(4)->convertPointToView({20, 20}, nullptr));
    driver.runMainQueue();
    EXPECT_FALSE(screen->overlayTouchView());
    EXPECT_FALSE(screen->editingContentView());
    EXPECT_TRUE(table->isScrollEnabled());
    EXPECT_TRUE(source->section->deleted.empty());

    // Scrolling that the screen had switched off stays off.
    table->setScrollEnabled(false);
    swipe(driver, cellAt(1), 200);
    ASSERT_TRUE(confirmation());
    // Cancelling brings back the scroll setting found when the swipe began, here false, and does
    // not simply turn scrolling on.
    screen->cancelSwipeToDeleteConfirmation();
    EXPECT_FALSE(table->isScrollEnabled());
}

TEST_F(LDTableViewControllerV2Test, ConfirmingDeletesTheSwipedRowButNotAfterAReload) {
    SysUIDriver driver;
    source->section->swipes = true;
    show(driver);
    swipe(driver, cellAt(2), 200);
    ASSERT_TRUE(confirmation());
    driver.tap(confirmation());
    driver.runMainQueue();
    EXPECT_EQ(source->section->deleted, (std::vector<SysIndexPath>{{0, 2}}));
    EXPECT_FALSE(screen->overlayTouchView());

    swipe(driver, cellAt(3), 200);
    Ref<LDInviteButton> button = confirmation();
    ASSERT_TRUE(button);
    // The reload comes while the confirmation is up. The test holds its own reference to the
    // button, so it can still be tapped afterwards.
    screen->reloadTableData();
    driver.tap(button);
    driver.runMainQueue();
    // The one entry is the earlier deletion of row 2; row 3 was not added.
    EXPECT_EQ(source->section->deleted.size(), 1u) << "the rows may have changed since the swipe";
    EXPECT_FALSE(screen->overlayTouchView());
}

TEST_F(LDTableViewControllerV2Test, ReusedCellsKeepOneSwipeRecognizerAndTheGapSwipesNothing) {
    SysUIDriver driver(SysUIDevice::tablet);
    source->section->swipes = true;
    source->section->columns = 2;
    screen->setColumnSeparatorWidth(20);
    show(driver);
    // Gives cells several chances to be reused. A recognizer added at every preparation would show
    // up as more than one in the count below.
    for (int i = 0; i < 3; ++i) {
        screen->reloadTableData();
        table->layoutIfNeeded();
    }
    for (const Ref<SysTableViewCell>& cell : table->visibleCells()) {
        int swipes = 0;
        for (const Ref<SysGestureRecognizer>& recognizer : cell->gestureRecognizers())
            swipes += bool(std::dynamic_pointer_cast<SysSwipeGestureRecognizer>(recognizer));
        EXPECT_EQ(swipes, 1);
    }

    auto cell = std::dynamic_pointer_cast<LDMultiColumnTableViewCell>(cellAt(1));
    ASSERT_TRUE(cell);
    DwRect left = cell->contentsArray()[0]->frame();
    double gap = (left.maxX() + cell->contentsArray()[1]->frame().minX()) / 2;
    // `swipe()` takes x in the coordinates of the view it is given, here the cell, so the content
    // view's point is converted first.
    DwPoint from = cell->contentView()->convertPointToView({gap + 40, left.midY()}, cell);
    swipe(driver, cell, from.x);
    EXPECT_FALSE(confirmation()) << "the stroke ended in the gap: no row to delete";
    // Leaves no confirmation behind, so the next swipe starts from a clean state.
    screen->cancelSwipeToDeleteConfirmation();

    // Starts 20 points inside the right edge and ends 100 points inside it, which is still the
    // second column, hence the path {0, 1, 1}.
    swipe(driver, cell, cell->bounds().size.width - 20);
    Ref<LDInviteButton> button = confirmation();
    ASSERT_TRUE(button);
    driver.tap(button);
    driver.runMainQueue();
    EXPECT_EQ(source->section->deleted, (std::vector<SysIndexPath>{{0, 1, 1}}));
}

// Store demo mode is read once per process, so the test runs in a process of its own.
TEST(LDTableViewControllerV2StoreDemoTest, InStoreDemoModeNoRowCanBeSwiped) {
    // In this style the child process runs the test binary afresh, so the preference is written
    // before anything in that process has read it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The verdict travels as the exit code, since an expectation that failed in the child would
    // not be counted here. It also requires visible cells, because zero recognizers on zero cells
    // would prove nothing.
    EXPECT_EXIT(
        {
            SysPreferences::setValue(LDStoreDemoModeKey, SysValue(true), LDStoreDemoSettingsSuite);
            SysUIDriver driver;
            auto screen = make<LDTableViewControllerV2>();
            auto source = std::make_shared<Source>();
            source->section->swipes = true;
            screen->setRetainedSectionDataSource(source);
            driver.window()->setRootViewController(make<SysNavigationController>(screen));
            driver.runMainQueue();
            screen->ldTableView()->layoutIfNeeded();
            std::size_t recognizers = 0;
            for (const Ref<SysTableViewCell>& cell : screen->ldTableView()->visibleCells())
                recognizers += cell->gestureRecognizers().size();
            bool ok =
                screen->isStoreDemoModeEnabled() && !screen->ldTableView()->visibleCells().empty() && recognizers == 0;
            std::exit(ok ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace ludora
