#pragma once

#include "ludora/controls/LDTableViewCellContents.h"
#include "ludora/host/ui/SysView.h"

#include <cstdint>
#include <optional>
#include <string>

namespace ludora {

class LDUITheme;
class SysImageView;
class SysLabel;

/// Which ornaments a section header shows beside its texts.
enum class LDSectionHeaderStyle : std::int32_t {
    /// An ornament left and right of the texts.
    ornaments = 0,
    /// A disclosure triangle at the right.
    disclosure = 1,
    /// Nothing beside the texts; any other value draws the same.
    plain = 2,
};

/// The title strip above a group of rows: a bold primary text with an optional regular secondary text
/// right after it, and ornaments beside the pair, centred as a group on a baseline a fixed distance above
/// the bottom edge. Texts that do not fit shrink in half-point steps down to 4 points below the set size,
/// and a shorter alternate primary text takes over when only it fits.
class LDSectionHeader : public SysView, public LDTableViewCellContents {
public:
    LDSectionHeader();
    void didConstruct() override;

    const std::optional<std::string>& primaryText() const { return _primaryText; }
    void setPrimaryText(std::optional<std::string> text);
    /// Shown instead of the primary text when only it fits.
    const std::optional<std::string>& alternatePrimaryText() const { return _alternatePrimaryText; }
    void setAlternatePrimaryText(std::optional<std::string> text);
    std::optional<std::string> secondaryText() const;
    void setSecondaryText(std::optional<std::string> text);

    Ref<LDUITheme> theme() const override { return _theme; }
    /// Styles both labels and makes the ornaments again; the fonts return to `fontSize`.
    void setTheme(Ref<LDUITheme> theme) override;
    LDSectionHeaderStyle style() const { return _style; }
    void setStyle(LDSectionHeaderStyle style);
    /// Makes the ornament views for the style from the theme's pictures.
    void prepareOrnamentViews();

    /// The largest size of both fonts; the labels take it at the next theme change. 17 unless set.
    double fontSize() const { return _fontSize; }
    void setFontSize(double size) { _fontSize = size; }
    /// From the bottom edge to the bottom of the text line; 6 unless set.
    double bottomOffset() const { return _bottomOffset; }
    void setBottomOffset(double offset) { _bottomOffset = offset; }
    /// Kept free at both sides.
    double horizontalContentInset() const { return _horizontalContentInset; }
    void setHorizontalContentInset(double inset) { _horizontalContentInset = inset; }

    const Ref<SysImageView>& leftOrnamentView() const { return _leftOrnamentView; }
    void setLeftOrnamentView(Ref<SysImageView> view) { _leftOrnamentView = std::move(view); }
    const Ref<SysImageView>& rightOrnamentView() const { return _rightOrnamentView; }
    void setRightOrnamentView(Ref<SysImageView> view) { _rightOrnamentView = std::move(view); }
    const Ref<SysLabel>& leftLabel() const { return _leftLabel; }
    void setLeftLabel(Ref<SysLabel> label) { _leftLabel = std::move(label); }
    const Ref<SysLabel>& rightLabel() const { return _rightLabel; }
    void setRightLabel(Ref<SysLabel> label) { _rightLabel = std::move(label); }

    void layoutSubviews() override;
    /// Lays the texts and ornaments out in `area`; subclasses lay further views out there.
    virtual void layoutSubviewsInRect(const DwRect& area);

    void prepareForReuse() override {}
    std::optional<double> preferredHeightForOrientation(int) const override { return 44.0; }

private:
    Ref<SysImageView> _leftOrnamentView, _rightOrnamentView;
    Ref<SysLabel> _leftLabel;
    Ref<LDUITheme> _theme;
    Ref<SysLabel> _rightLabel;
    LDSectionHeaderStyle _style = LDSectionHeaderStyle::ornaments;
    double _fontSize = 17.0;
    double _bottomOffset = 6.0;
    double _horizontalContentInset = 0;
    std::optional<std::string> _primaryText, _alternatePrimaryText;
};

} // namespace ludora
