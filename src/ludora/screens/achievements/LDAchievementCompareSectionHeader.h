#pragma once

#include "ludora/tables/LDSectionHeader.h"

namespace ludora {

class SysImageView;
class SysLabel;

/// The header over the comparison rows: the title at the left and, over the two check columns, the
/// labels of the friend's column and the local player's.
class LDAchievementCompareSectionHeader : public LDSectionHeader {
public:
    /// Makes the column labels (and on a tablet the separators) in the theme's look.
    void setTheme(Ref<LDUITheme> theme) override;
    void layoutSubviewsInRect(const DwRect& area) override;

    /// The columns' frames for `area`, as `layoutSubviewsInRect` cuts them.
    struct Columns {
        DwRect me, rightStrip, friendColumn, leftStrip, rest;
    };
    static Columns columnsForRect(const DwRect& area);

    const Ref<SysImageView>& cellSeparatorViewLeft() const { return _cellSeparatorViewLeft; }
    void setCellSeparatorViewLeft(Ref<SysImageView> view) { _cellSeparatorViewLeft = std::move(view); }
    const Ref<SysImageView>& cellSeparatorViewRight() const { return _cellSeparatorViewRight; }
    void setCellSeparatorViewRight(Ref<SysImageView> view) { _cellSeparatorViewRight = std::move(view); }
    const Ref<SysLabel>& friendLabel() const { return _friendLabel; }
    void setFriendLabel(Ref<SysLabel> label) { _friendLabel = std::move(label); }
    const Ref<SysLabel>& meLabel() const { return _meLabel; }
    void setMeLabel(Ref<SysLabel> label) { _meLabel = std::move(label); }

private:
    Ref<SysImageView> _cellSeparatorViewLeft;
    Ref<SysImageView> _cellSeparatorViewRight;
    Ref<SysLabel> _friendLabel;
    Ref<SysLabel> _meLabel;
};

} // namespace ludora
