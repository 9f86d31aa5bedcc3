/*
 * Lays out a line of one or two texts with optional ornaments, centred as a group and shrunk
 * together to fit the width. The setters store a value or pass it to a label, and the text setters
 * then ask for layout; the theme and style setters rebuild the ornament views through
 * prepareOrnamentViews. layoutSubviews narrows the bounds and hands them to layoutSubviewsInRect,
 * which picks the font size and text and sets the frames. The left label is working state of that
 * layout: it may show the alternate text while _primaryText keeps the full one.
 */
#include "ludora/tables/LDSectionHeader.h"

#include "ludora/host/device/SysScreen.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/host/text/SysStringDrawing.h"
#include "ludora/host/ui/SysImageView.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/tables/LDTableView.h"

#include <cmath>

namespace ludora {

namespace {

/// Between the ornaments and the texts, on each side.
constexpr double ornamentGap = 4;
/// How far below the set size the fonts may shrink, and in which steps.
constexpr double shrinkRange = 4;
// Half points are exact in binary, so counting down from 17 lands exactly on 13, and nine sizes
// are tried: 17, 16.5 and so on to 13.
constexpr double shrinkStep = 0.5;
/// Kept free at each side on the tablet, where a header may stand outside a table.
constexpr double tabletSideInset = 8;

double widthOf(const std::optional<std::string>& text, const Ref<SysFont>& font) {
    return SysStringSizeWithFont(text, font).width;
}

// A missing ornament counts as zero size, so the width sum in the layout needs no case for each
// style.
DwSize sizeOf(const Ref<SysImageView>& view) {
    return view ? view->frame().size : DwSize{};
}

// Falls back to the system font when a label has no font yet, so after the first shrinking step
// the layout has a font to measure with.
Ref<SysFont> resized(const Ref<SysFont>& font, double size) {
    return font ? font->fontWithSize(size) : SysFont::systemFontOfSize(size);
}

} // namespace

LDSectionHeader::LDSectionHeader()
    : _leftLabel(make<SysLabel>(DwRect{}))
    , _rightLabel(make<SysLabel>(DwRect{})) {
    setAutoresizingMask(SysViewAutoresizingFlexibleWidth);
}

// The labels are made in the constructor but join the view tree only here, after the base class
// has done its own part.
void LDSectionHeader::didConstruct() {
    SysView::didConstruct();
    addSubview(_leftLabel);
    addSubview(_rightLabel);
}

void LDSectionHeader::setPrimaryText(std::optional<std::string> text) {
    if (text == _primaryText)
        return;
    _primaryText = std::move(text);
    _leftLabel->setText(_primaryText);
    setNeedsLayout();
}

// Touches no label: only the layout can tell whether this text is needed, so storing it and asking
// for a layout is enough.
void LDSectionHeader::setAlternatePrimaryText(std::optional<std::string> text) {
    if (text == _alternatePrimaryText)
        return;
    _alternatePrimaryText = std::move(text);
    setNeedsLayout();
}

// The right label holds the only copy of this text, so replacing that label also replaces what is
// answered here.
std::optional<std::string> LDSectionHeader::secondaryText() const {
    return _rightLabel->text();
}

void LDSectionHeader::setSecondaryText(std::optional<std::string> text) {
    _rightLabel->setText(std::move(text));
    setNeedsLayout();
}

// The same theme returns at once, so a new font size alone does not reach the labels through a
// repeated call. With a null theme the labels keep their last colours and fonts, and only the
// ornaments go.
void LDSectionHeader::setTheme(Ref<LDUITheme> theme) {
    if (theme == _theme)
        return;
    _theme = std::move(theme);
    if (_theme) {
        for (const Ref<SysLabel>& label : {_leftLabel, _rightLabel}) {
            label->setBackgroundColor(SysColor::clearColor());
            label->setOpaque(false);
            label->setTextColor(_theme->color(LDThemeColor::tableSectionHeaderColor));
            label->setShadowOffset({0, 1.0});
            label->setShadowColor(_theme->color(LDThemeColor::shadowColor));
        }
        _leftLabel->setFont(_theme->font(LDThemeFont::boldHeaderBodyFontOfSize, _fontSize));
        _rightLabel->setFont(_theme->font(LDThemeFont::headerBodyFontOfSize, _fontSize));
    }
    prepareOrnamentViews();
}

void LDSectionHeader::setStyle(LDSectionHeaderStyle style) {
    if (style == _style)
        return;
    _style = style;
    prepareOrnamentViews();
}

// The old views are taken out before the theme is checked, so a header without a theme ends up
// without ornaments, and repeated calls do not pile up subviews. The loop runs over the addresses
// of the two fields so that it can clear the fields themselves.
void LDSectionHeader::prepareOrnamentViews() {
    for (Ref<SysImageView>* view : {&_leftOrnamentView, &_rightOrnamentView}) {
        if (*view)
            (*view)->removeFromSuperview();
        *view = nullptr;
    }
    if (!_theme)
        return;
    // Answers null when the theme has no such picture; the layout then treats that side as empty.
    auto ornament = [this](LDThemeImage name) -> Ref<SysImageView> {
        Ref<SysImage> image = _theme->image(name);
        if (!image)
            return nullptr;
        auto view = make<SysImageView>(image);
        addSubview(view);
        return view;
    };
    if (_style == LDSectionHeaderStyle::ornaments) {
        _rightOrnamentView = ornament(LDThemeImage::sectionHeaderOrnamentRight);
        _leftOrnamentView = ornament(LDThemeImage::sectionHeaderOrnamentLeft);
    } else if (_style == LDSectionHeaderStyle::disclosure) {
        _rightOrnamentView = ornament(LDThemeImage::sectionHeaderDisclosureTriangle);
    }
}

void LDSectionHeader::layoutSubviews() {
    DwRect b = bounds();
    layoutSubviewsInRect(
        {b.origin.x + _horizontalContentInset, b.origin.y, b.size.width - 2 * _horizontalContentInset, b.size.height});
}

void LDSectionHeader::layoutSubviewsInRect(const DwRect& rect) {
    DwRect area = rect;
    if (SysScreen::userInterfaceIdiom() != SysUserInterfaceIdiom::phone &&
        !std::dynamic_pointer_cast<LDTableView>(superview()))
        area = {area.origin.x + tabletSideInset, area.origin.y, area.size.width - 2 * tabletSideInset,
                area.size.height};

    // Both gaps are reserved even without ornaments: a plain header 320 wide leaves 320 - 8 = 312
    // for the texts.
    DwSize left = sizeOf(_leftOrnamentView), right = sizeOf(_rightOrnamentView);
    double ornaments = left.width + right.width + 2 * ornamentGap;
    double available = area.size.width - ornaments;

    // Count down from the set size until both texts fit; on the way, remember the first size at which the
    // alternate text would fit, for when the primary one never does.
    Ref<SysFont> leftFont = _leftLabel->font(), rightFont = _rightLabel->font();
    std::optional<std::string> rightText = _rightLabel->text();
    double size = _fontSize, smallest = _fontSize - shrinkRange;
    double secondary = 0;
    bool fits = false, alternateChosen = false;
    double alternateSize = 0, alternateSecondary = 0;
    while (size >= smallest) {
        // Measured again at each size, because both texts shrink together.
        secondary = rightText ? widthOf(rightText, rightFont) : 0;
        double primary = widthOf(_leftLabel->text(), leftFont);
        if (primary + secondary <= available) {
            fits = true;
            break;
        }
        // Only the first hit is kept, which is the largest size that works for the alternate text.
        // The loop still goes on, since the primary text wins if it fits at any tried size: an
        // alternate that fits at 17 is dropped when the primary fits at 14.5.
        if (!alternateChosen && _alternatePrimaryText &&
            widthOf(_alternatePrimaryText, leftFont) + secondary < available) {
            alternateChosen = true;
            alternateSize = size;
            alternateSecondary = secondary;
        }
        size -= shrinkStep;
        leftFont = resized(leftFont, size);
        rightFont = resized(rightFont, size);
    }
    // Fonts and secondary width go back to the size at which the alternate was measured, so the
    // three values belong together. The text is set on the label directly, which leaves
    // primaryText() unchanged.
    if (!fits && alternateChosen) {
        leftFont = resized(leftFont, alternateSize);
        rightFont = resized(rightFont, alternateSize);
        secondary = alternateSecondary;
        _leftLabel->setText(_alternatePrimaryText);
    }
    // The secondary text keeps its full width and the primary one gets what is left, cut at its
    // end if need be. With 312 available and a secondary width of 60, the primary text is measured
    // against 252.
    double primary = SysStringSizeWithFontForWidth(_leftLabel->text(), leftFont, available - secondary,
                                                   TyLineBreakMode::truncateTail)
                         .width;
    _leftLabel->setFont(leftFont);
    _rightLabel->setFont(rightFont);

    // The group is centred with both ornament gaps counted, whether or not ornaments show.
    double x = area.origin.x + (area.size.width - (ornaments + primary + secondary)) * 0.5;
    // The line is placed from the bottom edge up: in an area ending at 44, with offset 6 and line
    // height 21, its top is at 44 - 27 = 17, or 15 in the disclosure style.
    double lineHeight = leftFont ? leftFont->lineHeight() : 0;
    double top = area.maxY() - (_bottomOffset + lineHeight);
    if (_style == LDSectionHeaderStyle::disclosure)
        top -= 2;
    // Reads the final value of top, after the disclosure shift. An ornament 10 high beside a line
    // of 21 starts floor(5.5) = 5 below the top of the line; a taller one starts above it.
    auto centredOnLine = [&](DwSize size) {
        return top + std::floor((lineHeight - size.height) / 2);
    };

    if (_leftOrnamentView) {
        _leftOrnamentView->setFrame(DwRect{x, centredOnLine(left), left.width, left.height}.integral());
        x += left.width + ornamentGap;
    }
    _leftLabel->setFrame(DwRect{x, top, primary, lineHeight}.integral());
    x += primary;
    _rightLabel->setFrame(DwRect{x, top, secondary, lineHeight}.integral());
    x += secondary;
    // The gap is added only when an ornament follows, though the centring above has already
    // counted it.
    if (_rightOrnamentView) {
        x += ornamentGap;
        _rightOrnamentView->setFrame(DwRect{x, centredOnLine(right), right.width, right.height}.integral());
    }
}

} // namespace ludora
