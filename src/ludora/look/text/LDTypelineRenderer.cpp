/*
 * Keeps one layout for the current text, bounds and path, and answers measuring questions from it.
 * Changing one of the three drops the layout, and the next question builds it again in textLayout,
 * which configures it, measures it through textRectForBoundsLimitedToNumberOfLines and then sets
 * its final frame. Strings measured against a given size get a layout of their own, and line
 * heights come from a single typeset line, so neither touches the kept layout.
 */
#include "ludora/look/text/LDTypelineRenderer.h"

#include "ludora/host/draw/DwContext.h"
#include "ludora/look/text/LDTextImageLayout.h"
#include "ludora/look/text/LDTextLog.h"
#include "ludora/look/text/LDTypographicLayout.h"

#include <algorithm>
#include <cmath>

namespace ludora {

LDTypelineRenderer::LDTypelineRenderer() = default;

void LDTypelineRenderer::invalidateTextLayout() {
    _textLayout = nullptr;
}

void LDTypelineRenderer::setAttributedText(const Ref<SysAttributedString>& text) {
    // Equal text keeps the layout, so setting the same string again costs no new line breaking.
    if (text == _attributedText || (text && _attributedText && text->isEqual(*_attributedText)))
        return;
    // The copy keeps a caller's later edits to a mutable string from changing the text behind a
    // finished layout.
    _attributedText = text ? text->copy() : nullptr;
    invalidateTextLayout();
}

void LDTypelineRenderer::setBounds(const DwRect& bounds) {
    if (bounds == _bounds)
        return;
    _bounds = bounds;
    invalidateTextLayout();
}

void LDTypelineRenderer::setContentPath(Ref<const DwPath> path) {
    // Paths are compared by identity, unlike text and bounds: an equal shape in a new object still
    // drops the layout.
    if (path == _contentPath)
        return;
    _contentPath = std::move(path);
    invalidateTextLayout();
}

std::size_t LDTypelineRenderer::actualLineCount() {
    return textLayout()->lines().size();
}

Ref<LDTextLayout> LDTypelineRenderer::makeTextLayout() const {
    if (_shouldSizeToTextImageBounds)
        return make<LDTextImageLayout>();
    return make<LDTypographicLayout>();
}

Ref<LDTextLayout> LDTypelineRenderer::textLayout() {
    if (_textLayout)
        return _textLayout;
    // Held at once: measuring below asks for the current layout and must find this one.
    Ref<LDTextLayout> layout = _textLayout = makeTextLayout();
    layout->setAttributedString(_attributedText);
    // Negative limits become 0, which layouts read as no limit, instead of wrapping to a huge
    // unsigned number.
    layout->setNumberOfLines(std::uint32_t(std::max(_numberOfLines, 0)));
    layout->setLeading(_leading);
    // With a path the shape decides where lines go, so no measuring and no frame are needed.
    if (_contentPath) {
        layout->setPath(_contentPath);
        return layout;
    }
    // Measuring lays the lines out for the bounds; the second frame changes only where drawing
    // starts (the layout keeps its lines).
    DwRect text = textRectForBoundsLimitedToNumberOfLines(_bounds, _numberOfLines);
    // Takes the full width of the bounds but only the measured height, so the first line starts at
    // the top of a box that fits the text.
    layout->setFrame({text.origin.x, text.origin.y, _bounds.size.width, text.size.height});
    return layout;
}

Ref<LDTextLayout> LDTypelineRenderer::textLayoutForStringWithConstraints(const Ref<SysAttributedString>& string,
                                                                         DwSize size) {
    // Made afresh and never stored in _textLayout, so other strings and sizes can be measured
    // without disturbing what will be drawn.
    Ref<LDTextLayout> layout = makeTextLayout();
    layout->setAttributedString(string);
    layout->setNumberOfLines(std::uint32_t(std::max(_numberOfLines, 0)));
    layout->setLeading(_leading);
    layout->setFrame({0, 0, size.width, size.height});
    layout->setPath(_contentPath);
    return layout;
}

DwSize LDTypelineRenderer::suggestFrameSizeForStringWithConstraintsFitsRange(const Ref<SysAttributedString>& string,
                                                                             DwSize size, TyRange* range) {
    return textLayoutForStringWithConstraints(string, size)->suggestFrameSizeFitsRange(range);
}

DwSize LDTypelineRenderer::suggestFrameSizeWithConstraintsFitsRange(DwSize size, TyRange* range) {
    return suggestFrameSizeForStringWithConstraintsFitsRange(_attributedText, size, range);
}

Ref<SysMutableAttributedString> LDTypelineRenderer::stringWithTyFont(const Ref<SysAttributedString>& string,
                                                                     const Ref<TyFont>& font) {
    // A null string gives an empty result rather than null.
    auto result = string ? string->mutableCopy() : make<SysMutableAttributedString>();
    TyRange all{0, result->length()};
    result->removeAttribute(TyFontAttributeName, all);
    result->addAttribute(TyFontAttributeName, font, all);
    return result;
}

SysValue LDTypelineRenderer::overallAttributeForString(std::string_view key, const Ref<SysAttributedString>& string) {
    // Index 0 exists only in a string that isn't empty, hence the check on the length.
    if (!string || string->length() == 0)
        return {};
    return string->attributeAtIndex(key, 0);
}

namespace {

Ref<TyFont> overallFont(const Ref<SysAttributedString>& string) {
    return LDTypelineRenderer::overallAttributeForString(TyFontAttributeName, string).object<TyFont>();
}

} // namespace

// Adds the ascender of the first character's font to the top of the text: a top of 4 and an
// ascender of 12.5 give 16.5. Without a font it is the top alone. May build the layout.
float LDTypelineRenderer::baselineYOffset() {
    DwRect text = textRectForBoundsLimitedToNumberOfLines(_bounds, _numberOfLines);
    Ref<TyFont> font = overallFont(_attributedText);
    return float(text.minY()) + (font ? float(font->ascender()) : 0.0f);
}

float LDTypelineRenderer::lineImageHeightForAttributedString(const Ref<SysAttributedString>& string) {
    Ref<TyLine> line = TyLine::createWithAttributedString(string);
    if (!line)
        return 0;
    return std::ceil(float(line->imageBounds().size.height));
}

// Sets the whole string as one line without wrapping, so the tallest run decides. Leading is not
// included, and a line that can't be made counts as 0.
float LDTypelineRenderer::lineHeightForAttributedString(const Ref<SysAttributedString>& string) {
    if (_shouldSizeToTextImageBounds)
        return std::ceil(lineImageHeightForAttributedString(string));
    Ref<TyLine> line = TyLine::createWithAttributedString(string);
    if (!line)
        return 0;
    return std::ceil(float(line->ascent() + line->descent()));
}

// Measures the held text's characters in this font alone, with their other attributes left out.
// Without text it falls back to the font's own metrics, leading included and not rounded: 10 -
// (-3) + 1 = 14.
float LDTypelineRenderer::lineHeightForFont(const Ref<TyFont>& font) {
    if (!_attributedText) {
        LD_TEXT_LOG(LDLogBitDefault, "warning: the text isn't set!");
        return font ? float(font->ascender() - font->descender() + font->leading()) : 0.0f;
    }
    SysAttributes attributes;
    if (font)
        attributes[std::string(TyFontAttributeName)] = font;
    return lineHeightForAttributedString(make<SysAttributedString>(_attributedText->string(), attributes));
}

DwRect LDTypelineRenderer::textRectForBoundsLimitedToNumberOfLines(const DwRect& bounds, std::int32_t lines) {
    // While textLayout is still measuring, this returns the layout it has just stored; without
    // that early store the two methods would call each other without end.
    Ref<LDTextLayout> layout = textLayout();
    if (_contentPath) {
        DwRect shape = bounds.intersection(_contentPath->boundingBox());
        const std::vector<Ref<TyLine>>& laidOut = layout->lines();
        std::size_t count = laidOut.size();
        if (lines > 0)
            count = std::min<std::size_t>(count, std::size_t(lines));
        float height = 0;
        // Each line takes the larger of its own leading and the renderer's. Ascent 10, descent 3
        // and leading 1 with a renderer leading of 2 make 15 a line, so two lines are 30 high.
        for (std::size_t i = 0; i < count; ++i)
            height +=
                float(laidOut[i]->ascent() + laidOut[i]->descent()) + std::max(float(laidOut[i]->leading()), _leading);
        return DwRect(shape.origin.x, shape.origin.y, shape.size.width, height).integral();
    }
    // The line limit here is the one the layout was given when made; `lines` counts only for a
    // path.
    layout->setFrame(bounds);
    DwSize size = layout->suggestFrameSizeFitsRange(nullptr);
    // Made integral last, so a fractional origin or size can't leave part of the text outside the
    // rectangle.
    return DwRect(bounds.origin.x, bounds.origin.y, size.width, size.height).integral();
}

} // namespace ludora
