#pragma once

#include "ludora/controls/LDBackgroundDrawDescriptor.h"
#include "ludora/host/draw/DwPath.h"
#include "ludora/host/ui/SysTableView.h"
#include "ludora/host/ui/SysView.h"

#include <cstdint>
#include <vector>

namespace ludora {

class LDUITheme;
class SysImage;

/// "No cell" and "no column" of a background's selection.
inline constexpr std::int32_t LDCellBackgroundNoIndex = 2147483647;

/// How a cell background fills and frames itself. Any value not named here draws as `tableCell`.
enum class LDCellBackgroundStyle : std::int32_t {
    /// The fill image, or the theme's selected ground when selected; grouped rows get a rounded outline.
    tableCell = 0,
    /// The fill image inside the theme's button art.
    button = 1,
    /// The fill image inside the theme's small button art.
    smallButton = 2,
    /// As a table cell, but selected on the theme's dark selected ground.
    darkSelection = 3,
    /// The theme's fill of a table section's cap row.
    sectionCap = 4,
    /// Nothing at all, for status rows.
    empty = 5,
    /// As a table cell, but selected by darkening the fill image.
    dimmedSelection = 6,
    /// The theme's fill of the show-more row.
    showMore = 7,
};

/// The themed background behind a table row or button row: a fill tiled so that its pattern runs on
/// from row to row of the table, clipped to rounded corners that follow the row's place in its
/// group, and a border for each cell (button art, or a rounded outline in a grouped table). One
/// background can show several cells side by side, and split its fill into columns, one of which
/// may be selected.
///
/// The fill's tile grid is fixed in the space of the superview's superview (the table, for a
/// cell's background), so a background that moves with its cell must be asked to redraw.
class LDCellBackgroundView : public SysView {
public:
    explicit LDCellBackgroundView(const DwRect& frame = {});

    static Ref<LDCellBackgroundView> buttonCellBackgroundWithTheme(const Ref<LDUITheme>& theme);
    static Ref<LDCellBackgroundView> selectedButtonCellBackgroundWithTheme(const Ref<LDUITheme>& theme);
    /// A grouped table's.
    static Ref<LDCellBackgroundView> cellBackgroundWithTheme(const Ref<LDUITheme>& theme);
    static Ref<LDCellBackgroundView> selectedCellBackgroundWithTheme(const Ref<LDUITheme>& theme);
    static Ref<LDCellBackgroundView> cellBackgroundWithThemeTableViewStyle(const Ref<LDUITheme>& theme,
                                                                           SysTableViewStyle style);
    static Ref<LDCellBackgroundView> selectedCellBackgroundWithThemeTableViewStyle(const Ref<LDUITheme>& theme,
                                                                                   SysTableViewStyle style);

    /// The descriptor of a cell; none when there is no descriptor at that index.
    Ref<LDBackgroundDrawDescriptor> drawDescriptorForCellIndex(std::int32_t index) const;
    const std::vector<Ref<LDBackgroundDrawDescriptor>>& backgroundDrawDescriptors() const { return _descriptors; }
    void setBackgroundDrawDescriptors(std::vector<Ref<LDBackgroundDrawDescriptor>> descriptors) {
        _descriptors = std::move(descriptors);
    }

    const Ref<LDUITheme>& theme() const { return _theme; }
    /// Chooses the border art again when the theme is another.
    void setTheme(Ref<LDUITheme> theme);

    /// Part of a grouped table. Does not redraw.
    bool grouped() const { return _grouped; }
    void setGrouped(bool grouped) { _grouped = grouped; }
    /// The selected look. Does not redraw.
    bool drawSelected() const { return _drawSelected; }
    void setDrawSelected(bool selected) { _drawSelected = selected; }

    LDCellBackgroundStyle backgroundStyle() const { return _backgroundStyle; }
    /// Redraws; the border art is not chosen again.
    void setBackgroundStyle(LDCellBackgroundStyle style);

    const Ref<SysImage>& fillImage() const { return _fillImage; }
    void setFillImage(Ref<SysImage> image);
    /// Shifts the fill's tile grid; the table sets it to match its own ground.
    DwSize fillImagePhase() const { return _fillImagePhase; }
    void setFillImagePhase(DwSize phase);
    /// Starts the tile rows at the view's top edge instead of following the table. Does not redraw.
    bool ignoreFillPhaseYOffset() const { return _ignoreFillPhaseYOffset; }
    void setIgnoreFillPhaseYOffset(bool ignore) { _ignoreFillPhaseYOffset = ignore; }

    /// Inset of every cell's border rectangle, before each descriptor's own.
    const DwEdgeInsets& borderInsets() const { return _borderInsets; }
    void setBorderInsets(const DwEdgeInsets& insets);

    /// Descriptor 0's.
    SysTableViewCellSectionLocation sectionLocation() const;
    /// Descriptor 0's; `animated` is not used.
    virtual void setSectionLocationAnimated(SysTableViewCellSectionLocation location, bool animated);
    /// One location per descriptor, in order; entries beyond the descriptors are ignored.
    void setSectionLocations(const std::vector<SysTableViewCellSectionLocation>& locations);
    /// Whether any descriptor knows its location.
    bool hasKnownLocations() const;

    std::uint32_t cellCount() const { return _cellCount; }
    /// Adds descriptors as needed; they are never removed.
    void setCellCount(std::uint32_t count);
    std::int32_t selectedCell() const { return _selectedCell; }
    void setSelectedCell(std::int32_t cell);
    double cellGapWidth() const { return _cellGapWidth; }
    /// Does not redraw.
    void setCellGapWidth(double width) { _cellGapWidth = width; }
    std::uint32_t columnCount() const { return _columnCount; }
    void setColumnCount(std::uint32_t count);
    std::int32_t selectedColumn() const { return _selectedColumn; }
    void setSelectedColumn(std::int32_t column);

    /// Chooses each descriptor's border art and insets for the style, theme and locations.
    void configureBorderImages();
    /// Lets a resize stretch only the middle of the border art.
    virtual void updateContentStretchForFrame(const DwRect& frame);

    // Geometry, in the view's bounds.
    DwRect rectForCellWithBounds(std::int32_t cell, const DwRect& bounds) const;
    DwRect borderRectForCell(std::int32_t cell) const;
    virtual DwRect fillRectForCell(std::int32_t cell) const;
    DwRect fillRectForColumn(std::int32_t column) const;
    virtual DwPath fillPathForCell(std::int32_t cell) const;
    DwPath fillPathForColumn(std::int32_t column) const;
    static DwPath pathForRectWithRoundedCornersCornerRadius(const DwRect& rect, unsigned corners, double radius);
    /// The corners (DwCorner bits) that a row rounds at its place in a group.
    static unsigned roundedCornersForSectionLocation(SysTableViewCellSectionLocation location);

    // Drawing, in passes of `drawRect`.
    virtual void drawFillInRect(const DwRect& rect);
    virtual void drawBorderInRectCellIndex(const DwRect& rect, std::int32_t cell);
    void _drawBorderOutlineInRectCellIndex(const DwRect& rect, std::int32_t cell);
    /// Logs an error and answers false for a cell without a descriptor.
    bool shouldDrawBorderAtIndex(std::int32_t cell) const;

    void setFrame(const DwRect& frame) override;
    void setBounds(const DwRect& bounds) override;
    void drawRect(const DwRect& rect) override;

private:
    /// The fill's picture for the style and selection, whether it tiles, and the phase that places it.
    struct Fill {
        Ref<SysImage> image;
        bool tiled = true;
        DwPoint phase;
    };
    Fill chooseFill() const;
    DwPath fillClip() const;

    Ref<LDUITheme> _theme;
    std::vector<Ref<LDBackgroundDrawDescriptor>> _descriptors;
    bool _drawSelected = false;
    bool _grouped = false;
    LDCellBackgroundStyle _backgroundStyle = LDCellBackgroundStyle::tableCell;
    DwSize _fillImagePhase;
    Ref<SysImage> _fillImage;
    bool _ignoreFillPhaseYOffset = false;
    std::uint32_t _columnCount = 0;
    std::int32_t _selectedColumn = 0;
    std::uint32_t _cellCount = 0;
    double _cellGapWidth = 0;
    std::int32_t _selectedCell = 0;
    DwEdgeInsets _borderInsets;
};

} // namespace ludora
