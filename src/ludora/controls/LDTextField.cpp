/*
 * Dresses the host's text field from a theme that is fetched when first needed, by drawing,
 * placement or a change of background. Setting a theme pushes its font, colours and pictures into
 * the host field, while shadows and the clear button's picture are applied at each use. The
 * section location and the header flag together choose the background. The placement methods work
 * from the bounds given and the size of the theme's clear picture.
 */
#include "ludora/controls/LDTextField.h"

#include "ludora/host/draw/SysColor.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/host/ui/SysButton.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/look/theme/LDUITheme.h"

#include <cmath>

namespace ludora {

namespace {

constexpr double textInset = 8.0;
constexpr double clearButtonMargin = 6.0;
constexpr DwSize shadowOffset{0.0, 1.0};

} // namespace

LDTextField::LDTextField(const DwRect& frame)
    : SysTextField(frame) {
    setContentVerticalAlignment(SysControlContentVerticalAlignment::center);
    setKeyboardAppearance(SysKeyboardAppearance::defaultAppearance);
    setAutocorrectionType(SysTextAutocorrectionType::no);
    setAutocapitalizationType(SysTextAutocapitalizationType::none);
    setClearButtonMode(SysTextFieldViewMode::whileEditing);
}

// Fetching goes through the setter, so the first call also changes the field's font, colours and
// background. A reset to null lasts only until the next call here.
const Ref<LDUITheme>& LDTextField::theme() {
    if (!_theme)
        setTheme(LDUITheme::sharedTheme());
    return _theme;
}

void LDTextField::setTheme(Ref<LDUITheme> theme) {
    if (theme == _theme)
        return;
    // This must be stored before the background is updated, because that step asks for the theme
    // again and would otherwise come back here without end.
    _theme = std::move(theme);
    // Clearing the theme leaves the font, colours and background already applied.
    if (!_theme)
        return;
    updateBackgroundImage();
    setFont(_theme->font(LDThemeFont::typedTextFont));
    setTextColor(_theme->color(LDThemeColor::typedTextColor));
    setInsertionPointColor(_theme->color(LDThemeColor::textFieldInsertionPointColor));
    setSelectionBarColor(_theme->color(LDThemeColor::textFieldInsertionPointColor));
    setSelectionHighlightColor(_theme->color(LDThemeColor::textFieldSelectionColor));
    setSelectionDragDotImage(_theme->image(LDThemeImage::textFieldSelectionDragDotImage));
}

void LDTextField::setSectionLocation(SysTableViewCellSectionLocation location) {
    if (location == _sectionLocation)
        return;
    _sectionLocation = location;
    updateBackgroundImage();
}

void LDTextField::setUseHeaderViewAppearance(bool use) {
    if (use == _useHeaderViewAppearance)
        return;
    _useHeaderViewAppearance = use;
    updateBackgroundImage();
}

void LDTextField::updateBackgroundImage() {
    const Ref<LDUITheme>& t = theme();
    if (!t)
        return;
    int location = static_cast<int>(_sectionLocation);
    setBackground(_useHeaderViewAppearance ? t->headerTextFieldBackgroundImageWithSectionLocation(location)
                                           : t->textFieldBackgroundImageWithSectionLocation(location));
}

// The clear button

const Ref<SysButton>& LDTextField::clearButton() {
    // The host's button is reused and its pictures are set on every request, so a new theme
    // reaches it the next time it is asked for.
    const Ref<SysButton>& button = SysTextField::clearButton();
    button->setImageForState(theme()->image(LDThemeImage::textFieldClearButtonImage), SysControlStateNormal);
    button->setImageForState(nullptr, SysControlStateHighlighted);
    return button;
}

// Although const, this can dress the whole field, since the first request for a theme applies it.
DwSize LDTextField::clearImageSize() const {
    // Placement needs the theme's picture, so it makes the theme on first use as drawing does.
    const Ref<LDUITheme>& t = const_cast<LDTextField*>(this)->theme();
    Ref<SysImage> image = t ? t->image(LDThemeImage::textFieldClearButtonImage) : nullptr;
    return image ? image->size() : DwSize{};
}

// Placement

DwRect LDTextField::textRectForBounds(const DwRect& bounds) const {
    // In bounds 200 wide the text runs from 8 to 192. No room is kept for the clear button, which
    // shows only while editing.
    return {bounds.origin.x + textInset, bounds.origin.y, bounds.size.width - 2 * textInset, bounds.size.height};
}

DwRect LDTextField::placeholderRectForBounds(const DwRect& bounds) const {
    return textRectForBounds(bounds);
}

DwRect LDTextField::editingRectForBounds(const DwRect& bounds) const {
    DwRect rest = bounds;
    // With a clear picture 19 wide in bounds of 200, 175 remain and the text runs from 8 to 167.
    // The button starts at 175, which leaves 8 between them. Without a picture only the margin is
    // taken off.
    rest.size.width -= clearImageSize().width + clearButtonMargin;
    return {rest.origin.x + textInset, rest.origin.y, rest.size.width - 2 * textInset, rest.size.height};
}

DwRect LDTextField::clearButtonRectForBounds(const DwRect& bounds) const {
    // A picture 19 high in bounds 30 high lies at 5, since 5.5 is rounded down to a whole point.
    DwSize size = clearImageSize();
    // The height is measured from the bounds' top whatever their origin.
    return {bounds.maxX() - size.width - clearButtonMargin, std::floor((bounds.height() - size.height) * 0.5),
            size.width, size.height};
}

// Drawing

Ref<SysColor> LDTextField::_placeholderColor() const {
    // This reads the field directly, so asking for the colour never fetches a theme; until one is
    // set the host's colour is used.
    if (!_theme)
        return SysTextField::_placeholderColor();
    return _theme->color(_useHeaderViewAppearance ? LDThemeColor::headerPlaceholderTextColor
                                                  : LDThemeColor::placeholderTextColor);
}

void LDTextField::drawPlaceholderInRect(const DwRect& rect) {
    const Ref<LDUITheme>& t = theme();
    // The shadow has to be on the label before the host's drawing below, which is what paints the
    // placeholder.
    const Ref<SysLabel>& label = _placeholderLabel();
    label->setShadowColor(t->color(_useHeaderViewAppearance ? LDThemeColor::shadowColor : LDThemeColor::embossColor));
    label->setShadowOffset(shadowOffset);
    SysTextField::drawPlaceholderInRect(rect);
}

void LDTextField::drawRect(const DwRect& rect) {
    theme();
    SysTextField::drawRect(rect);
}

void LDTextField::drawTextInRect(const DwRect& rect) {
    const Ref<SysLabel>& label = _textLabel();
    label->setShadowColor(theme()->color(LDThemeColor::shadowColor));
    label->setShadowOffset(shadowOffset);
    SysTextField::drawTextInRect(rect);
}

} // namespace ludora
