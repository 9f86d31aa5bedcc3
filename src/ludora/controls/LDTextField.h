#pragma once

#include "ludora/host/ui/SysTableViewCell.h"
#include "ludora/host/ui/SysTextField.h"

namespace ludora {

class LDUITheme;

/// The host's text field in the theme's dress: a background that matches the field's place in a
/// group of rows (plain, or for fields on a header), the typed-text font and colours, a themed caret
/// and selection, shadowed placeholder and text, the theme's clear button, and the text inset by 8
/// points from each side. It takes the shared theme the first time it is asked for one.
class LDTextField : public SysTextField {
public:
    explicit LDTextField(const DwRect& frame = {});

    /// The shared theme unless one was set.
    const Ref<LDUITheme>& theme();
    /// Takes the theme's background, font, colours and selection art when it is another theme.
    void setTheme(Ref<LDUITheme> theme);

    SysTableViewCellSectionLocation sectionLocation() const { return _sectionLocation; }
    void setSectionLocation(SysTableViewCellSectionLocation location);
    /// The look of fields that sit on a header's background.
    bool useHeaderViewAppearance() const { return _useHeaderViewAppearance; }
    void setUseHeaderViewAppearance(bool use);
    /// Sets the background for the location and look.
    void updateBackgroundImage();

    const Ref<SysButton>& clearButton() override;
    DwRect textRectForBounds(const DwRect& bounds) const override;
    DwRect placeholderRectForBounds(const DwRect& bounds) const override;
    DwRect editingRectForBounds(const DwRect& bounds) const override;
    DwRect clearButtonRectForBounds(const DwRect& bounds) const override;

    Ref<SysColor> _placeholderColor() const override;
    void drawPlaceholderInRect(const DwRect& rect) override;
    void drawTextInRect(const DwRect& rect) override;
    /// Takes the theme first, so that the first picture already shows its background.
    void drawRect(const DwRect& rect) override;

private:
    DwSize clearImageSize() const;

    Ref<LDUITheme> _theme;
    SysTableViewCellSectionLocation _sectionLocation = SysTableViewCellSectionLocation::unset;
    bool _useHeaderViewAppearance = false;
};

} // namespace ludora
