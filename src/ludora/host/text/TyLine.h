#pragma once

#include "ludora/host/text/TyRun.h"

#include <functional>
#include <vector>

namespace ludora {

class TyLine;

/// Asked for the token that ends a line cut at its end: the line being cut, the characters to be
/// removed, and the attributes of the text at the cut. Answers one run, or null for a cut without a token.
using TyTruncationTokenCallback =
    std::function<Ref<TyRun>(const TyLine& line, TyRange removed, const SysAttributes& attributesAtCut)>;

/// One line of text, set on one baseline. Geometry is in points, y up, from the left end of the
/// baseline. Immutable; use it on the thread that made it.
class TyLine : public SysObject {
public:
    struct Impl;
    explicit TyLine(std::unique_ptr<Impl> impl);
    ~TyLine() override;

    /// All of a string on one line, whatever its width (line breaks in it are shown, not broken at).
    /// Null for a null string.
    static Ref<TyLine> createWithAttributedString(const Ref<SysAttributedString>& string);

    /// The characters of the text it holds, its trailing line break included.
    TyRange stringRange() const;
    /// The advance of the whole line.
    double width() const;
    double ascent() const;
    /// Below the baseline, positive.
    double descent() const;
    double leading() const;
    /// The ink of its glyphs: y is the bottom of the ink, negative below the baseline; empty when
    /// nothing is inked.
    DwRect imageBounds() const;
    /// Where the line starts so that it sits `flushFactor` (0 left, 0.5 centred, 1 right) of the way
    /// across `flushWidth`, its trailing white space left out.
    double penOffsetForFlush(double flushFactor, double flushWidth) const;

    const std::vector<Ref<TyRun>>& glyphRuns() const;
    std::size_t glyphCount() const;
    /// The text the line was made of.
    const Ref<SysAttributedString>& attributedString() const;

    /// The line cut at its end to fit `width`, the token from `token` after what is kept (on its left
    /// when the text runs right to left). A line that fits is answered as it is, without a token.
    Ref<TyLine> truncatedLine(double width, const TyTruncationTokenCallback& token) const;

    /// Draws every run (see TyRun::drawInContext).
    void drawInContext(DwContext& context, DwPoint origin) const;

    Impl& impl() const { return *_impl; }

private:
    std::unique_ptr<Impl> _impl;
};

} // namespace ludora
