/*
 * Paints the column fills of a leaderboard row and shapes them into a rank area and a remainder.
 * The row cell supplies cell styles, border styles and rank widths as arrays indexed by column,
 * and a changed array marks the view for redraw. On drawing, drawFillInRect walks the columns and
 * passes each one it paints to drawFillInRectForLeaderboardStyleCellIndex, which clips to
 * fillPathForCell and then lays down a wash, a theme image or both. Both the path and the painted
 * rectangle start from fillRectForCell, so a border style that extends the fill moves them
 * together.
 */
#include "ludora/screens/leaderboards/LDLeaderboardCellBackgroundView.h"

#include "ludora/host/device/SysScreen.h"
#include "ludora/host/draw/DwContext.h"
#include "ludora/look/theme/LDUITheme.h"

#include <algorithm>

namespace ludora {

namespace {

constexpr double washAlpha = 0.15;
// Used both for the split in fillPathForCell and for the stretch in updateContentStretchForFrame,
// so the unstretched left part takes in the gap as well as the rank area.
constexpr double rankGap = 2.0;
constexpr double splitCornerRadius = 6.0;
// Larger than splitCornerRadius, so the 6-point corners fit inside the unstretched margin.
constexpr double stretchMargin = 12.0;

// Lets the arrays be shorter than the column count: an index outside them yields 0, which means no
// fill, a plain border or no rank area, depending on the array.
template <class T> T valueAt(const std::vector<T>& values, std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= values.size())
        return T{};
    return values[static_cast<std::size_t>(index)];
}

} // namespace

LDLeaderboardCellBackgroundView::LDLeaderboardCellBackgroundView(const DwRect& frame)
    : LDCellBackgroundView(frame) {}

Ref<LDLeaderboardCellBackgroundView>
LDLeaderboardCellBackgroundView::cellBackgroundWithThemeTableViewStyle(const Ref<LDUITheme>& theme,
                                                                       SysTableViewStyle style) {
    auto view = make<LDLeaderboardCellBackgroundView>();
    view->setGrouped(style == SysTableViewStyle::grouped);
    view->setTheme(theme);
    return view;
}

Ref<LDLeaderboardCellBackgroundView>
LDLeaderboardCellBackgroundView::selectedCellBackgroundWithThemeTableViewStyle(const Ref<LDUITheme>& theme,
                                                                               SysTableViewStyle style) {
    auto view = make<LDLeaderboardCellBackgroundView>();
    view->setGrouped(style == SysTableViewStyle::grouped);
    // Makes drawFillInRect leave the leaderboard fill out of the selected column.
    view->setDrawSelected(true);
    view->setTheme(theme);
    return view;
}

void LDLeaderboardCellBackgroundView::setLeaderboardCellStyles(const std::vector<std::int32_t>& styles) {
    if (styles == _cellStyles)
        return;
    _cellStyles = styles;
    setNeedsDisplay();
}

void LDLeaderboardCellBackgroundView::setLeaderboardBorderStyles(const std::vector<std::int32_t>& styles) {
    if (styles == _borderStyles)
        return;
    _borderStyles = styles;
    setNeedsDisplay();
}

void LDLeaderboardCellBackgroundView::setRankWidths(const std::vector<double>& widths) {
    if (widths == _rankWidths)
        return;
    _rankWidths = widths;
    setNeedsDisplay();
}

double LDLeaderboardCellBackgroundView::rankWidthForCellIndex(std::int32_t index) const {
    return valueAt(_rankWidths, index);
}

std::int32_t LDLeaderboardCellBackgroundView::cellStyleForCellIndex(std::int32_t index) const {
    return valueAt(_cellStyles, index);
}

std::int32_t LDLeaderboardCellBackgroundView::borderStyleForCellIndex(std::int32_t index) const {
    return valueAt(_borderStyles, index);
}

void LDLeaderboardCellBackgroundView::setSectionLocationAnimated(SysTableViewCellSectionLocation location, bool) {
    // A row of several cells takes its locations one per cell, from the leaderboard cell.
    const auto& descriptors = backgroundDrawDescriptors();
    // With exactly one descriptor, back() is that one; with none or several the call changes
    // nothing. The animation flag is ignored.
    if (descriptors.size() != 1 || descriptors.back()->sectionLocation() == location)
        return;
    descriptors.back()->setSectionLocation(location);
    configureBorderImages();
}

void LDLeaderboardCellBackgroundView::updateContentStretchForFrame(const DwRect& frame) {
    if (cellCount() > 1)
        return;
    double w = frame.width(), h = frame.height();
    // The stretch is given as fractions of the frame, so an empty frame must leave before the
    // divisions.
    if (w <= 0 || h <= 0)
        return;
    SysView::performWithoutAnimation([&] {
        // For a frame of 320 by 44 and a rank width of 37, left is max(39, 12) = 39. The stretched
        // part then starts at 39/320 and is (320 - 51)/320 = 269/320 wide, and vertically it
        // starts at 12/44 and is 20/44 high. With a rank width of 0 the left margin falls back to
        // 12.
        double left = std::max(rankWidthForCellIndex(0) + rankGap, stretchMargin);
        setContentStretch({left / w, stretchMargin / h, (w - (left + stretchMargin)) / w, (h - 2 * stretchMargin) / h});
    });
}

DwRect LDLeaderboardCellBackgroundView::fillRectForCell(std::int32_t cell) const {
    DwRect rect = LDCellBackgroundView::fillRectForCell(cell);
    switch (static_cast<LDLeaderboardBorderStyle>(borderStyleForCellIndex(cell))) {
    case LDLeaderboardBorderStyle::extendBottom:
        rect.size.height += 2;
        break;
    case LDLeaderboardBorderStyle::extendTop:
        // Moving the origin up alone would lift the bottom edge too, so the height grows by the
        // same 2 points to hold it in place.
        rect.origin.y -= 2;
        rect.size.height += 2;
        break;
    case LDLeaderboardBorderStyle::extendBoth:
        rect.origin.y -= 2;
        // 2 points make up for the raised origin and 2 lower the bottom: a fill from 0 to 44
        // becomes one from -2 to 46.
        rect.size.height += 4;
        break;
    default:
        break;
    }
    return rect;
}

DwPath LDLeaderboardCellBackgroundView::fillPathForCell(std::int32_t cell) const {
    double rankWidth = rankWidthForCellIndex(cell);
    // Splitting is for columns that show a border, have a style from evenRow upwards and a rank
    // area wider than 1 point. Headers and unstyled columns keep the single shape of the base.
    if (!shouldDrawBorderAtIndex(cell) || cellStyleForCellIndex(cell) < 2 || rankWidth <= 1.0)
        return LDCellBackgroundView::fillPathForCell(cell);
    DwRect rect = fillRectForCell(cell);
    auto descriptor = drawDescriptorForCellIndex(cell);
    unsigned corners = roundedCornersForSectionLocation(descriptor ? descriptor->sectionLocation()
                                                                   : SysTableViewCellSectionLocation::unset);
    // A fill from 0 to 300 with a rank width of 37 gives a slice from 0 to 37 and a rest from 39
    // to 300, 261 wide. The slice is never wider than the fill itself.
    DwRect slice{rect.origin.x, rect.origin.y, std::min(rankWidth, rect.width()), rect.height()};
    DwRect rest{slice.maxX() + rankGap, rect.origin.y, rect.maxX() - slice.maxX() - rankGap, rect.height()};
    // The slice may round just its left corners and the rest just its right ones, so the edges
    // facing the gap stay square and the pair keeps the outline of the whole column.
    DwPath path = pathForRectWithRoundedCornersCornerRadius(
        slice, corners & unsigned(DwCornerTopLeft | DwCornerBottomLeft), splitCornerRadius);
    path.append(pathForRectWithRoundedCornersCornerRadius(
        rest, corners & unsigned(DwCornerTopRight | DwCornerBottomRight), splitCornerRadius));
    return path;
}

void LDLeaderboardCellBackgroundView::drawFillInRect(const DwRect& rect) {
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(cellCount()); ++i) {
        if (drawSelected() && i == selectedCell())
            continue;
        if (!shouldDrawBorderAtIndex(i))
            continue;
        drawFillInRectForLeaderboardStyleCellIndex(fillRectForCell(i), cellStyleForCellIndex(i), i);
    }
    // Runs after the column fills, so whatever the base paints lands on top of them.
    LDCellBackgroundView::drawFillInRect(rect);
}

void LDLeaderboardCellBackgroundView::drawFillInRectForLeaderboardStyleCellIndex(DwRect rect, std::int32_t style,
                                                                                 std::int32_t cell) {
    Ref<DwContext> context = DwContext::current();
    // Leaves before saveState; from there on each way out has to call restoreState, or the clip
    // would leak into later drawing.
    if (!context || style == int(LDLeaderboardCellStyle::none))
        return;
    context->saveState();
    context->clipToPath(fillPathForCell(cell));
    Ref<SysImage> fill;
    const Ref<LDUITheme>& theme = this->theme();
    auto themeImage = [&](LDThemeImage image) {
        return theme ? theme->image(image) : nullptr;
    };
    bool pad = SysScreen::isPad();
    switch (static_cast<LDLeaderboardCellStyle>(style)) {
    case LDLeaderboardCellStyle::highlightedPlayer:
        fill = themeImage(LDThemeImage::leaderboardCellBackgroundGreenFill);
        break;
    case LDLeaderboardCellStyle::header:
    case LDLeaderboardCellStyle::evenRow:
    case LDLeaderboardCellStyle::oddRow: {
        // Headers get the wash on both devices. Score rows alternate, but the washed half differs:
        // odd rows on a tablet, even rows on a handset.
        bool wash = style == int(LDLeaderboardCellStyle::header) ||
                    (style == int(LDLeaderboardCellStyle::oddRow) && pad) ||
                    (style == int(LDLeaderboardCellStyle::evenRow) && !pad);
        if (wash) {
            context->setFillColor(DwColor::grey(0, washAlpha));
            context->fillRect(rect);
        }
        if (style == int(LDLeaderboardCellStyle::header)) {
            fill = themeImage(LDThemeImage::tableSectionCapCellBackgroundFill);
        } else {
            // Narrowed only after the wash has covered the full column, so the wash spans the row
            // while the red or black image stays in the rank area. A header or highlighted row
            // skips this and its image fills the whole rectangle.
            rect.size.width = rankWidthForCellIndex(cell);
            fill = themeImage(style == int(LDLeaderboardCellStyle::evenRow)
                                  ? LDThemeImage::leaderboardCellBackgroundRedFill
                                  : LDThemeImage::leaderboardCellBackgroundBlackFill);
        }
        break;
    }
    default:
        context->restoreState();
        return;
    }
    // Without a theme there is no image, yet the wash above has still been painted, as it needs no
    // theme.
    if (fill) {
        DwPath clip;
        clip.addRect(rect);
        // Adds to the clip already set, so the image stays inside both this rectangle and the
        // column's split shape.
        context->clipToPath(clip);
        fill->drawInRectInContext(*context, rect);
    }
    context->restoreState();
}

} // namespace ludora
