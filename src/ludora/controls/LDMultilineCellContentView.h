#pragma once

#include "ludora/controls/LDImageCellContents.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ludora {

class LDTextElement;
class SysAttributedString;
class SysColor;
class SysFont;

/// How a multi-line row ends on the right.
enum class LDDisclosureStyle : std::int32_t {
    none = 0,
    /// The chevron's room stays free, but nothing is drawn there.
    space = 1,
    /// The chevron is drawn.
    chevron = 2,
};

/// A row of a picture on the left and a fixed number of styled text lines, drawn in one pass rather
/// than held as subviews. Each line is placed below the one before by its element's offset (baseline to
/// baseline). The right end keeps room for the chevron, or for a delete confirmation button that covers
/// the row.
class LDMultilineCellContentView : public LDImageCellContents {
public:
    /// `count` lines in the shared theme's look; the number never changes.
    explicit LDMultilineCellContentView(int count = 3);

    /// Three lines: a small info line, a title line and another info line.
    static Ref<LDMultilineCellContentView> threeLineContentViewWithTheme(const Ref<LDUITheme>& theme) {
        return threeLineContentViewWithThemeShouldHighlight(theme, false);
    }
    /// The same view whatever `shouldHighlight` says. `View` names the class to make, which takes the
    /// line count as its constructor's argument.
    template <class View = LDMultilineCellContentView>
    static Ref<View> threeLineContentViewWithThemeShouldHighlight(const Ref<LDUITheme>& theme, bool shouldHighlight) {
        auto view = make<View>(3);
        view->setUpThreeLines(theme);
        return view;
    }
    /// One title line.
    static Ref<LDMultilineCellContentView> oneLineContentViewWithTheme(const Ref<LDUITheme>& theme);

    bool isHighlighted() const { return _highlighted; }
    void setHighlighted(bool highlighted);
    const DwEdgeInsets& contentInsets() const { return _contentInsets; }
    void setContentInsets(const DwEdgeInsets& insets);
    /// Space around the text column; takes effect at the next drawing.
    const DwEdgeInsets& textInsets() const { return _textInsets; }
    void setTextInsets(const DwEdgeInsets& insets) { _textInsets = insets; }
    const std::vector<Ref<LDTextElement>>& lines() const { return _lines; }
    void setLines(std::vector<Ref<LDTextElement>> lines) { _lines = std::move(lines); }
    /// None past the last line.
    Ref<LDTextElement> lineAtIndex(std::size_t index) const;

    // Each changes the line's element and redraws; a line past the end changes nothing.
    void setTextForLine(std::optional<std::string> text, std::size_t index);
    void setAttributedTextForLine(Ref<SysAttributedString> text, std::size_t index);
    void setTextColorForLine(Ref<SysColor> color, std::size_t index);
    void setFontForLine(Ref<SysFont> font, std::size_t index);

    LDDisclosureStyle disclosureStyle() const { return _disclosureStyle; }
    void setDisclosureStyle(LDDisclosureStyle style);
    DwRect confirmationButtonRect() const override { return _confirmationButtonRect; }
    /// Lays out and draws the row again, ending before the button (or at full width without one).
    void setConfirmationButtonRect(const DwRect& rect) override;
    bool showingConfirmationButton() const { return _confirmationButtonRect.size.width > 0; }

    /// The bounds less the confirmation button or the chevron's room, less the content insets.
    virtual DwRect contentRectForBounds(const DwRect& bounds) const;
    /// The picture's box, centred vertically at the left of the content.
    virtual DwRect imageRectForContentRect(const DwRect& content) const;
    /// The text column: right of the picture's column, within the text insets.
    virtual DwRect textRectForContentRect(const DwRect& content) const;
    virtual void drawImageInRect(const Ref<SysImage>& image, const DwRect& rect);
    /// Draws the lines down the text column and notes which part of the drawing may stretch.
    virtual void drawLinesInRect(const std::vector<Ref<LDTextElement>>& lines, const DwRect& rect);
    /// Called before line `index` is drawn in `rect`: a subclass may draw something of its own for the line
    /// and move or resize `rect`, in which the text is then drawn. `highlighted` is always false.
    virtual void drawLineIndexInRectHighlighted(std::uint32_t index, DwRect& rect, bool highlighted) {}

    void drawRect(const DwRect& rect) override;
    /// Clears every line (styled text too), the picture, the represented object and the chevron.
    void prepareForReuse() override;

    bool isAccessibilityElement() const override { return true; }
    /// The plain text of each line that has one, each followed by ", ".
    std::string accessibilityLabel() const override;
    std::string description() const override;

private:
    void setUpThreeLines(const Ref<LDUITheme>& theme);

    DwEdgeInsets _contentInsets;
    DwEdgeInsets _textInsets;
    bool _highlighted = false;
    std::vector<Ref<LDTextElement>> _lines;
    LDDisclosureStyle _disclosureStyle = LDDisclosureStyle::none;
    DwRect _confirmationButtonRect;
};

} // namespace ludora
