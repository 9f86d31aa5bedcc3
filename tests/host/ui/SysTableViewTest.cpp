/*
 * Drives a table view through a simulated device and checks cell reuse, selection, updates,
 * section geometry and scrolling. Fixture joins a driver, a Rows object that serves as both data
 * source and delegate, and a LoggingTable that records what reaches it. A typical test changes the
 * integers in the rows' sections, tells the table which index paths changed, renders, and then
 * compares the item in each cell with the model. The source, the cells and the table keep logs, so
 * the order of calls can be checked as well as the outcome.
 */
#include "SysTableViewTestSupport.h"

#include "ludora/host/ui/SysEvent.h"
#include "ludora/host/ui/SysTouch.h"
#include "ludora/host/ui/SysUIDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace ludora {
namespace {

using test::RecordingCell;
using test::Rows;

/// Writes down the touches it sees, as a subclass that does its own work around the table's would.
class LoggingTable : public SysTableView {
public:
    using SysTableView::SysTableView;
    // Null turns the logging off. The vector belongs to the test and must outlive the touches sent
    // to the table.
    std::vector<std::string>* log = nullptr;
    int rowCountChanges = 0;
    // While this is empty, the table's own margin applies.
    std::optional<double> inset;
    bool variableMargins = true;
    // The flag can switch the wider margins off but never on, since the base class must agree as
    // well.
    bool usesVariableMargins() const override { return variableMargins && SysTableView::usesVariableMargins(); }
    // This logs before the base class acts and the override for the end of a touch logs after it,
    // so all that the table does for one tap falls between the two entries.
    void touchesBeganWithEvent(const SysTouchSet& touches, const Ref<SysEvent>& event) override {
        if (log)
            log->push_back("began");
        SysTableView::touchesBeganWithEvent(touches, event);
    }
    void touchesEndedWithEvent(const SysTouchSet& touches, const Ref<SysEvent>& event) override {
        SysTableView::touchesEndedWithEvent(touches, event);
        if (log)
            log->push_back("ended");
    }
    void _numberOfRowsDidChange() override { ++rowCountChanges; }
    double _backgroundInset() const override { return inset ? *inset : SysTableView::_backgroundInset(); }
};

// A table of 320 by 480 already in a window, with one section filled with count rows. The first
// render is part of construction, so the visible cells exist as soon as a test begins.
struct Fixture {
    SysUIDriver driver;
    // This is what keeps the source alive, as the table does not.
    std::shared_ptr<Rows> rows = std::make_shared<Rows>();
    Ref<LoggingTable> table;
    explicit Fixture(SysTableViewStyle style = SysTableViewStyle::plain, int count = 100) {
        rows->fill(0, count);
        table = make<LoggingTable>(DwRect{0, 0, 320, 480}, style);
        table->setDataSource(rows);
        table->setDelegate(rows);
        driver.window()->addSubview(table);
        driver.render();
    }
    // The row comes first and the section second, the reverse of an index path: cell(0, 1) is the
    // first row of section 1. The result is empty for a row that has no cell.
    Ref<RecordingCell> cell(std::size_t row, std::size_t section = 0) const {
        return std::static_pointer_cast<RecordingCell>(table->cellForRowAtIndexPath({section, row}));
    }
};

TEST(SysTableView, AHundredThousandRowsKeepOnlyAScreenfulOfCellsAlive) {
    // The count covers every recording cell in the process, so the test compares with the number
    // at its start.
    int before = RecordingCell::alive();
    {
        Fixture f(SysTableViewStyle::plain, 100000);
        EXPECT_EQ(f.table->contentSize().height, 100000 * 44.0);
        std::size_t screenful = f.table->visibleCells().size();
        // 480 / 44 is about 10.9, so the eleventh row is partly in view and needs a cell too.
        EXPECT_EQ(screenful, 11u) << "480 points of 44-point rows";
        f.table->setContentOffset({0, 44.0 * 50000 + 10});
        f.driver.render();
        // Each drag moves 300 points, so six of them give 1800 without any glide.
        for (int i = 0; i < 6; ++i)
            f.driver.drag({160, 400}, {160, 100}, 4, 0.04);
        // Five seconds in small steps let the glide run out, so the visible rows hold still for
        // the batch below.
        for (int i = 0; i < 20; ++i)
            f.driver.advance(0.25);
        // The fingers alone account for 10 + 1800 points, so passing 2000 takes some movement
        // after a lift.
        EXPECT_GT(f.table->contentOffset().y, 44.0 * 50000 + 2000) << "the flicks moved it on";
        EXPECT_LE(RecordingCell::alive() - before, int(screenful) * 3) << "only those on screen and a pool";
        // The number of cells ever made is bounded too, so scrolling has to reuse old cells and
        // not replace them.
        EXPECT_LE(f.rows->made, int(screenful) * 3);
        for (const SysIndexPath& path : f.table->indexPathsForVisibleRows()) {
            Ref<RecordingCell> cell = f.cell(path.row());
            ASSERT_TRUE(cell) << path.description();
            EXPECT_EQ(cell->item, f.rows->sections[0][path.row()]);
            EXPECT_EQ(cell->superview(), f.table) << "cells are the table's own subviews";
            EXPECT_EQ(cell->frame(), f.table->rectForRowAtIndexPath(path));
        }

        // A batch above and within the screen: the other rows keep their cells, which move with them.
        std::vector<SysIndexPath> visible = f.table->indexPathsForVisibleRows();
        std::size_t first = visible.front().row();
        // Keyed by the model's item and not by row, because the batch below renumbers the rows.
        std::map<int, Ref<RecordingCell>> cellsBefore;
        for (const SysIndexPath& path : visible)
            cellsBefore[f.cell(path.row())->item] = f.cell(path.row());
        std::vector<int>& model = f.rows->sections[0];
        int gone = model[first + 3];
        // The higher index is erased first, so that 10 and 11 still name the old rows. With those
        // two gone, the old first row stands at first - 2, and the new pair goes in right after
        // it.
        model.erase(model.begin() + std::ptrdiff_t(first + 3));                    // old index first + 3
        model.erase(model.begin() + 10, model.begin() + 12);                       // old 10 and 11
        model.insert(model.begin() + std::ptrdiff_t(first - 2 + 1), {-100, -101}); // new first - 1, first
        // From here on the log holds just the paths asked for because of the batch.
        f.rows->cellsAsked.clear();
        f.table->beginUpdates();
        // Insertions name rows as they are after the batch and deletions as they were before it,
        // whichever call comes first. Three rows go and two come, which makes the total one less.
        f.table->insertRowsAtIndexPathsWithRowAnimation({{0, first - 1}, {0, first}}, SysTableViewRowAnimation::none);
        f.table->deleteRowsAtIndexPathsWithRowAnimation({{0, first + 3}, {0, 10}, {0, 11}},
                                                        SysTableViewRowAnimation::none);
        f.table->endUpdates();
        f.driver.render();
        EXPECT_EQ(f.table->numberOfRowsInSection(0), 100000u - 1);
        EXPECT_FALSE(test::cellShowing(f.table, gone));
        for (const SysIndexPath& path : f.table->indexPathsForVisibleRows()) {
            Ref<RecordingCell> cell = f.cell(path.row());
            ASSERT_TRUE(cell);
            EXPECT_EQ(cell->item, model[path.row()]) << path.description();
            EXPECT_EQ(cell->frame(), f.table->rectForRowAtIndexPath(path));
            // Rows that scrolled into view have no earlier cell to compare with, so they are
            // passed over.
            if (auto old = cellsBefore.find(cell->item); old != cellsBefore.end()) {
                EXPECT_EQ(old->second, cell) << "row " << cell->item << " kept its cell";
            }
        }
        // The asked paths use the new numbering, so they are looked up in the changed model. A
        // negative item is one of the two inserted rows.
        for (const SysIndexPath& asked : f.rows->cellsAsked) {
            int item = model[asked.row()];
            EXPECT_TRUE(item < 0 || !cellsBefore.count(item)) << "only new or newly shown rows are asked for";
        }
    }
    // The fixture and the map of earlier cells have gone out of scope, so the screen's cells and
    // the pool's must all have been released.
    EXPECT_EQ(RecordingCell::alive(), before);
}

TEST(SysTableView, EveryCellIsToldItsRealStatesBeforeItShows) {
    Fixture f(SysTableViewStyle::plain, 30);
    Ref<RecordingCell> cell = f.cell(2);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->log, (std::vector<std::string>{"selected 0", "highlighted 0"})) << "also the NO states";
    // The log starts with row 0, so the rows are announced from the top down.
    EXPECT_EQ(f.rows->log.front(), "willDisplay {0, 0}");
    f.driver.tap(cell);
    EXPECT_EQ(*f.table->indexPathForSelectedRow(), (SysIndexPath{0, 2}));
    EXPECT_TRUE(cell->isSelected());

    // Scrolled away and back, the row's new cell shows it selected, and the others not.
    f.table->setContentOffset({0, 44 * 20});
    f.driver.render();
    f.table->setContentOffset({0, 0});
    f.driver.render();
    Ref<RecordingCell> again = f.cell(2);
    ASSERT_TRUE(again);
    // A cell from the pool can carry entries from rows it showed before, so just the last two are
    // compared.
    EXPECT_EQ(std::vector<std::string>(again->log.end() - 2, again->log.end()),
              (std::vector<std::string>{"selected 1", "highlighted 0"}));
    // The neighbour is checked because a reused cell could bring the selected look along to
    // another row.
    EXPECT_FALSE(f.cell(3)->isSelected());
    EXPECT_FALSE(f.cell(3)->isHighlighted());
}

TEST(SysTableView, TheOrderOfOneTapAsTheTableSeesIt) {
    Fixture f(SysTableViewStyle::plain, 30);
    std::vector<std::string> log;
    f.table->log = &log;
    // The cell writes to the same vector as the table and the delegate's callback, which puts all
    // three in one order.
    f.cell(1)->shared = &log;
    f.rows->willSelect = [&](const SysIndexPath& p) {
        log.push_back("willSelect");
        return std::optional<SysIndexPath>(p);
    };
    f.driver.tap(f.cell(1));
    // The press shows before the finger lifts. On the lift the delegate is asked while the row is
    // still highlighted, then the highlight gives way to the selection, and all this happens
    // before the table's own handling of the end returns.
    std::vector<std::string> expected{"began", "highlighted 1", "willSelect", "highlighted 0", "selected 1", "ended"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(f.rows->log.back(), "didSelect {0, 1}");
}

TEST(SysTableView, WillSelectMayRefuseOrRedirect) {
    Fixture f(SysTableViewStyle::plain, 30);
    // An empty answer refuses the tap, so the row must lose its highlight without gaining a
    // selection.
    f.rows->willSelect = [](const SysIndexPath&) {
        return std::nullopt;
    };
    f.driver.tap(f.cell(4));
    EXPECT_FALSE(f.table->indexPathForSelectedRow());
    EXPECT_FALSE(f.cell(4)->isHighlighted()) << "a refused row is not left highlighted";
    // The answer names another row, and that one is selected in place of the tapped one.
    f.rows->willSelect = [](const SysIndexPath&) {
        return SysIndexPath{0, 7};
    };
    f.driver.tap(f.cell(4));
    EXPECT_EQ(*f.table->indexPathForSelectedRow(), (SysIndexPath{0, 7}));
    EXPECT_TRUE(f.cell(7)->isSelected());
    EXPECT_FALSE(f.cell(4)->isSelected());
    // The table has 30 rows, so row 500 cannot be selected and the selection from the tap before
    // stays.
    f.rows->willSelect = [](const SysIndexPath&) {
        return SysIndexPath{0, 500};
    };
    f.driver.tap(f.cell(4));
    EXPECT_EQ(*f.table->indexPathForSelectedRow(), (SysIndexPath{0, 7})) << "a row that does not exist selects nothing";

    f.rows->willSelect = nullptr;
    // Row 7 is still selected from above, so these checks ask that the tap on row 5 does not move
    // the selection, not that there is none.
    f.table->setAllowsSelection(false);
    f.driver.tap(f.cell(5));
    EXPECT_NE(*f.table->indexPathForSelectedRow(), (SysIndexPath{0, 5}));
    f.table->setAllowsSelection(true);
    f.table->setEditing(true);
    f.driver.tap(f.cell(5));
    EXPECT_NE(*f.table->indexPathForSelectedRow(), (SysIndexPath{0, 5})) << "not while editing";
    // Selection while editing needs this permission as well as the general one, which was turned
    // on again above.
    f.table->setAllowsSelectionDuringEditing(true);
    f.driver.tap(f.cell(5));
    EXPECT_EQ(*f.table->indexPathForSelectedRow(), (SysIndexPath{0, 5}));
}

TEST(SysTableView, ADragThatStartsOnARowScrollsAndSelectsNothing) {
    Fixture f(SysTableViewStyle::plain, 100);
    Ref<RecordingCell> cell = f.cell(6);
    // Drops the entries from the first display, so what follows belongs to the drag.
    f.rows->log.clear();
    DwPoint start = f.driver.screenCenter(cell);
    f.driver.drag(start, {start.x, start.y - 200}, 8, 0.8);
    EXPECT_FALSE(f.table->indexPathForSelectedRow());
    EXPECT_FALSE(cell->isHighlighted());
    // The search is tied to position 0, so it matches the start of an entry and nothing later in
    // it.
    EXPECT_TRUE(std::none_of(f.rows->log.begin(), f.rows->log.end(),
                             [](const std::string& s) { return s.rfind("willSelect", 0) == 0; }));
    // The finger moved 200 points and the table is exactly that far on, so the row took nothing
    // from the drag and no glide followed.
    EXPECT_EQ(f.table->contentOffset().y, 200);
}

TEST(SysTableView, AReloadUnderTheFingerKeepsTheTapOnARowThatStaysWhereItWas) {
    // The cases vary whether the source reuses cells, whether row 3 still exists and whether a
    // layout comes between the reload and the lift. What decides the outcome is whether the row is
    // still there: with 3 rows left the last is row 2, so the tap selects nothing.
    struct Case {
        const char* what;
        bool dequeues; // off: the touched cell stays out of the table after the reload
        int rowsAfter; // the finger is on row 3
        bool laidOut;  // whether the table lays out again before the finger lifts
        bool selects;
    } cases[] = {
        {"the touched cell shows another row", true, 30, true, true},
        {"the touched cell waits in the pool", false, 30, true, true},
        {"lifted before the next layout", false, 30, false, true},
        {"the row went away", true, 3, true, false},
        {"the row went away, lifted before the next layout", false, 2, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f(SysTableViewStyle::plain, 30);
        f.rows->dequeues = c.dequeues;
        // Holding on to the cell lets the test look at it after the reload, when it may belong to
        // another row or to none.
        Ref<RecordingCell> touched = f.cell(3);
        DwPoint at = f.driver.screenCenter(touched);
        // The touch is sent as two separate events so that the reload falls between them.
        f.driver.window()->sendInputEvent(SysInputEvent::touch(SysInputEvent::Kind::touchDown, at));
        ASSERT_TRUE(touched->isHighlighted());
        f.rows->sections = {{}};
        // The new items start at 100, so row 3 now holds 103 and a cell left over with item 3
        // would be noticed.
        f.rows->fill(0, c.rowsAfter, 100);
        f.table->reloadData();
        if (c.laidOut) {
            f.driver.render();
            // The pool may give the same cell back to row 3, and then it is right for it to be
            // highlighted.
            EXPECT_FALSE(touched->isHighlighted() && touched != f.cell(3)) << "the old cell lets the press go";
            if (c.selects) {
                EXPECT_TRUE(f.cell(3)->isHighlighted()) << "the row's new cell shows the press";
            }
        }
        // Clears what the press and the reload wrote, so the comparison covers the lift alone.
        f.rows->log.clear();
        f.driver.window()->sendInputEvent(SysInputEvent::touch(SysInputEvent::Kind::touchUp, at));
        std::vector<std::string> selections, expected;
        // Keeps the will and did entries in their order. When the row has gone the list must be
        // empty, so the delegate is not even asked.
        std::copy_if(f.rows->log.begin(), f.rows->log.end(), std::back_inserter(selections),
                     [](const std::string& s) { return s.find("Select") != std::string::npos; });
        if (c.selects)
            expected = {"willSelect {0, 3}", "didSelect {0, 3}"};
        EXPECT_EQ(selections, expected);
        EXPECT_EQ(f.table->indexPathForSelectedRow(),
                  c.selects ? std::optional<SysIndexPath>(SysIndexPath{0, 3}) : std::nullopt);
        if (c.selects) {
            EXPECT_EQ(f.cell(3)->item, 103);
            EXPECT_TRUE(f.cell(3)->isSelected());
            EXPECT_FALSE(f.cell(3)->isHighlighted());
        }
    }
}

TEST(SysTableView, ABatchUnderTheFingerKeepsTheTapOnTheRowWhereItIsNow) {
    using Kind = SysInputEvent::Kind;
    struct Case {
        const char* what;
        // Each update changes the model first and then tells the table, which reads its row counts
        // from the source.
        std::function<void(Rows&, SysTableView&)> update; // the finger is on row 3 of 30
        std::optional<SysIndexPath> selected;
    } cases[] = {
        {"rows added below",
         [](Rows& rows, SysTableView& table) {
             // The section had rows 0 to 29, so the five new ones take 30 to 34 and row 3 stays
             // where it is.
             rows.fill(0, 5, 100);
             table.insertRowsAtIndexPathsWithRowAnimation({{0, 30}, {0, 31}, {0, 32}, {0, 33}, {0, 34}},
                                                          SysTableViewRowAnimation::none);
         },
         SysIndexPath{0, 3}},
        {"a row below went",
         [](Rows& rows, SysTableView& table) {
             rows.sections[0].erase(rows.sections[0].begin() + 10);
             table.deleteRowsAtIndexPathsWithRowAnimation({{0, 10}}, SysTableViewRowAnimation::none);
         },
         SysIndexPath{0, 3}},
        {"the row itself is refreshed",
         [](Rows& rows, SysTableView& table) {
             // The item changes in place and the count does not, so the row's cell is replaced
             // while the finger is still down.
             rows.sections[0][3] = 103;
             table.reloadRowsAtIndexPathsWithRowAnimation({{0, 3}}, SysTableViewRowAnimation::none);
         },
         SysIndexPath{0, 3}},
        {"a batch that removes one row above and adds one",
         [](Rows& rows, SysTableView& table) {
             // Removing row 0 moves the touched item from row 3 to row 2, and the insertion at 2
             // pushes it back to 3. Items 0, 1, 2, 3 become 1, 2, 100, 3, so the item ends under
             // the finger again.
             rows.sections[0].erase(rows.sections[0].begin());
             rows.sections[0].insert(rows.sections[0].begin() + 2, 100);
             table.beginUpdates();
             table.deleteRowsAtIndexPathsWithRowAnimation({{0, 0}}, SysTableViewRowAnimation::none);
             table.insertRowsAtIndexPathsWithRowAnimation({{0, 2}}, SysTableViewRowAnimation::none);
             table.endUpdates();
         },
         SysIndexPath{0, 3}},
        {"the row went",
         [](Rows& rows, SysTableView& table) {
             // The touched row itself is taken out, and the row that moves up under the finger
             // must not be selected in its place.
             rows.sections[0].erase(rows.sections[0].begin() + 3);
             table.deleteRowsAtIndexPathsWithRowAnimation({{0, 3}}, SysTableViewRowAnimation::none);
         },
         std::nullopt},
        {"a row added above moves it from under the finger",
         [](Rows& rows, SysTableView& table) {
             // The touched item moves down to row 4 and item 2 comes under the finger. The lift
             // selects neither of them.
             rows.sections[0].insert(rows.sections[0].begin(), 100);
             table.insertRowsAtIndexPathsWithRowAnimation({{0, 0}}, SysTableViewRowAnimation::none);
         },
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f(SysTableViewStyle::plain, 30);
        Ref<RecordingCell> touched = f.cell(3);
        DwPoint at = f.driver.screenCenter(touched);
        f.driver.window()->sendInputEvent(SysInputEvent::touch(Kind::touchDown, at));
        ASSERT_TRUE(touched->isHighlighted());
        c.update(*f.rows, *f.table);
        f.driver.render();
        f.driver.window()->sendInputEvent(SysInputEvent::touch(Kind::touchUp, at));
        EXPECT_EQ(f.table->indexPathForSelectedRow(), c.selected);
        // All visible cells are checked, as the press may have been handed to a different cell
        // than the one first touched.
        for (const Ref<SysTableViewCell>& cell : f.table->visibleCells())
            EXPECT_FALSE(cell->isHighlighted()) << "the press is over";
        if (c.selected) {
            EXPECT_TRUE(f.cell(3)->isSelected());
        }
    }
}

TEST(SysTableView, AControlLaidOverTheTableTakesTapsFirst) {
    Fixture f(SysTableViewStyle::plain, 30);
    struct Overlay : SysView {
        int taps = 0;
        using SysView::SysView;
        void touchesEndedWithEvent(const SysTouchSet&, const Ref<SysEvent>&) override { ++taps; }
        // Neither override calls the base class, so the overlay deals with the touch by itself.
        void touchesBeganWithEvent(const SysTouchSet&, const Ref<SysEvent>&) override {}
    };
    auto overlay = make<Overlay>(DwRect{0, 0, 320, 480});
    // The overlay is a subview of the table and is added after the cells, so it lies over them and
    // is found first.
    f.table->addSubview(overlay);
    f.driver.tapAt({100, 100});
    EXPECT_EQ(overlay->taps, 1);
    EXPECT_FALSE(f.table->indexPathForSelectedRow());
}

TEST(SysTableView, GroupedCellsGetTheirSectionLocationAndSideMargins) {
    Fixture f(SysTableViewStyle::grouped, 0);
    // One row, three rows, none and two: the empty section must not disturb the places worked out
    // for the section after it.
    f.rows->sections = {{1}, {2, 3, 4}, {}, {5, 6}};
    f.rows->margin = 20;
    f.table->reloadData();
    f.driver.render();
    auto location = [&](std::size_t s, std::size_t r) {
        return f.cell(r, s)->sectionLocation();
    };
    using L = SysTableViewCellSectionLocation;
    EXPECT_EQ(location(0, 0), L::alone);
    EXPECT_EQ(location(1, 0), L::top);
    EXPECT_EQ(location(1, 1), L::middle);
    EXPECT_EQ(location(1, 2), L::bottom);
    EXPECT_EQ(location(3, 1), L::bottom);
    // The margin of 20 is taken from both sides, so the width is 320 - 40 = 280.
    EXPECT_EQ(f.cell(0, 1)->frame(), (DwRect{20, f.table->rectForRowAtIndexPath({1, 0}).origin.y, 280, 44}));
    // The subclass's inset wins over the delegate's margin of 20, which is still set here.
    f.table->inset = 8;
    f.table->setNeedsLayout();
    f.driver.render();
    EXPECT_EQ(f.cell(0, 1)->frame().origin.x, 8) << "a subclass's inset places the rows at the next layout";
    // With both the subclass's inset and the delegate's margin gone, the table has to fall back on
    // its own value.
    f.table->inset.reset();
    f.rows->margin.reset();
    f.table->setNeedsLayout();
    f.driver.render();
    EXPECT_EQ(f.cell(0, 1)->frame().origin.x, 10) << "the table's own margin";
    f.table->setFrame({0, 0, 768, 480});
    f.driver.render();
    EXPECT_EQ(f.cell(0, 1)->frame().origin.x, 46) << "a wide grouped table's margin grows with it";
    // The table is still 768 wide, so the step back to 10 comes from the flag and not from the
    // size.
    f.table->variableMargins = false;
    f.table->setNeedsLayout();
    f.driver.render();
    EXPECT_EQ(f.cell(0, 1)->frame().origin.x, 10);
    f.table->setFrame({0, 0, 320, 480});

    // Deleting the middle row makes the others top and bottom.
    f.rows->sections[1].erase(f.rows->sections[1].begin() + 1);
    // The old bottom row moves from index 2 to 1 and keeps its place as the last, while the
    // section now has no middle row.
    f.table->deleteRowsAtIndexPathsWithRowAnimation({{1, 1}}, SysTableViewRowAnimation::none);
    f.driver.render();
    EXPECT_EQ(location(1, 0), L::top);
    EXPECT_EQ(location(1, 1), L::bottom);
}

TEST(SysTableView, HeightsHeaderViewsGapsAndSectionInsets) {
    Fixture f(SysTableViewStyle::plain, 0);
    f.rows->sections = {{1, 2}, {}, {3}};
    auto header = make<SysView>();
    f.rows->headerViews[0] = header;
    f.rows->headerViews[2] = header; // the same view twice: it ends where it was last asked for
    f.rows->headerHeights = {{0, 30}, {1, 15}, {2, 25}};
    // The insets go above and below the rows of a section, inside its header, and a section
    // without rows gets none.
    f.table->setSectionContentInset({2, 0, 2, 0});
    f.table->reloadData();
    f.driver.render();
    // 30 + 2 + 88 + 2, then a gap of 15 for the empty section (no insets), then 25 + 2 + 44 + 2.
    EXPECT_EQ(f.table->contentSize().height, 30 + 2 + 88 + 2 + 15 + 25 + 2 + 44 + 2);
    // Section 0 takes 30 + 2 + 88 + 2 = 122 points and the gap brings that to 137, where the last
    // header starts. Its row follows after 25 + 2 more, at 164.
    EXPECT_EQ(f.table->rectForRowAtIndexPath({2, 0}).origin.y, 30 + 2 + 88 + 2 + 15 + 25 + 2);
    EXPECT_EQ(header->superview(), f.table);
    EXPECT_EQ(header->frame(), (DwRect{0, 30 + 2 + 88 + 2 + 15, 320, 25})) << "the table sizes it";
    EXPECT_EQ(f.table->headerViewForSection(2), header);
    EXPECT_FALSE(f.table->headerViewForSection(1)) << "a height without a view is a gap";

    // A table header places the rows by its height, not by where it stands.
    auto top = make<SysView>(DwRect{0, 0, 1, 60});
    // The given width of 1 is replaced by the table's width, while the height of 60 is kept.
    f.table->setTableHeaderView(top);
    f.driver.render();
    EXPECT_EQ(top->frame(), (DwRect{0, 0, 320, 60}));
    EXPECT_EQ(f.table->rectForRowAtIndexPath({0, 0}).origin.y, 60 + 30 + 2);
    // Moving the header by hand must neither shift the rows, which still start at 92, nor be
    // undone by the next layout.
    top->setFrame({0, -20, 320, 60});
    f.driver.render();
    EXPECT_EQ(f.table->rectForRowAtIndexPath({0, 0}).origin.y, 60 + 30 + 2);
    EXPECT_EQ(top->frame().origin.y, -20);

    f.rows->rowHeight = 0;
    // The row height is asked for again on a reload, so changing it in the delegate is not enough
    // by itself.
    f.table->reloadData();
    f.driver.render();
    EXPECT_EQ(f.table->rectForRowAtIndexPath({0, 1}).size.height, 0) << "rows of height 0 are allowed";
}

TEST(SysTableView, TheBackgroundViewStaysBehindTheRowsWhileTheyScroll) {
    Fixture f(SysTableViewStyle::plain, 100);
    auto background = make<SysView>();
    f.table->setBackgroundView(background);
    f.table->setContentOffset({0, 500});
    f.driver.render();
    // The view's origin follows the content offset, so it covers the same part of the screen
    // however far the rows have moved.
    EXPECT_EQ(background->frame(), (DwRect{0, 500, 320, 480}));
    EXPECT_EQ(f.table->subviews().front(), background);
    f.table->setContentOffset({0, 520});
    // There is no render between the new offset and the check, so this call alone has to move the
    // view.
    f.table->_updateBackgroundViewPosition();
    EXPECT_EQ(background->frame().origin.y, 520) << "at once, when asked";
    for (const Ref<SysTableViewCell>& cell : f.table->visibleCells())
        EXPECT_EQ(cell->superview(), f.table);
}

TEST(SysTableView, WithoutADataSourceOrDelegateTheTableIsEmpty) {
    SysUIDriver driver;
    auto table = make<SysTableView>(DwRect{0, 0, 320, 480}, SysTableViewStyle::grouped);
    driver.window()->addSubview(table);
    driver.render();
    EXPECT_EQ(table->numberOfSections(), 0u);
    EXPECT_EQ(table->contentSize().height, 0);
    driver.tapAt({100, 100});
    driver.drag({100, 300}, {100, 100});
    driver.advance(2);
    EXPECT_EQ(table->contentOffset().y, 0) << "an empty table springs back";

    auto rows = std::make_shared<Rows>();
    rows->fill(0, 3);
    // The source now leaves the number of sections unanswered, and its three rows must still
    // appear.
    rows->answersSectionCount = false;
    table->setDataSource(rows);
    driver.render();
    EXPECT_EQ(table->numberOfSections(), 1u) << "one section unless answered";
    EXPECT_EQ(table->visibleCells().size(), 3u);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 0})->frame().size.height, 44) << "without a delegate, the row height";
    // This adds two rows to the three already there, so the expected height is five rows of 44
    // with 10 above and below, 240 in all. No render comes before that check.
    rows->fill(0, 2, 10);
    table->reloadData();
    EXPECT_EQ(table->contentSize().height, 10 + 5 * 44 + 10) << "the content height is known right after a reload";

    auto other = std::make_shared<Rows>();
    other->fill(0, 1, 70);
    // There is no reload here: setting the new source must itself drop the old source's cells and
    // counts.
    table->setDataSource(other);
    driver.render();
    ASSERT_EQ(table->visibleCells().size(), 1u) << "another source's rows replace all of them";
    EXPECT_EQ(std::static_pointer_cast<RecordingCell>(table->visibleCells().front())->item, 70);
    // This was the last owner of the source, so the table is left with nothing to ask.
    other.reset();
    table->reloadData();
    driver.render();
    EXPECT_EQ(table->numberOfSections(), 0u) << "a data source that went away leaves the table empty";
    EXPECT_TRUE(table->visibleCells().empty());
}

TEST(SysTableView, BatchesThatDoNotAddUpAndUpdatesOffScreenAreHarmless) {
    Fixture f(SysTableViewStyle::plain, 10);
    int changes = f.table->rowCountChanges;
    // The model gained two rows, the batch names one: the table reloads.
    f.rows->fill(0, 2, 100);
    // The table knew 10 rows and is told of one more, but the source now answers 12. Since 10 + 1
    // does not match, the table takes the source's count.
    f.table->insertRowsAtIndexPathsWithRowAnimation({{0, 10}}, SysTableViewRowAnimation::none);
    EXPECT_EQ(f.table->numberOfRowsInSection(0), 12u);
    EXPECT_GT(f.table->rowCountChanges, changes);
    // Paths past the end, an empty batch, and a reload straight after a batch.
    f.table->deleteRowsAtIndexPathsWithRowAnimation({{0, 50}}, SysTableViewRowAnimation::fade);
    f.table->beginUpdates();
    f.table->endUpdates();
    f.rows->sections[0].erase(f.rows->sections[0].begin());
    f.table->beginUpdates();
    f.table->deleteRowsAtIndexPathsWithRowAnimation({{0, 0}}, SysTableViewRowAnimation::automatic);
    f.table->endUpdates();
    // The reload comes while the batch may still be animating, so the remaining animation must not
    // bring old rows back. Of the 12 rows 11 are left.
    f.table->reloadData();
    f.driver.advance(0.5);
    EXPECT_EQ(f.table->numberOfRowsInSection(0), 11u);
    EXPECT_EQ(f.cell(0)->item, f.rows->sections[0][0]);

    // A table not yet in a window and never laid out.
    auto rows = std::make_shared<Rows>();
    rows->fill(0, 5);
    auto table = make<SysTableView>(DwRect{0, 0, 320, 200});
    table->setDataSource(rows);
    // The row is added after the source was set and takes index 5, so the count of 6 has to be
    // right without any layout.
    rows->fill(0, 1, 50);
    table->insertRowsAtIndexPathsWithRowAnimation({{0, 5}}, SysTableViewRowAnimation::fade);
    table->reloadRowsAtIndexPathsWithRowAnimation({{0, 0}}, SysTableViewRowAnimation::fade);
    EXPECT_EQ(table->numberOfRowsInSection(0), 6u);
    table->layoutIfNeeded();
    // 200 / 44 is about 4.5, so five of the six rows get a cell.
    EXPECT_EQ(table->visibleCells().size(), 5u);

    // A stale count: the model lost rows without telling; the table asks only for what it knows.
    f.rows->sections[0].resize(3);
    f.table->setContentOffset({0, 10});
    f.driver.render();
    // Neither an update nor a reload was announced, so scrolling leaves the known count as it was.
    EXPECT_EQ(f.table->numberOfRowsInSection(0), 11u);
}

TEST(SysTableView, FadingUpdatesReplaceRowsAndReloadsAskAgain) {
    Fixture f(SysTableViewStyle::plain, 5);
    Ref<RecordingCell> kept = f.cell(4), reloaded = f.cell(1);
    // The model goes from 0, 1, 2, 3, 4 to 40, 0, 41, 2, 3, 4.
    f.rows->sections[0][1] = 41;
    f.rows->sections[0].insert(f.rows->sections[0].begin(), 40);
    f.table->beginUpdates();
    // The reload names the row by its index before the batch, which is 1. The insertion above
    // moves it, so its new cell is found at row 2.
    f.table->reloadRowsAtIndexPathsWithRowAnimation({{0, 1}}, SysTableViewRowAnimation::fade);
    f.table->insertRowsAtIndexPathsWithRowAnimation({{0, 0}}, SysTableViewRowAnimation::fade);
    f.table->endUpdates();
    // The new numbering holds as soon as the batch ends, before the animation has run.
    EXPECT_EQ(f.cell(5), kept) << "the last row moved down one and kept its cell";
    EXPECT_EQ(f.cell(0)->item, 40);
    EXPECT_EQ(f.cell(2)->item, 41);
    f.driver.advance(0.5);
    EXPECT_EQ(kept->frame(), f.table->rectForRowAtIndexPath({0, 5}));
    for (const Ref<SysTableViewCell>& cell : f.table->visibleCells())
        EXPECT_EQ(cell->alpha(), 1);
    // Counts the cells among the subviews, because a replaced cell can stay there while it fades
    // although it no longer belongs to a row.
    std::size_t shown = 0;
    for (const Ref<SysView>& v : f.table->subviews())
        shown += std::dynamic_pointer_cast<SysTableViewCell>(v) != nullptr;
    EXPECT_EQ(shown, 6u) << "the replaced cell left once it faded";

    // The section shrinks from six rows to two, and reloading the section has to take in the new
    // count without separate deletions.
    f.rows->sections[0] = {7, 8};
    f.table->reloadSectionsWithRowAnimation({0}, SysTableViewRowAnimation::none);
    f.driver.render();
    ASSERT_TRUE(f.cell(1));
    EXPECT_EQ(f.cell(1)->item, 8);
    EXPECT_FALSE(f.cell(2));
}

TEST(SysTableView, DequeuingWithoutShowingIsHarmlessAndReuseCallsPrepareForReuse) {
    Fixture f(SysTableViewStyle::plain, 200);
    // A jump of 100 rows takes all of the first cells off the screen, so they are free for the new
    // rows.
    f.table->setContentOffset({0, 44 * 100});
    f.driver.render();
    int reuses = 0;
    for (const Ref<SysTableViewCell>& cell : f.table->visibleCells())
        reuses += std::static_pointer_cast<RecordingCell>(cell)->reuses;
    EXPECT_GT(reuses, 0) << "the cells that left came back through the pool";
    f.table->setFrame({0, 0, 320, 200});
    f.driver.render();
    // The window from 4400 to 4600 touches rows 100 to 104.
    EXPECT_EQ(f.table->visibleCells().size(), 5u);
    // The cell is taken out and never returned to the table for a row, so it must have no
    // superview and must not turn up later as a visible cell.
    Ref<SysTableViewCell> spare = f.table->dequeueReusableCellWithIdentifier("row");
    ASSERT_TRUE(spare);
    EXPECT_FALSE(spare->superview());
    // Cells are pooled by identifier, so spare cells of another kind do not answer this request.
    EXPECT_FALSE(f.table->dequeueReusableCellWithIdentifier("other"));
    f.table->setContentOffset({0, 44 * 150});
    f.driver.render();
    EXPECT_FALSE(f.table->indexPathForCell(spare));
    EXPECT_EQ(f.table->visibleCells().size(), 5u);
}

/// Shows a number that its source sets without asking for a redraw, and counts its drawings.
class NumberView : public SysView {
public:
    using SysView::SysView;
    // The two start out different, so a view that was never drawn cannot pass for one that is up
    // to date.
    int number = -1, drawnNumber = -2;
    void drawRect(const DwRect&) override { drawnNumber = number; }
};

class NumberRows : public SysTableViewDataSource {
public:
    int offset = 0;
    std::size_t tableViewNumberOfRowsInSection(const Ref<SysTableView>&, std::size_t) override { return 100; }
    // The number view is added just when a cell is made, so a reused cell keeps its single one.
    // The number is set on every call.
    Ref<SysTableViewCell> tableViewCellForRowAtIndexPath(const Ref<SysTableView>& table,
                                                         const SysIndexPath& path) override {
        Ref<SysTableViewCell> cell = table->dequeueReusableCellWithIdentifier("number");
        if (!cell) {
            cell = make<SysTableViewCell>(SysTableViewCellStyle::defaultStyle, "number");
            cell->contentView()->addSubview(make<NumberView>(DwRect{0, 0, 40, 20}));
        }
        // Nothing here asks for a redraw, so the new number shows only if the table has the cell
        // drawn again after this method returns.
        numberView(cell)->number = offset + int(path.row());
        return cell;
    }
    // Relies on the number view being the first subview of the content, which holds because it is
    // added right after the cell is made. The cast is not checked.
    static Ref<NumberView> numberView(const Ref<SysTableViewCell>& cell) {
        return std::static_pointer_cast<NumberView>(cell->contentView()->subviews().front());
    }
};

TEST(SysTableView, EveryCellIsDrawnAgainAfterItsSourcePreparedIt) {
    SysUIDriver driver;
    auto rows = std::make_shared<NumberRows>();
    auto table = make<SysTableView>(DwRect{0, 0, 320, 480});
    table->setDataSource(rows);
    driver.window()->addSubview(table);
    driver.render();
    // Starts from false when there are no visible cells, so an empty table cannot pass.
    auto shown = [&] {
        bool all = !table->visibleCells().empty();
        for (const Ref<SysTableViewCell>& cell : table->visibleCells())
            all = all && NumberRows::numberView(cell)->drawnNumber == NumberRows::numberView(cell)->number;
        return all;
    };
    EXPECT_TRUE(shown());
    // Every number changes, so a drawing left from before the reload cannot match by chance.
    rows->offset = 1000;
    table->reloadData();
    driver.render();
    EXPECT_TRUE(shown()) << "the cells came back from the pool with new numbers";
    table->setContentOffset({0, 44 * 30});
    driver.render();
    EXPECT_TRUE(shown()) << "reused while scrolling";
}

TEST(SysTableView, SelectingAndScrollingToRows) {
    Fixture f(SysTableViewStyle::plain, 100);
    // The bottom inset leaves 480 - 10 = 470 points for the rows, which is the height used in the
    // sums below.
    f.table->setContentInset({0, 0, 10, 0});
    struct Case {
        SysTableViewScrollPosition position;
        std::size_t row;
        double expected;
    };
    // The cases run in order, each from the offset the one before left. With the none position the
    // table moves as little as it can: row 21 is in view at 880 and nothing happens, while row 40
    // ends at 1804 and is brought up to the lower edge at 1334. Row 99 starts at 4356, but the
    // scrolling stops at 3930.
    const Case cases[] = {
        {SysTableViewScrollPosition::top, 20, 880},
        {SysTableViewScrollPosition::none, 21, 880}, // already visible
        {SysTableViewScrollPosition::none, 40, 1760 + 44 - 470},
        {SysTableViewScrollPosition::middle, 50, 2200 + 22 - 235},
        {SysTableViewScrollPosition::bottom, 30, 1320 + 44 - 470},
        {SysTableViewScrollPosition::top, 99, 4400 + 10 - 480}, // never past the end
    };
    for (const Case& c : cases) {
        f.table->scrollToRowAtIndexPathAtScrollPositionAnimated({0, c.row}, c.position, false);
        EXPECT_EQ(f.table->contentOffset().y, c.expected) << c.row;
    }
    // For selecting, the none position means no movement at all, even though row 3 is far off the
    // screen.
    f.table->selectRowAtIndexPathAnimatedScrollPosition(SysIndexPath{0, 3}, false, SysTableViewScrollPosition::none);
    EXPECT_EQ(f.table->contentOffset().y, 4400 + 10 - 480) << "no scrolling";
    // Here the same position does scroll, by the least that shows the row. Coming from below, that
    // puts its top at the top of the screen, 132.
    f.table->scrollToNearestSelectedRowAtScrollPositionAnimated(SysTableViewScrollPosition::none, true);
    f.driver.advance(0.5);
    EXPECT_EQ(f.table->contentOffset().y, 3 * 44);
    EXPECT_TRUE(f.cell(3)->isSelected());
    f.table->selectRowAtIndexPathAnimatedScrollPosition(SysIndexPath{0, 300}, false, SysTableViewScrollPosition::none);
    EXPECT_EQ(*f.table->indexPathForSelectedRow(), (SysIndexPath{0, 3})) << "a row that does not exist is ignored";
    f.table->deselectRowAtIndexPathAnimated({0, 3}, true);
    EXPECT_FALSE(f.table->indexPathForSelectedRow());
    EXPECT_FALSE(f.cell(3)->isSelected());
    f.table->selectRowAtIndexPathAnimatedScrollPosition(SysIndexPath{0, 4}, false, SysTableViewScrollPosition::none);
    // An empty path clears the selection, unlike a path past the end, which leaves it.
    f.table->selectRowAtIndexPathAnimatedScrollPosition(std::nullopt, false, SysTableViewScrollPosition::none);
    EXPECT_FALSE(f.table->indexPathForSelectedRow());
    EXPECT_FALSE(f.cell(4)->isSelected());
}

TEST(SysTableView, AnAutohidingHeaderComesToRestShownOrHidden) {
    struct Case {
        double releasedAt;
        double rest;
    };
    // With a header 60 high, a release at 10 goes back to 0 and one at 30 goes on to 44. At 100
    // the table is past the header and stays where it is.
    const Case cases[] = {{10, 0}, {30, 44}, {100, 100}};
    for (const Case& c : cases) {
        Fixture f(SysTableViewStyle::plain, 100);
        f.table->setTableHeaderView(make<SysView>(DwRect{0, 0, 320, 60}));
        f.table->setTableHeaderAutohides(true);
        f.driver.render();
        // The move of 20 points starts a drag, so the lift below ends a drag and not a tap.
        f.driver.window()->sendInputEvent(SysInputEvent::touch(SysInputEvent::Kind::touchDown, {160, 300}));
        f.driver.window()->sendInputEvent(SysInputEvent::touch(SysInputEvent::Kind::touchMove, {160, 280}));
        // Sets the offset directly while the finger is still down, so the release point is exact
        // whatever the drag itself did.
        f.table->setContentOffset({0, c.releasedAt});
        f.driver.advance(0.3);
        f.rows->log.clear();
        f.driver.window()->sendInputEvent(SysInputEvent::touch(SysInputEvent::Kind::touchUp, {160, 280}));
        for (int i = 0; i < 10; ++i)
            f.driver.advance(0.1);
        EXPECT_EQ(f.table->contentOffset().y, c.rest) << c.releasedAt;
        // When the table already rests where it was let go, the end of the drag is the last the
        // delegate hears. Otherwise the movement to the resting place reports its own end after
        // it.
        EXPECT_EQ(f.rows->log.back(), c.rest == c.releasedAt ? "endDragging" : "endDecelerating") << c.releasedAt;
    }
}

} // namespace
} // namespace ludora
