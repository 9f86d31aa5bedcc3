/*
 * Checks the title, show-more and loading rows that frame a table section. The fixture puts a
 * table in a window, and layout makes it ask CapRows for cells, which come from the functions
 * under test. Tests read the finished cells back by section and row, then reload to see which cell
 * objects return and how they look. The loading row is made on its own, without a table.
 */
#include "ludora/tables/LDTableViewCapCells.h"

#include "ludora/core/LDLocalization.h"
#include "ludora/host/text/SysFont.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/host/ui/SysTableViewDataSource.h"
#include "ludora/host/ui/SysUIDriver.h"
#include "ludora/host/ui/SysWindow.h"
#include "ludora/tables/LDTableView.h"
#include "ludora/tables/LDTableViewCell.h"

#include <gtest/gtest.h>

#include <map>

namespace ludora {
namespace {

/// Two sections, each a title row above a show-more row.
class CapRows : public SysObject, public SysTableViewDataSource {
public:
    std::size_t numberOfSectionsInTableView(const Ref<SysTableView>&) override { return 2; }
    std::size_t tableViewNumberOfRowsInSection(const Ref<SysTableView>&, std::size_t) override { return 2; }
    Ref<SysTableViewCell> tableViewCellForRowAtIndexPath(const Ref<SysTableView>& table,
                                                         const SysIndexPath& path) override {
        // The cast checks nothing at run time; it holds because the fixture makes its table as an
        // LDTableView.
        auto ours = std::static_pointer_cast<LDTableView>(table);
        int section = int(path.section());
        if (path.row() == 0)
            return sectionHeaderCapCellWithTitleSection(ours, "Section " + std::to_string(section), section);
        return showMoreCapCellForSection(ours, section);
    }
};

class LDTableViewCapCellsTest : public testing::Test {
protected:
    void SetUp() override {
        table->setDataSource(rows);
        driver.window()->addSubview(table);
        table->layoutIfNeeded();
    }
    // Gives null when the table has no cell at that place or the cell is of another class, so
    // callers assert before use. The path factory takes the row first, the reverse of this helper.
    Ref<LDTableViewCell> cellAt(std::size_t section, std::size_t row) const {
        return std::dynamic_pointer_cast<LDTableViewCell>(
            table->cellForRowAtIndexPath(SysIndexPath::forRowInSection(row, section)));
    }
    // The layout makes the table ask for its rows again before a test looks at them.
    void reload() {
        table->reloadData();
        table->layoutIfNeeded();
    }

    // Members are built in this order and destroyed in reverse, so the driver exists before the
    // first view is made.
    SysUIDriver driver;
    Ref<LDTableView> table = make<LDTableView>(DwRect{0, 0, 320, 480}, SysTableViewStyle::grouped);
    Ref<CapRows> rows = make<CapRows>();
};

TEST_F(LDTableViewCapCellsTest, TitleRowsStayWithTheirSections) {
    Ref<LDTableViewCell> first = cellAt(0, 0), second = cellAt(1, 0);
    ASSERT_TRUE(first && second);
    // The section number is part of the identifier, so a queued title row can only go back to its
    // own section: "topCap-0" never answers a request for "topCap-1".
    EXPECT_EQ(first->reuseIdentifier(), "topCap-0");
    EXPECT_EQ(second->reuseIdentifier(), "topCap-1");
    reload();
    EXPECT_EQ(cellAt(0, 0), first);
    EXPECT_EQ(cellAt(1, 0), second);
    EXPECT_EQ(sectionHeaderOfCapCell(first)->primaryText(), "Section 0");
    EXPECT_EQ(sectionHeaderOfCapCell(second)->primaryText(), "Section 1");

    Ref<LDSectionHeader> header = sectionHeaderOfCapCell(first);
    EXPECT_EQ(header->style(), LDSectionHeaderStyle::ornaments);
    EXPECT_EQ(header->fontSize(), 16);
    EXPECT_EQ(header->leftLabel()->font()->pointSize(), 16);
    EXPECT_EQ(header->frame(), first->bounds()) << "the header covers the whole cell";
    EXPECT_EQ(first->selectionStyle(), SysTableViewCellSelectionStyle::none);
    EXPECT_EQ(first->backgroundStyle(), LDCellBackgroundStyle::sectionCap);

    EXPECT_FALSE(sectionHeaderCapCellWithTitleSection(table, std::nullopt, 0)) << "no title, no row";
}

TEST_F(LDTableViewCapCellsTest, AReusedShowMoreRowGetsItsLookBack) {
    Ref<LDTableViewCell> cell = cellAt(0, 1);
    ASSERT_TRUE(cell);
    Ref<LDSectionHeader> header = sectionHeaderOfCapCell(cell);
    EXPECT_EQ(header->primaryText(), LDLocalizedString("SHOW_MORE_TEXT"));
    EXPECT_EQ(header->style(), LDSectionHeaderStyle::disclosure);
    EXPECT_EQ(cell->backgroundStyle(), LDCellBackgroundStyle::showMore);
    EXPECT_EQ(cell->selectionStyle(), SysTableViewCellSelectionStyle::blue);

    // Whatever was done to them meanwhile, the next hand-out sets them up again, with the header they had.
    std::map<Ref<LDTableViewCell>, Ref<LDSectionHeader>> before;
    // Both show-more cells are recorded, since a reload may swap them between sections. The map's
    // references also keep the old cells alive, so a new cell cannot turn up at an old address and
    // pass for a reused one.
    for (std::size_t section = 0; section < 2; ++section) {
        Ref<LDTableViewCell> each = cellAt(section, 1);
        before[each] = sectionHeaderOfCapCell(each);
        // Each value differs from the one expected later, so set-up done only for new cells would
        // show.
        before[each]->setPrimaryText("stale");
        each->setBackgroundStyle(LDCellBackgroundStyle::tableCell);
        each->setSelectionStyle(SysTableViewCellSelectionStyle::none);
    }
    reload();
    for (std::size_t section = 0; section < 2; ++section) {
        Ref<LDTableViewCell> again = cellAt(section, 1);
        // Must come before the lookups below: indexing the map with an unknown cell would insert a
        // null header, which is then dereferenced.
        ASSERT_TRUE(before.count(again)) << "reused, not made anew: " << section;
        EXPECT_EQ(sectionHeaderOfCapCell(again), before[again]);
        EXPECT_EQ(before[again]->primaryText(), LDLocalizedString("SHOW_MORE_TEXT"));
        EXPECT_EQ(again->backgroundStyle(), LDCellBackgroundStyle::showMore);
        EXPECT_EQ(again->selectionStyle(), SysTableViewCellSelectionStyle::blue);
    }
}

TEST(LDTableViewCapCells, TheLoadingRowHasNoOrnaments) {
    SysUIDriver driver;
    // With a null table there is no queue to take from, so a new cell is made. Section 3 leaves no
    // trace in the identifier, unlike the title rows.
    Ref<LDTableViewCell> cell = loadingCapCellForSection(nullptr, 3);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->reuseIdentifier(), "bottomCapLoading");
    Ref<LDSectionHeader> header = sectionHeaderOfCapCell(cell);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->style(), LDSectionHeaderStyle::plain);
    EXPECT_FALSE(header->leftOrnamentView());
    EXPECT_FALSE(header->rightOrnamentView());
    EXPECT_EQ(header->primaryText(), LDLocalizedString("LOADING"));
    // A lookup that merely echoed its key would satisfy the comparison above on both sides.
    EXPECT_NE(header->primaryText(), "LOADING") << "the text comes from the strings table";
    EXPECT_EQ(cell->selectionStyle(), SysTableViewCellSelectionStyle::none);
    EXPECT_EQ(header->autoresizingMask(),
              unsigned(SysViewAutoresizingFlexibleWidth | SysViewAutoresizingFlexibleHeight));
}

} // namespace
} // namespace ludora
