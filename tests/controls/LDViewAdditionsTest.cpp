/*
 * Checks the view helpers against frames worked out by hand: centres that give whole-point frames,
 * a picture tiled over a scrolling area, the search for an enclosing cell and the pieces of a form
 * sheet. The tiling tests pass the tiles answered by one call into the next, which is how the
 * helper finds the views it can move instead of making more. Tiles are indexed by column first and
 * row second. Frames, images and layer values are read straight from the views, so no window is
 * needed.
 */
#include "ludora/controls/LDViewAdditions.h"

#include "ludora/host/draw/DwContext.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/host/ui/SysImageView.h"
#include "ludora/host/ui/SysTableViewCell.h"
#include "ludora/look/theme/LDUITheme.h"

#include <gtest/gtest.h>

namespace ludora {
namespace {

// Makes a new picture on every call, so two pictures of equal size are still different objects.
// The repaint test depends on that to tell the old picture from the new one.
Ref<SysImage> tileImage(double width, double height) {
    auto context = DwContext::createBitmap({width, height}, 1);
    return SysImage::imageWithDwImage(context->makeImage());
}

// The tops come in the order the column holds its tiles, unsorted, so comparing them checks the
// order of the rows as well as their places.
std::vector<double> tops(const std::vector<Ref<SysImageView>>& column) {
    std::vector<double> result;
    for (const auto& tile : column)
        result.push_back(tile->frame().origin.y);
    return result;
}

TEST(LDViewAdditions, IntegralPositionsPutFramesOnWholePoints) {
    struct Case {
        DwPoint position;
        DwSize size;
        DwPoint expected;
    };
    // The position is floored, and half a point is added where the whole part of the size is odd.
    // For 10.7 and width 45 the centre is 10.5, so the left edge is 10.5 - 22.5 = -12; for width
    // 44 it is 10.0, with the edge at -12 again. The negative case needs a true floor: -0.2 goes
    // down to -1, while cutting off the fraction would give 0.
    const Case cases[] = {
        {{10.7, 20.2}, {45, 30}, {10.5, 20.0}},
        {{10.7, 20.2}, {44, 31}, {10.0, 20.5}},
        {{-0.2, 3.9}, {10.9, 9.5}, {-1.0, 3.5}}, // whole parts 10 and 9
    };
    for (const Case& c : cases)
        EXPECT_EQ(IntegralPositionForBounds(c.position, {0, 0, c.size.width, c.size.height}), c.expected);

    auto view = make<SysView>(DwRect{0, 0, 11, 10});
    setIntegralCenter(view, {10.7, 20.2});
    EXPECT_EQ(integralCenter(view), (DwPoint{10.5, 20.0}));
    // Width 11 puts the left edge at 10.5 - 5.5 = 5, and height 10 puts the top at 20 - 5 = 15.
    EXPECT_EQ(view->frame(), (DwRect{5, 15, 11, 10}));
    setIntegralCenter(nullptr, {1, 1}); // nothing
    EXPECT_EQ(integralCenter(nullptr), DwPoint{});
}

TEST(LDViewAdditions, TilingFillsTheRowsAroundTheBoundsAndReusesTilesWhenScrolled) {
    auto view = make<SysView>(DwRect{0, 0, 250, 300});
    auto image = tileImage(100, 100);
    // The bounds start at 250, inside the row whose top is 200, and the grid begins two rows above
    // that one, at 0. Seven rows reach down to 700, past the bounds' end at 550. Three columns of
    // seven rows give the 21 subviews counted below.
    LDBackgroundTiles tiles =
        _ldTileBackgroundImageExistingTilesWithBoundsOffset(view, image, {}, {0, 250, 250, 300}, {0, 0});
    ASSERT_EQ(tiles.size(), 3u) << "columns at 0, 100 and 200, while below the width";
    EXPECT_EQ(tops(tiles[0]), (std::vector<double>{0, 100, 200, 300, 400, 500, 600}));
    EXPECT_EQ(tiles[2][0]->frame(), (DwRect{200, 0, 100, 100}));
    EXPECT_EQ(tiles[0][0]->layer().zPosition(), -1000);
    EXPECT_EQ(view->subviews().size(), 21u);

    // A copy of the column, because the next call's answer replaces the one in tiles. It holds the
    // views themselves, so the later comparison is about identity and still works after their
    // frames have changed.
    std::vector<Ref<SysImageView>> before = tiles[0];
    tiles = _ldTileBackgroundImageExistingTilesWithBoundsOffset(view, image, tiles, {0, 350, 250, 300}, {0, 0});
    EXPECT_EQ(view->subviews().size(), 21u) << "scrolling by one tile makes no new tiles";
    EXPECT_EQ(tiles[0], before) << "the same views, moved";
    // The first row in view is now the one at 300, so the grid starts at 100. Every tile keeps its
    // index and goes down by 100; the top one is not taken round to the end.
    EXPECT_EQ(tops(tiles[0]), (std::vector<double>{100, 200, 300, 400, 500, 600, 700}));

    // With the bounds unchanged, an offset of -30 takes the first row from 100 to 70.
    tiles = _ldTileBackgroundImageExistingTilesWithBoundsOffset(view, image, tiles, {0, 350, 250, 300}, {0, -30});
    EXPECT_EQ(tops(tiles[1]).front(), 70) << "the offset moves the grid";
}

TEST(LDViewAdditions, TilingWithAnotherPictureOfTheSameSizeRepaintsTilesThatStay) {
    auto view = make<SysView>(DwRect{0, 0, 250, 300});
    auto felt = tileImage(100, 100), dark = tileImage(100, 100);
    LDBackgroundTiles tiles =
        _ldTileBackgroundImageExistingTilesWithBoundsOffset(view, felt, {}, {0, 0, 250, 300}, {0, 0});
    // Bounds and picture size are the same as before, so every tile keeps its frame and the
    // picture is the one thing that differs. A shortcut that skips tiles already in place would
    // leave the old picture showing.
    tiles = _ldTileBackgroundImageExistingTilesWithBoundsOffset(view, dark, tiles, {0, 0, 250, 300}, {0, 0});
    for (const auto& column : tiles)
        for (const auto& tile : column)
            EXPECT_EQ(tile->image(), dark) << "at " << tile->frame().origin.x << ", " << tile->frame().origin.y;
}

TEST(LDViewAdditions, TilingTheOddCasesLeavesTheTilesAlone) {
    auto view = make<SysView>(DwRect{0, 0, 250, 300});
    LDBackgroundTiles tiles =
        _ldTileBackgroundImageExistingTilesWithBoundsOffset(view, tileImage(50, 50), {}, {0, 0, 100, 100}, {0, 0});
    // Without tiles to begin with, the comparisons below would match one empty answer with another
    // and prove nothing.
    ASSERT_FALSE(tiles.empty());
    std::size_t count = view->subviews().size();
    struct Case {
        const char* what;
        Ref<SysImage> image;
        DwRect bounds;
    };
    const Case cases[] = {
        {"zero width", tileImage(50, 50), {0, 0, 0, 100}},
        {"zero height", tileImage(50, 50), {0, 0, 100, 0}},
        {"no image", nullptr, {0, 0, 100, 100}},
    };
    // Every case starts from the same tiles. That works because a case that passes has neither
    // changed the list nor added or removed subviews, so the count taken before the loop holds for
    // all of them.
    for (const Case& c : cases) {
        LDBackgroundTiles after =
            _ldTileBackgroundImageExistingTilesWithBoundsOffset(view, c.image, tiles, c.bounds, {0, 0});
        EXPECT_EQ(after, tiles) << c.what;
        EXPECT_EQ(view->subviews().size(), count) << c.what;
    }
}

TEST(LDViewAdditions, ParentCellIsTheNearestCellAboveTheView) {
    auto outerCell = make<SysTableViewCell>(SysTableViewCellStyle::defaultStyle, "outer");
    auto innerCell = make<SysTableViewCell>(SysTableViewCellStyle::defaultStyle, "inner");
    auto label = make<SysView>();
    // Cells are nested through their content views, so the search has to climb past plain views:
    // from the label through the inner content view to the inner cell, and from there through the
    // outer content view to the outer cell.
    outerCell->contentView()->addSubview(innerCell);
    innerCell->contentView()->addSubview(label);
    EXPECT_EQ(_ldParentCell(label), innerCell);
    EXPECT_EQ(_ldParentCell(innerCell), outerCell);
    EXPECT_EQ(_ldParentCell(outerCell), nullptr) << "the view itself does not count";
    EXPECT_EQ(_ldParentCell(nullptr), nullptr);
}

TEST(LDViewAdditions, FormSheetFramePlacesThePiecesAndAnswersTheContentInsets) {
    // Sizes are read from the theme rather than written as numbers, so the test checks how the
    // pieces fit together and goes on working when a picture changes size.
    Ref<LDUITheme> theme = LDUITheme::sharedTheme();
    DwSize bottom = theme->image(LDThemeImage::formSheetFrameBottom)->size();
    DwSize left = theme->image(LDThemeImage::formSheetFrameLeft)->size();
    DwSize right = theme->image(LDThemeImage::formSheetFrameRight)->size();
    DwSize shadow = theme->image(LDThemeImage::formSheetFrameShadow)->size();
    DwSize sheet = theme->formSheetSize();

    auto view = make<SysView>(DwRect{0, 0, sheet.width, sheet.height});
    DwEdgeInsets insets = _ldAddFormSheetFrameImagesAtOffset(view, {4, 10});
    // In the order top, left, bottom, right. The content may overlap the side pieces by 8 points
    // and the bottom piece by 7, and the offset of {4, 10} does not enter into the insets.
    EXPECT_EQ(insets, (DwEdgeInsets{0, left.width - 8, bottom.height - 7, right.width - 8}));
    ASSERT_EQ(view->subviews().size(), 4u);
    const auto& pieces = view->subviews();
    // The sides start at the vertical offset and end where the bottom piece begins. With a sheet
    // 500 high and a bottom piece 40 high they would be 500 - 10 - 40 = 450 high, running from 10
    // to 460.
    double side = sheet.height - 10 - bottom.height;
    // The indices below rest on the order in which the pieces are added: bottom, left, right,
    // shadow.
    EXPECT_EQ(pieces[0]->frame(), (DwRect{4, sheet.height - bottom.height, sheet.width, bottom.height}))
        << "the bottom ignores the vertical offset";
    EXPECT_EQ(pieces[1]->frame(), (DwRect{4, 10, left.width, side}));
    // The right piece is placed from its far edge, which lies at the sheet's width plus the
    // horizontal offset. The shadow strip then fills exactly the gap between the two sides.
    EXPECT_EQ(pieces[2]->frame(), (DwRect{sheet.width + 4 - right.width, 10, right.width, side}));
    EXPECT_EQ(pieces[3]->frame(), (DwRect{4 + left.width, 10, sheet.width - left.width - right.width, shadow.height}));
    EXPECT_TRUE(view->layer().hasShadow());
    EXPECT_TRUE(view->layer().shadowPath());
    EXPECT_EQ(view->layer().shadowOffset(), (DwSize{0, 3}));
    EXPECT_EQ(view->layer().shadowRadius(), 6);
}

} // namespace
} // namespace ludora
