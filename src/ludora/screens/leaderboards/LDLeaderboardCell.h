#pragma once

#include "ludora/tables/LDMultiColumnTableViewCell.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace ludora {

class LDLeaderboardCellBackgroundView;

/// A leaderboard row: one `LDLeaderboardCellContents` per column over leaderboard backgrounds, which
/// paint each column by its cell style and border style and size its rank area from the contents.
/// The section sets the styles first and the section locations after them, since the locations bring
/// the backgrounds up to date.
class LDLeaderboardCell : public LDMultiColumnTableViewCell {
public:
    /// The host cell style is always the default one; one column until the section sets more.
    LDLeaderboardCell(SysTableViewCellStyle style, std::string reuseIdentifier,
                      SysTableViewStyle tableStyle = SysTableViewStyle::grouped,
                      LDCellBackgroundStyle backgroundStyle = LDCellBackgroundStyle::tableCell);
    void didConstruct() override;

    /// 0 plain, 1 marked. Only the section reads them; a change brings the backgrounds up to date.
    std::int32_t topEdgeStyle() const { return _topEdgeStyle; }
    void setTopEdgeStyle(std::int32_t style);
    std::int32_t bottomEdgeStyle() const { return _bottomEdgeStyle; }
    void setBottomEdgeStyle(std::int32_t style);

    /// One per column; they reach the backgrounds at the next `updateBackgroundViews`.
    const std::vector<std::int32_t>& leaderboardCellStyles() const { return _cellStyles; }
    void setLeaderboardCellStyles(std::vector<std::int32_t> styles) { _cellStyles = std::move(styles); }
    const std::optional<std::vector<std::int32_t>>& leaderboardBorderStyles() const { return _borderStyles; }
    void setLeaderboardBorderStyles(std::optional<std::vector<std::int32_t>> styles) {
        _borderStyles = std::move(styles);
    }
    const std::optional<std::vector<SysTableViewCellSectionLocation>>& leaderboardSectionLocations() const {
        return _sectionLocations;
    }
    /// A different array brings the backgrounds up to date.
    void setLeaderboardSectionLocations(std::optional<std::vector<SysTableViewCellSectionLocation>> locations);

    Ref<LDLeaderboardCellBackgroundView> leaderboardBackgroundView() const;
    Ref<LDLeaderboardCellBackgroundView> selectedLeaderboardBackgroundView() const;

    /// How far the columns stay from the row's sides: 20 on a tablet, 88 on a handset in landscape, else 9.
    static double contentsMargin();

    void setSectionLocationAnimated(SysTableViewCellSectionLocation location, bool animated) override;
    /// The leaderboard backgrounds, in place of the plain ones; nothing without a theme.
    void configureBackgroundView() override;
    /// Also gives both backgrounds the styles, the locations and each column's rank width.
    void updateBackgroundViews() override;
    std::string description() const override;

private:
    std::int32_t _topEdgeStyle = 0;
    std::int32_t _bottomEdgeStyle = 0;
    std::vector<std::int32_t> _cellStyles;
    std::optional<std::vector<std::int32_t>> _borderStyles;
    std::optional<std::vector<SysTableViewCellSectionLocation>> _sectionLocations;
};

} // namespace ludora
