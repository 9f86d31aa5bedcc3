#pragma once

#include "ludora/host/text/SysMutableAttributedString.h"
#include "ludora/host/text/TyParagraphStyle.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/look/text/LDTypelineRenderer.h"

#include <optional>
#include <string>

namespace ludora {

/// A label that lays out, measures and draws through the toolkit's text renderer. It turns the host
/// label's settings into one styled text whose lines are all equally high, and adds what the host
/// label lacks: extra space between lines, plain text in the locale's quotation marks, drawing without
/// colour emoji, layout by ink, natural alignment, a truncation symbol and text in a path.
///
/// The built text is kept until a setting that changes it arrives; the last size request is answered
/// again while its constraints repeat. Main thread, like every view.
class LDLabel : public SysLabel {
public:
    LDLabel();
    explicit LDLabel(const DwRect& frame);

    // Settings the host label has, handed on to the renderer as well.
    void setText(std::optional<std::string> text) override;
    void setFont(Ref<SysFont> font) override;
    void setLineBreakMode(TyLineBreakMode mode) override;
    void setTextAlignment(SysTextAlignment alignment) override;
    void setTextColor(Ref<SysColor> color) override;
    void setShadowColor(Ref<SysColor> color) override;
    void setShadowOffset(DwSize offset) override;
    void setNumberOfLines(int lines) override;
    void setAdjustsFontSizeToFitWidth(bool adjusts) override;
    /// The renderer's; fitting never goes below it.
    float minimumFontSize() const { return _typelineRenderer->minimumFontSize(); }
    void setMinimumFontSize(double size) override;
    /// The renderer's.
    SysBaselineAdjustment baselineAdjustment() const {
        return SysBaselineAdjustment(_typelineRenderer->baselineAdjustment());
    }
    void setBaselineAdjustment(SysBaselineAdjustment adjustment) override;
    void setFrame(const DwRect& frame) override;
    void setBounds(const DwRect& bounds) override;

    /// Styled text of the caller's. Its runs win over the label's settings where they say something;
    /// the label's settings fill in the rest. It is not quoted. Setting plain text leaves it in place.
    const Ref<SysAttributedString>& attributedText() const { return _attributedText; }
    void setAttributedText(const Ref<SysAttributedString>& text);

    /// Extra points between lines.
    float leading() const { return _leading; }
    void setLeading(float leading);
    /// Plain text is shown in the locale's quotation marks.
    bool shouldQuoteText() const { return _shouldQuoteText; }
    void setShouldQuoteText(bool quote);
    /// On unless switched off.
    bool shouldDrawEmoji() const { return _shouldDrawEmoji; }
    void setShouldDrawEmoji(bool draw);
    /// Lines are stacked by their ink instead of their typographic bounds.
    bool shouldSizeToTextImageBounds() const { return _shouldSizeToTextImageBounds; }
    void setShouldSizeToTextImageBounds(bool ink);
    /// Natural alignment (by the text's direction) whatever the text alignment says.
    bool forceNaturalAlignment() const { return _forceNaturalAlignment; }
    void setForceNaturalAlignment(bool force);
    /// The text flows in this shape instead of the bounds (in the renderer's y-up space).
    const Ref<const DwPath>& contentPath() const { return _typelineRenderer->contentPath(); }
    void setContentPath(Ref<const DwPath> path) { _typelineRenderer->setContentPath(std::move(path)); }
    /// Shown where the last visible line is cut.
    const std::optional<std::string>& truncationSymbol() const { return _typelineRenderer->truncationSymbol(); }
    void setTruncationSymbol(std::optional<std::string> symbol) {
        _typelineRenderer->setTruncationSymbol(std::move(symbol));
    }

    const Ref<LDTypelineRenderer>& typelineRenderer() const { return _typelineRenderer; }
    void setTypelineRenderer(Ref<LDTypelineRenderer> renderer) { _typelineRenderer = std::move(renderer); }
    float baselineYOffset() const { return _typelineRenderer->baselineYOffset(); }
    std::size_t actualLineCount() const { return _typelineRenderer->actualLineCount(); }

    /// The text built for `bounds`, also handed to the renderer; none without text or for an empty rectangle.
    Ref<SysAttributedString> attributedStringForBounds(const DwRect& bounds);
    /// The text built for the label's bounds, kept until a setting changes it.
    Ref<SysAttributedString> attributedString();
    /// The label's alignment, break mode and leading, every line `lineHeight` high (or the host
    /// label's line spacing, when that is set).
    Ref<TyParagraphStyle> paragraphStyleWithLineHeight(float lineHeight) const;
    /// Drops the built text and the size answer, and asks for layout and drawing.
    void invalidateAttributedString();

    /// The size the text needs within `size`, with the shadow's offset added; `calculatedFontSize`
    /// receives the size that fitting chose (0 while fitting is off).
    DwSize sizeThatFitsCalculatedFontSize(DwSize size, float* calculatedFontSize);
    /// Measuring fills the size answer and sets the renderer's text.
    DwSize sizeThatFits(DwSize size) const override;
    /// Takes the text's size within the frame's width (no limit while it is 0), at least one line high.
    void sizeToFit() override;
    float preferredHeightForWidth(float width);

    void layoutSubviews() override;
    void drawTextInRect(const DwRect& rect) override;

private:
    struct SizeAnswer {
        DwSize constraints;
        DwSize sizeThatFit;
        float fontSize = 0;
    };

    void forgetSize() { _sizeThatFitsCache.reset(); }
    bool hasText() const { return text() && !text()->empty(); }
    SysAttributes defaultAttributes(const Ref<TyFont>& font) const;

    std::optional<SizeAnswer> _sizeThatFitsCache;
    Ref<SysAttributedString> _attributedString;
    float _leading = 0;
    bool _shouldQuoteText = false;
    bool _shouldDrawEmoji = true;
    bool _shouldSizeToTextImageBounds = false;
    Ref<SysAttributedString> _attributedText;
    bool _forceNaturalAlignment = false;
    Ref<LDTypelineRenderer> _typelineRenderer;
};

} // namespace ludora
