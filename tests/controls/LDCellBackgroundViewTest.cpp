#include "controls/ControlsTestSupport.h"

#include "ludora/controls/LDCellBackgroundView.h"
#include "ludora/host/device/SysScreen.h"
#include "ludora/host/draw/SysImage.h"

#include <gtest/gtest.h>

using namespace ludora;
using namespace ludora::test;

namespace {

using Location = SysTableViewCellSectionLocation;
using Style = LDCellBackgroundStyle;

const DwColor borderColour = DwColor::rgba(0.8, 0.6, 0.1);
const DwColor selectedColour = DwColor::rgba(0.1, 0.7, 0.3);
const DwColor landscapeSelectedColour = DwColor::rgba(0.9, 0.2, 0.5);
const DwColor darkSelectedColour = DwColor::rgba(0.1, 0.1, 0.4);
const DwColor capColour = DwColor::rgba(0.5, 0.9, 0.5);
const DwColor showMoreColour = DwColor::rgba(0.3, 0.3, 0.9);
const DwColor fillColour = DwColor::rgba(0.2, 0.4, 1.0);

/// The corners (DwCorner bits) that a path of one rounded rectangle rounds.
unsigned roundedCorners(const DwPath& path) {
    DwRect box = path.boundingBox();
    unsigned corners = 0;
    for (const DwPath::Element& e : path.elements()) {
        if (e.kind != DwPath::Kind::curve)
            continue;
        DwPoint p = e.points[1];
        bool left = p.x < box.midX(), top = p.y < box.midY();
        corners |=
            top ? (left ? DwCornerTopLeft : DwCornerTopRight) : (left ? DwCornerBottomLeft : DwCornerBottomRight);
    }
    return corners == 15 ? unsigned(DwCornerAll) : corners;
}

class LDCellBackgroundViewTest : public testing::Test, protected ThemeFixture {
protected:
    Ref<LDUITheme> theme = themeWith({
        {"LDRibbonButton", 1, pngOfPixels(80, 46)},
        {"LDRibbonButtonSelected", 1, pngOfPixels(81, 46)},
        {"LDRibbonButtonSmall", 1, pngOfPixels(80, 37)},
        {"LDRibbonButtonSmallSelected", 1, pngOfPixels(81, 37)},
        {"LDCellBorderTexture", 1, pngOfPixels(4, 4, borderColour)},
        {"LDBackgroundPortraitSelected", 1, pngOfPixels(32, 48, selectedColour)},
        {"LDBackgroundLandscapeSelected", 1, pngOfPixels(48, 32, landscapeSelectedColour)},
        {"LDBackgroundDarkSelectedTiled", 1, pngOfPixels(16, 16, darkSelectedColour)},
        {"LDCellBackgroundTableSectionCapGreen", 1, pngOfPixels(16, 16, capColour)},
        {"LDCellBackgroundShowMoreGreen", 1, pngOfPixels(16, 16, showMoreColour)},
    });
    LogCapture log;

    Ref<LDCellBackgroundView> plain(DwRect frame) {
        auto view = LDCellBackgroundView::cellBackgroundWithThemeTableViewStyle(theme, SysTableViewStyle::plain);
        view->setFrame(frame);
        return view;
    }
    Ref<LDCellBackgroundView> grouped(DwRect frame, Location location) {
        auto view = LDCellBackgroundView::cellBackgroundWithTheme(theme);
        view->setFrame(frame);
        view->setSectionLocationAnimated(location, false);
        return view;
    }
};

TEST_F(LDCellBackgroundViewTest, FactoriesSetStyleSelectionAndTableKind) {
    struct Case {
        const char* what;
        Ref<LDCellBackgroundView> view;
        bool grouped, selected;
        Style style;
    } cases[] = {
        {"button", LDCellBackgroundView::buttonCellBackgroundWithTheme(theme), false, false, Style::button},
        {"selected button", LDCellBackgroundView::selectedButtonCellBackgroundWithTheme(theme), false, true,
         Style::button},
        {"cell", LDCellBackgroundView::cellBackgroundWithTheme(theme), true, false, Style::tableCell},
        {"selected cell", LDCellBackgroundView::selectedCellBackgroundWithTheme(theme), true, true, Style::tableCell},
        {"plain cell", LDCellBackgroundView::cellBackgroundWithThemeTableViewStyle(theme, SysTableViewStyle::plain),
         false, false, Style::tableCell},
        {"selected plain cell",
         LDCellBackgroundView::selectedCellBackgroundWithThemeTableViewStyle(theme, SysTableViewStyle::plain), false,
         true, Style::tableCell},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.view->theme(), theme);
        EXPECT_EQ(c.view->grouped(), c.grouped);
        EXPECT_EQ(c.view->drawSelected(), c.selected);
        EXPECT_EQ(c.view->backgroundStyle(), c.style);
        EXPECT_EQ(c.view->cellCount(), 1u);
        EXPECT_EQ(c.view->columnCount(), 1u);
        EXPECT_EQ(c.view->selectedCell(), LDCellBackgroundNoIndex);
        EXPECT_EQ(c.view->selectedColumn(), LDCellBackgroundNoIndex);
        EXPECT_TRUE(c.view->clipsToBounds());
    }
}

TEST_F(LDCellBackgroundViewTest, BorderArtFollowsStyleSelectionAndLocation) {
    auto button = LDCellBackgroundView::buttonCellBackgroundWithTheme(theme)->drawDescriptorForCellIndex(0);
    auto pressed = LDCellBackgroundView::selectedButtonCellBackgroundWithTheme(theme)->drawDescriptorForCellIndex(0);
    ASSERT_TRUE(button->borderImage() && pressed->borderImage());
    EXPECT_EQ(button->borderImage()->size().width, 80);
    EXPECT_EQ(pressed->borderImage()->size().width, 81);

    auto small = LDCellBackgroundView::cellBackgroundWithThemeTableViewStyle(theme, SysTableViewStyle::plain);
    small->setBackgroundStyle(Style::smallButton);
    EXPECT_FALSE(small->drawDescriptorForCellIndex(0)->borderImage()) << "a new style chooses no art by itself";
    small->configureBorderImages();
    EXPECT_EQ(small->drawDescriptorForCellIndex(0)->borderImage()->size().height, 37);

    auto cell = LDCellBackgroundView::cellBackgroundWithTheme(theme);
    auto first = cell->drawDescriptorForCellIndex(0);
    EXPECT_FALSE(first->drawOutline()) << "a grouped row waits for its location";
    cell->setSectionLocationAnimated(Location::top, false);
    EXPECT_TRUE(first->drawOutline());
    EXPECT_FALSE(first->borderImage());
    EXPECT_EQ(first->borderInsets(), (DwEdgeInsets{0, 0, -2, 0}));
    cell->setSectionLocationAnimated(Location::middle, false);
    EXPECT_EQ(first->borderInsets(), (DwEdgeInsets{-2, 0, -2, 0}));
    EXPECT_EQ(first->description().substr(0, 2), "1 ");
}

TEST_F(LDCellBackgroundViewTest, CellsAndColumnsShareTheWidth) {
    auto view = plain({0, 0, 320, 44});
    view->setCellCount(3);
    view->setCellGapWidth(18);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(view->rectForCellWithBounds(i, view->bounds()), (DwRect{112.0 * i, 0, 94, 44})) << i;

    view->setCellCount(1);
    view->setFrame({0, 0, 306, 44}); // a fill rectangle 300 wide
    view->setColumnCount(3);
    view->setSectionLocationAnimated(Location::alone, false);
    DwRect fill = view->fillRectForCell(0);
    ASSERT_EQ(fill, (DwRect{3, 3, 300, 38}));
    struct Column {
        double x, width;
        unsigned corners;
    } columns[] = {
        {3, 98, DwCornerTopLeft | DwCornerBottomLeft},
        {103, 98, 0},
        {203, 100, DwCornerTopRight | DwCornerBottomRight},
    };
    for (int j = 0; j < 3; ++j) {
        SCOPED_TRACE(j);
        EXPECT_EQ(view->fillRectForColumn(j), (DwRect{columns[j].x, 3, columns[j].width, 38}));
        EXPECT_EQ(roundedCorners(view->fillPathForColumn(j)), columns[j].corners);
    }
    EXPECT_EQ(view->fillRectForColumn(3), fill) << "outside the columns: the whole fill";
}

TEST_F(LDCellBackgroundViewTest, CornersFollowTheSectionLocation) {
    struct Case {
        Location location;
        unsigned corners;
    } cases[] = {
        {Location::top, DwCornerTopLeft | DwCornerTopRight},
        {Location::bottom, DwCornerBottomLeft | DwCornerBottomRight},
        {Location::alone, DwCornerAll},
        {Location::middle, 0},
        {Location::unset, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.location));
        auto view = grouped({0, 0, 100, 44}, c.location);
        DwPath fill = view->fillPathForCell(0);
        EXPECT_EQ(roundedCorners(fill), c.corners);
        if (c.corners & DwCornerTopLeft) {
            EXPECT_DOUBLE_EQ(fill.elements()[0].points[0].x - view->fillRectForCell(0).minX(), 6.0);
        }
    }
}

TEST_F(LDCellBackgroundViewTest, DescriptorsOutliveALowerCellCount) {
    auto view = grouped({0, 0, 300, 44}, Location::top);
    view->setCellCount(3);
    view->setSectionLocations({Location::top, Location::middle, Location::bottom});
    view->setCellCount(1);
    EXPECT_EQ(view->backgroundDrawDescriptors().size(), 3u);
    view->setCellCount(2);
    EXPECT_EQ(view->backgroundDrawDescriptors().size(), 3u);
    EXPECT_EQ(view->drawDescriptorForCellIndex(1)->sectionLocation(), Location::middle);
    EXPECT_EQ(view->drawDescriptorForCellIndex(2)->borderInsets(), (DwEdgeInsets{-2, 0, 0, 0}))
        << "every descriptor gets its art, also beyond the count";
    EXPECT_FALSE(view->drawDescriptorForCellIndex(3));
    view->setSectionLocations({Location::top, Location::middle, Location::bottom, Location::alone});
}

TEST_F(LDCellBackgroundViewTest, OnlyRowsThatKnowTheirPlaceDrawABorder) {
    EXPECT_TRUE(isClear(drawnImage(plain({0, 0, 60, 30})))) << "plain, no fill: nothing";
    EXPECT_TRUE(isClear(drawnImage(grouped({0, 0, 60, 30}, Location::unset))));

    Ref<DwImage> alone = drawnImage(grouped({0, 0, 60, 30}, Location::alone));
    EXPECT_PIXEL(alone, 2, 15, borderColour) << "the ring between outline and fill";
    EXPECT_PIXEL(alone, 30, 15, none) << "no fill image: the middle stays clear";
    EXPECT_PIXEL(alone, 1, 1, none) << "rounded corner";

    Ref<DwImage> top = drawnImage(grouped({0, 0, 60, 30}, Location::top));
    EXPECT_PIXEL(top, 1, 1, none);
    EXPECT_PIXEL(top, 2, 29, borderColour) << "square bottom corner, the border inset 2 below";

    auto hidden = grouped({0, 0, 60, 30}, Location::alone);
    hidden->setFillImage(SysImage::imageWithData(pngOfPixels(8, 8, fillColour)));
    hidden->setBackgroundStyle(Style::empty);
    EXPECT_TRUE(isClear(drawnImage(hidden))) << "the status style draws neither fill nor border";
}

TEST_F(LDCellBackgroundViewTest, SeveralCellsDrawTheBordersOfKnownPlaces) {
    auto view = grouped({0, 0, 100, 30}, Location::alone);
    view->setCellCount(2);
    view->setCellGapWidth(10);
    Ref<DwImage> image = drawnImage(view);
    EXPECT_PIXEL(image, 2, 15, borderColour);
    EXPECT_PIXEL(image, 57, 15, none) << "cell 1 has no location yet";

    view->setBackgroundDrawDescriptors({view->drawDescriptorForCellIndex(0)});
    log.clear();
    image = drawnImage(view);
    EXPECT_PIXEL(image, 2, 15, borderColour);
    EXPECT_TRUE(log.contains("tried to draw background uninitialized section location info"));
}

TEST_F(LDCellBackgroundViewTest, FillFollowsStyleAndSelection) {
    struct Case {
        const char* what;
        Style style;
        bool selected, landscape;
        DwColor colour;
    } cases[] = {
        {"table cell", Style::tableCell, false, false, fillColour},
        {"selected", Style::tableCell, true, false, selectedColour},
        {"selected, landscape", Style::tableCell, true, true, landscapeSelectedColour},
        {"dark selection", Style::darkSelection, true, false, darkSelectedColour},
        {"dark, not selected", Style::darkSelection, false, false, fillColour},
        {"dimmed selection", Style::dimmedSelection, true, false, DwColor::rgba(0.2 * 0.7, 0.4 * 0.7, 1.0 * 0.7)},
        {"button", Style::button, true, false, fillColour},
        {"section cap", Style::sectionCap, false, false, capColour},
        {"show more", Style::showMore, true, false, showMoreColour},
        {"unknown style", static_cast<Style>(42), false, false, fillColour},
        {"status", Style::empty, false, false, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SysScreen::setStatusBarOrientation(c.landscape ? SysInterfaceOrientation::landscapeLeft
                                                       : SysInterfaceOrientation::portrait);
        auto view = plain({0, 0, 40, 20});
        view->setFillImage(SysImage::imageWithData(pngOfPixels(8, 8, fillColour)));
        view->setBackgroundStyle(c.style);
        view->setDrawSelected(c.selected);
        EXPECT_PIXEL(drawnImage(view), 20, 10, c.colour);
    }
    SysScreen::setStatusBarOrientation(SysInterfaceOrientation::portrait);
}

TEST_F(LDCellBackgroundViewTest, TilesRunOnFromRowToRow) {
    // Two rows of a table, one above the other: each row's fill shows the part of one tile grid,
    // fixed in the table, that lies under it.
    const int tileWidth = 8, tileHeight = 10;
    Ref<DwImage> tile = SysImage::imageWithData(pngOfStripes(tileWidth, tileHeight))->dwImage();
    auto table = make<SysView>(DwRect{0, 0, 30, 26});
    DwSize phase{0, 4};
    for (double y : {0.0, 13.0}) {
        auto cell = make<SysView>(DwRect{0, y, 30, 13});
        table->addSubview(cell);
        auto background = plain({0, 0, 30, 13});
        cell->addSubview(background);
        background->setFillImage(SysImage::imageWithDwImage(tile));
        background->setFillImagePhase(phase);
        Ref<DwImage> drawn = drawnImage(background);
        // The picture is centred on the row: its columns start ceil((8 - 30) / 2) = -11 to the right.
        for (int vy = 3; vy < 10; ++vy)
            for (int vx = 3; vx < 27; vx += 5) {
                int column = ((vx + int(phase.width) - 11) % tileWidth + tileWidth) % tileWidth;
                int row = (int(y) + vy + int(phase.height)) % tileHeight;
                EXPECT_TRUE(pixelIs(drawn, vx, vy, tile->pixelAt(column, row))) << "row at " << y;
            }
    }

    auto header = plain({0, 0, 30, 13});
    table->subviews()[1]->addSubview(header);
    header->setFillImage(SysImage::imageWithDwImage(tile));
    header->setIgnoreFillPhaseYOffset(true);
    Ref<DwImage> drawn = drawnImage(header);
    EXPECT_TRUE(pixelIs(drawn, 4, 3, tile->pixelAt(((4 - 11) % 8 + 8) % 8, 3))) << "rows start at the top edge";
}

TEST_F(LDCellBackgroundViewTest, AScreenSizedGroundIsDrawnOnceAtTheTop) {
    auto view = plain({0, 0, 1024, 800});
    view->setFillImage(SysImage::imageWithData(pngOfPixels(1024, 768, fillColour)));
    Ref<DwImage> drawn = drawnImage(view);
    EXPECT_PIXEL(drawn, 100, 10, fillColour);
    EXPECT_PIXEL(drawn, 100, 780, none);

    view->setFillImage(SysImage::imageWithData(pngOfPixels(1024, 767, fillColour)));
    EXPECT_PIXEL(drawnImage(view), 100, 780, fillColour) << "any other size tiles";
}

TEST_F(LDCellBackgroundViewTest, ASelectedColumnOrCellIsTheOnlyFill) {
    auto view = plain({0, 0, 106, 30}); // a fill 100 wide: columns at 3, 37 and 71
    view->setFillImage(SysImage::imageWithData(pngOfPixels(8, 8, fillColour)));
    view->setColumnCount(3);
    view->setSelectedColumn(1);
    Ref<DwImage> drawn = drawnImage(view);
    EXPECT_PIXEL(drawn, 10, 15, none);
    EXPECT_PIXEL(drawn, 50, 15, fillColour);
    EXPECT_PIXEL(drawn, 90, 15, none);

    view->setColumnCount(1);
    view->setCellCount(2);
    view->setSelectedCell(1);
    drawn = drawnImage(view);
    EXPECT_PIXEL(drawn, 20, 15, none);
    EXPECT_PIXEL(drawn, 80, 15, fillColour);
}

TEST_F(LDCellBackgroundViewTest, ContentStretchKeepsTheBorderArtsEnds) {
    auto button = LDCellBackgroundView::buttonCellBackgroundWithTheme(theme);
    button->setFrame({0, 0, 200, 46});
    EXPECT_EQ(button->contentStretch(), (DwRect{36.0 / 200, 0, 128.0 / 200, 1}));

    auto cell = grouped({0, 0, 10, 10}, Location::alone);
    cell->setFrame({0, 0, 120, 48});
    EXPECT_EQ(cell->contentStretch(), (DwRect{0.1, 0.25, 0.8, 0.5}));
}

} // namespace
