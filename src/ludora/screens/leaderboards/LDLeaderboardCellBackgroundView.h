#pragma once

#include "ludora/controls/LDCellBackgroundView.h"

#include <cstdint>
#include <vector>

namespace ludora {

/// What a leaderboard row paints for one column.
enum class LDLeaderboardCellStyle : std::int32_t {
    none = 0,
    /// A header row: a black wash under the theme's cap fill.
    header = 1,
    /// An even score row: the red rank area (and the wash on a handset).
    evenRow = 2,
    /// An odd score row: the black rank area (and the wash on a tablet).
    oddRow = 3,
    /// The row of the local player or of the player the board is shown for: green all over.
    highlightedPlayer = 4,
};

/// How far a column's fill reaches beyond the row's own fill, so that neighbouring rows of one group join.
enum class LDLeaderboardBorderStyle : std::int32_t {
    plain = 0,
    /// The bottom edge 2 points lower.
    extendBottom = 1,
    /// The top edge 2 points higher.
    extendTop = 2,
    /// Both edges.
    extendBoth = 3,
};

/// The background of a leaderboard row: per column a fill chosen by the column's cell style, with a
/// rank area at the left as wide as the column's contents ask, cut from the rest of the column by a
/// 2-point gap. A column without a style entry, or without a border style, reads as style 0.
class LDLeaderboardCellBackgroundView : public LDCellBackgroundView {
public:
    explicit LDLeaderboardCellBackgroundView(const DwRect& frame = {});

    static Ref<LDLeaderboardCellBackgroundView> cellBackgroundWithThemeTableViewStyle(const Ref<LDUITheme>& theme,
                                                                                      SysTableViewStyle style);
    static Ref<LDLeaderboardCellBackgroundView>
    selectedCellBackgroundWithThemeTableViewStyle(const Ref<LDUITheme>& theme, SysTableViewStyle style);

    /// One per cell index; each setter redraws when the values change.
    const std::vector<std::int32_t>& leaderboardCellStyles() const { return _cellStyles; }
    void setLeaderboardCellStyles(const std::vector<std::int32_t>& styles);
    const std::vector<std::int32_t>& leaderboardBorderStyles() const { return _borderStyles; }
    void setLeaderboardBorderStyles(const std::vector<std::int32_t>& styles);
    const std::vector<double>& rankWidths() const { return _rankWidths; }
    void setRankWidths(const std::vector<double>& widths);

    /// 0 beyond the array.
    double rankWidthForCellIndex(std::int32_t index) const;
    std::int32_t cellStyleForCellIndex(std::int32_t index) const;
    std::int32_t borderStyleForCellIndex(std::int32_t index) const;

    /// Only with a single descriptor; the border art is chosen again.
    void setSectionLocationAnimated(SysTableViewCellSectionLocation location, bool animated) override;
    /// Only while the view shows at most one cell: the rank area and the corners stay unstretched.
    void updateContentStretchForFrame(const DwRect& frame) override;
    DwRect fillRectForCell(std::int32_t cell) const override;
    DwPath fillPathForCell(std::int32_t cell) const override;
    void drawFillInRect(const DwRect& rect) override;
    void drawFillInRectForLeaderboardStyleCellIndex(DwRect rect, std::int32_t style, std::int32_t cell);

private:
    std::vector<std::int32_t> _cellStyles;
    std::vector<std::int32_t> _borderStyles;
    std::vector<double> _rankWidths;
};

} // namespace ludora
