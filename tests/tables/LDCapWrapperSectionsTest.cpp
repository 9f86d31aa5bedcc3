/*
 * Checks which rows, heights and headers table sections report: the shared empty section, a
 * section of indexed items, and a wrapper that puts a title row and a show-more row around another
 * section's items. `Numbers` supplies the items, and the tests steer it through its public fields.
 * In the wrapper tests a question goes from the screen to its data source, on to the wrapper and
 * from there to `Numbers`, though many checks ask the wrapper directly. The title row comes first,
 * so row 1 of the wrapper is item 0.
 */
#include "ludora/tables/LDEmptyTableSection.h"
#include "ludora/tables/LDItemIndexedTableSection.h"
#include "ludora/tables/LDTableSectionCapWrapper.h"

#include "ludora/host/ui/SysNavigationController.h"
#include "ludora/host/ui/SysUIDriver.h"
#include "ludora/host/ui/SysWindow.h"
#include "ludora/tables/LDSectionHeader.h"
#include "ludora/tables/LDTableView.h"
#include "ludora/tables/LDTableViewCapCells.h"
#include "ludora/tables/LDTableViewCell.h"
#include "ludora/tables/LDTableViewControllerDataSource.h"
#include "ludora/tables/LDTableViewControllerV2.h"
#include "tables/support/TablesTestContents.h"

#include <gtest/gtest.h>

namespace ludora {
namespace {

class Item : public SysObject {
public:
    explicit Item(int number)
        : number(number) {}
    int number;
};

/// Numbered items with an optional title.
class Numbers : public LDItemIndexedTableSection {
public:
    int sectionItemCountInTableView(const Ref<LDTableView>&) override { return count; }
    // Makes a new object for each call, so tests compare the numbers and not the pointers. The
    // index is not checked here; keeping it below `count` is up to the caller.
    Ref<SysObject> tableViewItemAtIndex(const Ref<LDTableView>&, int index) override { return make<Item>(index); }
    Ref<SysView> tableViewPrepareContentsForItem(const Ref<LDTableView>&, const Ref<SysView>& contents,
                                                 const Ref<SysObject>& item) override {
        // The cast gives null both for no contents and for contents of another type, and either
        // way a new view is made; otherwise the old one is filled again.
        auto view = std::dynamic_pointer_cast<TablesTestContents>(contents);
        if (!view)
            view = make<TablesTestContents>();
        auto numbered = std::dynamic_pointer_cast<Item>(item);
        // The text is also set without an item, so a reused view does not keep its former number.
        view->label->setText(numbered ? "Number " + std::to_string(numbered->number) : "");
        // Adds one for each call without an item, which lets a test see that a row was made that
        // way.
        itemless += !numbered;
        return view;
    }
    std::string sectionReuseIdentifierInTableView(const Ref<LDTableView>&) override { return "number"; }
    double tableViewHeightForRowAtIndexPath(const Ref<LDTableView>&, const SysIndexPath&) override { return 44; }
    std::optional<std::string> sectionHeaderTitleInTableView(const Ref<LDTableView>&) override { return title; }
    std::optional<std::string> alternateSectionHeaderTitleInTableView(const Ref<LDTableView>&) override {
        return alternate;
    }
    bool isLoading() const override { return loading; }

    int count = 0;
    std::optional<std::string> title, alternate;
    bool loading = false;
    int itemless = 0;
};

// `section` has to be set before the table asks for rows; until then it is null.
class OneSection : public LDTableViewControllerDataSource {
public:
    int numberOfSectionsInTableView(const Ref<LDTableView>&) override { return 1; }
    Ref<LDTableSection> tableViewSectionAtIndex(const Ref<LDTableView>&, int) override { return section; }
    Ref<LDTableSection> section;
};

TEST(LDEmptyTableSectionTest, TheSharedEmptySectionTakesNoRoom) {
    const Ref<LDEmptyTableSection>& empty = LDEmptyTableSection::sharedEmptySection();
    ASSERT_TRUE(empty);
    // Compares the pointers: both calls must give the same object.
    EXPECT_EQ(empty, LDEmptyTableSection::sharedEmptySection());
    auto table = make<LDTableView>(DwRect{0, 0, 320, 480});
    EXPECT_EQ(empty->sectionRowCountInTableView(table), 0);
    // Zero, unlike the 10 points that an item section keeps even when it has no header.
    EXPECT_EQ(empty->sectionHeaderHeightInTableView(table), 0);
    EXPECT_EQ(empty->sectionFooterHeightInTableView(table), 0);
    EXPECT_FALSE(empty->sectionHeaderViewInTableView(table));
}

TEST(LDItemIndexedTableSectionTest, TheHeaderShowsOnlyWithATitleAndItems) {
    auto table = make<LDTableView>(DwRect{0, 0, 320, 480});
    auto numbers = make<Numbers>();
    EXPECT_EQ(numbers->sectionHeaderHeightInTableView(table), 10.0);
    EXPECT_FALSE(numbers->sectionHeaderViewInTableView(table));
    numbers->title = "Numbers";
    EXPECT_EQ(numbers->sectionHeaderHeightInTableView(table), 10.0) << "a title without items";
    EXPECT_FALSE(numbers->sectionHeaderViewInTableView(table));

    numbers->count = 3;
    numbers->alternate = "No.";
    // With a title and at least one item the height rises from 10 to 42, and the header view
    // appears with it.
    EXPECT_EQ(numbers->sectionHeaderHeightInTableView(table), 42.0);
    auto header = std::dynamic_pointer_cast<LDSectionHeader>(numbers->sectionHeaderViewInTableView(table));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->primaryText(), "Numbers");
    EXPECT_EQ(header->alternatePrimaryText(), "No.");
    EXPECT_EQ(header->horizontalContentInset(), table->_backgroundInset());
    // Three items have the indexes 0 to 2, so row 3 is the first past the end: it has no object
    // and cannot be selected.
    EXPECT_EQ(numbers->tableViewObjectForIndexPath(table, {0, 3}), nullptr);
    EXPECT_EQ(numbers->tableViewWillSelectIndexPath(table, {0, 3}), std::nullopt);
}

class LDTableSectionCapWrapperTest : public testing::Test {
protected:
    // The wrapper and the data source are filled before the screen goes into the window, so the
    // first layout already finds the rows. The driver comes from the test, which thereby chooses
    // the device.
    void show(SysUIDriver& driver) {
        wrapper->setItemSection(numbers);
        source->section = wrapper;
        screen->setRetainedSectionDataSource(source);
        driver.window()->setRootViewController(make<SysNavigationController>(screen));
        driver.runMainQueue();
        table = screen->ldTableView();
        ASSERT_TRUE(table);
        table->layoutIfNeeded();
    }

    Ref<Numbers> numbers = make<Numbers>();
    Ref<LDTableSectionCapWrapper> wrapper = make<LDTableSectionCapWrapper>();
    Ref<LDTableViewControllerV2> screen = make<LDTableViewControllerV2>();
    std::shared_ptr<OneSection> source = std::make_shared<OneSection>();
    Ref<LDTableView> table;
};

TEST_F(LDTableSectionCapWrapperTest, AWrapperShowsATitleRowItemsAndShowMore) {
    SysUIDriver driver;
    numbers->count = 30;
    numbers->title = "Numbers";
    wrapper->setVisibleItemCount(10);
    show(driver);
    // One title row, 10 of the 30 items and one show-more row make 12: row 0 is the title, rows 1
    // to 10 are items and row 11 is show more.
    EXPECT_EQ(table->numberOfRowsInSection(0), 12u);
    EXPECT_TRUE(numbers->showMoreVisible());
    EXPECT_EQ(wrapper->tableViewReuseIdentifierForRow(table, 0), "HeaderRowCell");
    EXPECT_EQ(wrapper->tableViewReuseIdentifierForRow(table, 11), "ShowMoreCell");
    EXPECT_EQ(wrapper->tableViewHeightForRowAtIndexPath(table, {0, 0}), 41.0);
    // An item row takes its height from `Numbers`; the title row's 41 is the wrapper's own.
    EXPECT_EQ(wrapper->tableViewHeightForRowAtIndexPath(table, {0, 1}), 44.0);
    EXPECT_EQ(wrapper->sectionHeaderHeightInTableView(table), 20.0);
    EXPECT_FALSE(wrapper->sectionHeaderViewInTableView(table));
    EXPECT_FALSE(screen->tableViewViewForHeaderInSection(table, 0))
        << "the title shows in the title row only, not again in a header built from it";
    auto item = std::dynamic_pointer_cast<Item>(wrapper->tableViewObjectForIndexPath(table, {0, 1}));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->number, 0);
    EXPECT_EQ(sectionHeaderOfCapCell(wrapper->tableViewCellForRowAtIndexPath(table, {0, 0}))->primaryText(), "Numbers");
    // Set to zero because the layout in show() may have made such rows already; the count below is
    // then that of the next call alone.
    numbers->itemless = 0;
    EXPECT_EQ(screen->tableViewCellForRowAtIndexPath(table, {0, 11})->reuseIdentifier(), "ShowMoreCell");
    EXPECT_EQ(numbers->itemless, 1) << "the handset's show-more row is the section's own, made without an item";
    EXPECT_EQ(screen->columnCountForTableViewRowAtIndexPath(table, {0, 1}), table->defaultColumnCount());

    EXPECT_EQ(wrapper->tableViewWillSelectIndexPath(table, {0, 11}), (SysIndexPath{0, 11}));
    // Selecting the row shows all the items: the title row and 30 items make 31, and the show-more
    // row is gone. Row 30, the last, is now item 29.
    screen->tableViewDidSelectRowAtIndexPath(table, {0, 11});
    EXPECT_EQ(table->numberOfRowsInSection(0), 31u);
    EXPECT_FALSE(numbers->showMoreVisible());
    EXPECT_FALSE(wrapper->tableViewIsShowMoreRow(table, 30));
}

TEST_F(LDTableSectionCapWrapperTest, OnTheTabletALoadingSectionShowsTheLoadingRow) {
    SysUIDriver driver(SysUIDevice::tablet);
    numbers->count = 30;
    wrapper->setVisibleItemCount(10);
    show(driver);
    // No title is set in this test, yet show more is still row 11, so the title row counts without
    // a title too.
    EXPECT_EQ(wrapper->tableViewHeightForRowAtIndexPath(table, {0, 11}), 31.0);
    auto showMore = sectionHeaderOfCapCell(wrapper->tableViewCellForRowAtIndexPath(table, {0, 11}));
    ASSERT_TRUE(showMore);
    // Compared with a cell from the shared helper instead of fixed words, so the check holds when
    // the text changes.
    EXPECT_EQ(showMore->primaryText(), sectionHeaderOfCapCell(showMoreCapCellForSection(table, 0))->primaryText());
    // Nothing is reloaded after this: the wrapper reads the flag when it is asked for the cell,
    // and the same row changes.
    numbers->loading = true;
    auto loading = sectionHeaderOfCapCell(wrapper->tableViewCellForRowAtIndexPath(table, {0, 11}));
    ASSERT_TRUE(loading);
    EXPECT_EQ(loading->primaryText(), sectionHeaderOfCapCell(loadingCapCellForSection(table, 0))->primaryText());
    // Were the two texts equal, the comparisons above could not tell the loading row from the
    // show-more row.
    EXPECT_NE(loading->primaryText(), showMore->primaryText());
}

} // namespace
} // namespace ludora
