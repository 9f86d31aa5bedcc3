/*
 * Checks a scrolling table's own geometry and drawing: column count, insets, background tiles, a
 * pinned header with its shadow, resizing and touches, and then a variant for search results. Each
 * test creates the driver before any view. Where layout matters, the table joins the driver's
 * window and is laid out before it is scrolled or touched; the other tests read a table that is
 * never shown. Tile and header positions are in content coordinates, so with a height of 480 and
 * an offset of y the visible part runs from y to y + 480.
 */
#include "ludora/tables/LDTableView.h"

#include "ludora/host/device/SysScreen.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/host/ui/SysImageView.h"
#include "ludora/host/ui/SysSearchBar.h"
#include "ludora/host/ui/SysTableViewCell.h"
#include "ludora/host/ui/SysTouch.h"
#include "ludora/host/ui/SysUIDriver.h"
#include "ludora/host/ui/SysViewController.h"
#include "ludora/host/ui/SysWindow.h"
#include "ludora/tables/LDBackgroundView.h"
#include "ludora/tables/LDSearchResultsTableView.h"

#include <gtest/gtest.h>

namespace ludora {
namespace {

/// One section of a given number of plain rows.
class Rows : public SysObject, public SysTableViewDataSource {
public:
    explicit Rows(std::size_t count)
        : count(count) {}
    std::size_t tableViewNumberOfRowsInSection(const Ref<SysTableView>&, std::size_t) override { return count; }
    Ref<SysTableViewCell> tableViewCellForRowAtIndexPath(const Ref<SysTableView>& table, const SysIndexPath&) override {
        // Reuse works only because the new cell below carries the same "row" identifier; with it,
        // a long list can be scrolled with few cells.
        if (Ref<SysTableViewCell> cell = table->dequeueReusableCellWithIdentifier("row"))
            return cell;
        return make<SysTableViewCell>(SysTableViewCellStyle::defaultStyle, "row");
    }
    // Open to change by a test; the table takes a new count into account at its next
    // `reloadData()`.
    std::size_t count;
};

std::size_t tileCount(const LDBackgroundTiles& tiles) {
    // Counts every listed tile, whether or not it is still in a view.
    std::size_t n = 0;
    for (const auto& column : tiles)
        n += column.size();
    return n;
}

/// Whether some tile covers the point of the content.
bool tiled(const LDBackgroundTiles& tiles, DwPoint point) {
    // Being listed is not enough: a tile without a superview is not drawn, so it does not count as
    // cover.
    for (const auto& column : tiles)
        for (const Ref<SysImageView>& tile : column)
            if (tile->superview() && tile->frame().contains(point))
                return true;
    return false;
}

TEST(LDTableView, ColumnsFitBesideTheSideInsets) {
    struct Case {
        SysUIDevice device;
        DwSize size;
        int columns;
    };
    // The quotient is cut to a whole number but is at least 1: 612 / 300 = 2.04 gives 2, and a
    // tablet table 200 wide still gets one column.
    const Case cases[] = {
        {SysUIDevice::handset, {320, 480}, 1},                                       // (320 - 8) / 300
        {SysUIDevice::handset, {480, 320}, 1},                                       // (480 - 88) / 300
        {SysUIDevice::handset, {700, 320}, 2},                                       // (700 - 88) / 300
        {SysUIDevice::tablet, {768, 1024}, 2}, {SysUIDevice::tablet, {200, 400}, 1}, // narrower than one column
    };
    for (const Case& c : cases) {
        // The device is fixed when the driver is made, so each case needs its own.
        SysUIDriver driver(c.device);
        auto table = make<LDTableView>(DwRect{0, 0, c.size.width, c.size.height});
        EXPECT_EQ(table->defaultColumnCount(), c.columns) << c.size.width << " wide";
    }
}

TEST(LDTableView, StartsWithTheLibrarysInsetsAndAStatusArea) {
    SysUIDriver driver;
    auto table = make<LDTableView>(DwRect{0, 0, 320, 480});
    ASSERT_TRUE(table->statusView());
    EXPECT_EQ(table->statusView()->frame(), table->frame());
    EXPECT_EQ(table->contentInset(), (DwEdgeInsets{0, 0, 10, 0}));
    EXPECT_EQ(table->sectionContentInset(), (DwEdgeInsets{2, 0, 2, 0}));
    EXPECT_EQ(table->sectionHeaderHeight(), 10);
    EXPECT_TRUE(table->canBecomeFirstResponder());

    table->setShouldOverrideTableFooterGroupPadding(true);
    EXPECT_FALSE(table->usesVariableMargins());

    std::uint32_t before = table->loadingSequenceNumber();
    table->reloadData();
    table->reloadData();
    // Reloads are not merged: two in a row raise the number by two, even with no layout between
    // them.
    EXPECT_EQ(table->loadingSequenceNumber(), before + 2);
}

TEST(LDTableView, TheGroundFollowsTheStyleAndTheScrolling) {
    SysUIDriver driver;
    auto table = make<LDTableView>(DwRect{0, 0, 320, 480});
    auto rows = make<Rows>(200);
    table->setDataSource(rows);
    driver.window()->addSubview(table);
    table->layoutIfNeeded();
    ASSERT_TRUE(table->backgroundImage()) << "the theme's ground";
    EXPECT_TRUE(tiled(table->backgroundTiles(), {10, 10}));

    // The tiles lie in the scrolling content, so the ground must come along far down the list.
    table->setContentOffset({0, 4000});
    // At offset 4000 the visible part ends at 4480, so this point is 10 points above the bottom
    // edge and 20 from the right one.
    EXPECT_TRUE(tiled(table->backgroundTiles(), {300, 4470}));

    table->setBackgroundStyle(LDTableBackgroundStyle::none);
    EXPECT_FALSE(table->backgroundImage());
    EXPECT_EQ(tileCount(table->backgroundTiles()), 0u);
    // Searches the table itself, since a tile dropped from the list could still be a subview.
    // Ground tiles are told from other image views by their z position of -1000.
    for (const Ref<SysView>& sub : table->subviews())
        EXPECT_FALSE(std::dynamic_pointer_cast<SysImageView>(sub) && sub->layer().zPosition() == -1000)
            << "every tile left the table";

    table->setBackgroundStyle(LDTableBackgroundStyle::darkTiled);
    Ref<SysImage> dark = table->backgroundImage();
    ASSERT_TRUE(dark);
    // The table is still scrolled to 4000, so the new ground has to appear there and not only at
    // the top of the list.
    EXPECT_TRUE(tiled(table->backgroundTiles(), {300, 4470}));
    table->setBackgroundStyle(LDTableBackgroundStyle::themed);
    EXPECT_NE(table->backgroundImage(), dark);
    // Only tiles that meet the visible bounds are checked; one outside them may still carry the
    // earlier image.
    for (const auto& column : table->backgroundTiles())
        for (const Ref<SysImageView>& tile : column)
            if (!tile->frame().intersection(table->bounds()).isEmpty()) {
                EXPECT_EQ(tile->image(), table->backgroundImage())
                    << "no tile in view keeps the other ground, at " << tile->frame().origin.x << ", "
                    << tile->frame().origin.y;
            }
}

TEST(LDTableView, TheHeaderPinsToTheTopAndTheShadowFollowsIt) {
    SysUIDriver driver;
    auto table = make<LDTableView>(DwRect{0, 0, 320, 480});
    table->setDataSource(make<Rows>(50));
    auto header = make<SysView>(DwRect{0, 0, 320, 100});
    table->setTableHeaderView(header);
    auto shadow = make<SysView>(DwRect{0, 0, 320, 6});
    table->setTopShadowView(shadow);
    driver.window()->addSubview(table);
    table->layoutIfNeeded();

    struct Case {
        const char* what;
        bool pin;
        bool below;
        double pinned;
        double offset;
        double headerY;
        double shadowY;
    };
    // With a pinned height, the header sits at offset + pinned - 100, but not above 0: 80 + 44 -
    // 100 = 24, while 50 + 44 - 100 = -6 becomes 0. A shadow below the header sits at the height
    // of header still in sight: 100 - 40 = 60 when part scrolled, the full 100 when pulled down,
    // and 0 at offset 150.
    const Case cases[] = {
        {"at rest", true, false, 0, 0, 0, 0},
        {"pulled down, pinned", true, false, 0, -30, -30, 0},
        {"pulled down, not pinned", false, false, 0, -30, 0, 0},
        {"shadow below the header, part scrolled", true, true, 0, 40, 0, 60},
        {"shadow below the header, pulled down", true, true, 0, -30, -30, 100},
        {"shadow below the header, scrolled away", true, true, 0, 150, -100, 0},
        {"44 pinned, scrolled 80", true, false, 44, 80, 24, 0}, // the header's last 44 points at 80..124
        {"44 pinned, scrolled 50", true, false, 44, 50, 0, 0},
    };
    // One table goes through all cases, so each sets every option again. The second and third
    // share the offset -30, so there the header has to move from -30 to 0 through the pin setting
    // alone.
    for (const Case& c : cases) {
        table->setShouldPinHeaderToTop(c.pin);
        table->setShouldPlaceShadowBelowTableHeader(c.below);
        table->setTableHeaderPinnedHeight(c.pinned);
        table->setContentOffset({0, c.offset});
        EXPECT_EQ(header->frame().origin.y, c.headerY) << c.what;
        EXPECT_EQ(shadow->frame().origin.y, c.shadowY) << c.what;
        // The header's height of 100 plus 1, whatever the offset.
        EXPECT_EQ(table->scrollIndicatorInsets().top, 101) << c.what;
        // The status area lies in the visible part below the header.
        EXPECT_EQ(table->statusView()->contentInsets().top, 100 - 2 * c.offset) << c.what;
    }
}

TEST(LDTableView, AResizeKeepsTheScrollPositionOnceTheHeaderHasGone) {
    SysUIDriver driver;
    auto table = make<LDTableView>(DwRect{0, 0, 320, 480});
    table->setDataSource(make<Rows>(50));
    table->setTableHeaderView(make<SysView>(DwRect{0, 0, 320, 100}));
    driver.window()->addSubview(table);
    table->layoutIfNeeded();
    // Beyond the header's 100 points, so it is out of sight before the height shrinks from 480 to
    // 400.
    table->setContentOffset({0, 300});
    table->setFrame({0, 0, 320, 400});
    EXPECT_EQ(table->contentOffset().y, 300);
}

TEST(LDTableView, TouchesRecordWhereTheyBeganAndTakeTheFocus) {
    SysUIDriver driver;
    auto table = make<LDTableView>(DwRect{0, 0, 320, 480});
    table->setDataSource(make<Rows>(5));
    driver.window()->addSubview(table);
    table->layoutIfNeeded();
    driver.tapAt({100, 70});
    // The table fills the window from its origin and is not scrolled, so the window point and the
    // recorded point are the same.
    EXPECT_EQ(table->lastTouchStartedAt(), (DwPoint{100, 70}));
    EXPECT_TRUE(table->isFirstResponder());

    auto first = make<SysTouch>(driver.window(), table, DwPoint{10, 10});
    auto second = make<SysTouch>(driver.window(), table, DwPoint{200, 200});
    // The touches are handed straight to the table, because the driver's tap above uses a single
    // finger.
    table->touchesBeganWithEvent({first, second}, nullptr);
    EXPECT_EQ(table->lastTouchStartedAt(), (DwPoint{100, 70})) << "two fingers leave the last point";
    // Ends both touches, so the table is not left in the middle of a gesture.
    table->touchesCancelledWithEvent({first, second}, nullptr);
}

TEST(LDSearchResultsTableView, ShowsTheNoResultsMessageWhileThereAreNoRows) {
    SysUIDriver driver;
    auto contents = make<SysViewController>();
    auto search = make<SysSearchDisplayController>(make<SysSearchBar>(), contents);
    search->setNoResultsMessage("No Results");
    search->setAutomaticallyShowsNoResultsMessage(true);

    auto results = make<LDSearchResultsTableView>(DwRect{0, 0, 320, 480});
    results->setController(search);
    EXPECT_EQ(results->tableHeaderFrame(), (DwRect{0, 0, 320, 44})) << "the bar's strip, with no header view";
    EXPECT_FALSE(results->canBecomeFirstResponder());
    EXPECT_TRUE(results->showsNoResultsMessageItself());

    // Kept in a local so that the row count can be changed further down.
    auto rows = make<Rows>(0);
    results->setDataSource(rows);
    results->reloadData();
    // The message appears on the reload that finds no rows; no search is typed.
    EXPECT_EQ(results->statusView()->status(), "No Results");
    EXPECT_EQ(results->statusOffsetShift().height, results->contentInset().bottom);

    rows->count = 3;
    // The new count alone changes nothing on screen. This reload is what clears the message,
    // leaving an empty status.
    results->reloadData();
    EXPECT_EQ(results->statusView()->status(), "");
}

} // namespace
} // namespace ludora
