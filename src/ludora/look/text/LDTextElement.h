#pragma once

#include "ludora/host/draw/SysColor.h"
#include "ludora/host/text/SysAttributedString.h"
#include "ludora/host/text/SysFont.h"
#include "ludora/host/text/SysStringDrawing.h"

#include <cstdint>
#include <optional>
#include <string>

namespace ludora {

class LDUITheme;

/// One styled line of a table cell's contents: a plain or styled text with its font, colours for a
/// normal and a highlighted cell, a shadow, alignment and break mode, and the values by which the
/// cell contents place it. Not a view: it draws itself into the current context when asked. Main thread.
class LDTextElement : public SysObject {
public:
    /// An element in the shared theme's look.
    LDTextElement();
    /// An element in the theme's title font and label colour.
    explicit LDTextElement(const Ref<LDUITheme>& theme);
    /// An element in `font` and `color`: its minimum size one point below the font's, aligned left, cut
    /// at the tail.
    LDTextElement(Ref<SysFont> font, Ref<SysColor> color);

    bool isHidden() const { return _hidden; }
    void setHidden(bool hidden) { _hidden = hidden; }
    const std::optional<std::string>& text() const { return _text; }
    /// Also drops the styled text.
    void setText(std::optional<std::string> text);
    const Ref<SysAttributedString>& attributedText() const { return _attributedText; }
    /// Drawn instead of the plain text while set; the plain text stays.
    void setAttributedText(Ref<SysAttributedString> text) { _attributedText = std::move(text); }
    const Ref<SysFont>& font() const { return _font; }
    /// A minimum left one point below the old font follows to one point below the new; one set by hand stays.
    void setFont(Ref<SysFont> font);
    float minFontSize() const { return _minFontSize; }
    void setMinFontSize(float size) { _minFontSize = size; }
    const Ref<SysColor>& color() const { return _color; }
    void setColor(Ref<SysColor> color) { _color = std::move(color); }
    /// In a highlighted cell; `color` when none.
    const Ref<SysColor>& highlightedColor() const { return _highlightedColor; }
    void setHighlightedColor(Ref<SysColor> color) { _highlightedColor = std::move(color); }
    /// 0 left, 1 centred, 2 right.
    std::int32_t textAlignment() const { return _textAlignment; }
    void setTextAlignment(std::int32_t alignment) { _textAlignment = alignment; }
    /// 0 word wrap ... 4 cut at the tail, 5 in the middle.
    std::int32_t lineBreakMode() const { return _lineBreakMode; }
    void setLineBreakMode(std::int32_t mode) { _lineBreakMode = mode; }
    /// Where the line sits relative to the one before it.
    DwSize offset() const { return _offset; }
    void setOffset(DwSize offset) { _offset = offset; }
    /// A fixed size for the line; 0 for its natural size.
    DwSize size() const { return _size; }
    void setSize(DwSize size) { _size = size; }
    /// Above 0, the text is drawn in its rectangle on lines this far apart.
    std::int32_t lineSpacing() const { return _lineSpacing; }
    void setLineSpacing(std::int32_t spacing) { _lineSpacing = spacing; }
    /// None for no shadow.
    const Ref<SysColor>& shadowColor() const { return _shadowColor; }
    void setShadowColor(Ref<SysColor> color) { _shadowColor = std::move(color); }
    const Ref<SysColor>& highlightedShadowColor() const { return _highlightedShadowColor; }
    void setHighlightedShadowColor(Ref<SysColor> color) { _highlightedShadowColor = std::move(color); }
    DwSize shadowOffset() const { return _shadowOffset; }
    void setShadowOffset(DwSize offset) { _shadowOffset = offset; }

    /// Draws into the current context: styled text as its renderer draws it (overflowing `rect` equally
    /// above and below when taller), plain text in two passes, its shadow (without emoji) and then
    /// itself. Answers the size the plain text's drawing reports; (0, 0) for styled text and hidden elements.
    DwSize drawInRectHighlighted(const DwRect& rect, bool highlighted);

    std::string description() const override;

private:
    DwSize drawPlain(const DwRect& rect, bool atPoint, bool drawEmoji);

    bool _hidden = false;
    std::optional<std::string> _text;
    Ref<SysAttributedString> _attributedText;
    Ref<SysFont> _font;
    float _minFontSize = 0;
    Ref<SysColor> _color;
    Ref<SysColor> _highlightedColor;
    std::int32_t _textAlignment = 0;
    std::int32_t _lineBreakMode = 4;
    DwSize _offset;
    DwSize _size;
    std::int32_t _lineSpacing = 0;
    Ref<SysColor> _shadowColor;
    Ref<SysColor> _highlightedShadowColor;
    DwSize _shadowOffset;
};

} // namespace ludora
