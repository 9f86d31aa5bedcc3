#pragma once

#include "ludora/tables/LDTableViewCell.h"

#include <cstdint>
#include <vector>

namespace ludora {

/// A row of several items side by side, one contents view per column, in equal columns a fixed gap
/// apart. A touch highlights and selects only the column under the finger; the background views are
/// told the column count and the selected column, as columns or, in multi-cell mode, as separate cells.
class LDMultiColumnTableViewCell : public LDTableViewCell {
public:
    /// No column: what `selectedColumn`, `highlightedColumn` and `activeColumn` hold for none, and what a
    /// caller passes to deselect.
    static constexpr std::int32_t noColumn = LDCellBackgroundNoIndex;
    using CountSetter = void (LDCellBackgroundView::*)(std::uint32_t);
    using IndexSetter = void (LDCellBackgroundView::*)(std::int32_t);

    /// The host cell style is always the default one.
    LDMultiColumnTableViewCell(SysTableViewCellStyle style, std::string reuseIdentifier,
                               SysTableViewStyle tableStyle = SysTableViewStyle::grouped,
                               LDCellBackgroundStyle backgroundStyle = LDCellBackgroundStyle::tableCell);
    explicit LDMultiColumnTableViewCell(std::string reuseIdentifier,
                                        SysTableViewStyle tableStyle = SysTableViewStyle::grouped,
                                        LDCellBackgroundStyle backgroundStyle = LDCellBackgroundStyle::tableCell);
    void didConstruct() override;

    std::uint32_t columnCount() const { return _columnCount; }
    void setColumnCount(std::uint32_t count);
    /// Gap between columns; the layout uses at least 1. Only stores.
    double columnSeparatorWidth() const { return _columnSeparatorWidth; }
    void setColumnSeparatorWidth(double width) { _columnSeparatorWidth = width; }
    /// The contents views, left to right. Setting lays the cell out at once.
    const std::vector<Ref<SysView>>& contentsArray() const { return _contentsArray; }
    void setContentsArray(std::vector<Ref<SysView>> contents);

    /// 0 until first set.
    std::int32_t selectedColumn() const { return _selectedColumn; }
    void setSelectedColumn(std::int32_t column) { setSelectedColumnAnimated(column, false); }
    void setSelectedColumnAnimated(std::int32_t column, bool animated);
    /// 0 until first set.
    std::int32_t highlightedColumn() const { return _highlightedColumn; }
    /// Only stores.
    void setHighlightedColumn(std::int32_t column) { _highlightedColumn = column; }
    void setHighlightedColumnHighlightedAnimated(std::int32_t column, bool highlighted, bool animated);

    /// The column under the table's last touch.
    std::int32_t activeColumn() const { return conditionalActiveColumn(true); }
    /// None when `active` is false; 0 with fewer than two columns or outside a table.
    std::int32_t conditionalActiveColumn(bool active) const;

    /// Each column drawn as a cell of its own.
    bool multiCellEnabled() const { return _multiCellEnabled; }
    void setMultiCellEnabled(bool enabled);
    /// How the backgrounds hear the count and the highlighted column; none passes nothing.
    CountSetter columnCountSetter() const { return _columnCountSetter; }
    void setColumnCountSetter(CountSetter setter) { _columnCountSetter = setter; }
    IndexSetter selectedColumnSetter() const { return _selectedColumnSetter; }
    void setSelectedColumnSetter(IndexSetter setter) { _selectedColumnSetter = setter; }

    Ref<LDCellBackgroundView> cellBackgroundView() const { return themedBackgroundView(); }
    Ref<LDCellBackgroundView> selectedCellBackgroundView() const { return themedSelectedBackgroundView(); }
    /// Passes the column count and the gap to both backgrounds.
    virtual void updateBackgroundViews();

    /// Marks the views of the highlighted column inside `view` highlighted, and every other view not.
    void multiColumnHighlightView(bool highlighted, const Ref<SysView>& view);

    void configureBackgroundView() override;
    void prepareForReuse() override;
    void layoutSubviews() override;
    void setFrame(const DwRect& frame) override;
    void setHighlightedAnimated(bool highlighted, bool animated) override;
    /// From the table: selects the column under the touch, or none.
    void setSelectedAnimated(bool selected, bool animated) override;
    void _updateHighlightColorsForViewHighlighted(const Ref<SysView>& view, bool highlighted) override;

private:
    void sendCount(const Ref<LDCellBackgroundView>& view) const;
    void sendHighlightedColumn(std::int32_t column) const;

    std::uint32_t _columnCount = 0;
    std::vector<Ref<SysView>> _contentsArray;
    std::int32_t _selectedColumn = 0;
    std::int32_t _highlightedColumn = 0;
    double _columnSeparatorWidth = 0;
    CountSetter _columnCountSetter = &LDCellBackgroundView::setColumnCount;
    IndexSetter _selectedColumnSetter = &LDCellBackgroundView::setSelectedColumn;
    bool _multiCellEnabled = false;
};

} // namespace ludora
