/*
 * Offers placement and decoration for views: centres that keep edges on whole points, a form-sheet
 * frame with its shadow, a tiled background, a search for the enclosing table cell and a fade.
 * Nothing is remembered here between calls. The tiling therefore takes the caller's tiles, moves
 * or extends them and gives them back, and the caller must store the result or the next call will
 * lay a second set.
 */
#include "ludora/controls/LDViewAdditions.h"

#include "ludora/host/draw/DwPath.h"
#include "ludora/host/ui/SysImageView.h"
#include "ludora/host/ui/SysTableViewCell.h"
#include "ludora/look/theme/LDUITheme.h"

#include <cmath>
#include <cstdint>

namespace ludora {

namespace {

// The fraction is dropped first, so 45.7 counts as 45 and is odd.
bool isOdd(double length) {
    return static_cast<std::int32_t>(length) % 2 != 0;
}

Ref<SysImageView> addFramePiece(const Ref<SysView>& view, const Ref<SysImage>& image, const DwRect& frame) {
    auto piece = make<SysImageView>(image);
    piece->setFrame(frame);
    view->addSubview(piece);
    return piece;
}

/// Everything a tiling pass needs to know of the grid.
struct TileGrid {
    Ref<SysView> view;
    Ref<SysImage> image;
    double width, height;
    // The y of the first row, and the y at which rows stop; a tile may start below `end` in value
    // but not at it.
    double top, end;

    Ref<SysImageView> newTile(double x, double y) const {
        auto tile = make<SysImageView>(image);
        tile->setFrame({x, y, width, height});
        // Subviews are added in front, so the low z position is what sends a tile behind its
        // siblings.
        tile->layer().setZPosition(-1000);
        view->addSubview(tile);
        return tile;
    }

    /// Moves the column's tiles into place from the top and adds what it lacks.
    void fill(std::vector<Ref<SysImageView>>& column, double x) const {
        double y = top;
        for (const Ref<SysImageView>& tile : column) {
            // Tiles left over when the area shrinks stay in the column and in the view, where they
            // were, ready for a later pass.
            if (y >= end)
                return;
            DwRect frame{x, y, width, height};
            // A new picture of the same size must reach tiles that stay where they are.
            if (tile->frame() != frame || tile->image() != image) {
                tile->setFrame(frame);
                tile->setImage(image);
            }
            y += height;
        }
        for (; y < end; y += height)
            column.push_back(newTile(x, y));
    }
};

} // namespace

// A width of 45 at x 100.7 gives 100.5, and the left edge falls on 78. A width of 44 gives 100,
// with the same edge.
DwPoint IntegralPositionForBounds(DwPoint position, const DwRect& bounds) {
    DwPoint result{std::floor(position.x), std::floor(position.y)};
    if (isOdd(bounds.size.width))
        result.x += 0.5;
    if (isOdd(bounds.size.height))
        result.y += 0.5;
    return result;
}

void setIntegralCenter(const Ref<SysView>& view, DwPoint center) {
    if (view)
        view->setCenter(IntegralPositionForBounds(center, view->bounds()));
}

// Gives the centre as it stands, without rounding it.
DwPoint integralCenter(const Ref<SysView>& view) {
    return view ? view->center() : DwPoint{};
}

// Each call adds four more image views and looks for no earlier ones.
DwEdgeInsets _ldAddFormSheetFrameImagesAtOffset(const Ref<SysView>& view, DwPoint offset) {
    if (!view)
        return {};
    Ref<LDUITheme> theme = LDUITheme::sharedTheme();
    DwSize sheet = theme->formSheetSize();
    double w = sheet.width, h = sheet.height, ox = offset.x, oy = offset.y;
    Ref<SysImage> bottom = theme->image(LDThemeImage::formSheetFrameBottom);
    Ref<SysImage> left = theme->image(LDThemeImage::formSheetFrameLeft);
    Ref<SysImage> right = theme->image(LDThemeImage::formSheetFrameRight);
    Ref<SysImage> shadow = theme->image(LDThemeImage::formSheetFrameShadow);
    // A missing picture counts as having no size, so its neighbours extend into its room.
    double bh = bottom ? bottom->size().height : 0;
    double lw = left ? left->size().width : 0;
    double rw = right ? right->size().width : 0;
    double sh = shadow ? shadow->size().height : 0;

    // The vertical offset moves every piece but the bottom one.
    addFramePiece(view, bottom, {ox, h - bh, w, bh});
    // The sides end where the bottom piece begins: with a sheet 620 high, an offset of 10 and a
    // bottom of 20, they start at 10, are 590 high and end at 600.
    addFramePiece(view, left, {ox, oy, lw, h - oy - bh});
    addFramePiece(view, right, {w + ox - rw, oy, rw, h - oy - bh});
    addFramePiece(view, shadow, {ox + lw, oy, w - lw - rw, sh});

    DwPath outline;
    // The shadow's outline is the sheet at the view's origin; the offset doesn't move it.
    outline.addRoundedRect({0, 0, w, h}, 3);
    SysLayer& layer = view->layer();
    layer.setShadowPath(outline);
    layer.setShadowOpacity(0.5);
    layer.setShadowRadius(6);
    layer.setShadowOffset({0, 3});
    // The insets are smaller than the pieces, so content reaches under their inner edges: a left
    // piece 20 wide gives an inset of 12.
    return {0, lw - 8, bh - 7, rw - 8};
}

LDBackgroundTiles _ldTileBackgroundImageExistingTilesWithBoundsOffset(const Ref<SysView>& view,
                                                                      const Ref<SysImage>& image,
                                                                      LDBackgroundTiles tiles, const DwRect& bounds,
                                                                      DwPoint offset) {
    if (!view || !image || bounds.size.width == 0 || bounds.size.height == 0)
        return tiles;
    DwSize size = image->size();
    // A picture without area would never fill a row or a column.
    if (!(size.width > 0) || !(size.height > 0))
        return tiles;
    // Rows lie on multiples of the picture's height, so a scrolled origin keeps to the same grid.
    // For y 250, height 480 and tiles of 100, the rows counted are 2 to 8; with the spares and no
    // offset, tiles start at 0 and stop before 900.
    double firstRow = std::floor(bounds.origin.y / size.height);
    double lastRow = std::ceil((bounds.origin.y + bounds.size.height) / size.height);
    TileGrid grid{view,
                  image,
                  size.width,
                  size.height,
                  (firstRow - 2) * size.height + offset.y,
                  (lastRow + 1) * size.height + offset.y};

    // Columns start at the bounds' own x instead of a multiple of the width. Existing ones are all
    // laid first, even past the right edge.
    double x = bounds.origin.x + offset.x;
    for (std::vector<Ref<SysImageView>>& column : tiles) {
        grid.fill(column, x);
        x += size.width;
    }
    for (; x < bounds.size.width; x += size.width) {
        tiles.emplace_back();
        grid.fill(tiles.back(), x);
    }
    return tiles;
}

Ref<SysTableViewCell> _ldParentCell(const Ref<SysView>& view) {
    for (Ref<SysView> ancestor = view ? view->superview() : nullptr; ancestor; ancestor = ancestor->superview())
        if (auto cell = std::dynamic_pointer_cast<SysTableViewCell>(ancestor))
            return cell;
    return nullptr;
}

void _ldAddStandardFadeTransition(const Ref<SysView>& view) {
    if (view)
        view->layer().addFadeTransition(0.3, SysViewAnimationCurve::easeIn);
}

} // namespace ludora
