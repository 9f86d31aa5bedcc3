#pragma once

// Pango's side of attributed text, for the text layer's own files. Not part of the public
// headers: it includes Pango's.

#include "ludora/host/text/SysAttributedString.h"
#include "ludora/host/text/TyFont.h"
#include "ludora/host/text/TyLine.h"
#include "ludora/host/text/TyPango.h"
#include "ludora/host/text/TyParagraphStyle.h"

namespace ludora {

struct TyRun::Impl {
    PangoFont* font = nullptr;
    PangoGlyphString* glyphs = nullptr;
    SysAttributes attributes;
    TyRange range;
    std::string fontName;
    double x = 0, width = 0, ascent = 0, descent = 0;
    DwRect ink;
    bool rightToLeft = false;

    Impl() = default;
    Impl(const Impl& other);
    Impl& operator=(const Impl&) = delete;
    ~Impl();
};

struct TyLine::Impl {
    Ref<SysAttributedString> source;
    TyRange range;
    std::vector<Ref<TyRun>> runs;
    double width = 0, ascent = 0, descent = 0, leading = 0, trailingWhitespace = 0;
    DwRect ink;
};

/// Where a Pango layout's text sits in an attributed string.
struct TyLayoutText {
    Ref<SysAttributedString> source;
    TyRange range;             ///< the characters laid out
    std::size_t byteStart = 0; ///< the byte of the source where the layout's text starts
    bool singleParagraph = false;

    /// The source's character of a byte of the layout's text.
    std::size_t indexOfLayoutByte(int byte) const;
};

/// A layout of the text's range with the source's faces, each stretch of attributes given its own
/// font attribute so that Pango's runs split wherever any attribute changes.
PangoLayout* TyCreateAttributedLayout(const TyLayoutText& text);

/// The text-layout font of attributes: the font key (a TyFont or a SysFont), else the system face at 12.
Ref<TyFont> TyFontOfAttributes(const SysAttributes& attributes);
/// The paragraph style of attributes; null when none.
Ref<TyParagraphStyle> TyParagraphStyleOfAttributes(const SysAttributes& attributes);

/// A line of a laid-out Pango line; `range` is the line's characters in the source.
Ref<TyLine> TyMakeLine(PangoLayoutLine* line, const TyLayoutText& text, TyRange range);
/// A line of runs already made, placed one after another.
Ref<TyLine> TyMakeLineOfRuns(const Ref<SysAttributedString>& source, TyRange range,
                             const std::vector<Ref<TyRun>>& runs);

/// Pango units of a length in points, kept within what Pango's integers hold ("no limit" included).
int TyPangoUnits(double points);
double TyPoints(int units);
/// The widest box a layout is given; anything wider lays out without a width limit.
inline constexpr double TyLargestBox = 1e6;

} // namespace ludora

namespace ludora {

/// All of `range` of the source on one line (line breaks shown, not broken at); ranges of the line
/// and its runs count in the source.
Ref<TyLine> TyCreateLineOfRange(const Ref<SysAttributedString>& source, TyRange range);

} // namespace ludora
