/*
 * Checks the table sections that turn a list of items into rows: plain, capped with a title row
 * and a show-more row, titled, and interleaved from several lists. A small template supplies the
 * item hooks over numbered items, so a test sets a count and reads back which number lies at an
 * index path. Some tests call the section directly with a bare table; others put it on a screen
 * through the fixture, which hands the section to the data source, shows the screen and then lays
 * out the table it gets from that screen.
 */
#include "ludora/tables/LDInterleavedListTableSection.h"
#include "ludora/tables/LDListTableSection.h"
#include "ludora/tables/LDTitledTableSection.h"
#include "ludora/tables/LDTopCapListTableSection.h"

#include "ludora/host/base/SysDeviceFolder.h"
#include "ludora/host/base/SysPropertyList.h"
#include "ludora/host/device/SysDeviceFacts.h"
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

#include <filesystem>

namespace ludora {
namespace {

class Item : public SysObject {
public:
    explicit Item(int number)
        : number(number) {}
    int number;
};

/// The item hooks every list section needs, over `count` numbered items.
template <class Base> class Items : public Base {
public:
    int sectionItemCountInTableView(const Ref<LDTableView>&) override { return count; }
    Ref<SysObject> tableViewItemAtIndex(const Ref<LDTableView>&, int index) override {
        return index >= 0 && index < count ? make<Item>(index) : nullptr;
    }
    Ref<SysView> tableViewPrepareContentsForItem(const Ref<LDTableView>&, const Ref<SysView>& contents,
                                                 const Ref<SysObject>& item) override {
        // Reuses the view the cell already holds when it is of the right type and makes one
        // otherwise. An object that is not an Item, null included, is labelled "More".
        auto view = std::dynamic_pointer_cast<TablesTestContents>(contents);
        if (!view)
            view = make<TablesTestContents>();
        auto numbered = std::dynamic_pointer_cast<Item>(item);
        view->label->setText(numbered ? "Item " + std::to_string(numbered->number) : "More");
        return view;
    }
    std::string sectionReuseIdentifierInTableView(const Ref<LDTableView>&) override { return "item"; }
    int columnCountInTableView(const Ref<LDTableView>&) override { return columns; }

    int count = 0;
    int columns = 1;
};

class Sections : public LDTableViewControllerDataSource {
public:
    int numberOfSectionsInTableView(const Ref<LDTableView>&) override { return int(sections.size()); }
    Ref<LDTableSection> tableViewSectionAtIndex(const Ref<LDTableView>&, int index) override {
        return sections.at(std::size_t(index));
    }
    std::vector<Ref<LDTableSection>> sections;
};

// setAction takes its address, so it lives at namespace scope and outlasts the sections that point
// to it.
const SysAction<Ref<SysObject>> pickedAction{"picked:"};

class LDListTableSectionsTest : public testing::Test {
protected:
    void show(SysUIDriver& driver, Ref<LDTableSection> section) {
        // The source holds the section before the screen gets it, and the handler is in place
        // before the first tap. The main queue runs before the table is asked for and laid out.
        source->sections = {std::move(section)};
        screen->setRetainedSectionDataSource(source);
        screen->handleAction(pickedAction, std::function<void(Ref<SysObject>)>([this](Ref<SysObject> item) {
                                 if (auto numbered = std::dynamic_pointer_cast<Item>(item))
                                     picked.push_back(numbered->number);
                             }));
        driver.window()->setRootViewController(make<SysNavigationController>(screen));
        driver.runMainQueue();
        table = screen->ldTableView();
        ASSERT_TRUE(table);
        table->layoutIfNeeded();
    }

    Ref<LDTableViewControllerV2> screen = make<LDTableViewControllerV2>();
    std::shared_ptr<Sections> source = std::make_shared<Sections>();
    Ref<LDTableView> table;
    std::vector<int> picked;
};

/// A plain list gives its rows no height of its own.
class Plain : public Items<LDListTableSection> {
public:
    double tableViewHeightForRowAtIndexPath(const Ref<LDTableView>&, const SysIndexPath&) override { return 50; }
};

// Answers -1 for a place without an item, which can't be mistaken for the first item, number 0.
int itemAt(LDTableSection& section, const Ref<LDTableView>& table, SysIndexPath path) {
    auto item = std::dynamic_pointer_cast<Item>(section.tableViewObjectForIndexPath(table, path));
    return item ? item->number : -1;
}

TEST_F(LDListTableSectionsTest, AListLaysItsItemsOutInRowsAndSendsTheTappedOne) {
    SysUIDriver driver(SysUIDevice::tablet);
    auto list = make<Plain>();
    list->count = 5;
    list->columns = 2;
    list->setAction(&pickedAction);
    show(driver, list);
    // Five items in two columns need three rows, the last half full. Row 1, column 1 is item 1 * 2
    // + 1 = 3, while row 2, column 1 would be item 5, one past the last.
    EXPECT_EQ(table->numberOfRowsInSection(0), 3u);
    EXPECT_EQ(itemAt(*list, table, {0, 1, 1}), 3);
    EXPECT_EQ(itemAt(*list, table, {0, 2, 1}), -1);
    EXPECT_EQ(list->tableViewWillSelectIndexPath(table, {0, 2, 1}), std::nullopt);
    EXPECT_EQ(list->sectionHeaderHeightInTableView(table), 0) << "no title, no header";

    Ref<SysView> three = driver.find("Item 3");
    ASSERT_TRUE(three);
    EXPECT_TRUE(driver.tap(three));
    driver.runMainQueue();
    EXPECT_EQ(picked, (std::vector<int>{3}));
}

TEST_F(LDListTableSectionsTest, ATopCapListShowsMoreInBatchesUntilAllShow) {
    SysUIDriver driver;
    auto list = make<Items<LDTopCapListTableSection>>();
    list->count = 60;
    list->setVisibleItemCount(25);
    show(driver, list);
    // One title row, 25 items and one show-more row make 27, so the show-more row is row 26. Items
    // begin at row 1, shifted by the title row.
    EXPECT_EQ(table->numberOfRowsInSection(0), 27u);
    EXPECT_TRUE(list->tableViewIsHeaderRow(table, 0));
    EXPECT_TRUE(list->tableViewIsShowMoreRow(table, 26));
    EXPECT_EQ(list->tableViewReuseIdentifierForRow(table, 0), "HeaderRowCell");
    EXPECT_EQ(list->tableViewReuseIdentifierForRow(table, 26), "ShowMoreCell");
    EXPECT_EQ(list->tableViewReuseIdentifierForRow(table, 1), "item");
    EXPECT_EQ(list->tableViewHeightForRowAtIndexPath(table, {0, 0}), 32.0);
    EXPECT_EQ(list->tableViewHeightForRowAtIndexPath(table, {0, 5}), 61.0);
    EXPECT_EQ(list->tableViewHeightForRowAtIndexPath(table, {0, 26}), 32.0);
    EXPECT_EQ(itemAt(*list, table, {0, 1}), 0);
    EXPECT_EQ(itemAt(*list, table, {0, 26}), -1);
    EXPECT_EQ(list->sectionHeaderHeightInTableView(table), 20.0);

    // The batches add up, so the table is not reloaded as a whole.
    std::uint32_t loads = table->loadingSequenceNumber();
    // Showing more takes the visible items from 25 to 51: 1 + 51 + 1 = 53 rows. Selecting the
    // show-more row, now row 52, brings the last 9; that row then goes, leaving 1 + 60 = 61.
    list->tableViewShowMoreInSection(table, 0);
    EXPECT_EQ(table->numberOfRowsInSection(0), 53u);
    EXPECT_EQ(list->visibleItemCount(), 51);
    EXPECT_TRUE(list->tableViewIsShowMoreRow(table, 52));
    list->tableViewDidSelectIndexPath(table, {0, 52});
    EXPECT_EQ(table->numberOfRowsInSection(0), 61u);
    EXPECT_FALSE(list->tableViewIsShowMoreRow(table, 60));
    EXPECT_EQ(itemAt(*list, table, {0, 60}), 59);
    EXPECT_EQ(table->loadingSequenceNumber(), loads);
}

TEST_F(LDListTableSectionsTest, ATopCapListCanShowAllAtOnceOrNothing) {
    auto table = make<LDTableView>(DwRect{0, 0, 320, 480});
    auto list = make<Items<LDTopCapListTableSection>>();
    list->count = 40;
    // showAll leaves no batches: 40 items and the title row make 41, and row 40 is the last item,
    // not a show-more row.
    list->setShowMoreItemCount(LDTopCapListTableSection::showAll);
    EXPECT_EQ(list->sectionRowCountInTableView(table), 41);
    EXPECT_FALSE(list->tableViewIsShowMoreRow(table, 40));

    // An empty list drops its title row and its header space too.
    list->count = 0;
    EXPECT_EQ(list->sectionRowCountInTableView(table), 0);
    EXPECT_EQ(list->sectionHeaderHeightInTableView(table), 0);
}

TEST_F(LDListTableSectionsTest, ATitledSectionShowsItsTitleAsAHeaderOrAsARow) {
    auto table = make<LDTableView>(DwRect{0, 0, 320, 480});
    auto titled = make<Items<LDTitledTableSection>>();
    titled->count = 3;
    // As many are visible as there are items, so no show-more row adds to the row counts below.
    titled->setVisibleItemCount(3);
    titled->setTitle("Friends");
    titled->setUsesTopCapTitle(false);
    EXPECT_EQ(titled->sectionHeaderHeightInTableView(table), 42.0);
    EXPECT_EQ(titled->sectionRowCountInTableView(table), 3);
    auto header = std::dynamic_pointer_cast<LDSectionHeader>(titled->sectionHeaderViewInTableView(table));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->primaryText(), "Friends");

    // The title moves from the header to row 0: the rows go from 3 to 4, the header shrinks from
    // 42 to 20 points, and no header title is reported, or it would show twice.
    titled->setUsesTopCapTitle(true);
    EXPECT_EQ(titled->sectionHeaderHeightInTableView(table), 20.0);
    EXPECT_EQ(titled->sectionRowCountInTableView(table), 4);
    EXPECT_EQ(titled->tableViewHeightForRowAtIndexPath(table, {0, 0}), 32.0);
    EXPECT_EQ(titled->sectionHeaderTitleInTableView(table), std::nullopt);
    EXPECT_FALSE(std::dynamic_pointer_cast<LDSectionHeader>(titled->sectionHeaderViewInTableView(table)));
}

/// Screens give their title by answering the current title, never setting `title`.
class Scores : public Items<LDTitledTableSection> {
public:
    std::optional<std::string> currentSectionHeaderTitleInTableView(const Ref<LDTableView>&) override {
        return "Today";
    }
};

TEST_F(LDListTableSectionsTest, ATitledSectionsHeaderShowsTheCurrentTitle) {
    SysUIDriver driver;
    auto scores = make<Scores>();
    scores->count = 2;
    scores->setVisibleItemCount(2);
    scores->setUsesTopCapTitle(false);
    show(driver, scores);
    // Asked through the screen, so the title passes through the controller's header method and not
    // just the section's.
    auto header = std::dynamic_pointer_cast<LDSectionHeader>(screen->tableViewViewForHeaderInSection(table, 0));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->primaryText(), "Today");
}

/// A top-cap list titled the plain way, through the section's title.
class TopScores : public Items<LDTopCapListTableSection> {
public:
    std::optional<std::string> sectionHeaderTitleInTableView(const Ref<LDTableView>&) override { return "Top"; }
};

/// The device's game counts as built against the newer host, which needs no stand-in header views.
struct NewerHostGame {
    // Changes the device file for the lifetime of the object. It has to be made before the screen
    // is shown, as header views are chosen by the version.
    NewerHostGame() {
        SysJSON::writeFile(SysDeviceFolder() / "device.json",
                           SysValue(SysDictionary{{"builtAgainstVersion", SysValue(12)}}));
    }
    ~NewerHostGame() {
        std::error_code ignored;
        std::filesystem::remove(SysDeviceFolder() / "device.json", ignored);
    }
};

TEST_F(LDListTableSectionsTest, ATopCapTitleShowsInItsRowAndNotAgainAboveIt) {
    NewerHostGame newer;
    ASSERT_TRUE(SysDeviceFacts::current().isLinkedOnOrAfter(12));
    SysUIDriver driver;
    auto scores = make<TopScores>();
    scores->count = 4;
    scores->setVisibleItemCount(2);
    show(driver, scores);
    auto row = std::dynamic_pointer_cast<LDTableViewCell>(table->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(row);
    Ref<LDSectionHeader> cap = sectionHeaderOfCapCell(row);
    ASSERT_TRUE(cap);
    EXPECT_EQ(cap->primaryText(), "Top");
    EXPECT_EQ(table->rectForHeaderInSection(0).size.height, 20.0);
    EXPECT_FALSE(screen->tableViewViewForHeaderInSection(table, 0)) << "the 20 points above the title row stay empty";
}

/// Three lists side by side.
class Lists : public Items<LDInterleavedListTableSection> {
public:
    int numberOfContentColumnsInTableView(const Ref<LDTableView>&) override { return int(counts.size()); }
    int sectionItemCountInTableViewColumn(const Ref<LDTableView>&, int column) override {
        return counts.at(std::size_t(column));
    }
    Ref<SysObject> tableViewItemAtIndexColumn(const Ref<LDTableView>&, int index, int column) override {
        // The number tells list and place apart: index 2 of list 1 is 102. There is no range check
        // here, so an index past a list's end must be stopped by the section.
        return make<Item>(column * 100 + index);
    }
    // Passes by the count from Items, which would answer 0, and goes back to the section's own
    // count, taken from the tallest list.
    int sectionItemCountInTableView(const Ref<LDTableView>& table) override {
        return LDInterleavedListTableSection::sectionItemCountInTableView(table);
    }
    std::vector<int> counts{3, 7, 7};
};

TEST_F(LDListTableSectionsTest, AnInterleavedSectionFollowsItsTallestList) {
    auto table = make<LDTableView>(DwRect{0, 0, 320, 480});
    auto lists = make<Lists>();
    lists->setShowMoreItemCount(LDTopCapListTableSection::showAll);
    lists->setUsesTopCapTitle(false);
    // Lists 1 and 2 tie at 7, and the first of them wins. With no title row and no show-more row
    // the 7 items are 7 rows.
    EXPECT_EQ(lists->tallestColumnInTableView(table), 1);
    EXPECT_EQ(lists->sectionItemCountInTableView(table), 7);
    EXPECT_EQ(lists->sectionRowCountInTableView(table), 7);
    EXPECT_EQ(itemAt(*lists, table, {0, 2, 0}), 2);
    EXPECT_EQ(itemAt(*lists, table, {0, 3, 0}), -1) << "the first list has only three";
    // A path without a column names no list, so it has no item.
    EXPECT_EQ(itemAt(*lists, table, {0, 3}), -1);
    // With no lists at all the answer is 0, which is then not a valid index into the counts.
    lists->counts.clear();
    EXPECT_EQ(lists->tallestColumnInTableView(table), 0);
}

} // namespace
} // namespace ludora
