#pragma once

#include "ludora/screens/achievements/LDAchievementCellContent.h"

namespace ludora {

/// One row of the comparison: the achievement as the local player sees it, and at the right two
/// 40-point columns with the players' check marks, the friend's left of the local player's, and the
/// points centred over both.
class LDAchievementCompareCellContent : public LDAchievementCellContent {
public:
    LDAchievementCompareCellContent();

    /// Restyles the three lines when the theme changes.
    void setTheme(Ref<LDUITheme> theme) override;
    void drawLineIndexInRectHighlighted(std::uint32_t index, DwRect& rect, bool highlighted) override;
    void drawRect(const DwRect& rect) override;

    /// The local player's check mark; none draws nothing.
    const Ref<SysImage>& imageCheck0() const { return _imageCheck0; }
    void setImageCheck0(Ref<SysImage> image) { _imageCheck0 = std::move(image); }
    /// The friend's.
    const Ref<SysImage>& imageCheck1() const { return _imageCheck1; }
    void setImageCheck1(Ref<SysImage> image) { _imageCheck1 = std::move(image); }

    /// Where the check marks go in `bounds`: the local player's, then the friend's.
    static DwRect localCheckRect(const DwRect& bounds);
    static DwRect friendCheckRect(const DwRect& bounds);

private:
    void applyCompareStyling();

    Ref<SysImage> _imageCheck0;
    Ref<SysImage> _imageCheck1;
};

} // namespace ludora
