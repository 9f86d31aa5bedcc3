#pragma once

#include "ludora/host/base/SysObject.h"
#include "ludora/host/draw/DwGeometry.h"
#include "ludora/host/text/TyFont.h"
#include "ludora/host/text/TyParagraphStyle.h"
#include "ludora/host/text/TyRange.h"

#include <memory>
#include <string>
#include <vector>

namespace ludora {

class DwContext;

/// A piece of a line in one face.
struct TyLayoutRun {
    TyRange range;
    /// The face that draws it, after fallback, as the face table names it
    /// ("VantorColorEmoji" for colour emoji).
    std::string fontName;
    double x = 0, width = 0;
    bool rightToLeft = false;
};

/// One laid-out line; y down, relative to the layout's top left.
struct TyLayoutLine {
    TyRange range;
    DwRect frame;    ///< logical bounds
    double baseline; ///< y of the baseline
    double ascent, descent;
    std::vector<TyLayoutRun> runs;
};

/// Lays out plain text in one font: a line or a paragraph of a given width, with line
/// breaking, truncation, right-to-left and emoji text. Coordinates are in points, y down,
/// from the top left of the layout. Measures lazily and keeps the result until a setter
/// changes something, or until it is used on another thread. Use it on one thread at a time.
class TyLayout : public SysObject {
public:
    TyLayout(std::string text, Ref<TyFont> font);
    ~TyLayout() override;

    const std::string& text() const { return _text; }
    void setText(std::string text);
    void setFont(Ref<TyFont> font);
    /// The width lines break at; DwUnlimitedWidth (the default) for no limit.
    void setWidth(double width);
    /// Lines beyond the height are not laid out; the last kept line is truncated in the
    /// truncating modes. DwUnlimitedHeight (the default) for no limit.
    void setHeight(double height);
    /// 0 for no limit.
    void setMaximumNumberOfLines(int lines);
    void setAlignment(TyTextAlignment alignment);
    void setLineBreakMode(TyLineBreakMode mode);
    /// Extra space between lines, in points.
    void setLineSpacing(double spacing);
    /// What ends a line cut at its end ("…" unless set); may be empty.
    void setTruncationSymbol(std::string symbol);
    /// Whether drawing includes runs in the colour-emoji face (yes unless set); left out, they keep
    /// their room.
    void setDrawsEmoji(bool drawsEmoji) { _drawsEmoji = drawsEmoji; }

    /// The size of what is laid out: the widest line and the bottom of the last.
    DwSize size();
    double width() { return size().width; }
    /// Of the first line (0 when empty).
    double ascent();
    double descent();
    const std::vector<TyLayoutLine>& lines();
    bool isTruncated();
    /// The text as drawn (with the truncation symbol when cut).
    const std::string& displayedText();

    /// Draws the layout with its top left at `origin`, in the context's fill colour and
    /// through its alpha, operation, shadow and clip.
    void drawInContext(DwContext& context, DwPoint origin);

    struct Impl;

private:
    void invalidate();
    void layOut();

    std::string _text;
    Ref<TyFont> _font;
    double _width = DwUnlimitedWidth, _height = DwUnlimitedHeight, _lineSpacing = 0;
    int _maximumLines = 0;
    TyTextAlignment _alignment = TyTextAlignment::natural;
    TyLineBreakMode _mode = TyLineBreakMode::wordWrap;
    std::string _truncationSymbol = "\u2026";
    bool _drawsEmoji = true;
    std::unique_ptr<Impl> _impl;
};

} // namespace ludora
