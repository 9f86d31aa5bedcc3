/*
 * Checks the table cell by itself and inside a table: layout, selection look, accessories, texts
 * and drawing. The tests of a single cell give it a frame of 320 by 44, change its properties and
 * read back frames, flags or the order of subviews, forcing a layout where frames matter. The last
 * two tests put whole tables in a window and read pixels from a snapshot, because what shows there
 * depends on the cell, its backgrounds and the table together.
 */
#include "SysTableViewTestSupport.h"

#include "ludora/host/draw/SysColor.h"
#include "ludora/host/ui/SysImageView.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/host/ui/SysUIDriver.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace ludora {
namespace {

/// Insets the content and backgrounds after the cell's own layout, as the library's cells do.
class InsettingCell : public SysTableViewCell {
public:
    using SysTableViewCell::SysTableViewCell;
    int selectedBackgroundSets = 0;
    // The insets are taken from the frames that the base class has just set, so the base must run
    // first and must set them afresh on every pass. The selected background is left alone here and
    // keeps the full cell.
    void layoutSubviews() override {
        SysTableViewCell::layoutSubviews();
        contentView()->setFrame(contentView()->frame().insetBy(5, 0));
        if (backgroundView())
            backgroundView()->setFrame(backgroundView()->frame().insetBy(0, 2));
    }
    // The counter shows whether the plain setter arrives here too, so that a subclass needs to
    // override just this one.
    void setSelectedBackgroundViewAnimated(Ref<SysView> view, bool animated) override {
        ++selectedBackgroundSets;
        SysTableViewCell::setSelectedBackgroundViewAnimated(std::move(view), animated);
    }
};

Ref<InsettingCell> makeCell(SysTableViewCellStyle style = SysTableViewCellStyle::defaultStyle) {
    auto cell = make<InsettingCell>(style, "id");
    cell->setFrame({0, 0, 320, 44});
    return cell;
}

TEST(SysTableViewCell, EveryLayoutPassPutsTheContentAndBackgroundsBack) {
    auto cell = makeCell();
    auto background = make<SysView>(), selected = make<SysView>();
    cell->setBackgroundView(background);
    cell->setSelectedBackgroundView(selected);
    EXPECT_EQ(cell->selectedBackgroundSets, 1) << "the plain setter goes through the animated one";
    // If a pass started from the frames of the one before, three of them would narrow the content
    // from 320 to 290 instead of 310.
    for (int pass = 0; pass < 3; ++pass) {
        cell->setNeedsLayout();
        cell->layoutIfNeeded();
    }
    EXPECT_EQ(cell->contentView()->frame(), (DwRect{5, 0, 310, 44})) << "inset once, not three times";
    EXPECT_EQ(background->frame(), (DwRect{0, 2, 320, 40}));
    EXPECT_EQ(selected->frame(), (DwRect{0, 0, 320, 44}));

    // The backgrounds lie at the back; what is added later stays last.
    auto header = make<SysView>();
    // The header goes in before the backgrounds are replaced and the accessories set, so each of
    // those must be inserted beneath it and not appended.
    cell->addSubview(header);
    cell->setBackgroundView(make<SysView>());
    cell->setSelectedBackgroundView(make<SysView>());
    cell->setAccessoryType(SysTableViewCellAccessoryType::checkmark);
    cell->setAccessoryView(make<SysView>());
    cell->setHighlighted(true);
    const auto& subviews = cell->subviews();
    EXPECT_EQ(subviews[0], cell->backgroundView());
    EXPECT_EQ(subviews[1], cell->selectedBackgroundView());
    EXPECT_EQ(subviews.back(), header);
}

TEST(SysTableViewCell, TheSelectedBackgroundShowsWhileHighlightedOrSelected) {
    struct Case {
        bool highlighted, selected;
        SysTableViewCellSelectionStyle style;
        bool shows;
    };
    // Either flag is enough to show the background, and the none style keeps it away even when
    // both are set.
    const Case cases[] = {
        {false, false, SysTableViewCellSelectionStyle::blue, false},
        {true, false, SysTableViewCellSelectionStyle::blue, true},
        {false, true, SysTableViewCellSelectionStyle::gray, true},
        {true, true, SysTableViewCellSelectionStyle::blue, true},
        {true, true, SysTableViewCellSelectionStyle::none, false},
    };
    for (const Case& c : cases) {
        auto cell = makeCell();
        auto selected = make<SysView>();
        cell->setSelectedBackgroundView(selected);
        cell->setSelectionStyle(c.style);
        cell->setHighlighted(c.highlighted);
        cell->setSelected(c.selected);
        // A cell may put the background away by hiding it or by making it transparent, so it
        // counts as showing when neither is the case.
        bool shows = !selected->isHidden() && selected->alpha() > 0;
        EXPECT_EQ(shows, c.shows) << c.highlighted << c.selected << int(c.style);
    }
    // Without one set, the cell shows a selection colour of its own, behind the content.
    auto cell = makeCell();
    // This is a copy, as highlighting changes the cell's own list.
    auto before = cell->subviews();
    cell->setHighlighted(true);
    EXPECT_EQ(cell->subviews().size(), before.size() + 1);
    EXPECT_FALSE(cell->selectedBackgroundView()) << "it is not reported as set";
    // The content view is still last, so the one added view must lie beneath it.
    EXPECT_EQ(cell->subviews().back(), cell->contentView());
}

TEST(SysTableViewCell, HighlightingMarksTheLabelsAndImagesWithinAtAnyDepth) {
    auto cell = makeCell();
    cell->textLabel()->setText("Title");
    auto box = make<SysView>();
    auto deep = make<SysLabel>();
    auto picture = make<SysImageView>();
    box->addSubview(deep);
    box->addSubview(picture);
    cell->contentView()->addSubview(box);
    cell->setHighlighted(true);
    EXPECT_TRUE(cell->textLabel()->isHighlighted());
    EXPECT_TRUE(deep->isHighlighted());
    EXPECT_TRUE(picture->isHighlighted());
    // The highlight is taken back before the cell is selected, so the label's state below can come
    // from the selection alone.
    cell->setHighlighted(false);
    cell->setSelected(true);
    EXPECT_TRUE(deep->isHighlighted()) << "selected shows the same";
    cell->setSelected(false);
    EXPECT_FALSE(deep->isHighlighted());
    cell->setSelectionStyle(SysTableViewCellSelectionStyle::none);
    cell->setHighlighted(true);
    EXPECT_FALSE(cell->textLabel()->isHighlighted()) << "a cell that shows no selection marks nothing";
}

TEST(SysTableViewCell, AccessoriesSitAtTheRightAndNarrowTheContent) {
    struct Case {
        SysTableViewCellAccessoryType type;
        bool withView;
        double contentWidth;
    };
    // Each sum reads inwards from the right edge: a margin of 10, the accessory's width, then a
    // gap of 10. A disclosure mark 9 wide leaves 320 - 29 = 291 for the content, and the 30-point
    // view leaves 270 whatever the type is.
    const Case cases[] = {
        {SysTableViewCellAccessoryType::none, false, 320},
        {SysTableViewCellAccessoryType::disclosureIndicator, false, 320 - 10 - 9 - 10},
        {SysTableViewCellAccessoryType::checkmark, false, 320 - 10 - 14 - 10},
        {SysTableViewCellAccessoryType::detailDisclosureButton, false, 320 - 10 - 22 - 10},
        {SysTableViewCellAccessoryType::none, true, 320 - 10 - 30 - 10},
        {SysTableViewCellAccessoryType::disclosureIndicator, true, 320 - 10 - 30 - 10},
    };
    for (const Case& c : cases) {
        auto cell = make<SysTableViewCell>(SysTableViewCellStyle::defaultStyle, "");
        cell->setFrame({0, 0, 320, 44});
        cell->setAccessoryType(c.type);
        auto view = make<SysView>(DwRect{0, 0, 30, 20});
        if (c.withView)
            cell->setAccessoryView(view);
        cell->layoutIfNeeded();
        EXPECT_EQ(cell->contentView()->frame().size.width, c.contentWidth) << int(c.type) << c.withView;
        if (c.withView) {
            // The right edge stands 10 from the cell's, so x is 320 - 10 - 30 = 280. The view is
            // centred in height at (44 - 20) / 2 = 12 and keeps its own size.
            EXPECT_EQ(view->frame(), (DwRect{280, 12, 30, 20}));
            EXPECT_EQ(cell->subviews().size(), 2u) << "the view replaces the type's own mark";
        }
    }
}

TEST(SysTableViewCell, DefaultAndSubtitleTexts) {
    auto plain = makeCell();
    EXPECT_FALSE(plain->detailTextLabel()) << "the default style has one text";
    plain->textLabel()->setText("Only");
    plain->layoutIfNeeded();
    EXPECT_EQ(plain->textLabel()->superview(), plain->contentView());
    // The test's cell insets its content to 310, and the label keeps 10 free on both sides of
    // that, which leaves 290.
    EXPECT_EQ(plain->textLabel()->frame(), (DwRect{10, 0, 290, 44}));

    auto cell = makeCell(SysTableViewCellStyle::subtitle);
    cell->textLabel()->setText("Title");
    cell->detailTextLabel()->setText("Detail");
    cell->layoutIfNeeded();
    DwRect top = cell->textLabel()->frame(), bottom = cell->detailTextLabel()->frame();
    EXPECT_LT(top.maxY(), bottom.minY() + 0.01) << "the detail lies below the title";
    EXPECT_GT(top.size.height, bottom.size.height);
    // When the pair is centred, the space above the title equals the space below the detail, so
    // the top edge and the bottom edge add up to the cell's height. A block from 4 to 40 gives 44.
    EXPECT_NEAR(top.minY() + bottom.maxY(), 44, 2) << "both centred together";
}

TEST(SysTableViewCell, WhatACellDrawsItselfShowsOverItsOwnBackground) {
    SysUIDriver driver;
    struct DrawingCell : SysTableViewCell {
        using SysTableViewCell::SysTableViewCell;
        // The patch covers 50 by 20 at the cell's corner, so the sample at 20, 10 falls inside it
        // and the one at 100, 10 beside it. It shows red just when neither a background nor the
        // content view covers what the cell draws.
        void drawRect(const DwRect&) override {
            DwContext::current()->setFillColor(DwColor::rgba(1, 0, 0));
            DwContext::current()->fillRect({0, 0, 50, 20});
        }
    };
    struct Source : test::Rows {
        Ref<SysTableViewCell> tableViewCellForRowAtIndexPath(const Ref<SysTableView>&, const SysIndexPath&) override {
            return make<DrawingCell>(SysTableViewCellStyle::defaultStyle, "");
        }
    };
    for (SysTableViewStyle style : {SysTableViewStyle::plain, SysTableViewStyle::grouped}) {
        // The table does not keep its data source alive, so this local must last until the
        // snapshot is taken.
        auto rows = std::make_shared<Source>();
        rows->fill(0, 1);
        auto table = make<SysTableView>(DwRect{0, 0, 320, 480}, style);
        table->setDataSource(rows);
        driver.window()->addSubview(table);
        Ref<DwImage> picture = driver.snapshot();
        // Grouped rows are set in from the side, so both samples start from the row's own corner.
        // The table fills the window from its origin and is not scrolled, so its coordinates serve
        // for the picture too.
        DwRect row = table->rectForRowAtIndexPath({0, 0});
        DwColor drawn = picture->pixelAt(int(row.minX()) + 20, int(row.minY()) + 10);
        DwColor beside = picture->pixelAt(int(row.minX()) + 100, int(row.minY()) + 10);
        EXPECT_GT(drawn.red, 0.9);
        EXPECT_LT(drawn.green, 0.1) << int(style);
        EXPECT_GT(beside.green, 0.95) << int(style) << ": white beside it";
        // Both styles share one window, so the first table has to leave before the second is
        // added.
        table->removeFromSuperview();
    }
}

TEST(SysTableViewCell, ATableAndPlainAndGroupedCellsAsPictures) {
    for (SysTableViewStyle style : {SysTableViewStyle::plain, SysTableViewStyle::grouped}) {
        SysUIDriver driver;
        auto rows = std::make_shared<test::Rows>();
        // Sections of three, one and two rows give the grouped style a middle row, a lone row and
        // both kinds of end.
        rows->sections = {{1, 2, 3}, {4}, {5, 6}};
        auto table = make<SysTableView>(DwRect{0, 0, 320, 480}, style);
        table->setDataSource(rows);
        table->setDelegate(rows);
        driver.window()->addSubview(table);
        driver.render();
        for (const Ref<SysTableViewCell>& cell : table->visibleCells()) {
            // The cast relies on the shared row source making cells of this class.
            auto recording = std::static_pointer_cast<test::RecordingCell>(cell);
            cell->textLabel()->setText("Row " + std::to_string(recording->item));
            cell->setAccessoryType(recording->item % 2 ? SysTableViewCellAccessoryType::disclosureIndicator
                                                       : SysTableViewCellAccessoryType::checkmark);
        }
        table->selectRowAtIndexPathAnimatedScrollPosition(SysIndexPath{0, 1}, false, SysTableViewScrollPosition::none);
        bool grouped = style == SysTableViewStyle::grouped;
        std::string name = grouped ? "/table-grouped.png" : "/table-plain.png";
        ASSERT_TRUE(driver.savePNG(LUDORA_BUILD_BINARY_DIR + name));
        Ref<DwImage> picture = driver.snapshot();
        ASSERT_TRUE(picture);
        // The selected row is blue and a plain row white; a grouped table shows its background at the side.
        DwRect selected = table->rectForRowAtIndexPath({0, 1});
        // A checkmark reaches 10 + 14 = 24 points in from the right, so 40 points in lies clear of
        // it and also of the short title at the left.
        DwColor inSelected = picture->pixelAt(int(selected.maxX()) - 40, int(selected.midY()));
        EXPECT_GT(inSelected.blue, inSelected.red + 0.3) << name;
        DwRect plainRow = table->rectForRowAtIndexPath({0, 2});
        DwColor inRow = picture->pixelAt(int(plainRow.maxX()) - 40, int(plainRow.midY()));
        EXPECT_GT(inRow.red, 0.95) << name;
        // At this width a grouped row starts 10 points in, so x 4 shows the table's background
        // there and the row itself in a plain table.
        DwColor side = picture->pixelAt(4, int(plainRow.midY()));
        // Comparing with the style checks both ways: the side must be darker in a grouped table
        // and must not be in a plain one.
        EXPECT_EQ(side.red < 0.9, grouped) << name;
    }
}

} // namespace
} // namespace ludora
