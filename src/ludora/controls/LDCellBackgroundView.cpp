/*
 * Draws the ground behind a table or button row in two passes: a clipped fill, then a border for
 * each cell over it. The property setters here end in `configureBorderImages` or `setNeedsDisplay`
 * when something changed. The first writes art, insets and the outline flag into one descriptor
 * per cell, and `drawRect` reads them back later. `_grouped` and `_drawSelected` reach the border
 * art only when that configuring runs, so they have to be set before the theme. Column rectangles
 * are derived from the fill's and the fill's from the border's, so a border inset moves them all.
 */
#include "ludora/controls/LDCellBackgroundView.h"

#include "ludora/core/LDLog.h"
#include "ludora/host/device/SysScreen.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/look/theme/LDUITheme.h"

#include <cmath>

namespace ludora {

namespace {

// Seen from the border rectangle, the outline lies 1 in with radius 8 and the fill 3 in with
// radius 6. Both differences are 2, so the roundings share a centre and the frame between them
// keeps an even width; change one value and the others have to follow.
constexpr double fillInset = 3.0;
constexpr double fillCornerRadius = 6.0;
constexpr double outlineInset = 1.0;
constexpr double outlineCornerRadius = 8.0;
constexpr double outlineWidth = 2.0;
constexpr double columnGap = 2.0;
// Without insets the outline's rounding ends 1 + 8 = 9 points in, so 12 keeps the corners out of
// the stretched middle.
constexpr double outlineStretchMargin = 12.0;
/// A ground of exactly this size is one picture for the whole screen, drawn once instead of tiled.
constexpr DwSize wholeScreenGround{1024.0, 768.0};

DwRect insetByEdges(const DwRect& r, const DwEdgeInsets& e) {
    return {r.origin.x + e.left, r.origin.y + e.top, r.size.width - (e.left + e.right),
            r.size.height - (e.top + e.bottom)};
}

bool isNone(std::int32_t index) {
    return index == LDCellBackgroundNoIndex;
}

} // namespace

LDCellBackgroundView::LDCellBackgroundView(const DwRect& frame)
    : SysView(frame) {
    setClipsToBounds(true);
    setBackgroundColor(SysColor::clearColor());
    setOpaque(false);
    setContentMode(SysViewContentMode::redraw);
    setColumnCount(1);
    // Creates descriptor 0, since the count starts at 0; a single cell has no border without it.
    setCellCount(1);
    setSelectedColumn(LDCellBackgroundNoIndex);
    setSelectedCell(LDCellBackgroundNoIndex);
    // `setFrame` and `setBounds` ask for the redraw themselves, and only when the size changes.
    layer().setNeedsDisplayOnBoundsChange(false);
}

// Factories

Ref<LDCellBackgroundView> LDCellBackgroundView::buttonCellBackgroundWithTheme(const Ref<LDUITheme>& theme) {
    auto view = make<LDCellBackgroundView>();
    // The style must come before the theme: setting it does not choose border art, while
    // `setTheme` does and reads the style then. In the other order the view would be configured as
    // a table cell and left without button art.
    view->setBackgroundStyle(LDCellBackgroundStyle::button);
    view->setTheme(theme);
    return view;
}

Ref<LDCellBackgroundView> LDCellBackgroundView::selectedButtonCellBackgroundWithTheme(const Ref<LDUITheme>& theme) {
    auto view = make<LDCellBackgroundView>();
    view->setDrawSelected(true);
    view->setBackgroundStyle(LDCellBackgroundStyle::button);
    view->setTheme(theme);
    return view;
}

Ref<LDCellBackgroundView> LDCellBackgroundView::cellBackgroundWithTheme(const Ref<LDUITheme>& theme) {
    return cellBackgroundWithThemeTableViewStyle(theme, SysTableViewStyle::grouped);
}

Ref<LDCellBackgroundView> LDCellBackgroundView::selectedCellBackgroundWithTheme(const Ref<LDUITheme>& theme) {
    return selectedCellBackgroundWithThemeTableViewStyle(theme, SysTableViewStyle::grouped);
}

Ref<LDCellBackgroundView> LDCellBackgroundView::cellBackgroundWithThemeTableViewStyle(const Ref<LDUITheme>& theme,
                                                                                      SysTableViewStyle style) {
    auto view = make<LDCellBackgroundView>();
    // With no location known yet, `setTheme` below only stores the theme. The outline and its
    // insets arrive with the first call that gives a descriptor its location.
    view->setGrouped(style == SysTableViewStyle::grouped);
    view->setTheme(theme);
    return view;
}

Ref<LDCellBackgroundView>
LDCellBackgroundView::selectedCellBackgroundWithThemeTableViewStyle(const Ref<LDUITheme>& theme,
                                                                    SysTableViewStyle style) {
    auto view = make<LDCellBackgroundView>();
    view->setGrouped(style == SysTableViewStyle::grouped);
    view->setDrawSelected(true);
    view->setTheme(theme);
    return view;
}

// State

Ref<LDBackgroundDrawDescriptor> LDCellBackgroundView::drawDescriptorForCellIndex(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= _descriptors.size())
        return nullptr;
    return _descriptors[index];
}

void LDCellBackgroundView::setTheme(Ref<LDUITheme> theme) {
    if (theme == _theme)
        return;
    _theme = std::move(theme);
    configureBorderImages();
}

void LDCellBackgroundView::setBackgroundStyle(LDCellBackgroundStyle style) {
    _backgroundStyle = style;
    setNeedsDisplay();
}

void LDCellBackgroundView::setFillImage(Ref<SysImage> image) {
    if (image == _fillImage)
        return;
    _fillImage = std::move(image);
    setNeedsDisplay();
}

void LDCellBackgroundView::setFillImagePhase(DwSize phase) {
    if (phase == _fillImagePhase)
        return;
    _fillImagePhase = phase;
    setNeedsDisplay();
}

void LDCellBackgroundView::setBorderInsets(const DwEdgeInsets& insets) {
    if (insets == _borderInsets)
        return;
    _borderInsets = insets;
    setNeedsDisplay();
}

SysTableViewCellSectionLocation LDCellBackgroundView::sectionLocation() const {
    auto first = drawDescriptorForCellIndex(0);
    return first ? first->sectionLocation() : SysTableViewCellSectionLocation::unset;
}

void LDCellBackgroundView::setSectionLocationAnimated(SysTableViewCellSectionLocation location, bool) {
    auto first = drawDescriptorForCellIndex(0);
    if (!first || first->sectionLocation() == location)
        return;
    first->setSectionLocation(location);
    configureBorderImages();
}

// The border art is chosen once, after the descriptors have their new places. Descriptors past the
// end of a shorter list keep the location they had.
void LDCellBackgroundView::setSectionLocations(const std::vector<SysTableViewCellSectionLocation>& locations) {
    bool changed = false;
    for (std::size_t i = 0; i < locations.size() && i < _descriptors.size(); ++i) {
        if (_descriptors[i]->sectionLocation() != locations[i]) {
            _descriptors[i]->setSectionLocation(locations[i]);
            changed = true;
        }
    }
    if (changed)
        configureBorderImages();
}

bool LDCellBackgroundView::hasKnownLocations() const {
    for (const auto& descriptor : _descriptors)
        if (descriptor->sectionLocation() != SysTableViewCellSectionLocation::unset)
            return true;
    return false;
}

// Going from 3 cells to 1 leaves three descriptors, and going back to 3 finds them with their old
// locations. The leftovers still count in `hasKnownLocations`, but `drawRect` does not reach them.
void LDCellBackgroundView::setCellCount(std::uint32_t count) {
    if (count == _cellCount)
        return;
    _cellCount = count;
    while (_descriptors.size() < _cellCount)
        _descriptors.push_back(make<LDBackgroundDrawDescriptor>());
    configureBorderImages();
}

void LDCellBackgroundView::setSelectedCell(std::int32_t cell) {
    if (cell == _selectedCell)
        return;
    _selectedCell = cell;
    setNeedsDisplay();
}

void LDCellBackgroundView::setColumnCount(std::uint32_t count) {
    if (count == _columnCount)
        return;
    _columnCount = count;
    configureBorderImages();
}

void LDCellBackgroundView::setSelectedColumn(std::int32_t column) {
    if (column == _selectedColumn)
        return;
    _selectedColumn = column;
    setNeedsDisplay();
}

// For a grouped view, one known location among the descriptors is enough to configure them all.
// With none, the method returns before the redraw request too, whatever the style.
void LDCellBackgroundView::configureBorderImages() {
    // A grouped row learns its place before it can choose an outline; until then it keeps what it has.
    if (_grouped && !hasKnownLocations())
        return;
    for (const auto& descriptor : _descriptors) {
        Ref<SysImage> border;
        DwEdgeInsets insets;
        switch (_backgroundStyle) {
        case LDCellBackgroundStyle::button:
            if (_theme)
                border = _theme->image(LDThemeImagePair::buttonImageSelected, _drawSelected);
            break;
        case LDCellBackgroundStyle::smallButton:
            if (_theme)
                border = _theme->image(LDThemeImagePair::smallButtonImageSelected, _drawSelected);
            break;
        default:
            if (_grouped) {
                if (_theme)
                    insets = _theme->tableCellBackgroundBorderInsetsForSectionLocation(
                        static_cast<int>(descriptor->sectionLocation()));
                descriptor->setDrawOutline(true);
            }
            break;
        }
        // Both locals start empty for each descriptor, so a style without art, or a missing theme,
        // also clears what an earlier style left here.
        descriptor->setBorderImage(std::move(border));
        descriptor->setBorderInsets(insets);
    }
    setNeedsDisplay();
}

// Geometry

void LDCellBackgroundView::setBounds(const DwRect& bounds) {
    DwSize old = this->bounds().size;
    SysView::setBounds(bounds);
    if (this->bounds().size != old)
        setNeedsDisplay();
}

void LDCellBackgroundView::setFrame(const DwRect& frame) {
    DwSize old = this->frame().size;
    SysView::setFrame(frame);
    if (this->frame().size != old) {
        updateContentStretchForFrame(this->frame());
        setNeedsDisplay();
    }
}

// Expresses the stretchable middle as fractions of the frame. An outlined cell of 320 by 48
// without art gets x 12/320 = 0.0375, y 12/48 = 0.25, width 296/320 = 0.925 and height 24/48 =
// 0.5. An empty frame is skipped to avoid dividing by zero; with neither art nor outline the
// earlier stretch stays.
void LDCellBackgroundView::updateContentStretchForFrame(const DwRect& frame) {
    double w = frame.width(), h = frame.height();
    auto first = drawDescriptorForCellIndex(0);
    if (!first || w <= 0 || h <= 0)
        return;
    SysView::performWithoutAnimation([&] {
        if (const Ref<SysImage>& border = first->borderImage()) {
            double cw = border->leftCapWidth(), ch = border->topCapHeight();
            setContentStretch({cw / w, ch / h, (w - 2 * cw) / w, (h - 2 * ch) / h});
        } else if (first->drawOutline()) {
            double m = outlineStretchMargin;
            setContentStretch({m / w, m / h, (w - 2 * m) / w, (h - 2 * m) / h});
        }
    });
}

// With 322 points, 3 cells and a gap of 10, each cell is floor(302 / 3) = 100 wide and cell 2
// starts at 220; the 2 points lost to rounding stay empty on the right. The `max` keeps a count of
// 0 from dividing by zero.
DwRect LDCellBackgroundView::rectForCellWithBounds(std::int32_t cell, const DwRect& bounds) const {
    double n = std::max<std::uint32_t>(_cellCount, 1);
    double width = std::floor((bounds.size.width - (n - 1) * _cellGapWidth) / n);
    return {bounds.origin.x + cell * (_cellGapWidth + width), bounds.origin.y, width, bounds.size.height};
}

DwRect LDCellBackgroundView::borderRectForCell(std::int32_t cell) const {
    DwRect rect = insetByEdges(rectForCellWithBounds(cell, bounds()), _borderInsets);
    if (auto descriptor = drawDescriptorForCellIndex(cell))
        rect = insetByEdges(rect, descriptor->borderInsets());
    return rect;
}

DwRect LDCellBackgroundView::fillRectForCell(std::int32_t cell) const {
    return borderRectForCell(cell).insetBy(fillInset, fillInset);
}

// Columns split the fill of cell 0. A fill 314 wide from x 3 in 3 columns gives floor((314 - 4) /
// 3) = 103, with columns at 3, 108 and 213; the last takes what is left up to 317, so it is 104
// wide. An index out of range, or fewer than 2 columns, gives the whole fill.
DwRect LDCellBackgroundView::fillRectForColumn(std::int32_t column) const {
    DwRect fill = fillRectForCell(0);
    double m = _columnCount;
    if (_columnCount < 2 || column < 0 || static_cast<std::uint32_t>(column) >= _columnCount)
        return fill;
    double width = std::floor((fill.size.width - columnGap * (m - 1)) / m);
    double x = fill.origin.x + column * (width + columnGap);
    if (static_cast<std::uint32_t>(column) == _columnCount - 1)
        width = fill.maxX() - x;
    return {x, fill.origin.y, width, fill.size.height};
}

unsigned LDCellBackgroundView::roundedCornersForSectionLocation(SysTableViewCellSectionLocation location) {
    switch (location) {
    case SysTableViewCellSectionLocation::top:
        return DwCornerTopLeft | DwCornerTopRight;
    case SysTableViewCellSectionLocation::bottom:
        return DwCornerBottomLeft | DwCornerBottomRight;
    case SysTableViewCellSectionLocation::alone:
        return DwCornerAll;
    default:
        return 0;
    }
}

DwPath LDCellBackgroundView::pathForRectWithRoundedCornersCornerRadius(const DwRect& rect, unsigned corners,
                                                                       double radius) {
    DwPath path;
    path.addRoundedRect(rect, radius, corners);
    return path;
}

DwPath LDCellBackgroundView::fillPathForCell(std::int32_t cell) const {
    auto descriptor = drawDescriptorForCellIndex(cell);
    unsigned corners = roundedCornersForSectionLocation(descriptor ? descriptor->sectionLocation()
                                                                   : SysTableViewCellSectionLocation::unset);
    return pathForRectWithRoundedCornersCornerRadius(fillRectForCell(cell), corners, fillCornerRadius);
}

// In a top row of 3 columns, column 0 keeps the top left corner, column 1 none and column 2 the
// top right. A single column passes both tests untouched and keeps the full rounding.
DwPath LDCellBackgroundView::fillPathForColumn(std::int32_t column) const {
    unsigned corners = roundedCornersForSectionLocation(sectionLocation());
    // Only the outer ends of the row of columns keep their rounding.
    if (column != 0)
        corners &= ~unsigned(DwCornerTopLeft | DwCornerBottomLeft);
    if (column < static_cast<std::int32_t>(_columnCount) - 1)
        corners &= ~unsigned(DwCornerTopRight | DwCornerBottomRight);
    return pathForRectWithRoundedCornersCornerRadius(fillRectForColumn(column), corners, fillCornerRadius);
}

// Drawing

bool LDCellBackgroundView::shouldDrawBorderAtIndex(std::int32_t cell) const {
    auto descriptor = drawDescriptorForCellIndex(cell);
    if (!descriptor) {
        LD_LOG(LDLogBitError, "tried to draw background uninitialized section location info %@", description());
        return false;
    }
    return !_grouped || descriptor->sectionLocation() != SysTableViewCellSectionLocation::unset;
}

void LDCellBackgroundView::drawRect(const DwRect&) {
    Ref<DwContext> context = DwContext::current();
    if (!context)
        return;
    context->setInterpolationQuality(DwInterpolationQuality::high);
    if (_backgroundStyle == LDCellBackgroundStyle::empty)
        return;
    drawFillInRect(bounds());
    if (_cellCount < 2) {
        drawBorderInRectCellIndex(borderRectForCell(0), 0);
        return;
    }
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(_cellCount); ++i)
        if (shouldDrawBorderAtIndex(i))
            drawBorderInRectCellIndex(borderRectForCell(i), i);
}

// Buttons, section caps and show-more rows return early, so `_fillImagePhase` alone places their
// tile grid; the other styles add the row's position. The image may be null, for example without a
// theme, and then no fill is drawn.
LDCellBackgroundView::Fill LDCellBackgroundView::chooseFill() const {
    Fill fill;
    fill.phase = {_fillImagePhase.width, _fillImagePhase.height};
    switch (_backgroundStyle) {
    case LDCellBackgroundStyle::button:
    case LDCellBackgroundStyle::smallButton:
        fill.image = _fillImage;
        return fill;
    case LDCellBackgroundStyle::sectionCap:
        fill.image = _theme ? _theme->image(LDThemeImage::tableSectionCapCellBackgroundFill) : nullptr;
        return fill;
    case LDCellBackgroundStyle::showMore:
        fill.image = _theme ? _theme->image(LDThemeImage::showMoreCellBackgroundFill) : nullptr;
        return fill;
    default:
        break;
    }
    Ref<SysView> superview = this->superview();
    DwRect s = superview ? superview->frame() : DwRect{};
    DwRect f = frame();
    if (_drawSelected && _backgroundStyle != LDCellBackgroundStyle::dimmedSelection) {
        if (_theme)
            fill.image = _backgroundStyle == LDCellBackgroundStyle::darkSelection
                             ? _theme->image(LDThemeImage::selectedDarkBackgroundImageTiled)
                             : _theme->selectedBackgroundImageForOrientation(SysScreen::isLandscape() ? 4 : 1);
    } else {
        fill.image = _fillImage;
        if (fill.image) {
            // For a picture 1024 wide on a row 320 wide the phase grows by 352, so with no other
            // shift drawing starts at x -352 and the picture's middle, 512, lands on the row's
            // middle, 160.
            DwSize size = fill.image->size();
            fill.tiled = size != wholeScreenGround;
            // The picture is centred on the row.
            fill.phase.x += std::ceil((size.width - s.size.width) * 0.5);
        }
    }
    // Anchored in the space that holds the superview, so that the pattern runs on from row to row.
    fill.phase.x += s.origin.x + f.origin.x;
    // Followed into `drawFillInRect`, for a tile 20 high and rows 44 high that the view fills: at
    // y 88 the tile origin is 44 - 132 - 20 = -108, at y 132 it is 44 - 176 - 20 = -152. In the
    // space of the rows both are -20, so the patterns meet without a step.
    fill.phase.y += s.maxY() - f.origin.y;
    return fill;
}

// A selected cell wins over a selected column, and either counts only when there are at least 2 of
// its kind. Otherwise the fill keeps to cell 0.
DwPath LDCellBackgroundView::fillClip() const {
    if (!isNone(_selectedCell) && _cellCount >= 2)
        return fillPathForCell(_selectedCell);
    if (!isNone(_selectedColumn) && _columnCount >= 2)
        return fillPathForColumn(_selectedColumn);
    return fillPathForCell(0);
}

void LDCellBackgroundView::drawFillInRect(const DwRect& rect) {
    Ref<DwContext> context = DwContext::current();
    if (!context)
        return;
    Fill fill = chooseFill();
    if (!fill.image)
        return;
    // Replaces the height of `_fillImagePhase` as well as the row's position. The tile origin
    // becomes minus one tile height, which puts a tile edge on the view's top.
    if (_ignoreFillPhaseYOffset)
        fill.phase.y = frame().height();
    DwSize size = fill.image->size();
    double height = rect.height();
    // Without the saved state the border drawn next would be cut to the fill's shape. The wash
    // below is still inside the clip and so follows the rounded corners.
    context->saveState();
    context->clipToPath(fillClip());
    if (fill.tiled)
        context->drawTiledImage(fill.image->dwImage(), {-fill.phase.x, height - fill.phase.y - size.height});
    else
        fill.image->drawInRectInContext(*context, {-fill.phase.x, height - bounds().height(), size.width, size.height});
    if (_drawSelected && _backgroundStyle == LDCellBackgroundStyle::dimmedSelection) {
        // The wash lies over the whole picture: once drawn, that is its place at the top; tiled, the
        // whole fill, which one tile's place would darken only in part.
        context->setFillColor(DwColor::grey(0, 0.3));
        context->fillRect(fill.tiled ? rect : DwRect{-fill.phase.x, 0, size.width, size.height});
    }
    context->restoreState();
}

// The outline takes precedence when a descriptor also has border art. The style is tested again
// because this method can be called without `drawRect`, which leaves early for `empty`.
void LDCellBackgroundView::drawBorderInRectCellIndex(const DwRect& rect, std::int32_t cell) {
    auto descriptor = drawDescriptorForCellIndex(cell);
    if (!descriptor || (!descriptor->drawOutline() && !descriptor->borderImage()))
        return;
    if (_backgroundStyle == LDCellBackgroundStyle::empty)
        return;
    if (descriptor->drawOutline()) {
        _drawBorderOutlineInRectCellIndex(rect, cell);
        return;
    }
    if (Ref<DwContext> context = DwContext::current())
        descriptor->borderImage()->drawInRectInContext(*context, rect);
}

void LDCellBackgroundView::_drawBorderOutlineInRectCellIndex(const DwRect& rect, std::int32_t cell) {
    Ref<DwContext> context = DwContext::current();
    auto descriptor = drawDescriptorForCellIndex(cell);
    if (!context || !descriptor)
        return;
    context->saveState();
    context->setInterpolationQuality(DwInterpolationQuality::high);
    unsigned corners = roundedCornersForSectionLocation(descriptor->sectionLocation());
    DwRect outline = rect.insetBy(outlineInset, outlineInset);
    DwPath path = pathForRectWithRoundedCornersCornerRadius(outline, corners, outlineCornerRadius);
    if (_columnCount >= 2)
        for (std::int32_t j = 0; j < static_cast<std::int32_t>(_columnCount); ++j)
            path.append(fillPathForColumn(j));
    else
        path.append(fillPathForCell(cell));
    if (_theme) {
        if (Ref<SysColor> shadow = _theme->color(LDThemeColor::tableCellBorderShadowColor))
            context->setStrokeColor(shadow->dwColor());
        context->setLineWidth(outlineWidth);
        // Stroking has to come before the clip: half of the 2-wide line falls outside the outline
        // and would be cut off afterwards.
        context->strokePath(path);
        context->clipToPath(path, true);
        if (Ref<SysImage> border = _theme->image(LDThemeImage::tableCellBorderFill))
            border->drawInRectInContext(*context, outline);
    }
    context->restoreState();
}

} // namespace ludora
