/*
 * Checks how a table cell keeps its backgrounds, contents, accessory and selection state in step,
 * and what its button subclass changes. Most tests build a bare cell, call setters and read the
 * resulting views. Group highlighting needs real neighbours, so that test puts a table with a data
 * source in a window. Each test makes its driver before its first view. Where a setter replaces a
 * view or picture, the test holds the old one and compares pointers.
 */
#include "ludora/tables/LDTableViewCell.h"

#include "ludora/core/LDLog.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/host/text/SysFont.h"
#include "ludora/host/ui/SysImageView.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/host/ui/SysTableViewDataSource.h"
#include "ludora/host/ui/SysUIDriver.h"
#include "ludora/host/ui/SysWindow.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/tables/LDTableView.h"
#include "ludora/tables/LDTableViewButtonCell.h"
#include "tables/support/TablesTestContents.h"

#include <gtest/gtest.h>

namespace ludora {
namespace {

using Location = SysTableViewCellSectionLocation;

// Null when the cell has no background or one of another class; tests assert on it before reading
// further where that matters.
Ref<LDCellBackgroundView> background(const Ref<LDTableViewCell>& cell) {
    return std::dynamic_pointer_cast<LDCellBackgroundView>(cell->backgroundView());
}

Ref<LDCellBackgroundView> selectedBackground(const Ref<LDTableViewCell>& cell) {
    return std::dynamic_pointer_cast<LDCellBackgroundView>(cell->selectedBackgroundView());
}

// A layout request does nothing on a view that is not marked, so the mark comes first to force a
// pass.
void layOut(const Ref<SysView>& view) {
    view->setNeedsLayout();
    view->layoutIfNeeded();
}

TEST(LDTableViewCell, StartsWithTheSharedThemesBackgrounds) {
    SysUIDriver driver;
    auto cell = make<LDTableViewCell>("row");
    EXPECT_EQ(cell->theme(), LDUITheme::sharedTheme());
    EXPECT_TRUE(cell->isGroupedTableView()) << "the short form is for grouped tables";
    ASSERT_TRUE(background(cell));
    ASSERT_TRUE(selectedBackground(cell));
    EXPECT_TRUE(background(cell)->grouped());
    EXPECT_TRUE(selectedBackground(cell)->drawSelected());
    // The flag is printed as a number, so a grouped cell reads 1.
    EXPECT_NE(cell->description().find(" - grouped:1"), std::string::npos);

    auto plain = make<LDTableViewCell>(SysTableViewCellStyle::defaultStyle, "row", SysTableViewStyle::plain,
                                       LDCellBackgroundStyle::darkSelection);
    EXPECT_FALSE(plain->isGroupedTableView());
    EXPECT_FALSE(background(plain)->grouped());
    EXPECT_EQ(background(plain)->backgroundStyle(), LDCellBackgroundStyle::darkSelection);
    EXPECT_EQ(selectedBackground(plain)->backgroundStyle(), LDCellBackgroundStyle::darkSelection);

    // Holding the old view keeps its address taken, so the inequality below proves that a new
    // object was built.
    Ref<SysView> before = plain->backgroundView();
    plain->setBackgroundStyle(LDCellBackgroundStyle::showMore);
    EXPECT_NE(plain->backgroundView(), before) << "a new style builds new backgrounds";
    EXPECT_EQ(background(plain)->backgroundStyle(), LDCellBackgroundStyle::showMore);
}

TEST(LDTableViewCell, LaysOutContentsAndBackgroundsWithTheirInsets) {
    SysUIDriver driver;
    auto cell = make<LDTableViewCell>("row");
    cell->setFrame({0, 0, 320, 60});
    auto contents = make<TablesTestContents>();
    cell->setContents(contents);
    EXPECT_EQ(contents->superview(), cell->contentView());

    cell->setContentsInset({4, 10, 6, 12});
    cell->setBackgroundInsets({1, 2, 3, 4});
    cell->layoutIfNeeded();
    // Insets run top, left, bottom, right. With {4, 10, 6, 12} in a 320 by 60 cell, x is 10, y is
    // 4, the width is 320 - 10 - 12 = 298 and the height is 60 - 4 - 6 = 50.
    EXPECT_EQ(cell->contentView()->frame(), (DwRect{10, 4, 298, 50}));
    // The contents fill the content view in its own coordinates, so the inset is not applied
    // twice.
    EXPECT_EQ(contents->frame(), (DwRect{0, 0, 298, 50}));
    // Background insets count from the cell's edge, independent of the contents inset: 320 - 2 - 4
    // = 314 wide and 60 - 1 - 3 = 56 high.
    EXPECT_EQ(cell->backgroundView()->frame(), (DwRect{2, 1, 314, 56}));
    EXPECT_EQ(cell->selectedBackgroundView()->frame(), (DwRect{2, 1, 314, 56}));

    // Room for an accessory: kept only while the cell has none.
    cell->setLeaveAccessorySpace(true);
    cell->layoutIfNeeded();
    // 20 of the 298 points are kept free for the accessory that may come later.
    EXPECT_EQ(contents->frame().size.width, 278);
    cell->setAccessoryType(SysTableViewCellAccessoryType::disclosureIndicator);
    layOut(cell);
    // Compared with the content view's present width, not a fixed number, because a real accessory
    // may narrow the content view itself.
    EXPECT_EQ(contents->frame().size.width, cell->contentView()->bounds().size.width);

    // Unchanged insets ask for no layout; the quiet setter never does.
    cell->setContentsInset({4, 10, 6, 12});
    cell->setBackgroundInsets({1, 2, 3, 4});
    // This relies on the forced layout above having cleared the mark.
    EXPECT_FALSE(cell->needsLayout());
    // Two setters with nearly the same name: setContentInsets stores the value silently, while
    // setContentsInset asks for layout when the value changes.
    cell->setContentInsets({0, 0, 0, 0});
    EXPECT_FALSE(cell->needsLayout());
    // The same numbers as before now count as a change, which also proves that the quiet setter
    // really stored its zeros.
    cell->setContentsInset({4, 10, 6, 12});
    EXPECT_TRUE(cell->needsLayout());

    // Another contents view takes the place of the first.
    auto other = make<TablesTestContents>();
    cell->setContents(other);
    EXPECT_FALSE(contents->superview());
    EXPECT_EQ(other->superview(), cell->contentView());
    cell->prepareForReuse();
    // The cell passes the reuse call on to its contents, once.
    EXPECT_EQ(other->reuses, 1);
    EXPECT_EQ(cell->contents(), other) << "reuse keeps the contents";
}

TEST(LDTableViewCell, TheDisclosureIndicatorIsTheThemesChevron) {
    SysUIDriver driver;
    auto cell = make<LDTableViewCell>("row");
    cell->setAccessoryType(SysTableViewCellAccessoryType::disclosureIndicator);
    // The type reads back as none although a disclosure indicator was asked for, so callers cannot
    // use accessoryType to find out whether the chevron is showing; accessoryView tells them.
    EXPECT_EQ(cell->accessoryType(), SysTableViewCellAccessoryType::none) << "the host draws no mark of its own";
    auto chevron = std::dynamic_pointer_cast<SysImageView>(cell->accessoryView());
    ASSERT_TRUE(chevron);
    ASSERT_TRUE(chevron->image());
    EXPECT_EQ(chevron->image(), cell->theme()->image(LDThemeImage::tableCellDisclosureIndicatorImage));

    auto theme = make<LDUITheme>();
    Ref<SysImage> old = chevron->image();
    cell->setTheme(theme);
    // A theme change swaps the picture inside the same image view, so the accessory need not be
    // set again.
    EXPECT_EQ(cell->accessoryView(), chevron);
    EXPECT_NE(chevron->image(), old) << "the new theme's picture";
    EXPECT_EQ(chevron->image(), theme->image(LDThemeImage::tableCellDisclosureIndicatorImage));

    cell->setAccessoryType(SysTableViewCellAccessoryType::none);
    EXPECT_FALSE(cell->accessoryView());
    EXPECT_FALSE(chevron->superview());
    cell->setAccessoryType(SysTableViewCellAccessoryType::checkmark);
    EXPECT_EQ(cell->accessoryType(), SysTableViewCellAccessoryType::checkmark) << "other types are the host's";
}

TEST(LDTableViewCell, OnlyAGroupedCellPassesItsSectionLocationOn) {
    SysUIDriver driver;
    auto grouped = make<LDTableViewCell>("row");
    grouped->setSectionLocation(Location::top);
    EXPECT_EQ(background(grouped)->sectionLocation(), Location::top);
    EXPECT_EQ(selectedBackground(grouped)->sectionLocation(), Location::top);
    // A style change replaces both background views, so the cell has to hand its stored location
    // to the new ones.
    grouped->setBackgroundStyle(LDCellBackgroundStyle::darkSelection);
    EXPECT_EQ(background(grouped)->sectionLocation(), Location::top) << "new backgrounds learn the location";

    auto plain = make<LDTableViewCell>("row", SysTableViewStyle::plain);
    plain->setSectionLocation(Location::bottom);
    // The plain cell remembers the location but does not tell its backgrounds.
    EXPECT_EQ(plain->sectionLocation(), Location::bottom);
    EXPECT_NE(background(plain)->sectionLocation(), Location::bottom);
    EXPECT_NE(selectedBackground(plain)->sectionLocation(), Location::bottom);
}

TEST(LDTableViewCell, SelectionStyleNoneKeepsTheBackgroundShowing) {
    SysUIDriver driver;
    auto cell = make<LDTableViewCell>("row");
    EXPECT_TRUE(cell->isSelectable());
    cell->setHighlighted(true);
    // The selected background stands in for the normal one while the cell is highlighted or
    // selected, so the normal one is hidden.
    EXPECT_TRUE(cell->backgroundView()->isHidden());
    cell->setHighlighted(false);
    EXPECT_FALSE(cell->backgroundView()->isHidden());
    cell->setSelected(true);
    EXPECT_TRUE(cell->backgroundView()->isHidden());
    cell->setSelected(false);

    cell->setSelectionStyle(SysTableViewCellSelectionStyle::none);
    // Style none drops the selected background. Hiding the normal one as well would leave a
    // touched row with no background, so it stays visible in both states below.
    EXPECT_FALSE(cell->selectedBackgroundView());
    EXPECT_FALSE(cell->isSelectable());
    cell->setHighlighted(true);
    EXPECT_FALSE(cell->backgroundView()->isHidden());
    cell->setSelected(true);
    EXPECT_FALSE(cell->backgroundView()->isHidden());

    cell->setSelectionStyle(SysTableViewCellSelectionStyle::gray);
    // The background returns even though the cell is still highlighted and selected from the steps
    // above.
    EXPECT_TRUE(selectedBackground(cell)) << "a selection style brings the selected background back";
}

/// One section of group-highlighted rows and a second section of plain ones.
class GroupRows : public SysObject, public SysTableViewDataSource {
public:
    std::size_t numberOfSectionsInTableView(const Ref<SysTableView>&) override { return 2; }
    std::size_t tableViewNumberOfRowsInSection(const Ref<SysTableView>&, std::size_t) override { return 3; }
    Ref<SysTableViewCell> tableViewCellForRowAtIndexPath(const Ref<SysTableView>& table,
                                                         const SysIndexPath& path) override {
        auto cell = std::dynamic_pointer_cast<LDTableViewCell>(table->dequeueReusableCellWithIdentifier("row"));
        if (!cell)
            cell = make<LDTableViewCell>("row");
        // Only the middle row of section 0 is handed out with the flag on. It is set either way
        // for each row, so the result does not depend on what a dequeued cell was used for before.
        cell->setGroupHighlightEnabled(path.section() == 0 && path.row() == 1);
        return cell;
    }
};

TEST(LDTableViewCell, GroupHighlightingReachesEveryCellOfTheSection) {
    SysUIDriver driver;
    auto table = make<LDTableView>(DwRect{0, 0, 320, 480}, SysTableViewStyle::grouped);
    auto rows = make<GroupRows>();
    table->setDataSource(rows);
    driver.window()->addSubview(table);
    table->layoutIfNeeded();
    auto cellAt = [&](std::size_t section, std::size_t row) {
        return std::dynamic_pointer_cast<LDTableViewCell>(
            table->cellForRowAtIndexPath(SysIndexPath::forRowInSection(row, section)));
    };
    // All these cells must exist, because the checks below dereference them directly.
    ASSERT_TRUE(cellAt(0, 0) && cellAt(0, 2) && cellAt(1, 0));

    // The touch starts in the middle row, so it has to spread both up and down.
    cellAt(0, 1)->setHighlighted(true);
    for (std::size_t row = 0; row < 3; ++row) {
        EXPECT_TRUE(cellAt(0, row)->isHighlighted()) << row;
        EXPECT_TRUE(cellAt(0, row)->groupHighlightEnabled()) << "left on in every cell of the section: " << row;
    }
    EXPECT_FALSE(cellAt(1, 0)->isHighlighted()) << "another section is left alone";

    // Row 2 can lead now because the highlight above switched its flag on. Selecting there and
    // deselecting from row 0 shows that the group can be driven from different members.
    cellAt(0, 2)->setSelected(true);
    EXPECT_TRUE(cellAt(0, 0)->isSelected());
    cellAt(0, 0)->setSelected(false);
    EXPECT_FALSE(cellAt(0, 2)->isSelected());
}

TEST(LDTableViewCell, GroupHighlightingOutsideATableOnlyLogs) {
    SysUIDriver driver;
    // The log bits are shared by the whole process, so they are saved here and put back at the
    // end. The checks between are EXPECTs, which carry on after a failure; an ASSERT would return
    // early and leave logging off for later tests.
    std::uint32_t bits = LDLogBits();
    LDLogSetBitsForTesting(0); // the error line would only be noise here
    auto holder = make<SysView>(DwRect{0, 0, 320, 100});
    auto cell = make<LDTableViewCell>("row");
    auto neighbour = make<LDTableViewCell>("row");
    holder->addSubview(cell);
    // The neighbour is a sibling in a plain view, so it would light up if highlighting followed
    // siblings and not table sections.
    holder->addSubview(neighbour);
    cell->setGroupHighlightEnabled(true);
    cell->setHighlighted(true);
    EXPECT_TRUE(cell->isHighlighted());
    EXPECT_FALSE(neighbour->isHighlighted());
    EXPECT_TRUE(cell->groupHighlightEnabled());
    LDLogSetBitsForTesting(bits);
}

TEST(LDTableViewButtonCell, IsAButtonWhateverStyleItIsGiven) {
    SysUIDriver driver;
    // The ordinary row style passed here is overridden by the constructor. A later
    // setBackgroundStyle does take effect, as the small button below shows, and changes the title
    // font with it.
    auto cell = make<LDTableViewButtonCell>(SysTableViewCellStyle::defaultStyle, "ButtonCell",
                                            SysTableViewStyle::grouped, LDCellBackgroundStyle::tableCell);
    EXPECT_EQ(cell->backgroundStyle(), LDCellBackgroundStyle::button);
    EXPECT_EQ(background(cell)->backgroundStyle(), LDCellBackgroundStyle::button);
    EXPECT_TRUE(selectedBackground(cell)->drawSelected());
    EXPECT_TRUE(cell->accessibilityTraits() & SysAccessibilityTraitButton);
    EXPECT_EQ(LDTableViewButtonCell::preferredHeight(), 46.0);

    Ref<LDUITheme> theme = cell->theme();
    Ref<SysLabel> title = cell->textLabel();
    EXPECT_EQ(title->textAlignment(), SysTextAlignment::center);
    EXPECT_EQ(title->shadowOffset(), (DwSize{0, 1}));
    EXPECT_EQ(title->font()->pointSize(), theme->font(LDThemeFont::boldTitleFont)->pointSize());
    cell->setBackgroundStyle(LDCellBackgroundStyle::smallButton);
    EXPECT_EQ(title->font()->pointSize(), theme->font(LDThemeFont::boldSmallTitleFont)->pointSize());
    EXPECT_EQ(background(cell)->backgroundStyle(), LDCellBackgroundStyle::smallButton);

    // Selection style none would leave an ordinary row without its selected look; a button keeps it.
    cell->setSelectionStyle(SysTableViewCellSelectionStyle::none);
    EXPECT_TRUE(selectedBackground(cell));

    cell->setFrame({0, 0, 300, 46});
    cell->layoutIfNeeded();
    // In a 300 by 46 cell the title keeps 20 free on either side, 300 - 40 = 260, and sits 10 from
    // the top with a height of 30, which leaves 6 below.
    EXPECT_EQ(title->frame(), (DwRect{20, 10, 260, 30}));
}

TEST(LDTableViewButtonCell, TitleColoursFollowHighlightAndHeaderLook) {
    SysUIDriver driver;
    auto cell = make<LDTableViewButtonCell>("ButtonCell");
    Ref<LDUITheme> theme = cell->theme();
    Ref<SysLabel> title = cell->textLabel();
    // Colours are compared by description, so two objects with equal values match, and a null on
    // either side counts as different.
    auto same = [](const Ref<SysColor>& a, const Ref<SysColor>& b) {
        return a && b && a->description() == b->description();
    };
    EXPECT_TRUE(same(title->textColor(), theme->color(LDThemeColor::buttonTitleColor)));
    EXPECT_TRUE(same(title->shadowColor(), theme->color(LDThemeColor::buttonTitleEmbossColor)));
    cell->setHighlighted(true);
    EXPECT_TRUE(same(title->textColor(), theme->color(LDThemeColor::highlightedButtonTitleColor)));
    EXPECT_TRUE(same(title->shadowColor(), theme->color(LDThemeColor::shadowColor)));
    // The highlight is taken off first, so the header colour is compared with the title at rest.
    cell->setHighlighted(false);
    cell->setUseHeaderViewAppearance(true);
    EXPECT_TRUE(same(title->textColor(), theme->color(LDThemeColor::headerButtonTitleColor)));
}

} // namespace
} // namespace ludora
