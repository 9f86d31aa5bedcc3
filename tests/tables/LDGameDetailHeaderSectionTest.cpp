// The section that shows a game's detail header, against the players' scripted daemon (the header
// loads the player's record of the game it shows).

#include "players/support/LDBoardsFixture.h"

#include "ludora/controls/LDGameDetailHeaderView.h"
#include "ludora/host/base/SysDeviceFolder.h"
#include "ludora/host/base/SysPropertyList.h"
#include "ludora/host/ui/SysUIDriver.h"
#include "ludora/tables/LDGameDetailHeaderSection.h"
#include "ludora/tables/LDTableView.h"
#include "ludora/tables/LDTableViewCell.h"
#include "tables/support/TablesTestContents.h"

#include <filesystem>

namespace ludora {
namespace {

// Makes a new record and a new game on each call, so two calls with one bundle identifier give
// equal games in separate objects. The name is the same for all of them, which is why the tests
// tell games apart by bundle identifier.
Ref<LDGame> gameOf(const char* bundle) {
    auto record = LDGameInternal::internalRepresentation();
    record->bundleIdentifier = bundle;
    record->name = "Tiles";
    return make<LDGame>(record);
}

// Keeps a section, a table and a cell ready for direct calls. The table is not given the section
// as a source, so the tests play the table's part themselves.
class LDGameDetailHeaderSectionTest : public LDBoardsTest {
protected:
    // Removes the device file that one test writes, or later tests would still see version 12; the
    // error code keeps a failed removal from throwing. The section is let go before the base
    // fixture is taken down.
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove(SysDeviceFolder() / "device.json", ignored);
        section.reset();
        LDBoardsTest::TearDown();
    }
    /// The requests that reached the daemon once the main queue has settled.
    std::size_t requestsSoFar() {
        // The queue must be empty before counting, or a request still under way would be missed.
        // The count is a running total, so tests compare two readings.
        LDRunMainUntil([] { return LDDataRequest::requestQueue()->operationCount() == 0; });
        return daemon->requests().size();
    }

    SysUIDriver driver;
    Ref<LDTableView> table = make<LDTableView>(DwRect{0, 0, 320, 480}, SysTableViewStyle::grouped);
    Ref<LDTableViewCell> cell = make<LDTableViewCell>("LDGameDetailHeader");
    Ref<LDGameDetailHeaderSection> section = make<LDGameDetailHeaderSection>();
};

TEST_F(LDGameDetailHeaderSectionTest, OneUnselectableRowOfTheHeaderHeight) {
    EXPECT_EQ(section->sectionRowCountInTableView(table), 1);
    EXPECT_EQ(section->tableViewReuseIdentifierForRow(table, 0), "LDGameDetailHeader");
    EXPECT_EQ(section->tableViewHeightForRowAtIndexPath(table, {0, 0}), 165.0);
    EXPECT_EQ(section->sectionHeaderHeightInTableView(table), 12.0);
    EXPECT_EQ(section->sectionFooterHeightInTableView(table), 2.0);
    EXPECT_FALSE(section->allowsSelection());
    EXPECT_FALSE(section->tableViewWillSelectIndexPath(table, {0, 0}));

    // Starts from blue so that the change to none must come from the section.
    cell->setSelectionStyle(SysTableViewCellSelectionStyle::blue);
    section->tableViewWillDrawCellForRowAtIndexPath(table, cell, {0, 0});
    EXPECT_EQ(cell->selectionStyle(), SysTableViewCellSelectionStyle::none);
}

TEST_F(LDGameDetailHeaderSectionTest, HandsItsOneHeaderViewToTheCellAndShowsTheGameOnce) {
    auto game = gameOf("org.example.tiles");
    section->setGame(game);
    // Read after the game is set, so the later rise comes from preparing the cell's contents.
    std::size_t before = requestsSoFar();
    cell->setSelectionStyle(SysTableViewCellSelectionStyle::blue);
    Ref<SysView> contents =
        section->tableViewPrepareContentsForCellAtIndexPath(table, make<TablesTestContents>(), cell, {0, 0});
    EXPECT_EQ(contents, section->headerView()) << "whatever the cell held before";
    EXPECT_EQ(cell->selectionStyle(), SysTableViewCellSelectionStyle::none);
    EXPECT_EQ(section->headerView()->game(), game);
    // The header shows the name "Tiles" in capitals.
    EXPECT_EQ(section->headerView()->titleView()->text(), "TILES");
    std::size_t afterFirst = requestsSoFar();
    EXPECT_GT(afterFirst, before) << "the header loads the record of its new game";

    // An equal game in another object leaves the header alone: no new title, no new record load.
    section->setGame(gameOf("org.example.tiles"));
    EXPECT_EQ(section->tableViewPrepareContentsForCellAtIndexPath(table, contents, cell, {0, 0}), contents);
    EXPECT_EQ(section->headerView()->game(), game);
    EXPECT_EQ(requestsSoFar(), afterFirst);

    section->setGame(gameOf("org.example.other"));
    section->tableViewPrepareContentsForCellAtIndexPath(table, contents, cell, {0, 0});
    EXPECT_EQ(*section->headerView()->game()->bundleIdentifier(), "org.example.other");
}

TEST_F(LDGameDetailHeaderSectionTest, OnlyOlderGamesGetAnEmptyHeaderView) {
    // The view has an empty frame and no subviews; the height of the header space comes from the
    // separate height method.
    Ref<SysView> header = section->sectionHeaderViewInTableView(table);
    ASSERT_TRUE(header) << "a game built against host version 11";
    EXPECT_EQ(header->frame(), DwRect{});
    EXPECT_TRUE(header->subviews().empty());

    // The same section is asked again after the file appears, so an answer kept from the first
    // call would fail here.
    ASSERT_TRUE(SysJSON::writeFile(SysDeviceFolder() / "device.json",
                                   SysValue(SysDictionary{{"builtAgainstVersion", SysValue(12)}})));
    EXPECT_FALSE(section->sectionHeaderViewInTableView(table));
    EXPECT_EQ(section->sectionHeaderHeightInTableView(table), 12.0) << "the header space stays";
}

} // namespace
} // namespace ludora
