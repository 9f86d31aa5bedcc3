/*
 * Checks a table cell that splits its row into columns, laying them out side by side and selecting
 * or highlighting one at a time. Some tests build the cell alone with a fixed frame; others put it
 * in a table in a window and tap it, so that the x position of the tap picks the column. Selection
 * is read back from the cell and from the labels in the columns, highlighting also from the
 * background view. A highlight may fade out, and the driver's clock is moved on by hand to look at
 * the cell during and after the fade.
 */
#include "ludora/tables/LDMultiColumnTableViewCell.h"

#include "ludora/host/ui/SysLabel.h"
#include "ludora/host/ui/SysTableViewDataSource.h"
#include "ludora/host/ui/SysUIDriver.h"
#include "ludora/host/ui/SysWindow.h"
#include "ludora/tables/LDTableView.h"
#include "tables/support/TablesTestContents.h"

#include <gtest/gtest.h>

namespace ludora {
namespace {

using Cell = LDMultiColumnTableViewCell;

std::vector<Ref<TablesTestContents>> columnsOf(std::size_t count) {
    std::vector<Ref<TablesTestContents>> columns;
    for (std::size_t i = 0; i < count; ++i)
        columns.push_back(make<TablesTestContents>());
    return columns;
}

std::vector<Ref<SysView>> asViews(const std::vector<Ref<TablesTestContents>>& columns) {
    return {columns.begin(), columns.end()};
}

/// Which columns' labels are highlighted.
std::vector<bool> highlighted(const std::vector<Ref<TablesTestContents>>& columns) {
    std::vector<bool> marks;
    for (const auto& column : columns)
        marks.push_back(column->label->isHighlighted());
    return marks;
}

Ref<Cell> cellOf(const std::vector<Ref<TablesTestContents>>& columns, double separator) {
    auto cell = make<Cell>("row");
    // Frame, column count and separator are set before the contents, since the column frames are
    // worked out from them.
    cell->setFrame({0, 0, 320, 80});
    cell->setColumnCount(std::uint32_t(columns.size()));
    cell->setColumnSeparatorWidth(separator);
    cell->setContentsArray(asViews(columns));
    return cell;
}

TEST(LDMultiColumnTableViewCell, SplitsTheRowIntoEqualColumns) {
    SysUIDriver driver;
    struct Case {
        double separator;
        std::vector<double> xs;
        double width;
    };
    // With a separator of 10 the columns get (320 - 2 * 10) / 3 = 100 points and start 110 apart.
    // With 0 the gap still counts as 1, so they get (320 - 2) / 3 = 106 and start 107 apart.
    const Case cases[] = {
        {10, {0, 110, 220}, 100}, {0, {0, 107, 214}, 106}, // a gap of at least 1: ceil(318 / 3)
    };
    for (const Case& c : cases) {
        auto columns = columnsOf(3);
        auto cell = cellOf(columns, c.separator);
        for (std::size_t i = 0; i < columns.size(); ++i) {
            EXPECT_EQ(columns[i]->frame(), (DwRect{c.xs[i], 0, c.width, 80})) << c.separator << " column " << i;
            EXPECT_EQ(columns[i]->superview(), cell->contentView());
        }
    }

    auto columns = columnsOf(3);
    auto cell = cellOf(columns, 20);
    cell->updateBackgroundViews();
    // The background's gap is 2 points narrower than the separator: 20 gives 18.
    EXPECT_EQ(cell->cellBackgroundView()->cellGapWidth(), 18);
    EXPECT_EQ(cell->cellBackgroundView()->columnCount(), 3u);
    EXPECT_EQ(cell->selectionStyle(), SysTableViewCellSelectionStyle::none);
    EXPECT_FALSE(cell->selectedCellBackgroundView()) << "no selected background while selection style is none";

    // New contents replace the old ones in the content view.
    auto others = columnsOf(2);
    // The local vector keeps the old columns alive, so their missing superview can be checked.
    cell->setContentsArray(asViews(others));
    EXPECT_FALSE(columns[0]->superview());
    EXPECT_EQ(others[1]->superview(), cell->contentView());
}

TEST(LDMultiColumnTableViewCell, MultiCellModeSwitchesTheBackgroundSetters) {
    SysUIDriver driver;
    auto cell = cellOf(columnsOf(3), 10);
    // There is no selected background while the style is none, and the checks below read it.
    cell->setSelectionStyle(SysTableViewCellSelectionStyle::blue);
    cell->setMultiCellEnabled(true);
    // The cell picks which background setters it forwards its column count and selection to. In
    // this mode the count of 3 and the highlighted column 2 arrive as cell values, otherwise as
    // column values.
    EXPECT_EQ(cell->columnCountSetter(), &LDCellBackgroundView::setCellCount);
    EXPECT_EQ(cell->selectedColumnSetter(), &LDCellBackgroundView::setSelectedCell);
    EXPECT_EQ(cell->cellBackgroundView()->cellCount(), 3u);
    EXPECT_EQ(cell->selectedCellBackgroundView()->cellCount(), 3u);
    cell->setHighlightedColumnHighlightedAnimated(2, true, false);
    EXPECT_EQ(cell->selectedCellBackgroundView()->selectedCell(), 2);

    cell->setMultiCellEnabled(false);
    EXPECT_EQ(cell->columnCountSetter(), &LDCellBackgroundView::setColumnCount);
    EXPECT_EQ(cell->selectedColumnSetter(), &LDCellBackgroundView::setSelectedColumn);
    cell->prepareForReuse();
    EXPECT_EQ(cell->selectedColumn(), Cell::noColumn);
    EXPECT_FALSE(cell->multiCellEnabled());
}

/// A table of one row of three columns.
class ColumnRows : public SysObject, public SysTableViewDataSource {
public:
    std::size_t tableViewNumberOfRowsInSection(const Ref<SysTableView>&, std::size_t) override { return 1; }
    Ref<SysTableViewCell> tableViewCellForRowAtIndexPath(const Ref<SysTableView>&, const SysIndexPath&) override {
        // Made on the first request and kept, so the tests reach the very cell the table shows.
        if (!cell)
            cell = cellOf(columns, 10);
        return cell;
    }
    std::vector<Ref<TablesTestContents>> columns = columnsOf(3);
    Ref<Cell> cell;
};

class LDMultiColumnTableViewCellInTable : public testing::Test {
protected:
    void SetUp() override {
        // The data source must be set before the layout, because the layout is what asks for the
        // cell.
        table->setDataSource(rows);
        driver.window()->addSubview(table);
        table->layoutIfNeeded();
        ASSERT_TRUE(rows->cell);
    }
    /// A tap at `x` within the row, in the cell's coordinates.
    void tapAt(double x) {
        DwPoint point = rows->cell->convertPointToView({x, 40}, nullptr);
        driver.tapAt(point);
    }

    SysUIDriver driver;
    Ref<LDTableView> table = make<LDTableView>(DwRect{0, 0, 320, 480});
    Ref<ColumnRows> rows = make<ColumnRows>();
};

TEST_F(LDMultiColumnTableViewCellInTable, ATapSelectsOnlyTheColumnUnderTheFinger) {
    struct Case {
        double x;
        std::int32_t column;
    };
    // Columns 0, 1 and 2 cover 0 to 100, 110 to 210 and 220 to 320.
    const Case cases[] = {
        // A new cell starts on column 0, and tapping the selected column again changes nothing, so
        // each tap here chooses another column than the one before.
        {150, 1}, {0, 0}, {110, 1}, {319, 2}, {210, 1}, // both edges belong to the column
    };
    for (const Case& c : cases) {
        tapAt(c.x);
        EXPECT_EQ(rows->cell->selectedColumn(), c.column) << c.x;
        EXPECT_TRUE(rows->cell->isSelected()) << c.x;
        std::vector<bool> marks(3, false);
        marks[std::size_t(c.column)] = true;
        EXPECT_EQ(highlighted(rows->columns), marks) << "only the chosen column is marked: " << c.x;
        EXPECT_FALSE(rows->cell->textLabel()->isHighlighted());
    }

    // In the gap between two columns nothing is chosen.
    tapAt(105);
    EXPECT_EQ(rows->cell->selectedColumn(), Cell::noColumn);
    EXPECT_FALSE(rows->cell->isSelected());
    EXPECT_EQ(highlighted(rows->columns), (std::vector<bool>{false, false, false}));
}

TEST_F(LDMultiColumnTableViewCellInTable, DeselectingWithTheCellsNoneClearsTheSelection) {
    tapAt(250);
    ASSERT_EQ(rows->cell->selectedColumn(), 2);
    // Choosing no column ends the cell's own selected state and the highlight with it.
    rows->cell->setSelectedColumn(Cell::noColumn);
    EXPECT_FALSE(rows->cell->isSelected());
    EXPECT_EQ(rows->cell->highlightedColumn(), Cell::noColumn);
    EXPECT_EQ(highlighted(rows->columns), (std::vector<bool>{false, false, false}));
}

TEST_F(LDMultiColumnTableViewCellInTable, AnimatedUnhighlightFadesBeforeTheHighlightEnds) {
    Ref<Cell> cell = rows->cell;
    cell->setSelectionStyle(SysTableViewCellSelectionStyle::blue);
    ASSERT_TRUE(cell->selectedCellBackgroundView());
    cell->setHighlightedColumnHighlightedAnimated(1, true, false);
    EXPECT_TRUE(cell->isHighlighted());
    EXPECT_EQ(cell->selectedCellBackgroundView()->alpha(), 1.0);
    EXPECT_EQ(cell->selectedCellBackgroundView()->selectedColumn(), 1);

    // The fade takes longer than 0.2 seconds and is done by 0.4. Until it ends the cell stays
    // highlighted; afterwards the background's column is cleared as well.
    cell->setHighlightedColumnHighlightedAnimated(Cell::noColumn, false, true);
    driver.advance(0.2);
    EXPECT_TRUE(cell->isHighlighted()) << "still fading";
    driver.advance(0.2);
    EXPECT_FALSE(cell->isHighlighted());
    EXPECT_EQ(cell->selectedCellBackgroundView()->selectedColumn(), Cell::noColumn);

    cell->setHighlightedColumnHighlightedAnimated(2, true, false);
    cell->setHighlightedColumnHighlightedAnimated(Cell::noColumn, false, false);
    EXPECT_FALSE(cell->isHighlighted()) << "without animation at once";
}

TEST(LDMultiColumnTableViewCell, AFadeFinishesForACellThatWasLetGo) {
    SysUIDriver driver;
    auto cell = cellOf(columnsOf(3), 10);
    cell->setSelectionStyle(SysTableViewCellSelectionStyle::blue);
    driver.window()->addSubview(cell);
    cell->setHighlightedColumnHighlightedAnimated(1, true, false);
    // Held separately so that it can be read after the cell is gone.
    Ref<LDCellBackgroundView> selected = cell->selectedCellBackgroundView();
    cell->setHighlightedColumnHighlightedAnimated(Cell::noColumn, false, true);

    // The table lets the row go while it fades; the fade still ends it properly.
    WeakRef<Cell> weak = cell;
    // Once the superview and the local variable let go, the running fade is what keeps the cell
    // alive; it must release the cell at the end, or the cell would leak.
    cell->removeFromSuperview();
    cell = nullptr;
    EXPECT_FALSE(weak.expired()) << "held until the fade has ended";
    driver.advance(0.5);
    EXPECT_EQ(selected->selectedColumn(), Cell::noColumn);
    EXPECT_TRUE(weak.expired());
}

TEST(LDMultiColumnTableViewCell, OneColumnHighlightsLikeAPlainCell) {
    SysUIDriver driver;
    auto columns = columnsOf(1);
    auto cell = cellOf(columns, 10);
    cell->setSelectionStyle(SysTableViewCellSelectionStyle::blue); // a row of columns starts with none
    // With one column the plain highlight call reaches the column's label, with no column named.
    cell->setHighlighted(true);
    EXPECT_TRUE(cell->isHighlighted());
    EXPECT_TRUE(columns[0]->label->isHighlighted());
    cell->setHighlighted(false);
    EXPECT_FALSE(columns[0]->label->isHighlighted());
}

} // namespace
} // namespace ludora
