/*
 * Shows several content views side by side in one cell and highlights or selects them one column
 * at a time. The table's plain highlight and selection calls are turned into a column from the
 * last touch; selecting a column also highlights it, and the highlight drives the backgrounds, the
 * base class and the colors of the contents. A view's position in the contents array is its column
 * number throughout, with null for an empty column. The column count and separator width are kept
 * here and pushed to the background views, which must be told again whenever they are replaced.
 */
#include "ludora/tables/LDMultiColumnTableViewCell.h"

#include "ludora/controls/LDTableViewCellContents.h"
#include "ludora/tables/LDTableView.h"

#include <cmath>

namespace ludora {

// The cell style passed in is ignored; the base class is always given the default style.
LDMultiColumnTableViewCell::LDMultiColumnTableViewCell(SysTableViewCellStyle, std::string reuseIdentifier,
                                                       SysTableViewStyle tableStyle,
                                                       LDCellBackgroundStyle backgroundStyle)
    : LDTableViewCell(SysTableViewCellStyle::defaultStyle, std::move(reuseIdentifier), tableStyle, backgroundStyle) {}

LDMultiColumnTableViewCell::LDMultiColumnTableViewCell(std::string reuseIdentifier, SysTableViewStyle tableStyle,
                                                       LDCellBackgroundStyle backgroundStyle)
    : LDMultiColumnTableViewCell(SysTableViewCellStyle::defaultStyle, std::move(reuseIdentifier), tableStyle,
                                 backgroundStyle) {}

void LDMultiColumnTableViewCell::didConstruct() {
    LDTableViewCell::didConstruct();
    // With this style configureBackgroundView installs no selected background; an owner that wants
    // one has to set another style first.
    setSelectionStyle(SysTableViewCellSelectionStyle::none);
}

// Backgrounds

void LDMultiColumnTableViewCell::configureBackgroundView() {
    if (!theme())
        return;
    // The grouped kinds, whatever the table: columns are drawn as the grouped fill.
    installBackground(LDCellBackgroundView::cellBackgroundWithTheme(theme()), false);
    if (selectionStyle() != SysTableViewCellSelectionStyle::none)
        installBackground(LDCellBackgroundView::selectedCellBackgroundWithTheme(theme()), true);
    else
        setSelectedBackgroundView(nullptr);
    // The views just installed have not been told about the columns, so the count and gap are sent
    // after both are in place.
    updateBackgroundViews();
}

void LDMultiColumnTableViewCell::sendCount(const Ref<LDCellBackgroundView>& view) const {
    // The setter is a member pointer chosen by setMultiCellEnabled, so the same count goes to
    // either the cell or the column setter of the background.
    if (view && _columnCountSetter)
        ((*view).*_columnCountSetter)(_columnCount);
}

void LDMultiColumnTableViewCell::sendHighlightedColumn(std::int32_t column) const {
    if (Ref<LDCellBackgroundView> view = selectedCellBackgroundView(); view && _selectedColumnSetter)
        ((*view).*_selectedColumnSetter)(column);
}

void LDMultiColumnTableViewCell::updateBackgroundViews() {
    Ref<LDCellBackgroundView> background = cellBackgroundView(), selected = selectedCellBackgroundView();
    sendCount(background);
    sendCount(selected);
    // Either view may be missing. The gap is the separator width less 2, so a separator of 6 gives
    // a gap of 4.
    for (const Ref<LDCellBackgroundView>& view : {background, selected})
        if (view)
            view->setCellGapWidth(_columnSeparatorWidth - 2);
}

void LDMultiColumnTableViewCell::setColumnCount(std::uint32_t count) {
    if (count == _columnCount)
        return;
    _columnCount = count;
    sendCount(cellBackgroundView());
    sendCount(selectedCellBackgroundView());
    // The column widths are worked out from the count, so the contents need a new layout as well.
    setNeedsLayout();
    updateBackgroundViews();
}

void LDMultiColumnTableViewCell::setMultiCellEnabled(bool enabled) {
    if (enabled == _multiCellEnabled)
        return;
    _multiCellEnabled = enabled;
    // Both setters must be switched before updateBackgroundViews runs, since it sends the count
    // through the new one.
    _columnCountSetter = enabled ? &LDCellBackgroundView::setCellCount : &LDCellBackgroundView::setColumnCount;
    _selectedColumnSetter = enabled ? &LDCellBackgroundView::setSelectedCell : &LDCellBackgroundView::setSelectedColumn;
    updateBackgroundViews();
}

// Contents and layout

void LDMultiColumnTableViewCell::setContentsArray(std::vector<Ref<SysView>> contents) {
    // The old views leave before the new ones are added; the other way round, a view found in both
    // arrays would be taken off again.
    for (const Ref<SysView>& view : _contentsArray)
        if (view)
            view->removeFromSuperview();
    _contentsArray = std::move(contents);
    for (const Ref<SysView>& view : _contentsArray)
        if (view)
            contentView()->addSubview(view);
    layoutSubviews();
}

void LDMultiColumnTableViewCell::layoutSubviews() {
    LDTableViewCell::layoutSubviews();
    // Without columns there is nothing to place, and the width below would divide by zero.
    if (_columnCount == 0)
        return;
    DwRect b = contentView()->bounds();
    double n = _columnCount;
    double gap = std::max(_columnSeparatorWidth, 1.0);
    // Rounded up to a whole number: bounds 320 wide with 2 columns and a gap of 1 give 159.5, so
    // 160. The columns then start at 0 and 161, and the second ends at 321, one past the edge.
    // Narrowing to float first drops a tiny excess that would push an already whole width up by
    // one.
    double width = std::ceil(float((b.size.width - (n - 1) * gap) / n));
    double x = b.origin.x;
    for (const Ref<SysView>& view : _contentsArray) {
        if (view)
            view->setFrame({x, b.origin.y, width, b.size.height});
        // Moves on for a null view too, so an empty column keeps its place.
        x += width + gap;
    }
}

void LDMultiColumnTableViewCell::setFrame(const DwRect& frame) {
    LDTableViewCell::setFrame(frame);
    // Pending layout is done at once, so the column frames that conditionalActiveColumn compares
    // with the touch fit the new size.
    layoutIfNeeded();
}

void LDMultiColumnTableViewCell::prepareForReuse() {
    // Clearing the selected column also ends its highlight, without a fade that could run on into
    // the cell's next use. The content views stay in the array and are only reset, ready to be
    // filled again.
    setSelectedColumnAnimated(noColumn, false);
    for (const Ref<SysView>& view : _contentsArray)
        if (auto contents = std::dynamic_pointer_cast<LDTableViewCellContents>(view))
            contents->prepareForReuse();
    LDTableViewCell::prepareForReuse();
}

// Columns under the finger

std::int32_t LDMultiColumnTableViewCell::conditionalActiveColumn(bool active) const {
    if (!active)
        return noColumn;
    auto table = std::dynamic_pointer_cast<LDTableView>(superview());
    // With fewer than two columns, or outside an LDTableView, there is no touch to tell columns
    // apart, so column 0 stands for the whole cell.
    if (_columnCount < 2 || !table)
        return 0;
    // The touch is in the table's coordinates and the frames are in the content view's, so it must
    // be converted before they are compared. A touch in a gap, such as 160.5 between columns
    // ending at 160 and starting at 161, matches no column.
    DwPoint touch = contentView()->convertPointFromView(table->lastTouchStartedAt(), table);
    for (std::size_t i = 0; i < _contentsArray.size(); ++i) {
        if (!_contentsArray[i])
            continue;
        DwRect frame = _contentsArray[i]->frame();
        // Both edges belong to the column.
        if (frame.minX() <= touch.x && frame.maxX() >= touch.x)
            return std::int32_t(i);
    }
    return noColumn;
}

// Highlighting and selection

void LDMultiColumnTableViewCell::setHighlightedColumnHighlightedAnimated(std::int32_t column, bool highlighted,
                                                                         bool animated) {
    // Only the column is compared, so a highlight is ended by passing noColumn; the same column
    // with highlighted false would change nothing.
    if (column == _highlightedColumn)
        return;
    _highlightedColumn = column;
    if (backgroundView())
        backgroundView()->setHidden(highlighted && isSelectable());
    Ref<SysView> selected = selectedBackgroundView();
    // Turning a highlight on, or any change without animation, takes effect at once. Only an
    // animated end goes through the fade, and then the base class and the selected background hear
    // of it when the fade is over.
    if (!animated || highlighted) {
        if (selected)
            selected->setAlpha(highlighted ? 1.0 : 0.0);
        LDTableViewCell::setHighlightedAnimated(highlighted, animated);
        sendHighlightedColumn(column);
    } else if (selected) {
        // The cell stays alive until the fade has ended, even when its table lets it go meanwhile.
        Ref<LDMultiColumnTableViewCell> cell = self<LDMultiColumnTableViewCell>();
        animateWithDurationAnimationsCompletion(
            0.3, [selected] { selected->setAlpha(0.0); },
            [cell, column](bool) {
                cell->LDTableViewCell::setHighlightedAnimated(false, false);
                cell->sendHighlightedColumn(column);
            });
    } else {
        // Nothing to fade: the highlight ends at once.
        LDTableViewCell::setHighlightedAnimated(false, false);
        sendHighlightedColumn(column);
    }
    // The field must be set by now, since multiColumnHighlightView reads the column from it and
    // not from a parameter.
    _updateHighlightColorsForViewHighlighted(self<SysView>(), highlighted && column != noColumn);
    setNeedsDisplay();
    updateBackgroundViews();
}

void LDMultiColumnTableViewCell::setSelectedColumnAnimated(std::int32_t column, bool animated) {
    if (column == _selectedColumn)
        return;
    _selectedColumn = column;
    bool on = column != noColumn;
    // The base class never animates turning off, because the highlight call below runs the fade.
    // Naming the base class also bypasses this class's own setSelectedAnimated, which would work
    // out the column from the touch again.
    LDTableViewCell::setSelectedAnimated(on, on && animated);
    setHighlightedColumnHighlightedAnimated(column, on, animated);
}

void LDMultiColumnTableViewCell::setSelectedAnimated(bool selected, bool animated) {
    setSelectedColumnAnimated(conditionalActiveColumn(selected), animated);
}

void LDMultiColumnTableViewCell::setHighlightedAnimated(bool highlighted, bool animated) {
    // A single column needs no touch lookup, so the base class handles the whole cell and the
    // highlighted column stays as it was.
    if (_columnCount == 1)
        LDTableViewCell::setHighlightedAnimated(highlighted, animated);
    else
        setHighlightedColumnHighlightedAnimated(conditionalActiveColumn(highlighted), highlighted, animated);
}

void LDMultiColumnTableViewCell::_updateHighlightColorsForViewHighlighted(const Ref<SysView>& view, bool highlighted) {
    // With several columns the highlighted flag is not passed on: the highlighted column decides
    // alone what is lit. A cell with one column or no contents takes the host's own coloring.
    if (_columnCount != 1 && !_contentsArray.empty())
        multiColumnHighlightView(false, view);
    else
        SysTableViewCell::_updateHighlightColorsForViewHighlighted(view, highlighted);
}

void LDMultiColumnTableViewCell::multiColumnHighlightView(bool, const Ref<SysView>& view) {
    if (!view)
        return;
    Ref<SysView> column;
    // The count and the contents array are set separately and can differ in size, so the column is
    // checked against both before it is used as an index.
    if (_highlightedColumn >= 0 && std::uint32_t(_highlightedColumn) < _columnCount &&
        std::size_t(_highlightedColumn) < _contentsArray.size())
        column = _contentsArray[std::size_t(_highlightedColumn)];
    std::vector<Ref<SysView>> children = view->subviews();
    // Everything is cleared before the one column is lit; in the reverse order the column would be
    // cleared again when it lies under one of these children.
    for (const Ref<SysView>& child : children)
        highlightViewsInView(child, false);
    highlightViewsInView(column, true);
}

} // namespace ludora
