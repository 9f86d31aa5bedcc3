#pragma once

#include "ludora/tables/LDTableViewCell.h"

namespace ludora {

/// A row that looks like a button: one centred title in the theme's button colours on a button
/// background. Its background style is a button's (1) unless set to the small button (2) later.
class LDTableViewButtonCell : public LDTableViewCell {
public:
    /// Whatever background style is asked for, the cell starts as a button.
    LDTableViewButtonCell(SysTableViewCellStyle style, std::string reuseIdentifier,
                          SysTableViewStyle tableStyle = SysTableViewStyle::grouped,
                          LDCellBackgroundStyle backgroundStyle = LDCellBackgroundStyle::button);
    explicit LDTableViewButtonCell(std::string reuseIdentifier);
    void didConstruct() override;

    static double preferredHeight() { return 46.0; }

    /// The title takes the header button's colour.
    bool useHeaderViewAppearance() const { return _useHeaderViewAppearance; }
    void setUseHeaderViewAppearance(bool use);

    void updateTitleColors();
    void updateFont();

    void setBackgroundStyle(LDCellBackgroundStyle style) override;
    void setTheme(Ref<LDUITheme> theme) override;
    void setHighlightedAnimated(bool highlighted, bool animated) override;
    void configureBackgroundView() override;
    void layoutSubviews() override;

private:
    bool _useHeaderViewAppearance = false;
};

} // namespace ludora
