/*
 * Measures and draws one piece of read-only text. The setters store their value and ask for a
 * redraw; no layout is kept between calls, so none can go stale. Measuring and drawing take the
 * same path: fittedFont picks a smaller font when a single line may shrink, then layoutFor builds
 * the layout. The two must agree on font, limits and height, or text is cut or misplaced in a
 * frame that was sized to fit it.
 */
#include "ludora/host/ui/SysLabel.h"

#include "ludora/host/draw/SysColor.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/host/text/TyLayout.h"

#include <algorithm>
#include <cmath>

namespace ludora {

namespace {

/// The byte offset of a character offset in UTF-8 text.
std::size_t byteOffset(const std::string& text, std::size_t characters) {
    // Steps over whole characters, each a lead byte plus its continuation bytes. In "aéb" the é
    // takes two bytes, so character offset 2 gives byte offset 3. An offset past the end gives the
    // text's size.
    std::size_t i = 0;
    while (i < text.size() && characters > 0) {
        ++i;
        // Continuation bytes have the bit pattern 10xxxxxx; stopping on one would split a
        // character.
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            ++i;
        --characters;
    }
    return i;
}

TyTextAlignment layoutAlignment(SysTextAlignment alignment) {
    switch (alignment) {
    case SysTextAlignment::center:
        return TyTextAlignment::centered;
    case SysTextAlignment::right:
        return TyTextAlignment::right;
    case SysTextAlignment::left:
        break;
    }
    return TyTextAlignment::left;
}

double limit(double value, double unlimited) {
    // Zero, negative, infinite and NaN values all mean no limit, and larger values are capped at
    // `unlimited`.
    return value > 0 && std::isfinite(value) ? std::min(value, unlimited) : unlimited;
}

} // namespace

SysLabel::SysLabel()
    : SysLabel(DwRect{}) {}

SysLabel::SysLabel(const DwRect& frame)
    : SysView(frame)
    , _font(SysFont::systemFontOfSize(17))
    , _textColor(SysColor::blackColor()) {
    setUserInteractionEnabled(false);
    setOpaque(false);
    // Wrapping, cutting and centring all depend on the bounds, so a new size needs a new drawing.
    setContentMode(SysViewContentMode::redraw);
}

void SysLabel::changed() {
    setNeedsDisplay();
}

void SysLabel::setText(std::optional<std::string> text) {
    // No text and an empty text compare as different here, though both draw nothing.
    if (text == _text)
        return;
    _text = std::move(text);
    changed();
}

void SysLabel::setFont(Ref<SysFont> font) {
    // The font must not be null: layoutFor and fittedFont use it unchecked.
    _font = font ? std::move(font) : SysFont::systemFontOfSize(17);
    changed();
}

void SysLabel::setTextColor(Ref<SysColor> color) {
    _textColor = color ? std::move(color) : SysColor::blackColor();
    changed();
}

void SysLabel::setHighlightedTextColor(Ref<SysColor> color) {
    // Null is allowed here, since drawingColor then falls back to the text colour.
    _highlightedTextColor = std::move(color);
    changed();
}

void SysLabel::setShadowColor(Ref<SysColor> color) {
    _shadowColor = std::move(color);
    changed();
}

void SysLabel::setShadowOffset(DwSize offset) {
    _shadowOffset = offset;
    changed();
}

void SysLabel::setTextAlignment(SysTextAlignment alignment) {
    _alignment = alignment;
    changed();
}

void SysLabel::setLineBreakMode(TyLineBreakMode mode) {
    _lineBreakMode = mode;
    changed();
}

void SysLabel::setNumberOfLines(int lines) {
    // A negative count becomes 0, which means no limit.
    _numberOfLines = std::max(0, lines);
    changed();
}

void SysLabel::setAdjustsFontSizeToFitWidth(bool adjusts) {
    _adjustsFontSize = adjusts;
    changed();
}

void SysLabel::setMinimumFontSize(double size) {
    _minimumFontSize = std::max(0.0, size);
    changed();
}

void SysLabel::setBaselineAdjustment(SysBaselineAdjustment adjustment) {
    _baselineAdjustment = adjustment;
    changed();
}

void SysLabel::setLineSpacing(int spacing) {
    _lineSpacing = spacing;
    changed();
}

void SysLabel::setHighlighted(bool highlighted) {
    if (highlighted == _highlighted)
        return;
    _highlighted = highlighted;
    changed();
}

void SysLabel::setEnabled(bool enabled) {
    if (enabled == _enabled)
        return;
    _enabled = enabled;
    changed();
}

Ref<TyLayout> SysLabel::layoutFor(double width, double height, int lines, const Ref<SysFont>& font) const {
    // The text must be present; both callers return early when there is none.
    const std::string& text = *_text;
    // The single-line modes cannot wrap by themselves, so with several lines the text is first
    // wrapped at words and its last line is cut in a second pass.
    bool cutsLastLine = lines != 1 && TyIsSingleLineMode(_lineBreakMode);
    auto make_layout = [&](const std::string& content) {
        auto layout = make<TyLayout>(content, font->tyFont());
        layout->setWidth(width);
        layout->setHeight(height);
        layout->setMaximumNumberOfLines(lines);
        layout->setAlignment(layoutAlignment(_alignment));
        layout->setLineBreakMode(cutsLastLine ? TyLineBreakMode::wordWrap : _lineBreakMode);
        layout->setLineSpacing(_lineSpacing);
        return layout;
    };
    Ref<TyLayout> layout = make_layout(text);
    if (!cutsLastLine || _lineBreakMode == TyLineBreakMode::clip || !layout->isTruncated() || layout->lines().empty())
        return layout;
    // Several lines that do not all fit: the lines before the last stay as wrapped, and the rest
    // of the text becomes the last line, cut as the mode says.
    std::size_t lastStart = byteOffset(text, layout->lines().back().range.location);
    // Suppose two lines fit "one two three four five" and the last starts at character 8. Then
    // `kept` is "one two " plus a newline, `rest` is "three four five", and `rest` is shortened to
    // one line's width before the two are joined and laid out again.
    std::string kept = text.substr(0, lastStart);
    // The newline holds the break where the first pass put it. One that is already there is not
    // doubled, as that would add an empty line.
    if (!kept.empty() && kept.back() != '\n')
        kept += '\n';
    std::string rest = text.substr(lastStart);
    // Line breaks in the remainder become spaces so that it can be cut as a single line.
    std::replace(rest.begin(), rest.end(), '\n', ' ');
    auto cut = make<TyLayout>(rest, font->tyFont());
    cut->setWidth(width);
    cut->setLineBreakMode(_lineBreakMode);
    cut->setMaximumNumberOfLines(1);
    return make_layout(kept + cut->displayedText());
}

Ref<SysFont> SysLabel::fittedFont(double width) const {
    double size = _font->pointSize();
    // `size` goes in as the full size and comes back as the size that fits; the measured text size
    // is not needed.
    SysStringSizeWithFontMinFontSize(_text, _font, _minimumFontSize, &size, width, _lineBreakMode);
    // An unchanged size returns the same font object, which drawTextInRect relies on when it
    // compares fonts to see whether the text shrank.
    return size == _font->pointSize() ? _font : _font->fontWithSize(size);
}

DwRect SysLabel::textRectForBoundsLimitedToNumberOfLines(const DwRect& bounds, int lines) const {
    DwRect b = bounds.standardized();
    if (!_text || _text->empty())
        return {b.origin.x, b.origin.y, 0, 0};
    double width = limit(b.width(), DwUnlimitedWidth);
    // Without a real width limit there is nothing to shrink to, so the full font is kept.
    bool shrinks = lines == 1 && _adjustsFontSize && width < DwUnlimitedWidth;
    Ref<SysFont> font = shrinks ? fittedFont(width) : _font;
    DwSize size = layoutFor(width, limit(b.height(), DwUnlimitedHeight), lines, font)->size();
    // A shrunk line still takes the height of the full-size font. drawTextInRect centres by that
    // same height.
    if (shrinks)
        size.height = _font->lineHeight();
    return {b.origin.x, b.origin.y, std::min(size.width, width), size.height};
}

DwSize SysLabel::sizeThatFits(DwSize size) const {
    // A single line is measured without a width limit, so it reports its full, unshrunk width even
    // when `size` is narrower.
    double width = _numberOfLines == 1 ? DwUnlimitedWidth : limit(size.width, DwUnlimitedWidth);
    DwRect text = textRectForBoundsLimitedToNumberOfLines({0, 0, width, DwUnlimitedHeight}, _numberOfLines);
    // Rounding up keeps the last fraction of a point: 43.2 becomes 44, where 43 would be too
    // narrow for the text.
    return {std::ceil(text.width()), std::ceil(text.height())};
}

Ref<SysColor> SysLabel::drawingColor() const {
    Ref<SysColor> color = _highlighted && _highlightedTextColor ? _highlightedTextColor : _textColor;
    // Halving multiplies the colour's own alpha, so 0.6 becomes 0.3. Pattern colours are left as
    // they are.
    if (!_enabled && !color->patternImage())
        color = color->colorWithAlphaComponent(color->alpha() * 0.5);
    return color;
}

void SysLabel::drawRect(const DwRect&) {
    drawTextInRect(bounds());
}

void SysLabel::drawTextInRect(const DwRect& rect) {
    Ref<DwContext> context = DwContext::current();
    if (!context || !_text || _text->empty())
        return;
    DwRect r = rect.standardized();
    double width = limit(r.width(), DwUnlimitedWidth);
    bool shrinks = _numberOfLines == 1 && _adjustsFontSize;
    Ref<SysFont> font = shrinks ? fittedFont(width) : _font;
    Ref<TyLayout> layout = layoutFor(width, limit(r.height(), DwUnlimitedHeight), _numberOfLines, font);
    double height = shrinks ? _font->lineHeight() : layout->size().height;
    // In a rect 44 high, text 21 high starts round(11.5) = 12 below the top. Text higher than the
    // rect gets a negative offset and sticks out at both ends.
    DwPoint origin{r.minX(), r.minY() + std::round((r.height() - height) / 2)};
    // The origin so far suits a full-size line. With ascenders of 16 and 12, aligning baselines
    // moves the smaller text down 4; aligning centres moves it by half the difference in line
    // height. Any other setting leaves the tops level.
    if (shrinks && font != _font) {
        if (_baselineAdjustment == SysBaselineAdjustment::alignBaselines)
            origin.y += _font->ascender() - font->ascender();
        else if (_baselineAdjustment == SysBaselineAdjustment::alignCenters)
            origin.y += (_font->lineHeight() - font->lineHeight()) / 2;
    }
    Ref<SysColor> color = drawingColor();
    context->saveState();
    // The shadow is the same layout drawn first at an offset, so the text lands on top of it.
    if (_shadowColor && _shadowColor->alpha() > 0 && _shadowOffset != DwSize{}) {
        context->setFillColor(_shadowColor->dwColor());
        layout->drawInContext(*context, {origin.x + _shadowOffset.width, origin.y + _shadowOffset.height});
    }
    if (const Ref<SysImage>& pattern = color->patternImage()) {
        // The text becomes a mask through which the pattern shows.
        DwRect area =
            DwRect{origin.x, origin.y, width < DwUnlimitedWidth ? width : layout->width(), layout->size().height}
                .integral();
        // The mask uses the context's scale so that its edges are as fine as directly drawn text.
        // If no bitmap can be made, the text is not drawn.
        if (Ref<DwContext> mask = DwContext::createBitmap(area.size, context->scale())) {
            mask->setFillColor(DwColor::black());
            // The mask's own origin is the corner of `area`, so the text is shifted back by that
            // much.
            layout->drawInContext(*mask, {origin.x - area.minX(), origin.y - area.minY()});
            context->clipToMask(area, mask->makeImage());
            context->drawTiledImage(pattern->dwImage(), {0, 0}, area);
        }
    } else {
        context->setFillColor(color->dwColor());
        layout->drawInContext(*context, origin);
    }
    // Also ends the clip to the mask, which would otherwise cut whatever is drawn next.
    context->restoreState();
}

std::string SysLabel::accessibilityLabel() const {
    // A label set explicitly wins over the displayed text.
    std::string own = SysView::accessibilityLabel();
    return !own.empty() ? own : _text.value_or("");
}

} // namespace ludora
