/*
 * Runs searches from the first tap to the cancel and checks when the results table is made,
 * filled, shown and hidden, and what happens to the navigation bar and the dimmed contents. A text
 * change reaches Names first, which filters its rows; the display controller then reloads the
 * results table, which asks Names for the new count. Names writes all of this to one log, so
 * comparing lines proves the order. The factory set in DisplayFixture records the table in
 * Names::results, and that pointer is how Names tells the results from the contents' own table.
 */
#include "ludora/host/ui/SysSearchDisplayController.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/host/ui/SysButton.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/host/ui/SysNavigationBar.h"
#include "ludora/host/ui/SysNavigationController.h"
#include "ludora/host/ui/SysSearchBar.h"
#include "ludora/host/ui/SysSearchField.h"
#include "ludora/host/ui/SysTableViewCell.h"
#include "ludora/host/ui/SysUIDriver.h"

#include <gtest/gtest.h>

namespace ludora {
namespace {

using Lines = std::vector<std::string>;

/// Sent up the responder chain from a chosen row, as a picker's rows do.
const SysAction<std::string> pickName{"pickName:"};

/// The bar's delegate that filters, the rows of both tables and the display controller's delegate.
struct Names : SysTableViewDataSource, SysTableViewDelegate, SysSearchBarDelegate, SysSearchDisplayDelegate {
    Lines all{"Ada", "Alan", "Grace", "Linus"};
    // Starts as a copy of the full list, which therefore has to be declared first.
    Lines shown = all;
    Lines log;
    // Null until the factory runs; until then a table asking for rows gets the full list.
    Ref<SysTableView> results;
    SysSearchResultsTableViewFactory factory;

    // Rebuilds the rows from the full list, so deleting a letter brings names back. Matching is
    // case-sensitive and looks anywhere in the name: "A" keeps Ada and Alan, "a" keeps Ada, Alan
    // and Grace. An empty text is found in every name and keeps all four.
    void searchBarTextDidChange(const Ref<SysSearchBar>&, const std::string& text) override {
        log.push_back("filter " + text);
        shown.clear();
        for (const std::string& name : all)
            if (name.find(text) != std::string::npos)
                shown.push_back(name);
    }
    std::size_t tableViewNumberOfRowsInSection(const Ref<SysTableView>& table, std::size_t) override {
        // Only the results table is logged, so a "count" line stands for a reload of the results
        // and loads of the contents' table stay out of the comparisons.
        if (table == results)
            log.push_back("count " + std::to_string(shown.size()));
        return table == results ? shown.size() : all.size();
    }
    Ref<SysTableViewCell> tableViewCellForRowAtIndexPath(const Ref<SysTableView>& table,
                                                         const SysIndexPath& path) override {
        Ref<SysTableViewCell> cell = table->dequeueReusableCellWithIdentifier("name");
        // A new cell carries the same identifier that is asked for above, so it can be dequeued
        // later.
        if (!cell)
            cell = make<SysTableViewCell>(SysTableViewCellStyle::defaultStyle, "name");
        // Set on reused cells too, or they would still show the name of their former row.
        cell->textLabel()->setText((table == results ? shown : all).at(path.row()));
        return cell;
    }
    // Reads the filtered list because Names is the selection delegate of the results alone. The
    // action starts at the cell and climbs the responder chain, so it arrives at Contents only if
    // the results table sits inside that controller's view.
    void tableViewDidSelectRowAtIndexPath(const Ref<SysTableView>& table, const SysIndexPath& path) override {
        Ref<SysTableViewCell> cell = table->cellForRowAtIndexPath(path);
        cell->sendAction(pickName, cell, shown.at(path.row()));
    }
    void searchDisplayControllerDidShowSearchResultsTableView(const Ref<SysSearchDisplayController>&,
                                                              const Ref<SysTableView>& table) override {
        EXPECT_EQ(table, results);
        log.push_back("did-show");
    }
    void searchDisplayControllerDidHideSearchResultsTableView(const Ref<SysSearchDisplayController>&,
                                                              const Ref<SysTableView>& table) override {
        EXPECT_EQ(table, results);
        log.push_back("did-hide");
    }
    // Gives the controller the fixture's factory. It is run when results are first needed, which
    // is why "make" follows the first "filter" in the log.
    SysSearchResultsTableViewFactory _resultsTableViewClass() override { return factory; }
};

/// A results table that keeps its controller, as a themed one does.
class ResultsTable : public SysTableView, public SysSearchResultsTableView {
public:
    using SysTableView::SysTableView;
    // Weak, so the table does not keep the controller alive.
    WeakRef<SysSearchDisplayController> controller;
    // Turned on by the no-results test after the table exists; the next reload takes it into
    // account.
    bool showsMessage = false;
    void setController(const Ref<SysSearchDisplayController>& c) override { controller = c; }
    bool showsNoResultsMessageItself() const override { return showsMessage; }
};

/// A screen of a table with the bar as its header and a clear overlay laid over the rows.
class Contents : public SysViewController {
public:
    // Built with the object rather than in loadView, because the fixture connects the bar to its
    // delegate and to the display controller before it puts this screen in the window.
    Ref<SysSearchBar> bar = make<SysSearchBar>();
    // Null until loadView has run.
    Ref<SysTableView> table;
    Ref<SysControl> overlay;
    Lines picked;
    void didConstruct() override {
        SysViewController::didConstruct();
        handleAction(pickName, std::function<void(std::string)>([this](std::string name) { picked.push_back(name); }));
    }
    void loadView() override {
        // Has to come first: the lines below use the bounds of the view it provides.
        SysViewController::loadView();
        table = make<SysTableView>(view()->bounds());
        table->setAutoresizingMask(SysViewAutoresizingFlexibleWidth | SysViewAutoresizingFlexibleHeight);
        // The bar was made without a frame, so it needs its height before it becomes the header.
        bar->sizeToFit();
        table->setTableHeaderView(bar);
        // Starts at 44, right below the bar, and covers the rows. As a control it would take taps
        // meant for the results if those did not lie above it.
        overlay = make<SysControl>(DwRect{0, 44, 320, 300});
        table->addSubview(overlay);
        view()->addSubview(table);
    }
};

// Puts Contents in a navigation controller and joins its bar to a display controller with grouped
// results. Names plays all the delegate and data source roles.
struct DisplayFixture : ::testing::Test {
    SysUIDriver driver;
    std::shared_ptr<Names> names = std::make_shared<Names>();
    Ref<Contents> contents = make<Contents>();
    Ref<SysNavigationController> navigation = make<SysNavigationController>(contents);
    Ref<SysSearchDisplayController> search;

    void SetUp() override {
        // Takes the place of the default results table. It checks that the style given to the
        // display controller arrives here and notes the table before returning it, so that Names
        // recognizes it from its first question on.
        names->factory = [this](const DwRect& frame, SysTableViewStyle style) {
            names->log.push_back("make");
            EXPECT_EQ(style, SysTableViewStyle::grouped);
            auto table = make<ResultsTable>(frame, style);
            names->results = table;
            return table;
        };
        contents->bar->setDelegate(names);
        search = make<SysSearchDisplayController>(contents->bar, contents, SysTableViewStyle::grouped);
        search->setDelegate(names);
        search->setSearchResultsDataSource(names);
        search->setSearchResultsDelegate(names);
        driver.window()->setRootViewController(navigation);
        // Has to follow the root controller being set: the table is created in loadView and is
        // null before.
        contents->table->setDataSource(names);
        driver.advance(1);
    }
    Lines takeLog() { return std::exchange(names->log, {}); }
    // The table is kept after it is hidden, so having a superview, not merely existing, is what
    // counts as shown.
    bool resultsShown() const { return names->results && names->results->superview(); }
    // Finds the label by its message and accepts it only directly inside the results table; the
    // same text elsewhere counts as no label.
    Ref<SysView> noResultsLabel() {
        Ref<SysView> label = driver.find(search->noResultsMessage());
        return label && label->superview() == names->results ? label : nullptr;
    }
};

TEST_F(DisplayFixture, TypingShowsTheResultsAfterTheDelegateFilteredAndClearingHidesThem) {
    ASSERT_TRUE(driver.tap(contents->bar->searchField()));
    EXPECT_TRUE(search->isActive());
    EXPECT_TRUE(takeLog().empty()) << "the results table is made only when it is needed";

    driver.type("A");
    EXPECT_EQ(takeLog(), (Lines{"filter A", "make", "count 2", "did-show"}));
    ASSERT_TRUE(resultsShown());
    EXPECT_EQ(names->results->style(), SysTableViewStyle::grouped);
    EXPECT_EQ(std::static_pointer_cast<ResultsTable>(names->results)->controller.lock(), search);
    driver.type("d");
    EXPECT_EQ(takeLog(), (Lines{"filter Ad", "count 1"})) << "reloaded after each change, shown once";
    driver.advance(1);
    EXPECT_EQ(names->results->visibleCells().size(), 1u);

    // Two presses take "Ad" to "A" and then to the empty text. The first reloads, while the second
    // hides the table without asking for a count.
    driver.pressKey(SysKeyCode::backspace);
    driver.pressKey(SysKeyCode::backspace);
    EXPECT_EQ(takeLog(), (Lines{"filter A", "count 2", "filter ", "did-hide"}));
    EXPECT_FALSE(resultsShown());
    EXPECT_TRUE(search->isActive()) << "an empty text keeps the search going";

    // There is no "make" this time, since the table from the first search is used again.
    driver.type("L");
    EXPECT_EQ(takeLog(), (Lines{"filter L", "count 1", "did-show"})) << "the same table comes back";

    Ref<SysSearchField> field = contents->bar->searchField();
    DwRect clear = field->clearButtonRectForBounds(field->bounds());
    driver.tapAt(field->convertPointToView({clear.midX(), clear.midY()}, nullptr));
    EXPECT_EQ(takeLog(), (Lines{"filter ", "did-hide"})) << "the clear button empties the text";
    EXPECT_FALSE(resultsShown());
}

TEST_F(DisplayFixture, TheResultsLieAboveTheTableAndItsOverlayBelowTheBarAndTheirChainReachesTheContents) {
    driver.tap(contents->bar->searchField());
    driver.type("a");
    driver.advance(1);
    ASSERT_TRUE(resultsShown());
    Ref<SysTableView> results = names->results;
    const auto& siblings = contents->view()->subviews();
    ASSERT_EQ(results->superview(), contents->view());
    // Later subviews are drawn above earlier ones, so a higher position means the results cover
    // the contents' table along with the overlay inside it.
    EXPECT_GT(std::find(siblings.begin(), siblings.end(), results),
              std::find(siblings.begin(), siblings.end(), contents->table));
    // Both rectangles are converted to the window's coordinates, as the bar sits inside the table
    // and the results sit beside it.
    DwRect bar = contents->bar->convertRectToView(contents->bar->bounds(), nullptr);
    DwRect shown = results->convertRectToView(results->bounds(), nullptr);
    EXPECT_DOUBLE_EQ(shown.minY(), bar.maxY());
    EXPECT_DOUBLE_EQ(shown.maxY(), driver.window()->bounds().maxY());

    driver.savePNG("search-results.png");
    // Typing "a" left Ada, Alan and Grace, so the first row is Ada. Tapping it goes through
    // selection in Names and the responder chain to the handler in Contents.
    Ref<SysTableViewCell> row = results->cellForRowAtIndexPath({0, 0});
    ASSERT_TRUE(row);
    EXPECT_TRUE(driver.tap(row)) << "the row takes the tap, not the overlay beneath";
    EXPECT_EQ(contents->picked, (Lines{"Ada"}));
}

TEST_F(DisplayFixture, CancelEndsTheSearch) {
    driver.tap(contents->bar->searchField());
    // Lets the navigation bar finish hiding and the cancel button appear.
    driver.advance(1);
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    ASSERT_TRUE(contents->bar->cancelButton());
    driver.type("G");
    driver.advance(1);
    takeLog();

    ASSERT_TRUE(driver.tap(contents->bar->cancelButton()));
    driver.advance(1);
    EXPECT_FALSE(search->isActive());
    // No "filter" line here: cancelling hides the results but leaves the text as it was, so
    // nothing is filtered.
    EXPECT_EQ(takeLog(), Lines{"did-hide"});
    EXPECT_FALSE(resultsShown());
    EXPECT_FALSE(contents->bar->isEditing());
    EXPECT_FALSE(contents->bar->cancelButton());
    EXPECT_FALSE(navigation->isNavigationBarHidden());
    EXPECT_FALSE(navigation->navigationBar()->isHidden());
    EXPECT_EQ(contents->bar->text(), "G") << "the delegate decides about the text";

    // The bar still holds "G" and Names still has Grace as its one row, so the results return
    // without new typing.
    driver.tap(contents->bar->searchField());
    EXPECT_EQ(takeLog(), (Lines{"count 1", "did-show"})) << "editing again shows the results for the text";
}

TEST_F(DisplayFixture, TheNavigationBarStaysWhenHidingIsSwitchedOff) {
    search->setHidesNavigationBar(false);
    driver.tap(contents->bar->searchField());
    driver.advance(1);
    EXPECT_FALSE(navigation->isNavigationBarHidden());
    search->setActiveAnimated(false, true);
    EXPECT_FALSE(navigation->isNavigationBarHidden());

    // The second half starts with the navigation bar already hidden and hiding switched on again.
    // Ending the search must restore the state found at its start rather than simply show the bar.
    navigation->setNavigationBarHidden(true);
    search->setHidesNavigationBar(true);
    search->setActive(true);
    search->setActive(false);
    EXPECT_TRUE(navigation->isNavigationBarHidden()) << "a bar hidden before the search stays hidden";
}

TEST_F(DisplayFixture, AnEmptyTextDimsTheContentsUntilTappedUnlessSwitchedOff) {
    // Picks out the dimming view as the subview that is neither the contents' table nor the
    // results, and gives null when there is none.
    auto dimming = [this]() -> Ref<SysView> {
        for (const Ref<SysView>& view : contents->view()->subviews())
            if (view != contents->table && view != names->results)
                return view;
        return nullptr;
    };
    driver.tap(contents->bar->searchField());
    driver.advance(1);
    Ref<SysView> dim = dimming();
    ASSERT_TRUE(dim);
    EXPECT_DOUBLE_EQ(dim->alpha(), 1);
    driver.type("x");
    driver.advance(1);
    EXPECT_FALSE(dimming()) << "results take its place";
    driver.pressKey(SysKeyCode::backspace);
    driver.advance(1);
    // The same view comes back when the text is empty again, and tapping its center ends the
    // search.
    ASSERT_EQ(dimming(), dim);
    ASSERT_TRUE(driver.tapAt(driver.screenCenter(dim)));
    driver.advance(1);
    EXPECT_FALSE(search->isActive());
    EXPECT_FALSE(dimming());

    // Set between two searches, so the next one starts without dimming although it is active.
    search->setDimsBackgroundOnEmptyText(false);
    driver.tap(contents->bar->searchField());
    driver.advance(1);
    EXPECT_TRUE(search->isActive());
    EXPECT_FALSE(dimming());
}

TEST_F(DisplayFixture, TheNoResultsMessageShowsWhileTheResultsHaveNoRows) {
    search->setNoResultsMessage("Nobody here");
    search->setNoResultsMessageColor(SysColor::colorWithRGBA(1, 0, 0, 1));
    driver.tap(contents->bar->searchField());
    // No name contains a small "z", so the results come up empty.
    driver.type("z");
    driver.advance(1);
    driver.savePNG("search-no-results.png");
    Ref<SysView> label = noResultsLabel();
    ASSERT_TRUE(label);
    EXPECT_EQ(std::static_pointer_cast<SysLabel>(label)->textColor()->dwColor().red, 1);
    EXPECT_TRUE(names->results->bounds().contains(label->frame().origin)) << "inside the visible rows";

    names->all.push_back("Ozzy");
    names->log.clear();
    // Changes the rows behind the controller's back and reloads the table directly. The text is
    // still "z", so the label has to follow the number of rows and not a change of text.
    names->shown = {"Ozzy"};
    names->results->reloadData();
    EXPECT_FALSE(noResultsLabel()) << "rows from any reload clear it";

    names->shown.clear();
    search->setAutomaticallyShowsNoResultsMessage(false);
    names->results->reloadData();
    EXPECT_FALSE(noResultsLabel()) << "not when switched off";
    // Takes effect at once on a table that is already empty, with no reload in between.
    search->setAutomaticallyShowsNoResultsMessage(true);
    EXPECT_TRUE(noResultsLabel());
    // The cast holds because the fixture's factory makes a ResultsTable.
    std::static_pointer_cast<ResultsTable>(names->results)->showsMessage = true;
    names->results->reloadData();
    EXPECT_FALSE(noResultsLabel()) << "a table that shows the message itself gets none laid over it";
}

/// Keeps the first result marked while typing, after the host's own work.
class MarkingSearch : public SysSearchDisplayController {
public:
    using SysSearchDisplayController::SysSearchDisplayController;
    void searchBarTextDidChange(const Ref<SysSearchBar>& bar, const std::string& text) override {
        // Must run before the marking, since the base class reloads the table and a row selected
        // earlier would lose its mark.
        SysSearchDisplayController::searchBarTextDidChange(bar, text);
        // An empty text hides the results, and then there is no row to mark.
        if (isShowingSearchResults())
            searchResultsTableView()->selectRowAtIndexPathAnimatedScrollPosition(SysIndexPath{0, 0}, false,
                                                                                 SysTableViewScrollPosition::none);
    }
};

TEST_F(DisplayFixture, ASubclassHearsTheTextAndActsAfterTheReload) {
    // Takes the place of the controller from SetUp on the same bar. The expected log has one line
    // for each event, so the earlier controller must no longer answer.
    search = make<MarkingSearch>(contents->bar, contents, SysTableViewStyle::grouped);
    search->setDelegate(names);
    search->setSearchResultsDataSource(names);
    driver.tap(contents->bar->searchField());
    driver.type("a");
    driver.type("n");
    EXPECT_EQ(takeLog(), (Lines{"filter a", "make", "count 3", "did-show", "filter an", "count 1"}));
    // After "an" the single row is Alan, and it is selected although the table was reloaded for
    // the second letter.
    EXPECT_EQ(names->results->indexPathForSelectedRow(), (SysIndexPath{0, 0})) << "the reload came first";
}

TEST(SysSearchDisplayController, ABarWithoutAContentsControllerOrDelegatesIsHarmless) {
    SysUIDriver driver;
    auto bar = make<SysSearchBar>(DwRect{0, 0, 320, 44});
    driver.window()->addSubview(bar);
    driver.render();
    // With no contents controller there is no view to put results in, so the search becomes active
    // but shows none.
    auto search = make<SysSearchDisplayController>(bar, nullptr);
    driver.tap(bar->searchField());
    driver.type("abc");
    EXPECT_TRUE(search->isActive());
    EXPECT_FALSE(search->isShowingSearchResults());
    // Lets go of the controller in the middle of editing. The next letter must still reach the
    // text, with nobody left to hear of it.
    search.reset();
    driver.type("d");
    EXPECT_EQ(bar->text(), "abcd") << "the bar outlives its display controller";
}

} // namespace
} // namespace ludora
