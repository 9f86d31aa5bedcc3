#include "ludora/controls/LDInviteButton.h"

#include "ludora/host/draw/SysColor.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/host/text/SysStringDrawing.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/look/theme/LDUITheme.h"

#include <algorithm>
#include <optional>

namespace ludora {

namespace {

bool sameColor(const Ref<SysColor>& a, const Ref<SysColor>& b) {
    return a == b || (a && b && a->isEqual(*b));
}

/// What a style takes from the theme.
struct StyleLook {
    LDThemeImage normalImage;
    std::optional<LDThemeImage> highlightImage;
    LDThemeColor normalTitleColor, highlightTitleColor;
    bool darkensWhenHighlighted;
    LDThemeFont font;
    DwEdgeInsets titleInsets;
};

const StyleLook& lookOf(LDInviteButtonStyle style) {
    static const StyleLook invite{LDThemeImage::inviteButtonImage,
                                  LDThemeImage::inviteButtonPressedImage,
                                  LDThemeColor::secondaryButtonTitleColor,
                                  LDThemeColor::labelColor,
                                  false,
                                  LDThemeFont::inviteButtonFont,
                                  {0, 4, 2, 4}};
    static const StyleLook uninviteNow{LDThemeImage::uninviteNowButtonImage,
                                       std::nullopt,
                                       LDThemeColor::uninviteNowButtonTitleColor,
                                       LDThemeColor::uninviteNowButtonTitleHighlightColor,
                                       true,
                                       LDThemeFont::inviteButtonFont,
                                       {0, 4, 2, 4}};
    static const StyleLook remove{LDThemeImage::removeButtonImage,
                                  LDThemeImage::removeButtonPressedImage,
                                  LDThemeColor::labelColor,
                                  LDThemeColor::labelColor,
                                  false,
                                  LDThemeFont::boldInfoFont,
                                  {0, 10, 1, 10}};
    switch (style) {
    case LDInviteButtonStyle::uninviteNow:
        return uninviteNow;
    case LDInviteButtonStyle::remove:
        return remove;
    case LDInviteButtonStyle::invite:
        break;
    }
    return invite;
}

/// The share of black laid over a picture that darkens while pressed.
constexpr double kPressedShade = 0.46666667;

} // namespace

LDInviteButton::LDInviteButton(Ref<LDUITheme> theme)
    : SysControl(DwRect{})
    , _theme(std::move(theme)) {
    setBackgroundColor(SysColor::clearColor());
    setOpaque(false);
}

void LDInviteButton::didConstruct() {
    SysControl::didConstruct();
    Ref<LDUITheme> shared = LDUITheme::sharedTheme();
    _titleLabel = make<SysLabel>(DwRect{});
    _titleLabel->setAutoresizingMask(SysViewAutoresizingFlexibleWidth | SysViewAutoresizingFlexibleHeight |
                                     SysViewAutoresizingFlexibleLeftMargin);
    _titleLabel->setBackgroundColor(SysColor::clearColor());
    _titleLabel->setOpaque(false);
    _titleLabel->setTextAlignment(SysTextAlignment::center);
    _titleLabel->setShadowOffset({0, 1});
    _titleLabel->setFont(shared->font(LDThemeFont::inviteButtonFont));
    _titleLabel->setContentMode(SysViewContentMode::right);
    addSubview(_titleLabel);

    Ref<LDUITheme> theme = _theme ? _theme : shared;
    setNormalTitleColor(theme->color(LDThemeColor::buttonTitleColor));
    setHighlightTitleColor(theme->color(LDThemeColor::labelColor));
    setNormalTitleShadowColor(theme->color(LDThemeColor::embossColor));
    setHighlightTitleShadowColor(theme->color(LDThemeColor::shadowColor));
    _titleEdgeInsets = {0, 4, 2, 4};
    _mostlyInsideInset = 20;
    setButtonStyle(LDInviteButtonStyle::invite);
}

void LDInviteButton::setButtonStyle(LDInviteButtonStyle style) {
    _buttonStyle = style;
    const StyleLook& look = lookOf(style);
    Ref<LDUITheme> theme = _theme ? _theme : LDUITheme::sharedTheme();
    setNormalImage(theme->image(look.normalImage));
    setHighlightImage(look.highlightImage ? theme->image(*look.highlightImage) : nullptr);
    setNormalTitleColor(theme->color(look.normalTitleColor));
    setHighlightTitleColor(theme->color(look.highlightTitleColor));
    _adjustsImageWhenHighlighted = look.darkensWhenHighlighted;
    _titleLabel->setFont(LDUITheme::sharedTheme()->font(look.font));
    _titleEdgeInsets = look.titleInsets;
    setHighlighted(false);
    // The insets and the font changed with the style.
    setNeedsLayout();
    setNeedsDisplay();
}

void LDInviteButton::setHighlighted(bool highlighted) {
    if (highlighted == isHighlighted())
        return;
    SysControl::setHighlighted(highlighted);
    if (highlighted && _highlightTitleColor)
        _titleLabel->setTextColor(_highlightTitleColor);
    else if (_normalTitleColor)
        _titleLabel->setTextColor(_normalTitleColor);
    setNeedsDisplay();
}

void LDInviteButton::setNormalImage(Ref<SysImage> image) {
    if (image == _normalImage)
        return;
    _normalImage = std::move(image);
    if (!isHighlighted() || !_highlightImage)
        setNeedsDisplay();
}

void LDInviteButton::setHighlightImage(Ref<SysImage> image) {
    if (image == _highlightImage)
        return;
    _highlightImage = std::move(image);
    if (isHighlighted())
        setNeedsDisplay();
}

void LDInviteButton::setNormalTitleColor(Ref<SysColor> color) {
    if (sameColor(color, _normalTitleColor))
        return;
    _normalTitleColor = std::move(color);
    if (!isHighlighted() && _normalTitleColor)
        _titleLabel->setTextColor(_normalTitleColor);
}

void LDInviteButton::setNormalTitleShadowColor(Ref<SysColor> color) {
    if (sameColor(color, _normalTitleShadowColor))
        return;
    _normalTitleShadowColor = std::move(color);
    if (!isHighlighted() && _normalTitleShadowColor)
        _titleLabel->setShadowColor(_normalTitleShadowColor);
}

void LDInviteButton::setHighlightTitleColor(Ref<SysColor> color) {
    if (sameColor(color, _highlightTitleColor))
        return;
    _highlightTitleColor = std::move(color);
    if (isHighlighted() && _highlightTitleColor)
        _titleLabel->setTextColor(_highlightTitleColor);
}

void LDInviteButton::setHighlightTitleShadowColor(Ref<SysColor> color) {
    if (sameColor(color, _highlightTitleShadowColor))
        return;
    _highlightTitleShadowColor = std::move(color);
    if (isHighlighted() && _highlightTitleShadowColor)
        _titleLabel->setShadowColor(_highlightTitleShadowColor);
}

void LDInviteButton::layoutSubviews() {
    SysControl::layoutSubviews();
    if (_titleLabel)
        _titleLabel->setFrame(bounds().insetBy(_titleEdgeInsets));
}

void LDInviteButton::drawRect(const DwRect& rect) {
    Ref<DwContext> context = DwContext::current();
    Ref<SysImage> picture = isHighlighted() && _highlightImage ? _highlightImage : _normalImage;
    if (!context || !picture)
        return;
    DwRect area = bounds();
    DwSize size = picture->size();
    // A picture that cannot stretch in height keeps its own, centred.
    if (area.height() > size.height && picture->capInsets().top + picture->capInsets().bottom == 0)
        area = {area.minX(), area.minY() + (area.height() - size.height) / 2, area.width(), size.height};
    picture->drawInRect(area);
    if (isHighlighted() && _adjustsImageWhenHighlighted) {
        context->saveState();
        context->setCompositeOperation(DwCompositeOperation::sourceAtop);
        context->setFillColor(DwColor::black().withAlpha(kPressedShade));
        context->fillRect(rect);
        context->restoreState();
    }
}

DwSize LDInviteButton::sizeThatFits(DwSize) const {
    double width = 0;
    if (_titleLabel)
        width = SysStringSizeWithFontConstrainedToSize(_titleLabel->text(), _titleLabel->font(), {120, 24}).width;
    width += _titleEdgeInsets.left + _titleEdgeInsets.right;
    width = std::clamp(width, 60.0, 120.0);
    return {width, _buttonStyle == LDInviteButtonStyle::remove ? 25.0 : 24.0};
}

std::string LDInviteButton::accessibilityLabel() const {
    return _titleLabel ? _titleLabel->text().value_or("") : std::string();
}

} // namespace ludora
