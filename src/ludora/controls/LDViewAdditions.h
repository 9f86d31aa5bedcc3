#pragma once

#include "ludora/host/base/SysObject.h"
#include "ludora/host/draw/DwGeometry.h"

#include <vector>

namespace ludora {

class SysImage;
class SysImageView;
class SysTableViewCell;
class SysView;

/// A tiled background: columns of image views, each column top to bottom. The view that asked for the
/// tiling keeps it and hands it to every later tiling call, so that the same views move instead of new
/// ones being made.
using LDBackgroundTiles = std::vector<std::vector<Ref<SysImageView>>>;

/// Where to put a centre so that a view of `bounds` lies on whole points: each coordinate rounded down,
/// plus a half where the whole part of the width (for x) or height (for y) is odd.
DwPoint IntegralPositionForBounds(DwPoint position, const DwRect& bounds);

/// Centres the view on whole points (`IntegralPositionForBounds`). Nothing for no view.
void setIntegralCenter(const Ref<SysView>& view, DwPoint center);
DwPoint integralCenter(const Ref<SysView>& view);

/// Puts the theme's form-sheet frame (bottom, left, right and the top shadow, in that order) around the
/// view's content at `offset`, and gives the view's layer the sheet's shadow. Answers where the content
/// lies within the frame.
DwEdgeInsets _ldAddFormSheetFrameImagesAtOffset(const Ref<SysView>& view, DwPoint offset);

/// Covers `bounds` (with two rows to spare above and one below) with tiles of `image` behind everything
/// else in the view, starting at `offset`. Tiles of `tiles` are moved where needed, and columns are added
/// while their left edge lies within the bounds' width. Answers the tiles to keep; without an image, for
/// a picture of no size or for bounds without area, `tiles` unchanged.
LDBackgroundTiles _ldTileBackgroundImageExistingTilesWithBoundsOffset(const Ref<SysView>& view,
                                                                      const Ref<SysImage>& image,
                                                                      LDBackgroundTiles tiles, const DwRect& bounds,
                                                                      DwPoint offset);

/// The nearest table cell above the view (not the view itself); none when there is none.
Ref<SysTableViewCell> _ldParentCell(const Ref<SysView>& view);

/// The next change of what the view shows cross-fades, over 0.3 s.
void _ldAddStandardFadeTransition(const Ref<SysView>& view);

} // namespace ludora
