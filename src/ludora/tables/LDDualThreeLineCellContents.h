#pragma once

#include "ludora/controls/LDTableViewCellContents.h"
#include "ludora/host/ui/SysView.h"

namespace ludora {

class LDMultilineCellContentView;

/// Cell contents of two three-line contents views, one above the other, with a fading hairline between.
class LDDualThreeLineCellContents : public SysView, public LDTableViewCellContents {
public:
    LDDualThreeLineCellContents();
    void didConstruct() override;

    /// Always the shared theme; setting one changes nothing.
    Ref<LDUITheme> theme() const override;
    void setTheme(Ref<LDUITheme>) override {}

    /// Each made on first use, three lines in the shared theme.
    const Ref<LDMultilineCellContentView>& topContents();
    void setTopContents(Ref<LDMultilineCellContentView> contents);
    const Ref<LDMultilineCellContentView>& bottomContents();
    void setBottomContents(Ref<LDMultilineCellContentView> contents);

    const Ref<SysView>& separatorView() const { return _separatorView; }

    void layoutSubviews() override;
    void prepareForReuse() override;
    std::optional<double> preferredHeightForOrientation(int) const override { return 44.0; }

private:
    void replace(Ref<LDMultilineCellContentView>& slot, Ref<LDMultilineCellContentView> contents);

    Ref<SysView> _separatorView;
    Ref<LDMultilineCellContentView> _topContents;
    Ref<LDMultilineCellContentView> _bottomContents;
};

} // namespace ludora
