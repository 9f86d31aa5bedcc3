/*
 * Turns a label's settings into one attributed string and has a text renderer measure and draw it.
 * Setters store a value in the host label, pass it to the renderer where it needs it, and drop
 * whichever kept results they make stale; the string is then built again when next asked for. Two
 * results are kept: the string for the label's own bounds and the last size answer. The renderer
 * is shared between measuring and drawing, and measuring replaces its text, so layout and drawing
 * hand it the label's own string again first.
 */
#include "ludora/controls/LDLabel.h"

#include "ludora/core/LDLog.h"
#include "ludora/core/LDStringAdditions.h"
#include "ludora/look/text/LDFontAdditions.h"
#include "ludora/look/text/LDStringDrawing.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ludora {

namespace {

// Stands for "no limit" in a size request, and still fits when a size is narrowed to float.
constexpr float largestFloat = std::numeric_limits<float>::max();

std::uint8_t paragraphAlignment(SysTextAlignment alignment) {
    switch (alignment) {
    case SysTextAlignment::left:
        return std::uint8_t(TyTextAlignment::left);
    case SysTextAlignment::center:
        return std::uint8_t(TyTextAlignment::centered);
    case SysTextAlignment::right:
        return std::uint8_t(TyTextAlignment::right);
    }
    // Any other alignment, justified text for one, falls back to the direction of the text.
    return std::uint8_t(TyTextAlignment::natural);
}

std::uint8_t paragraphBreakMode(TyLineBreakMode mode) {
    int value = int(mode);
    // Values 0 to 5 pass through unchanged; anything else, such as 6 or -1, becomes clipping.
    return value >= 0 && value <= 5 ? std::uint8_t(value) : std::uint8_t(TyLineBreakMode::clip);
}

} // namespace

LDLabel::LDLabel()
    : LDLabel(DwRect{}) {}

LDLabel::LDLabel(const DwRect& frame)
    : SysLabel(frame)
    , _typelineRenderer(make<LDTypelineRenderer>()) {
    // The renderer starts from the host label's defaults, so that a label shows what its getters say.
    _typelineRenderer->setNumberOfLines(numberOfLines());
    _typelineRenderer->setTextColor(textColor());
    setShouldDrawEmoji(true);
}

// Nothing is rebuilt here, so several settings changed in a row cost one build at the next layout,
// drawing or call of attributedString.
void LDLabel::invalidateAttributedString() {
    forgetSize();
    _attributedString = nullptr;
    setNeedsLayout();
    setNeedsDisplay();
}

void LDLabel::setText(std::optional<std::string> text) {
    if (text == this->text())
        return;
    SysLabel::setText(std::move(text));
    invalidateAttributedString();
}

void LDLabel::setAttributedText(const Ref<SysAttributedString>& text) {
    if (text == _attributedText || (text && _attributedText && text->isEqual(*_attributedText)))
        return;
    // The copy keeps later edits to a mutable string of the caller's from changing the label
    // unnoticed.
    _attributedText = text ? text->copy() : nullptr;
    setText(_attributedText ? std::optional<std::string>(_attributedText->string()) : std::nullopt);
    // setText returns early when the characters are the same, so going from a red "Hi" to a blue
    // "Hi" would keep the old string without this call.
    invalidateAttributedString();
}

void LDLabel::setFont(Ref<SysFont> font) {
    SysLabel::setFont(std::move(font));
    invalidateAttributedString();
}

void LDLabel::setLineBreakMode(TyLineBreakMode mode) {
    SysLabel::setLineBreakMode(mode);
    invalidateAttributedString();
}

void LDLabel::setTextAlignment(SysTextAlignment alignment) {
    SysLabel::setTextAlignment(alignment);
    invalidateAttributedString();
}

void LDLabel::setForceNaturalAlignment(bool force) {
    if (force == _forceNaturalAlignment)
        return;
    _forceNaturalAlignment = force;
    invalidateAttributedString();
}

void LDLabel::setLeading(float leading) {
    if (leading == _leading)
        return;
    _leading = leading;
    _typelineRenderer->setLeading(leading);
    _typelineRenderer->invalidateTextLayout();
    invalidateAttributedString();
}

void LDLabel::setShouldQuoteText(bool quote) {
    if (quote == _shouldQuoteText)
        return;
    _shouldQuoteText = quote;
    _typelineRenderer->setShouldQuoteText(quote);
    invalidateAttributedString();
}

void LDLabel::setShouldSizeToTextImageBounds(bool ink) {
    if (ink == _shouldSizeToTextImageBounds)
        return;
    _shouldSizeToTextImageBounds = ink;
    _typelineRenderer->setShouldSizeToTextImageBounds(ink);
    // The layout's class follows this setting, also for a text built the same again.
    _typelineRenderer->invalidateTextLayout();
    invalidateAttributedString();
}

void LDLabel::setShouldDrawEmoji(bool draw) {
    // The renderer is compared too, because the constructor passes true while the field is already
    // true; checking the field alone would never bring a renderer that starts with emoji off into
    // line.
    if (draw == _shouldDrawEmoji && draw == _typelineRenderer->shouldDrawEmoji())
        return;
    _shouldDrawEmoji = draw;
    _typelineRenderer->setShouldDrawEmoji(draw);
    setNeedsDisplay();
}

void LDLabel::setTextColor(Ref<SysColor> color) {
    SysLabel::setTextColor(std::move(color));
    // The colour is read back from the host label, so the renderer draws with the one the getter
    // reports. The built string stays valid, since it names no colour of the label's.
    _typelineRenderer->setTextColor(textColor());
}

void LDLabel::setShadowColor(Ref<SysColor> color) {
    SysLabel::setShadowColor(color);
    _typelineRenderer->setShadowColor(std::move(color));
}

void LDLabel::setShadowOffset(DwSize offset) {
    SysLabel::setShadowOffset(offset);
    _typelineRenderer->setShadowOffset(offset);
    // The size answer carries the offset.
    forgetSize();
}

void LDLabel::setNumberOfLines(int lines) {
    SysLabel::setNumberOfLines(lines);
    _typelineRenderer->setNumberOfLines(numberOfLines());
    _typelineRenderer->invalidateTextLayout();
    forgetSize();
}

void LDLabel::setAdjustsFontSizeToFitWidth(bool adjusts) {
    SysLabel::setAdjustsFontSizeToFitWidth(adjusts);
    _typelineRenderer->setAdjustsFontSizeToFitWidth(adjusts);
    forgetSize();
}

void LDLabel::setMinimumFontSize(double size) {
    SysLabel::setMinimumFontSize(size);
    _typelineRenderer->setMinimumFontSize(float(size));
    forgetSize();
}

void LDLabel::setBaselineAdjustment(SysBaselineAdjustment adjustment) {
    SysLabel::setBaselineAdjustment(adjustment);
    _typelineRenderer->setBaselineAdjustment(std::int32_t(adjustment));
    setNeedsDisplay();
}

void LDLabel::setFrame(const DwRect& frame) {
    DwSize old = bounds().size;
    SysLabel::setFrame(frame);
    // A move alone changes nothing that was built: going from x = 0 to x = 50 at the same size
    // ends here.
    if (bounds().size == old)
        return;
    // The built string depends on the size only through the fitted font, so without fitting it is
    // kept and just laid out again.
    if (adjustsFontSizeToFitWidth())
        invalidateAttributedString();
    setNeedsLayout();
}

void LDLabel::setBounds(const DwRect& bounds) {
    DwSize old = this->bounds().size;
    SysLabel::setBounds(bounds);
    if (this->bounds().size == old)
        return;
    if (adjustsFontSizeToFitWidth())
        invalidateAttributedString();
    setNeedsLayout();
}

SysAttributes LDLabel::defaultAttributes(const Ref<TyFont>& font) const {
    // This attribute makes the text take the fill colour of the drawing context, which is why a
    // new text colour needs no new string. A colour in the caller's own runs is added as a
    // separate attribute.
    SysAttributes attributes{{std::string(TyForegroundColorFromContextAttributeName), 1}};
    if (font)
        attributes[std::string(TyFontAttributeName)] = font;
    return attributes;
}

Ref<TyParagraphStyle> LDLabel::paragraphStyleWithLineHeight(float lineHeight) const {
    std::uint8_t alignment =
        _forceNaturalAlignment ? std::uint8_t(TyTextAlignment::natural) : paragraphAlignment(textAlignment());
    // A line spacing set on the host label beats the measured height: with a spacing of 18 and a
    // measured height of 21.5, lines are 18 high.
    float height = lineSpacing() > 0 ? float(lineSpacing()) : lineHeight;
    return _ldTyParagraphStyleWithLineBreakModeTextAlignmentLineHeightLeading(paragraphBreakMode(lineBreakMode()),
                                                                              alignment, height, _leading);
}

// Works in passes, because each measurement needs the result of the one before: a first string
// with default font and line height, then the caller's runs, then the fitted font, and last the
// line height of the finished text. On the early return the renderer keeps whatever text it had.
Ref<SysAttributedString> LDLabel::attributedStringForBounds(const DwRect& bounds) {
    if (!hasText() || bounds.size.height == 0 || bounds.size.width == 0)
        return nullptr;
    Ref<TyFont> font = _ldTyFont(this->font());
    if (!font)
        LD_LOG(LDLogBitDefault, "Warning: no font set");
    SysAttributes defaults = defaultAttributes(font);

    // Measuring below reads the renderer's text.
    _typelineRenderer->setAttributedText(_attributedText ? _attributedText
                                                         : make<SysAttributedString>(*text(), defaults));
    // Without a font there is nothing to measure; the height is then 0 unless the host label's
    // line spacing supplies one.
    float defaultHeight = font ? _typelineRenderer->lineHeightForFont(font) : 0.0f;
    defaults[std::string(TyParagraphStyleAttributeName)] = paragraphStyleWithLineHeight(defaultHeight);

    Ref<SysMutableAttributedString> built;
    if (_attributedText) {
        built = make<SysMutableAttributedString>(_attributedText->string(), defaults);
        // The caller's attributes win where a run has them; the defaults fill the rest.
        _attributedText->enumerateAttributesInRange(
            {0, _attributedText->length()},
            [&](const SysAttributes& attributes, TyRange range, bool&) { built->addAttributes(attributes, range); });
    } else {
        built = make<SysMutableAttributedString>(_shouldQuoteText ? _ldQuotedString(*text()) : *text(), defaults);
    }
    TyRange all{0, built->length()};

    if (adjustsFontSizeToFitWidth() && font) {
        float fitted = _typelineRenderer->calculatedFontSizeForStringBounds(built, bounds);
        // Fitting gives the whole text one font at one size, so fonts in the caller's runs are
        // lost while it is on.
        built->removeAttribute(TyFontAttributeName, all);
        built->addAttribute(TyFontAttributeName, font->fontWithSize(fitted), all);
    }
    // Measured only now, since runs with other fonts or a fitted size change the height. The style
    // then goes over the full range, replacing any paragraph style of the caller's, so that all
    // lines share one height.
    float lineHeight = _typelineRenderer->lineHeightForAttributedString(built);
    built->removeAttribute(TyParagraphStyleAttributeName, all);
    built->addAttribute(TyParagraphStyleAttributeName, paragraphStyleWithLineHeight(lineHeight), all);

    _typelineRenderer->setAttributedText(built);
    return built;
}

Ref<SysAttributedString> LDLabel::attributedString() {
    // An empty result is not remembered as built: a label with zero width or height tries again on
    // the next call, so it gets its string once it has a size.
    if (!_attributedString && hasText())
        _attributedString = attributedStringForBounds(bounds());
    return _attributedString;
}

DwSize LDLabel::sizeThatFitsCalculatedFontSize(DwSize size, float* calculatedFontSize) {
    // Only the latest request is kept, and it must match in both width and height. A hit leaves
    // the renderer's text alone.
    if (_sizeThatFitsCache && _sizeThatFitsCache->constraints == size) {
        if (calculatedFontSize)
            *calculatedFontSize = _sizeThatFitsCache->fontSize;
        return _sizeThatFitsCache->sizeThatFit;
    }
    DwRect box{0, 0, size.width, size.height};
    // Built afresh instead of taken from attributedString, because a fitted font depends on the
    // trial size and that string belongs to the bounds.
    Ref<SysAttributedString> built = attributedStringForBounds(box);
    DwSize text = _typelineRenderer->suggestFrameSizeForStringWithConstraintsFitsRange(built, size, nullptr);
    // The offset is added before rounding up: text of 80.2 by 21.5 with an offset of 0 by 1
    // answers 81 by 23.
    DwSize offset = shadowOffset();
    float fontSize = _typelineRenderer->calculatedFontSizeForStringBounds(built, box);
    if (calculatedFontSize)
        *calculatedFontSize = fontSize;
    // The offset of a shadow above the text would make an empty label's size negative.
    DwSize answer{std::max(0.0f, std::ceil(float(offset.width + text.width))),
                  std::max(0.0f, std::ceil(float(offset.height + text.height)))};
    _sizeThatFitsCache = SizeAnswer{size, answer, fontSize};
    return answer;
}

DwSize LDLabel::sizeThatFits(DwSize size) const {
    // The cast is needed because measuring writes the size answer and the renderer's text; the
    // label object itself must not be const.
    return const_cast<LDLabel*>(this)->sizeThatFitsCalculatedFontSize(size, nullptr);
}

void LDLabel::sizeToFit() {
    DwRect f = frame();
    // A width under 0.1 counts as unset and lifts the limit, while the frame's height is passed on
    // as it is.
    double width = f.size.width >= 0.1 ? f.size.width : double(largestFloat);
    DwSize fitted = sizeThatFits({width, f.size.height});
    double height = fitted.height;
    // If the text measured 18 high but one line takes 21.5, the frame becomes 21.5 high.
    float oneLine = _typelineRenderer->lineHeightForAttributedString(attributedString());
    if (oneLine > height)
        height = oneLine;
    setFrame({f.origin.x, f.origin.y, fitted.width, height});
}

float LDLabel::preferredHeightForWidth(float width) {
    return float(sizeThatFits({width, double(largestFloat)}).height);
}

void LDLabel::layoutSubviews() {
    SysLabel::layoutSubviews();
    _typelineRenderer->setBounds(bounds());
    // A kept string comes back without touching the renderer, which may still hold the text of a
    // trial size, so it is set here explicitly.
    _typelineRenderer->setAttributedText(attributedString());
}

void LDLabel::drawTextInRect(const DwRect& rect) {
    // A size request leaves the text of its trial size in the renderer: draw the label's own.
    _typelineRenderer->setAttributedText(attributedString());
    // The string was fitted to the label's bounds, but it is placed in the rectangle given here.
    _typelineRenderer->setBounds(rect);
    // Outside a drawing pass there is no current context, and nothing is drawn.
    if (Ref<DwContext> context = DwContext::current())
        _typelineRenderer->drawInContext(*context);
}

} // namespace ludora
