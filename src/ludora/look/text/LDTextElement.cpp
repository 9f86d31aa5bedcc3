/*
 * Holds the changes and the drawing of one text element. Styled text, when set, takes over drawing
 * completely; otherwise the plain text is drawn up to twice through drawPlain, first as a shadow
 * and then in its own colour. Both passes share one choice between drawing in the rectangle and
 * drawing at a point, so that shadow and text are laid out alike.
 */
#include "ludora/look/text/LDTextElement.h"

#include "ludora/host/base/SysFormat.h"
#include "ludora/host/draw/DwContext.h"
#include "ludora/look/text/LDStringDrawing.h"
#include "ludora/look/theme/LDUITheme.h"

#include <limits>

namespace ludora {

namespace {

// A number outside 0 to 5, such as 7 or -1, falls back to cutting at the tail, so the cast never
// makes a value without a mode.
TyLineBreakMode breakMode(std::int32_t mode) {
    return mode >= 0 && mode <= 5 ? TyLineBreakMode(mode) : TyLineBreakMode::truncateTail;
}

SysTextAlignment plainAlignment(std::int32_t alignment) {
    return alignment == 1   ? SysTextAlignment::center
           : alignment == 2 ? SysTextAlignment::right
                            : SysTextAlignment::left;
}

} // namespace

LDTextElement::LDTextElement()
    : LDTextElement(LDUITheme::sharedTheme()) {}

LDTextElement::LDTextElement(const Ref<LDUITheme>& theme)
    : LDTextElement(theme ? theme->font(LDThemeFont::titleFont) : nullptr,
                    theme ? theme->color(LDThemeColor::labelColor) : nullptr) {}

LDTextElement::LDTextElement(Ref<SysFont> font, Ref<SysColor> color)
    : _font(std::move(font))
    , _color(std::move(color)) {
    _minFontSize = _font ? float(_font->pointSize()) - 1.0f : 0.0f;
}

void LDTextElement::setText(std::optional<std::string> text) {
    if (text != _text)
        _text = std::move(text);
    // Dropped even when the plain text is equal, because styled text left in place would still be
    // drawn instead.
    _attributedText = nullptr;
}

void LDTextElement::setFont(Ref<SysFont> font) {
    if (font == _font || (font && _font && font->isEqual(*_font)))
        return;
    // From 17 to 20 points, a minimum of 16 moves to 19, while one of 12 stays. Without an old
    // font the value compared is -1, so the initial minimum of 0 stays too.
    float oldDefault = _font ? float(_font->pointSize()) - 1.0f : -1.0f;
    if (_minFontSize == oldDefault && font)
        _minFontSize = float(font->pointSize()) - 1.0f;
    _font = std::move(font);
}

std::string LDTextElement::description() const {
    return SysFormat("%@ %@", SysObject::description(), _text);
}

DwSize LDTextElement::drawInRectHighlighted(const DwRect& rect, bool highlighted) {
    if (_hidden)
        return {};
    Ref<DwContext> context = DwContext::current();
    if (_attributedText) {
        DwSize size =
            _ldSizeWithConstraints(_attributedText, {rect.size.width, double(std::numeric_limits<float>::max())});
        DwRect box = rect;
        // Centres the taller box on the rectangle: 30 points of text in a rectangle from y 10 to
        // 30 run from 5 to 35.
        if (size.height > rect.size.height)
            box = DwRect(rect.origin.x, rect.midY() - size.height / 2, rect.size.width, size.height);
        if (context)
            _ldDrawInContextBounds(_attributedText, *context, box);
        return {};
    }
    // Only drawing at a point takes the minimum font size. A minimum equal to the font's size
    // leaves no room to shrink, so the rectangle serves then as well.
    bool inRect = _lineSpacing > 0 || _textAlignment != 0 || (_font && _minFontSize == float(_font->pointSize()));
    const Ref<SysColor>& shadow = highlighted && _highlightedShadowColor ? _highlightedShadowColor : _shadowColor;
    if (shadow) {
        // The shadow goes first so that the text covers it where they overlap.
        shadow->set();
        drawPlain(rect.offsetBy(_shadowOffset.width, _shadowOffset.height), !inRect, /*drawEmoji*/ false);
    }
    const Ref<SysColor>& color = highlighted && _highlightedColor ? _highlightedColor : _color;
    if (color)
        color->set();
    return drawPlain(rect, !inRect, /*drawEmoji*/ true);
}

DwSize LDTextElement::drawPlain(const DwRect& rect, bool atPoint, bool drawEmoji) {
    if (!atPoint)
        return SysStringDrawInRect(_text, rect, _font, breakMode(_lineBreakMode), plainAlignment(_textAlignment),
                                   _lineSpacing);
    return SysStringDrawAtPointForWidth(_text, rect.origin, rect.size.width, _font, _minFontSize, nullptr,
                                        breakMode(_lineBreakMode), SysBaselineAdjustment::none, drawEmoji);
}

} // namespace ludora
