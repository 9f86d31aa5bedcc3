/*
 * Holds one line of glyph runs with its measurements, and can make a shortened copy that ends in a
 * token. The measurements are read from Impl as they were stored. truncatedLine builds trial lines
 * from the source string, picks the longest that fits together with its token, and joins the runs
 * of both into a new line, leaving this one unchanged.
 */
#include "ludora/host/text/TyLine.h"

#include "ludora/host/text/TyAttributedPango.h"
#include "ludora/host/text/TyTextAnalysis.h"

#include <algorithm>

namespace ludora {

TyLine::TyLine(std::unique_ptr<Impl> impl)
    : _impl(std::move(impl)) {}

TyLine::~TyLine() = default;

Ref<TyLine> TyLine::createWithAttributedString(const Ref<SysAttributedString>& string) {
    if (!string)
        return nullptr;
    return TyCreateLineOfRange(string, {0, string->length()});
}

TyRange TyLine::stringRange() const {
    return _impl->range;
}
double TyLine::width() const {
    return _impl->width;
}
double TyLine::ascent() const {
    return _impl->ascent;
}
double TyLine::descent() const {
    return _impl->descent;
}
double TyLine::leading() const {
    return _impl->leading;
}
DwRect TyLine::imageBounds() const {
    return _impl->ink;
}
const std::vector<Ref<TyRun>>& TyLine::glyphRuns() const {
    return _impl->runs;
}
const Ref<SysAttributedString>& TyLine::attributedString() const {
    return _impl->source;
}

std::size_t TyLine::glyphCount() const {
    std::size_t count = 0;
    for (const Ref<TyRun>& run : _impl->runs)
        count += run->glyphCount();
    return count;
}

// Trailing blanks do not count: with width 64, 4 of it blank, and a flush width of 100, the room
// is 40, and a factor of 0.5 gives 20. A line that is too wide gives 0, as does a width that is
// unlimited or NaN.
double TyLine::penOffsetForFlush(double flushFactor, double flushWidth) const {
    if (!(flushWidth < TyLargestBox))
        return 0;
    double room = flushWidth - (_impl->width - _impl->trailingWhitespace);
    return std::max(0.0, room * std::clamp(flushFactor, 0.0, 1.0));
}

namespace {

bool isLineBreak(const std::string& character) {
    return character == "\n" || character == "\r" || character == "\u2028" || character == "\u2029";
}

/// Positions where the text of `range` may be cut (between clusters), ascending, the start included.
std::vector<std::size_t> cutPositions(const SysAttributedString& source, TyRange range) {
    std::string text = source.substring(range);
    // Pango fills one entry more than there are characters, for the position at the end.
    std::vector<PangoLogAttr> attrs(range.length + 1);
    pango_get_log_attrs(text.data(), int(text.size()), -1, pango_language_get_default(), attrs.data(),
                        int(attrs.size()));
    std::vector<std::size_t> cuts;
    // The end is not offered as a cut, and an empty range gives no cuts at all.
    for (std::size_t i = 0; i < range.length; ++i)
        if (i == 0 || attrs[i].is_cursor_position)
            cuts.push_back(range.location + i);
    return cuts;
}

} // namespace

// A line that already fits, or has no source string, is returned itself, not as a copy. That needs
// the line to be owned by a Ref.
Ref<TyLine> TyLine::truncatedLine(double width, const TyTruncationTokenCallback& token) const {
    if (_impl->width - _impl->trailingWhitespace <= width + 0.001 || !_impl->source)
        return std::static_pointer_cast<TyLine>(std::const_pointer_cast<SysObject>(shared_from_this()));
    const SysAttributedString& source = *_impl->source;
    std::size_t start = _impl->range.location, end = _impl->range.end();
    // Line breaks at the end are removed first, so that none is kept in front of the token.
    while (end > start && isLineBreak(source.substring({end - 1, 1})))
        --end;
    std::vector<std::size_t> cuts = cutPositions(source, {start, end - start});
    if (cuts.empty())
        cuts.push_back(start);

    struct Trial {
        Ref<TyLine> kept;
        Ref<TyRun> token;
        bool fits = false;
    };
    // Builds the line for one cut, without the spaces before it, and asks for a token to match.
    // The callback runs once for each trial, so it must stand being called several times, with
    // different ranges.
    auto attempt = [&](std::size_t cut) {
        std::size_t kept = cut;
        while (kept > start && source.substring({kept - 1, 1}) == " ")
            --kept;
        Trial trial;
        trial.kept = TyCreateLineOfRange(_impl->source, {start, kept - start});
        static const auto* none = new SysAttributes;
        const SysAttributes& atCut = kept < source.length() ? source.attributesAtIndex(kept) : *none;
        if (token)
            trial.token = token(*this, {kept, _impl->range.end() - kept}, atCut);
        double total = (trial.kept ? trial.kept->width() : 0) + (trial.token ? trial.token->width() : 0);
        trial.fits = total <= width + 0.001;
        return trial;
    };
    // The widest cut that fits, found by halving: what is kept only grows with the cut.
    std::size_t low = 0, high = cuts.size();
    // The first cut keeps no text. If even that does not fit, it is still the result: the token
    // alone, wider than `width`.
    Trial best = attempt(cuts[0]);
    if (best.fits) {
        while (high - low > 1) {
            std::size_t mid = (low + high) / 2;
            Trial trial = attempt(cuts[mid]);
            if (trial.fits)
                low = mid, best = std::move(trial);
            else
                high = mid;
        }
    }
    std::vector<Ref<TyRun>> runs = best.kept ? best.kept->glyphRuns() : std::vector<Ref<TyRun>>();
    // The token goes where the text ends: on the left of a line that runs right to left.
    if (best.token && TyIsNaturallyRightToLeft(source.substring({start, end - start})))
        runs.insert(runs.begin(), best.token);
    else if (best.token)
        runs.push_back(best.token);
    // Covers only the source characters kept; the token adds nothing to it.
    TyRange keptRange = best.kept ? best.kept->stringRange() : TyRange{start, 0};
    return TyMakeLineOfRuns(_impl->source, keptRange, runs);
}

void TyLine::drawInContext(DwContext& context, DwPoint origin) const {
    for (const Ref<TyRun>& run : _impl->runs)
        run->drawInContext(context, origin);
}

} // namespace ludora
