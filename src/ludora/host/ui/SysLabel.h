#pragma once

#include "ludora/host/text/SysStringDrawing.h"
#include "ludora/host/ui/SysView.h"

#include <optional>
#include <string>

namespace ludora {

class SysColor;
class TyLayout;

/// Read-only text in one font and colour: one line or several, aligned, cut at the tail or wrapped,
/// with a shadow, shrinking to fit its width when asked. The text is centred vertically in the
/// bounds. Every setter is virtual and asks for drawing; the defaults are set directly, so a
/// subclass's setters see only what callers set. Takes no touches unless switched on.
class SysLabel : public SysView {
public:
    SysLabel();
    explicit SysLabel(const DwRect& frame);

    const std::optional<std::string>& text() const { return _text; }
    virtual void setText(std::optional<std::string> text);
    /// The system font at 17 points unless set; setting none restores it.
    const Ref<SysFont>& font() const { return _font; }
    virtual void setFont(Ref<SysFont> font);
    /// Black unless set; may be a pattern colour.
    const Ref<SysColor>& textColor() const { return _textColor; }
    virtual void setTextColor(Ref<SysColor> color);
    /// Used instead of the text colour while highlighted, when set.
    const Ref<SysColor>& highlightedTextColor() const { return _highlightedTextColor; }
    virtual void setHighlightedTextColor(Ref<SysColor> color);
    /// No shadow while none.
    const Ref<SysColor>& shadowColor() const { return _shadowColor; }
    virtual void setShadowColor(Ref<SysColor> color);
    /// Positive height is downwards; (0, -1) unless set.
    DwSize shadowOffset() const { return _shadowOffset; }
    virtual void setShadowOffset(DwSize offset);
    SysTextAlignment textAlignment() const { return _alignment; }
    virtual void setTextAlignment(SysTextAlignment alignment);
    /// Tail truncation unless set. With more than one line, the truncating modes wrap at words and
    /// cut the last line that fits.
    TyLineBreakMode lineBreakMode() const { return _lineBreakMode; }
    virtual void setLineBreakMode(TyLineBreakMode mode);
    /// 1 unless set; 0 for as many as the bounds take.
    int numberOfLines() const { return _numberOfLines; }
    virtual void setNumberOfLines(int lines);
    /// On one line only: the font shrinks as far as the minimum size to fit the width.
    bool adjustsFontSizeToFitWidth() const { return _adjustsFontSize; }
    virtual void setAdjustsFontSizeToFitWidth(bool adjusts);
    double minimumFontSize() const { return _minimumFontSize; }
    virtual void setMinimumFontSize(double size);
    /// Where a shrunk line sits against the line of the full size.
    SysBaselineAdjustment baselineAdjustment() const { return _baselineAdjustment; }
    virtual void setBaselineAdjustment(SysBaselineAdjustment adjustment);
    /// Extra points between lines.
    int lineSpacing() const { return _lineSpacing; }
    virtual void setLineSpacing(int spacing);
    bool isHighlighted() const { return _highlighted; }
    virtual void setHighlighted(bool highlighted);
    /// A disabled label draws its text at half strength.
    bool isEnabled() const { return _enabled; }
    virtual void setEnabled(bool enabled);

    /// Where the text goes within `bounds`, at most `lines` lines (0: no limit), from the bounds' top
    /// left and no wider than them.
    virtual DwRect textRectForBoundsLimitedToNumberOfLines(const DwRect& bounds, int lines) const;
    /// Draws the text, centred vertically in `rect`.
    virtual void drawTextInRect(const DwRect& rect);
    void drawRect(const DwRect& rect) override;
    /// One line: the whole text's size; several: the text wrapped within the width (none for 0 or less).
    DwSize sizeThatFits(DwSize size) const override;

    std::string accessibilityLabel() const override;
    bool isAccessibilityElement() const override { return true; }
    unsigned accessibilityTraits() const override {
        return SysView::accessibilityTraits() | SysAccessibilityTraitStaticText;
    }

private:
    /// The layout of the text in `width` and `height` within the line limit.
    Ref<TyLayout> layoutFor(double width, double height, int lines, const Ref<SysFont>& font) const;
    /// The font that fits one line into `width`.
    Ref<SysFont> fittedFont(double width) const;
    Ref<SysColor> drawingColor() const;
    void changed();

    std::optional<std::string> _text;
    Ref<SysFont> _font;
    Ref<SysColor> _textColor, _highlightedTextColor, _shadowColor;
    DwSize _shadowOffset{0, -1};
    SysTextAlignment _alignment = SysTextAlignment::left;
    TyLineBreakMode _lineBreakMode = TyLineBreakMode::truncateTail;
    int _numberOfLines = 1;
    bool _adjustsFontSize = false;
    double _minimumFontSize = 0;
    SysBaselineAdjustment _baselineAdjustment = SysBaselineAdjustment::alignBaselines;
    int _lineSpacing = 0;
    bool _highlighted = false;
    bool _enabled = true;
};

} // namespace ludora
