#pragma once

#include "ludora/host/draw/SysColor.h"
#include "ludora/host/text/SysMutableAttributedString.h"
#include "ludora/host/text/TyFont.h"
#include "ludora/look/text/LDTextLayout.h"

#include <cstdint>
#include <optional>
#include <string>

namespace ludora {

class DwContext;

/// The toolkit's text engine: one attributed string laid out in its bounds (or in a path) and drawn
/// into a context. Beyond plain drawing it shrinks the font until the text fits without splitting a
/// word or leaving one character alone on the last line, cuts the last visible line with a token that
/// may differ from stretch to stretch, draws a shadow under every run from the run's attributes or its
/// own defaults, can leave colour emoji out, and can stack lines by their ink. Main thread.
///
/// The layout is kept until the text, the bounds or the path change (or `invalidateTextLayout`); the
/// other settings are read when a layout is made, so owners invalidate after changing them.
class LDTypelineRenderer : public SysObject {
public:
    /// Emoji drawn, shadow offset (0, 1); everything else 0, no or none.
    LDTypelineRenderer();

    void invalidateTextLayout();

    const Ref<SysAttributedString>& attributedText() const { return _attributedText; }
    /// Keeps a copy; a text unequal to the held one (attributes included) drops the layout.
    void setAttributedText(const Ref<SysAttributedString>& text);
    const DwRect& bounds() const { return _bounds; }
    void setBounds(const DwRect& bounds);
    const Ref<const DwPath>& contentPath() const { return _contentPath; }
    /// Lays the text out in this shape (in the y-up space the text is set in) instead of the bounds;
    /// another path object drops the layout.
    void setContentPath(Ref<const DwPath> path);

    /// The line count of the current layout.
    std::size_t actualLineCount();
    /// Whether layouts stack lines by their ink (LDTextImageLayout) instead of their typographic bounds.
    bool usesTextImageLayout() const { return _shouldSizeToTextImageBounds; }
    /// A new layout of the class the renderer uses.
    Ref<LDTextLayout> makeTextLayout() const;
    /// The current layout, made on first use after an invalidation.
    Ref<LDTextLayout> textLayout();
    void setTextLayout(Ref<LDTextLayout> layout) { _textLayout = std::move(layout); }
    /// A fresh layout, not kept: the renderer's line limit, leading and path, the frame (0, 0, size).
    Ref<LDTextLayout> textLayoutForStringWithConstraints(const Ref<SysAttributedString>& string, DwSize size);
    DwSize suggestFrameSizeForStringWithConstraintsFitsRange(const Ref<SysAttributedString>& string, DwSize size,
                                                             TyRange* range);
    DwSize suggestFrameSizeWithConstraintsFitsRange(DwSize size, TyRange* range);

    /// A copy of the string in `font` throughout.
    static Ref<SysMutableAttributedString> stringWithTyFont(const Ref<SysAttributedString>& string,
                                                            const Ref<TyFont>& font);
    /// The value of `key` in the string's first stretch; null when it lacks it or is empty.
    static SysValue overallAttributeForString(std::string_view key, const Ref<SysAttributedString>& string);

    /// The font size at which the string fits the rectangle's size; 0 when fitting is off or there is no
    /// string. Only reported: nothing is changed.
    float calculatedFontSizeForStringBounds(const Ref<SysAttributedString>& string, const DwRect& bounds);
    /// Where the first baseline lies below the top of the bounds.
    float baselineYOffset();
    float lineHeightForFont(const Ref<TyFont>& font);
    float lineImageHeightForAttributedString(const Ref<SysAttributedString>& string);
    float lineHeightForAttributedString(const Ref<SysAttributedString>& string);
    /// The rectangle the text fills within `bounds`, made integral.
    DwRect textRectForBoundsLimitedToNumberOfLines(const DwRect& bounds, std::int32_t lines);

    /// The token run where `line` is cut at `removed`; null for a cut without a token. `symbol` (a
    /// string or an attributed string) is the token unless the text at the cut names its own.
    Ref<TyRun> truncateLineRemovingStringRangeRunAttributesTruncationSymbol(const TyLine& line, TyRange removed,
                                                                            const SysAttributes& runAttributes,
                                                                            const SysValue& symbol);

    /// Draws the text in its bounds (y down), in `textColor` when set.
    void drawInContext(DwContext& context);
    /// The lines and runs of `drawInContext`, in a y-up space; emoji runs only when `drawEmoji`.
    void _drawInContextDrawEmoji(DwContext& context, bool drawEmoji);

    float leading() const { return _leading; }
    void setLeading(float leading) { _leading = leading; }
    bool shouldQuoteText() const { return _shouldQuoteText; }
    /// The truncation symbol gets the locale's closing quotation mark when drawn.
    void setShouldQuoteText(bool quote) { _shouldQuoteText = quote; }
    bool shouldDrawEmoji() const { return _shouldDrawEmoji; }
    void setShouldDrawEmoji(bool draw) { _shouldDrawEmoji = draw; }
    bool shouldSizeToTextImageBounds() const { return _shouldSizeToTextImageBounds; }
    void setShouldSizeToTextImageBounds(bool ink) { _shouldSizeToTextImageBounds = ink; }
    /// Kept for the attributed-string drawing, which sets and reads it.
    bool hasTruncationClusters() const { return _hasTruncationClusters; }
    void setHasTruncationClusters(bool clusters) { _hasTruncationClusters = clusters; }
    bool adjustsFontSizeToFitWidth() const { return _adjustsFontSizeToFitWidth; }
    void setAdjustsFontSizeToFitWidth(bool adjusts) { _adjustsFontSizeToFitWidth = adjusts; }
    const std::optional<std::string>& truncationSymbol() const { return _truncationSymbol; }
    void setTruncationSymbol(std::optional<std::string> symbol) { _truncationSymbol = std::move(symbol); }
    std::int32_t numberOfLines() const { return _numberOfLines; }
    void setNumberOfLines(std::int32_t lines) { _numberOfLines = lines; }
    float minimumFontSize() const { return _minimumFontSize; }
    void setMinimumFontSize(float size) { _minimumFontSize = size; }
    /// 1 centres the text vertically in the bounds; any other value keeps it at the top.
    std::int32_t baselineAdjustment() const { return _baselineAdjustment; }
    void setBaselineAdjustment(std::int32_t adjustment) { _baselineAdjustment = adjustment; }
    const Ref<SysColor>& textColor() const { return _textColor; }
    void setTextColor(Ref<SysColor> color) { _textColor = std::move(color); }
    const Ref<SysColor>& shadowColor() const { return _shadowColor; }
    void setShadowColor(Ref<SysColor> color) { _shadowColor = std::move(color); }
    DwSize shadowOffset() const { return _shadowOffset; }
    void setShadowOffset(DwSize offset) { _shadowOffset = offset; }

private:
    float fittedSizeOfOneLine(const Ref<SysAttributedString>& string, const DwRect& bounds, float size);
    float fittedSizeOfLines(Ref<SysAttributedString> string, Ref<TyFont> font, const DwRect& bounds, float size);
    Ref<TyLine> truncatedLastLine(const Ref<TyLine>& line, const SysValue& token, const DwRect& box, DwPoint& origin);
    void drawRun(DwContext& context, const TyRun& run, DwPoint position);

    Ref<SysAttributedString> _attributedText;
    Ref<LDTextLayout> _textLayout;
    Ref<const DwPath> _contentPath;
    float _leading = 0;
    bool _shouldQuoteText = false;
    bool _shouldDrawEmoji = true;
    bool _shouldSizeToTextImageBounds = false;
    bool _hasTruncationClusters = false;
    bool _adjustsFontSizeToFitWidth = false;
    std::optional<std::string> _truncationSymbol;
    std::int32_t _numberOfLines = 0;
    float _minimumFontSize = 0;
    std::int32_t _baselineAdjustment = 0;
    Ref<SysColor> _textColor;
    Ref<SysColor> _shadowColor;
    DwSize _shadowOffset{0, 1};
    DwRect _bounds;
};

/// The token callback handed to the text layer's end truncation: asks `renderer` for the token run
/// at the cut, with `token` as the default symbol. Holds the renderer while it lives.
TyTruncationTokenCallback LDLineCreateTruncationTokenCallback(const Ref<LDTypelineRenderer>& renderer, SysValue token);

} // namespace ludora
