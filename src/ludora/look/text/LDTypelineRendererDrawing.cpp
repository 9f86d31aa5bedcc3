/*
 * Draws the laid-out lines of the renderer's text into a context, run by run, with shadows, run
 * colours and a truncation token on the last line drawn. drawInContext prepares the axes and the
 * base colour, then _drawInContextDrawEmoji takes lines and origins from textLayout() and hands
 * the runs to drawRun. When a token applies, truncatedLastLine sets the last line anew, and the
 * text layer asks for the token's run through LDLineCreateTruncationTokenCallback. The context's
 * colour is shared state that one run leaves to the next, so the order of runs matters.
 */
#include "ludora/look/text/LDTypelineRenderer.h"

#include "ludora/host/base/SysLocale.h"
#include "ludora/host/draw/DwContext.h"
#include "ludora/host/text/SysSizeValue.h"
#include "ludora/host/text/TyParagraphStyle.h"
#include "ludora/look/text/LDStringAttributes.h"

namespace ludora {

namespace {

constexpr std::string_view colourEmojiFace = "VantorColorEmoji";

/// How far across the box the last line sits: the style's alignment, the writing direction aside.
double flushFactorAt(const SysAttributedString& text, std::size_t index) {
    // An index at or past the end, as with empty text, has no style to read and counts as flush
    // left.
    if (index >= text.length())
        return 0;
    auto style = text.attributeAtIndex(TyParagraphStyleAttributeName, index).object<TyParagraphStyle>();
    if (!style)
        return 0;
    switch (style->alignment()) {
    case TyTextAlignment::right:
        return 1;
    case TyTextAlignment::centered:
        return 0.5;
    default:
        return 0;
    }
}

template <class T> Ref<T> objectAttribute(const SysAttributes& attributes, std::string_view key) {
    auto found = attributes.find(key);
    return found == attributes.end() ? nullptr : found->second.object<T>();
}

} // namespace

void LDTypelineRenderer::drawInContext(DwContext& context) {
    context.saveState();
    // The measured text block is centred and only its vertical offset is used. The shift comes
    // before the flip below, so it is counted in the unflipped axes.
    if (_baselineAdjustment == 1) {
        DwSize size = suggestFrameSizeWithConstraintsFitsRange(_bounds.size, nullptr);
        DwRect centred = _bounds.centeringVertically(DwRect(0, 0, size.width, size.height));
        context.translate(0, centred.origin.y);
    }
    // Text is set upwards from the bottom of the bounds.
    context.translate(0, _bounds.size.height);
    // The move must come before the flip: a text position y then lands at height - y, so in bounds
    // 100 high, y 0 lands at 100 and y 100 at 0.
    context.scaleBy(1, -1);
    // Brings the top of the path to the top of the bounds. With a bounds maxY of 100 and a path
    // maxY of 80, the text moves up by 20.
    if (_contentPath)
        context.translate(0, _bounds.maxY() - _contentPath->boundingBox().maxY());
    if (_textColor)
        context.setColor(_textColor->dwColor());
    _drawInContextDrawEmoji(context, _shouldDrawEmoji);
    context.restoreState();
}

void LDTypelineRenderer::_drawInContextDrawEmoji(DwContext& context, bool drawEmoji) {
    Ref<LDTextLayout> layout = textLayout();
    DwRect box = layout->path() ? layout->path()->controlPointBoundingBox().integral() : layout->frame();
    const std::vector<Ref<TyLine>>& lines = layout->lines();
    const std::vector<DwPoint>& origins = layout->lineOrigins();
    // The two lists can differ in length: LDTypographicLayout answers one origin even when it has
    // no lines. The smaller count keeps both indexes in range.
    std::size_t count = std::min(lines.size(), origins.size());
    if (_numberOfLines > 0)
        count = std::min<std::size_t>(count, std::size_t(_numberOfLines));
    if (count == 0 || !_attributedText)
        return;
    // Stays null when the renderer has no symbol; then only a symbol carried by the text itself
    // can cause truncation.
    SysValue symbol;
    if (_truncationSymbol)
        symbol =
            _shouldQuoteText ? *_truncationSymbol + SysLocale::current()->quotationEndDelimiter() : *_truncationSymbol;

    for (std::size_t i = 0; i < count; ++i) {
        Ref<TyLine> line = lines[i];
        DwPoint origin = origins[i];
        TyRange range = line->stringRange();
        // The symbol is read at the last character of the line. An empty line has none, and a
        // range running past the text would be read out of bounds, so both are drawn as they are.
        if (range.length >= 1 && range.end() <= _attributedText->length()) {
            SysValue own = _attributedText->attributeAtIndex(LDStringAttributeTruncationSymbol, range.end() - 1);
            const SysValue& token = own.isNull() ? symbol : own;
            // Only the last line drawn is replaced, and the test does not ask whether more text
            // follows it.
            if (i == count - 1 && !token.isNull())
                line = truncatedLastLine(line, token, box, origin);
        }
        // Worked out after the truncation, which may have moved origin.x.
        DwPoint position{origin.x, origin.y + box.minY()};
        for (const Ref<TyRun>& run : line->glyphRuns()) {
            if (!drawEmoji && run->fontName() == colourEmojiFace)
                continue; // no glyphs and no shadow; the room stays
            drawRun(context, *run, position);
        }
    }
}

// Sets everything from the start of the line to the end of the text as one long line, then cuts
// that to the box width. For a line starting at 40 in a text of 100 characters, the remaining 60
// are set. `origin` changes only on success; on failure the line comes back as it was.
Ref<TyLine> LDTypelineRenderer::truncatedLastLine(const Ref<TyLine>& line, const SysValue& token, const DwRect& box,
                                                  DwPoint& origin) {
    std::size_t start = line->stringRange().location;
    Ref<SysAttributedString> rest =
        _attributedText->attributedSubstringFromRange({start, _attributedText->length() - start});
    Ref<TyLine> whole = TyLine::createWithAttributedString(rest);
    if (!whole)
        return line; // drawn uncut
    Ref<TyLine> cut =
        whole->truncatedLine(box.size.width, LDLineCreateTruncationTokenCallback(self<LDTypelineRenderer>(), token));
    if (!cut)
        return line;
    // The cut line has a width of its own, so its x is found again from the alignment at its first
    // character; y stays.
    origin.x = box.origin.x + cut->penOffsetForFlush(flushFactorAt(*_attributedText, start), box.size.width);
    return cut;
}

void LDTypelineRenderer::drawRun(DwContext& context, const TyRun& run, DwPoint position) {
    const SysAttributes& attributes = run.attributes();
    Ref<SysColor> shadow = objectAttribute<SysColor>(attributes, LDStringAttributeShadowColor);
    if (!shadow)
        shadow = _shadowColor;
    // The shadow goes first so that the glyphs cover it, and the saved state keeps its offset and
    // colour away from them.
    if (shadow) {
        auto ownOffset = objectAttribute<SysSizeValue>(attributes, LDStringAttributeShadowOffset);
        DwSize offset = ownOffset ? ownOffset->sizeValue() : _shadowOffset;
        context.saveState();
        // The axes are flipped here, so the height is negated: an offset height of 2 moves the
        // shadow 2 down.
        context.translate(offset.width, -offset.height);
        context.setColor(shadow->dwColor());
        run.drawInContext(context, position);
        context.restoreState();
    }
    // A run's own colour stays for the runs after it in this drawing.
    if (auto foreground = objectAttribute<SysColor>(attributes, LDStringAttributeForegroundColor))
        context.setColor(foreground->dwColor());
    run.drawInContext(context, position);
}

// Answers the run shown in place of the removed text, or null for no token. It checks where the
// cut falls, picks the symbol, sets it as a line of its own and takes that line's first run.
Ref<TyRun> LDTypelineRenderer::truncateLineRemovingStringRangeRunAttributesTruncationSymbol(
    const TyLine& line, TyRange removed, const SysAttributes& runAttributes, const SysValue& symbol) {
    const Ref<SysAttributedString>& text = line.attributedString();
    if (!text || removed.location >= text->length())
        return nullptr;
    // The search keeps to the line's range only if that lies within the text and holds the cut;
    // otherwise it covers the whole text.
    TyRange within = line.stringRange();
    if (within.end() > text->length() || !within.contains(removed.location))
        within = {0, text->length()};
    TyRange cluster;
    text->attributeAtIndex(LDStringAttributeTruncationSymbol, removed.location, &cluster, within);
    // For a cut at 20, a stretch from 12 passes and one from 20 does not. A cut at 0 gives no
    // token either, since no stretch can begin before it.
    if (cluster.location >= removed.location)
        return nullptr; // cut where a stretch of another symbol begins: no token
    // A symbol among the run's attributes wins over the one passed in.
    SysValue chosen = symbol;
    if (auto found = runAttributes.find(LDStringAttributeTruncationSymbol); found != runAttributes.end())
        chosen = found->second;
    // A plain string takes on the attributes of the run at the cut, while an attributed string
    // keeps its own.
    Ref<SysAttributedString> token;
    if (const std::string* plain = chosen.string())
        token = make<SysAttributedString>(*plain, runAttributes);
    else
        token = chosen.object<SysAttributedString>();
    if (!token)
        return nullptr;
    Ref<TyLine> tokenLine = TyLine::createWithAttributedString(token);
    if (!tokenLine || tokenLine->glyphRuns().empty())
        return nullptr;
    return tokenLine->glyphRuns().front();
}

// The callback holds its own reference to the renderer and its own copy of the token, so both last
// as long as it does.
TyTruncationTokenCallback LDLineCreateTruncationTokenCallback(const Ref<LDTypelineRenderer>& renderer, SysValue token) {
    return [renderer, token](const TyLine& line, TyRange removed, const SysAttributes& attributes) -> Ref<TyRun> {
        if (!renderer)
            return nullptr;
        return renderer->truncateLineRemovingStringRangeRunAttributesTruncationSymbol(line, removed, attributes, token);
    };
}

} // namespace ludora
