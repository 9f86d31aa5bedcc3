/*
 * Draws a table row's picture, text lines and chevron directly in `drawRect`. Each drawing derives
 * its geometry afresh: the bounds give the content rectangle, which gives the picture's box and
 * the text column, and the lines then run down that column. Setters therefore mostly store a value
 * and ask for a redraw. The rectangle and drawing steps are virtual, so a subclass can change one
 * and keep the rest of the chain. The disclosure style and the confirmation button share the right
 * end, where the button takes precedence.
 */
#include "ludora/controls/LDMultilineCellContentView.h"

#include "ludora/controls/LDDisclosureIndicatorAdditions.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/look/text/LDTextElement.h"
#include "ludora/look/theme/LDUITheme.h"

#include <cmath>

namespace ludora {

namespace {

/// How one line of a factory's view looks.
struct LineLook {
    DwSize offset;
    LDThemeFont font;
    LDThemeColor color, shadow;
    std::optional<LDThemeColor> highlightedColor, highlightedShadow;
};

// Highlighted colours missing from the look leave those of the line as they are, so a title keeps
// what its element already had.
void applyLook(LDTextElement& line, const LineLook& look, const LDUITheme& theme) {
    line.setOffset(look.offset);
    line.setFont(theme.font(look.font));
    line.setColor(theme.color(look.color));
    line.setShadowColor(theme.color(look.shadow));
    line.setShadowOffset({0, 1});
    if (look.highlightedColor)
        line.setHighlightedColor(theme.color(*look.highlightedColor));
    if (look.highlightedShadow)
        line.setHighlightedShadowColor(theme.color(*look.highlightedShadow));
}

DwEdgeInsets allSides(double inset) {
    return {inset, inset, inset, inset};
}

} // namespace

LDMultilineCellContentView::LDMultilineCellContentView(int count)
    : LDImageCellContents(DwRect{}) {
    setAutoresizingMask(SysViewAutoresizingFlexibleWidth | SysViewAutoresizingFlexibleHeight);
    setBackgroundColor(SysColor::clearColor());
    // The text is drawn for a given width, so a change of size has to draw it again rather than
    // scale the old picture.
    setContentMode(SysViewContentMode::redraw);
    Ref<LDUITheme> theme = LDUITheme::sharedTheme();
    for (int i = 0; i < count; i++)
        _lines.push_back(make<LDTextElement>(theme));
}

// Without a theme the lines keep the look they got from the shared theme in the constructor, but
// the insets are still set. A caller that wants other insets must set them after this.
void LDMultilineCellContentView::setUpThreeLines(const Ref<LDUITheme>& theme) {
    setTheme(theme);
    if (theme) {
        using C = LDThemeColor;
        // The heights are steps from one baseline to the next: 8, 18 and 16 put the baselines 8,
        // 26 and 42 below the top of the text column.
        const LineLook looks[] = {
            {{0, 8},
             LDThemeFont::boldInfoFont,
             C::infoTextColor,
             C::embossColor,
             C::highlightedInfoTextColor,
             C::highlightedEmbossColor},
            {{0, 18}, LDThemeFont::boldTitleFont, C::labelColor, C::shadowColor, std::nullopt, std::nullopt},
            {{0, 16},
             LDThemeFont::boldInfoFont,
             C::infoTextColor,
             C::embossColor,
             C::highlightedInfoTextColor,
             C::highlightedEmbossColor},
        };
        // Bounded by the lines as well as the looks, as the view may hold fewer than three.
        for (std::size_t i = 0; i < _lines.size() && i < 3; i++)
            applyLook(*_lines[i], looks[i], *theme);
    }
    setContentInsets(allSides(6));
    setImageInsets({0, 4, 0, 4});
    setTextInsets(allSides(4));
}

Ref<LDMultilineCellContentView> LDMultilineCellContentView::oneLineContentViewWithTheme(const Ref<LDUITheme>& theme) {
    auto view = make<LDMultilineCellContentView>(1);
    view->setTheme(theme);
    if (theme)
        applyLook(*view->_lines[0],
                  {{0, 17},
                   LDThemeFont::boldTitleFont,
                   LDThemeColor::labelColor,
                   LDThemeColor::shadowColor,
                   std::nullopt,
                   std::nullopt},
                  *theme);
    view->setContentInsets(allSides(6));
    view->setTextInsets(allSides(4));
    view->setImageInsets({});
    return view;
}

void LDMultilineCellContentView::setHighlighted(bool highlighted) {
    if (highlighted == _highlighted)
        return;
    _highlighted = highlighted;
    setNeedsDisplay();
}

void LDMultilineCellContentView::setContentInsets(const DwEdgeInsets& insets) {
    _contentInsets = insets;
    setNeedsDisplay();
}

// The per-line setters rely on the null result to ignore an index past the end.
Ref<LDTextElement> LDMultilineCellContentView::lineAtIndex(std::size_t index) const {
    return index < _lines.size() ? _lines[index] : nullptr;
}

void LDMultilineCellContentView::setTextForLine(std::optional<std::string> text, std::size_t index) {
    if (Ref<LDTextElement> line = lineAtIndex(index))
        line->setText(std::move(text));
    setNeedsDisplay();
}

void LDMultilineCellContentView::setAttributedTextForLine(Ref<SysAttributedString> text, std::size_t index) {
    if (Ref<LDTextElement> line = lineAtIndex(index))
        line->setAttributedText(std::move(text));
    setNeedsDisplay();
}

void LDMultilineCellContentView::setTextColorForLine(Ref<SysColor> color, std::size_t index) {
    if (Ref<LDTextElement> line = lineAtIndex(index))
        line->setColor(std::move(color));
    setNeedsDisplay();
}

void LDMultilineCellContentView::setFontForLine(Ref<SysFont> font, std::size_t index) {
    if (Ref<LDTextElement> line = lineAtIndex(index))
        line->setFont(std::move(font));
    setNeedsDisplay();
}

void LDMultilineCellContentView::setDisclosureStyle(LDDisclosureStyle style) {
    if (style == _disclosureStyle)
        return;
    _disclosureStyle = style;
    // No layout is needed: the room for the chevron is worked out at each drawing.
    setNeedsDisplay();
}

void LDMultilineCellContentView::setConfirmationButtonRect(const DwRect& rect) {
    if (rect == _confirmationButtonRect)
        return;
    _confirmationButtonRect = rect;
    setNeedsLayout();
    // The row's own drawing ends before the button, and takes its width back when the button goes;
    // a layout alone would leave the last picture standing.
    setNeedsDisplay();
}

DwRect LDMultilineCellContentView::contentRectForBounds(const DwRect& bounds) const {
    DwRect content = bounds;
    std::optional<double> end;
    // The button is asked first, so the chevron's room is not taken off as well while the button
    // shows.
    if (showingConfirmationButton())
        end = _confirmationButtonRect.origin.x;
    else if (_disclosureStyle != LDDisclosureStyle::none)
        end = _ldRectForDisclosureIndicatorInBounds(self<SysView>(), bounds).minX();
    // Cuts the content at `end`. With bounds 320 wide and a button starting at 250, the width
    // becomes 320 - (320 - 250) = 250, and content insets of 6 then leave 238. An end of exactly 0
    // counts as no limit.
    if (end && *end != 0)
        content.size.width -= content.maxX() - *end;
    return content.insetBy(_contentInsets);
}

DwRect LDMultilineCellContentView::imageRectForContentRect(const DwRect& content) const {
    DwSize own = image() ? image()->size() : DwSize{};
    // Width and height fall back to the picture's own size separately, so a caller may fix just
    // one of them.
    double w = imageSize().width < 0.1 ? own.width : imageSize().width;
    double h = imageSize().height < 0.1 ? own.height : imageSize().height;
    // Centred first, then moved by the top inset: a box 32 high in content 44 high starting at 6
    // gets 12 before the inset. A height of 0 makes the box as high as the content, though `y` is
    // still worked out from 0.
    double y = std::floor((content.size.height - h) * 0.5 + content.origin.y);
    const DwEdgeInsets& insets = imageInsets();
    return {content.origin.x + insets.left, y + insets.top, w, h == 0 ? content.size.height : h};
}

DwRect LDMultilineCellContentView::textRectForContentRect(const DwRect& content) const {
    double column = imageSize().width != 0 ? imageSize().width : image() ? image()->size().width : 0;
    // The picture's column is reserved by its width and side insets. A column of 32 with image
    // insets of 4 on both sides and a text inset of 4 starts the text 44 in; content 238 wide then
    // leaves 238 - 44 - 4 = 190 for it.
    double left = imageInsets().left + imageInsets().right + _textInsets.left + column;
    return {content.origin.x + left, content.origin.y + _textInsets.top, content.size.width - left - _textInsets.right,
            content.size.height - _textInsets.top - _textInsets.bottom};
}

void LDMultilineCellContentView::drawImageInRect(const Ref<SysImage>& image, const DwRect& rect) {
    if (image)
        image->drawInRect(rect);
}

void LDMultilineCellContentView::drawLinesInRect(const std::vector<Ref<LDTextElement>>& lines, const DwRect& rect) {
    double y = rect.origin.y;
    DwRect stretch = rect;
    for (std::size_t i = 0; i < lines.size(); i++) {
        LDTextElement& line = *lines[i];
        const Ref<SysFont>& font = line.font();
        // `y` is the running baseline. It moves on for a line without text too, so the lines below
        // keep their places.
        y += line.offset().height;
        DwRect frame;
        // Text is placed by its top edge, so the ascender is taken off the baseline.
        frame.origin = {rect.origin.x + line.offset().width, y - (font ? font->ascender() : 0)};
        frame.size.height = line.size().height < 0.1 ? (font ? font->lineHeight() : 0) : line.size().height;
        // A width below the line's height counts as none.
        frame.size.width =
            line.size().width < 0.1 || line.size().width < frame.size.height ? rect.size.width : line.size().width;
        // The frame goes by reference and may come back changed, so this call has to precede the
        // drawing of the text.
        drawLineIndexInRectHighlighted(std::uint32_t(i), frame, false);
        double end = frame.origin.x + line.drawInRectHighlighted(frame, _highlighted).width;
        // The stretch starts after the longest text of this alignment: lines ending at 60 and 90
        // leave it at 90, which keeps the letters out of the stretched part.
        if (line.textAlignment() == 0 && end > stretch.origin.x)
            stretch.origin.x = end;
        else if (line.textAlignment() == 2 && stretch.maxX() > frame.origin.x)
            stretch.size.width = frame.origin.x;
    }
    // The stretch is given in fractions of the bounds, so a view without width must not reach the
    // division.
    double width = bounds().size.width;
    if (width > 0)
        setContentStretch({stretch.origin.x / width, 0, stretch.size.width / width, 1.0});
}

void LDMultilineCellContentView::drawRect(const DwRect&) {
    DwRect content = contentRectForBounds(bounds());
    drawImageInRect(image(), imageRectForContentRect(content));
    drawLinesInRect(_lines, textRectForContentRect(content));
    // The `space` style stops here: its room was kept in the content rectangle, but it draws
    // nothing.
    if (_disclosureStyle == LDDisclosureStyle::chevron && !showingConfirmationButton())
        _ldDrawDisclosureIndicator(self<SysView>());
}

void LDMultilineCellContentView::prepareForReuse() {
    LDImageCellContents::prepareForReuse();
    // Only the texts go; fonts and colours given to single lines are not reset here, so a reused
    // row must set them again if they differ.
    for (const Ref<LDTextElement>& line : _lines)
        line->setText(std::nullopt);
    _disclosureStyle = LDDisclosureStyle::none;
    setNeedsDisplay();
}

std::string LDMultilineCellContentView::accessibilityLabel() const {
    std::string label;
    // Skipping empty lines avoids stray commas. The last text gets one as well: "Ann" and "Online"
    // read "Ann, Online, ".
    for (const Ref<LDTextElement>& line : _lines)
        if (line->text() && !line->text()->empty())
            label += *line->text() + ", ";
    return label;
}

std::string LDMultilineCellContentView::description() const {
    std::string text = LDImageCellContents::description() + " ";
    for (const Ref<LDTextElement>& line : _lines)
        text += line->text().value_or("") + " ";
    return text;
}

} // namespace ludora
