/*
 * Lays out, edits and draws wrapped text, joining a text editor, which holds text, selection and
 * marked range, to a scroll view. Keys, typed text and touches go to the editor while it edits;
 * its reports come back through the textEditor methods, which lay out again, scroll to the caret
 * and tell the delegate. Layout is a cached list of byte ranges, built on demand by lines() and
 * keyed on width alone, so other changes that affect it must go through invalidateLines(). Caret
 * position, hit testing, line moves and drawing all read that list, and so agree with one another.
 */
#include "ludora/host/ui/SysTextView.h"

#include "ludora/host/draw/SysColor.h"
#include "ludora/host/text/SysFont.h"
#include "ludora/host/text/SysStringDrawing.h"
#include "ludora/host/ui/SysEvent.h"
#include "ludora/host/ui/SysKeyboard.h"
#include "ludora/host/ui/SysTouch.h"

#include <unicode/brkiter.h>
#include <unicode/utext.h>

#include <cmath>
#include <memory>

namespace ludora {

namespace {

constexpr double caretWidth = 2;

/// The places where a line may break, as byte offsets of the UTF-8 text.
std::vector<std::size_t> lineBreaks(const std::string& text) {
    // ICU reads the UTF-8 bytes in place through the UText, so its positions are byte offsets and
    // `text` must outlive the iteration. The list normally begins with 0, which lines() skips.
    std::vector<std::size_t> result;
    UErrorCode status = U_ZERO_ERROR;
    UText* utext = utext_openUTF8(nullptr, text.data(), std::int64_t(text.size()), &status);
    std::unique_ptr<icu::BreakIterator> breaks(
        icu::BreakIterator::createLineInstance(icu::Locale::getDefault(), status));
    if (U_SUCCESS(status)) {
        breaks->setText(utext, status);
        for (std::int32_t at = breaks->first(); U_SUCCESS(status) && at != icu::BreakIterator::DONE;
             at = breaks->next())
            result.push_back(std::size_t(at));
    }
    utext_close(utext);
    // The end of the text is made the last entry even when ICU fails; lines() then still covers
    // the whole text, breaking it between characters where it is too wide.
    if (result.empty() || result.back() != text.size())
        result.push_back(text.size());
    return result;
}

} // namespace

SysTextView::SysTextView()
    : SysTextView(DwRect{}) {}

SysTextView::SysTextView(const DwRect& frame)
    : SysScrollView(frame)
    , _font(SysFont::systemFontOfSize(17))
    , _textColor(SysColor::blackColor()) {
    setClipsToBounds(true);
    // Has to follow the font's initialisation, as the content height is computed from its line
    // height.
    invalidateLines();
}

SysTextView::~SysTextView() = default;

void SysTextView::setText(std::string text) {
    _editor.setText(std::move(text));
    // The width has not changed, so without this lines() would return the old byte ranges for the
    // new text.
    invalidateLines();
}

void SysTextView::setFont(Ref<SysFont> font) {
    // A null font becomes the 17-point system font, because layout and drawing use _font without a
    // null test.
    _font = font ? std::move(font) : SysFont::systemFontOfSize(17);
    invalidateLines();
}

void SysTextView::setTextColor(Ref<SysColor> color) {
    _textColor = color ? std::move(color) : SysColor::blackColor();
    // Colour does not move the wrapping, so a redraw is enough and the cached lines stay valid.
    setNeedsDisplay();
}

void SysTextView::setEditable(bool editable) {
    // Set before resigning, so that whatever runs during the resignation already finds
    // canBecomeFirstResponder() false.
    _editable = editable;
    if (!editable && isFirstResponder())
        resignFirstResponder();
}

void SysTextView::setSelectedRange(SysTextRange range) {
    _editor.setSelectedRange(range);
}

// Lines

void SysTextView::invalidateLines() {
    // The usable width is at least 0, so -1 never matches it and the lines() call just below must
    // rebuild. Three lines of height 20 give a content height of 3 * 20 + 2 * 8 = 76.
    _linesWidth = -1;
    setContentSize({bounds().width(), std::ceil(double(lines().size()) * _font->lineHeight() + 2 * textInset)});
    setNeedsDisplay();
}

void SysTextView::setDelegate(const Ref<SysTextViewDelegate>& delegate) {
    _delegate = delegate;
    SysScrollView::setDelegate(delegate);
}

// Greedy wrapping: `start` is where the open line begins and `fitted` the last break known to fit
// on it. With room for ten equal characters, "the quick brown fox" has breaks 4, 10, 16 and 19; 16
// does not fit, so [0, 10) is closed, and the rest becomes [10, 19). The returned reference is to
// the cache, which a later rebuild overwrites.
const std::vector<SysTextView::Line>& SysTextView::lines() const {
    double width = std::max(0.0, bounds().width() - 2 * textInset);
    if (width == _linesWidth)
        return _lines;
    _linesWidth = width;
    _lines.clear();
    const std::string& text = _editor.text();
    const SysTextBuffer& buffer = _editor.buffer();
    std::vector<std::size_t> breaks = lineBreaks(text);
    auto fits = [&](std::size_t from, std::size_t to) {
        std::string part = text.substr(from, to - from);
        while (!part.empty() && (part.back() == ' ' || part.back() == '\n'))
            part.pop_back(); // spaces at a line's end hang outside it
        return SysStringSizeWithFont(part, _font).width <= width;
    };
    std::size_t start = 0, fitted = 0;
    for (std::size_t b : breaks) {
        if (b <= start)
            continue;
        while (b > start && !fits(start, b)) {
            if (fitted > start) {
                _lines.push_back({start, fitted});
                start = fitted;
                continue;
            }
            // One word wider than the view: it breaks between characters, never after its line break.
            std::size_t end = buffer.nextCharacterBoundary(start);
            while (end < b && text[end] != '\n' && fits(start, buffer.nextCharacterBoundary(end)))
                end = buffer.nextCharacterBoundary(end);
            _lines.push_back({start, end});
            start = fitted = end;
        }
        fitted = b;
        if (text[b - 1] == '\n') { // a hard break ends the line here
            // The newline belongs to no line, which leaves a gap: "ab\ncd" gives [0, 2) and [3,
            // 5). Wrapped lines leave none, and lineOfIndex() tells the two cases apart by this.
            _lines.push_back({start, b - 1});
            start = fitted = b;
        }
    }
    // Empty text still gets the line [0, 0), so the list is never empty, as the callers that
    // compute size() - 1 require. "a\n" gets a second, empty line [2, 2) for the caret. Testing
    // _lines.empty() first keeps back() from being called on an empty string.
    if (start < text.size() || _lines.empty() || text.back() == '\n')
        _lines.push_back({start, text.size()});
    return _lines;
}

// For wrapped lines [0, 10) and [10, 19), index 10 is on the second; for "ab\ncd", index 2 stays
// on the first, before the newline.
std::size_t SysTextView::lineOfIndex(std::size_t index) const {
    const std::vector<Line>& all = lines();
    for (std::size_t i = 0; i < all.size(); ++i) {
        bool last = i + 1 == all.size();
        // An index at a wrapped line's end belongs to the next line, where typing goes on.
        if (index < all[i].end || (index == all[i].end && (last || all[i + 1].start != index)))
            return i;
    }
    return all.size() - 1;
}

double SysTextView::xOfIndex(std::size_t index) const {
    const Line& line = lines()[lineOfIndex(index)];
    const std::string& text = _editor.text();
    // Clamped to the line's end, so an index beyond it gives the x of that end.
    std::size_t to = std::min(index, line.end);
    return textInset +
           (to > line.start ? SysStringSizeWithFont(text.substr(line.start, to - line.start), _font).width : 0);
}

// Steps through whole characters while the distance to x shrinks, and stops once it no longer
// does. With boundaries at 8, 18 and 28, an x of 14 gives distances 6, 4 and 14, so the second is
// chosen; a tie keeps the earlier one.
std::size_t SysTextView::indexInLineNearestX(std::size_t lineIndex, double x) const {
    const Line& line = lines()[lineIndex];
    const SysTextBuffer& buffer = _editor.buffer();
    const std::string& text = buffer.text();
    std::size_t best = line.start;
    double bestDistance = std::fabs(textInset - x);
    for (std::size_t at = line.start; at < line.end;) {
        at = buffer.nextCharacterBoundary(at);
        double distance =
            std::fabs(textInset + SysStringSizeWithFont(text.substr(line.start, at - line.start), _font).width - x);
        if (distance >= bestDistance)
            break;
        best = at;
        bestDistance = distance;
    }
    return best;
}

std::size_t SysTextView::indexForPoint(DwPoint point) const {
    double row = std::floor((point.y - textInset) / _font->lineHeight());
    std::size_t count = lines().size();
    // Points above the text go to the first line and points below it to the last. The sign is
    // tested before the cast, since a negative double has no valid unsigned value. With line
    // height 20, y = 50 gives floor(42 / 20), row 2.
    std::size_t line = row < 0 ? 0 : std::min(count - 1, std::size_t(row));
    return indexInLineNearestX(line, point.x);
}

std::size_t SysTextView::textEditorIndexForLineMove(std::size_t from, int delta) {
    std::size_t line = lineOfIndex(from);
    // Signed, so that Up from the first line gives -1 and goes to the start of the text; Down from
    // the last goes to its end. The x is measured afresh from `from` at each move.
    long target = long(line) + delta;
    if (target < 0)
        return 0;
    if (target >= long(lines().size()))
        return _editor.text().size();
    return indexInLineNearestX(std::size_t(target), xOfIndex(from));
}

DwRect SysTextView::caretRect() const {
    std::size_t caret = _editor.buffer().caret();
    double y = textInset + double(lineOfIndex(caret)) * _font->lineHeight();
    return {std::round(xOfIndex(caret)), y, caretWidth, _font->lineHeight()};
}

// Scrolling

void SysTextView::setFrame(const DwRect& frame) {
    // A new frame changes the size without passing through `setBounds`: the lines wrap again and
    // the text is drawn afresh, not the old picture stretched over the new size.
    const DwSize size = bounds().size;
    SysScrollView::setFrame(frame);
    // The base class has applied the new size by now, hence the copy taken before the call. Height
    // alone does not alter the wrapping, so it needs only a redraw.
    if (bounds().width() != size.width)
        invalidateLines();
    else if (bounds().size != size)
        setNeedsDisplay();
}

void SysTextView::setBounds(const DwRect& b) {
    double width = bounds().width();
    SysScrollView::setBounds(b);
    if (bounds().width() != width)
        invalidateLines();
    // Not conditional, so a change of the origin alone draws again too, without a new layout.
    setNeedsDisplay();
}

void SysTextView::scrollCaretIntoView() {
    if (!isScrollEnabled() || !_editor.isEditing())
        return;
    // The negative inset extends the caret's rectangle by the margin above and below, so that
    // reaching the first or last line also reveals the margin beside it.
    scrollRectToVisible(caretRect().insetBy(0, -textInset), false);
}

bool SysTextView::observeTouchWithEvent(const Ref<SysTouch>& touch, const Ref<SysEvent>& event) {
    // While editing, a drag selects.
    return !_editor.isEditing() && SysScrollView::observeTouchWithEvent(touch, event);
}

// First responder

bool SysTextView::becomeFirstResponder() {
    // Returning early keeps a second call from restarting the editor and telling the delegate
    // again.
    if (isFirstResponder())
        return true;
    if (!SysScrollView::becomeFirstResponder())
        return false;
    auto me = std::static_pointer_cast<SysTextView>(self<SysView>());
    // The editor starts before the keyboard and the delegate are told, so both find isEditing()
    // true.
    _editor.beginEditing();
    SysKeyboard::automaticKeyboard()->textInputDidBeginEditing(me);
    if (Ref<SysTextViewDelegate> d = delegate())
        d->textViewDidBeginEditing(me);
    return true;
}

bool SysTextView::resignFirstResponder() {
    if (!SysScrollView::resignFirstResponder())
        return false;
    endEditing();
    return true;
}

void SysTextView::endEditing() {
    // Reached from resignFirstResponder() and didMoveToWindow(); this test lets whichever comes
    // first report the end, and the other do nothing.
    if (!_editor.isEditing())
        return;
    auto me = std::static_pointer_cast<SysTextView>(self<SysView>());
    _editor.endEditing();
    SysKeyboard::automaticKeyboard()->textInputDidEndEditing(me);
    if (Ref<SysTextViewDelegate> d = delegate())
        d->textViewDidEndEditing(me);
}

void SysTextView::didMoveToWindow() {
    SysScrollView::didMoveToWindow();
    // Handles first responder status lost in the move while the editor is still editing.
    if (_editor.isEditing() && !isFirstResponder())
        endEditing();
}

bool SysTextView::handleKeyDown(const SysInputEvent& event) {
    if (!_editor.isEditing())
        return SysScrollView::handleKeyDown(event);
    // Holds the view alive through the call: the editor is a member, and its reports reach a
    // delegate that may drop the last other reference.
    Ref<SysView> keep = self<SysView>();
    return _editor.handleKeyDown(event) || SysScrollView::handleKeyDown(event);
}

bool SysTextView::handleText(const std::string& text) {
    if (!_editor.isEditing())
        return SysScrollView::handleText(text);
    Ref<SysView> keep = self<SysView>();
    _editor.typeText(text);
    return true;
}

bool SysTextView::handleMarkedText(const std::string& text) {
    if (!_editor.isEditing())
        return SysScrollView::handleMarkedText(text);
    Ref<SysView> keep = self<SysView>();
    _editor.setMarkedText(text);
    return true;
}

void SysTextView::touchesBeganWithEvent(const SysTouchSet& touches, const Ref<SysEvent>&) {
    if (touches.empty() || !_editable)
        return;
    Ref<SysView> keep = self<SysView>();
    if (!_editor.isEditing()) {
        // Placing the caret waits until the touch lifts, because it may still turn into a scroll.
        _pendingTap = touches.front();
        return;
    }
    _touch = touches.front();
    _editor.touchDownAtIndex(indexForPoint(touches.front()->locationInView(keep)), touches.front()->tapCount());
}

void SysTextView::touchesEndedWithEvent(const SysTouchSet& touches, const Ref<SysEvent>&) {
    Ref<SysTouch> tap = _pendingTap.lock();
    // Forgotten whatever follows, so one touch can start editing at most once.
    _pendingTap.reset();
    if (!tap || std::find(touches.begin(), touches.end(), tap) == touches.end())
        return;
    Ref<SysView> keep = self<SysView>();
    // Editing must begin before the editor is given the touch; if first responder status is
    // refused, the caret is left alone.
    if (becomeFirstResponder())
        _editor.touchDownAtIndex(indexForPoint(tap->locationInView(keep)), 1);
}

void SysTextView::touchesMovedWithEvent(const SysTouchSet& touches, const Ref<SysEvent>&) {
    Ref<SysTouch> touch = _touch.lock();
    // _touch is set for touches that began during editing, so the tap that started editing does
    // not select by moving.
    if (!touch || std::find(touches.begin(), touches.end(), touch) == touches.end() || !_editor.isEditing())
        return;
    _editor.touchMovedToIndex(indexForPoint(touch->locationInView(self<SysView>())));
}

// The editor's reports

void SysTextView::textEditorDidChangeSelectionByUser() {
    scrollCaretIntoView();
}

void SysTextView::textEditorDidChangeText() {
    // Layout and content size come first, since scrolling to the caret and the delegate both rely
    // on them.
    invalidateLines();
    scrollCaretIntoView();
    if (Ref<SysTextViewDelegate> d = delegate())
        d->textViewDidChange(std::static_pointer_cast<SysTextView>(self<SysView>()));
}

void SysTextView::textEditorNeedsDisplay() {
    setNeedsDisplay();
}

bool SysTextView::textEditorReturn() {
    _editor.typeText("\n");
    return true;
}

// Drawing

void SysTextView::drawRect(const DwRect&) {
    Ref<DwContext> context = DwContext::current();
    if (!context)
        return;
    const std::string& text = _editor.text();
    double lineHeight = _font->lineHeight();
    SysTextRange selection = _editor.selectedRange();
    const std::vector<Line>& all = lines();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Line& line = all[i];
        double y = textInset + double(i) * lineHeight;
        // The bounds are inclusive so that a selected newline shows by itself: in "ab\ncd",
        // selecting byte 2 gives from = to = 2 on the first line, and the 4 added below makes it
        // visible. A null highlight colour draws none.
        if (_editor.isEditing() && selection.length > 0 && _selectionHighlightColor && selection.location <= line.end &&
            selection.end() >= line.start) {
            std::size_t from = std::max(selection.location, line.start), to = std::min(selection.end(), line.end);
            double x0 = xOfIndex(from),
                   x1 = to > from ? x0 + SysStringSizeWithFont(text.substr(from, to - from), _font).width : x0;
            if (selection.end() > line.end)
                x1 += 4; // the selected line break
            context->setFillColor(_selectionHighlightColor->dwColor());
            context->fillRect({x0, y, x1 - x0, lineHeight});
        }
        // Comes after the highlight, which would otherwise take its fill and cover the text.
        _textColor->setFill();
        SysStringDrawInRect(text.substr(line.start, line.end - line.start), {textInset, y, 1e6, lineHeight}, _font,
                            TyLineBreakMode::clip);
        const std::optional<SysTextRange>& marked = _editor.markedRange();
        if (marked && marked->location < line.end && marked->end() > line.start) {
            // What an input method composes is underlined until it is typed.
            std::size_t from = std::max(marked->location, line.start), to = std::min(marked->end(), line.end);
            double x0 = xOfIndex(from), x1 = x0 + SysStringSizeWithFont(text.substr(from, to - from), _font).width;
            // Sets no fill of its own and relies on the text colour set above still being current.
            context->fillRect({x0, y + lineHeight - 1, x1 - x0, 1});
        }
    }
    // Drawn after all lines, so the caret lies over text and highlight; a null colour leaves it
    // out.
    if (_editor.isCaretShown() && _insertionPointColor) {
        context->setFillColor(_insertionPointColor->dwColor());
        context->fillRect(caretRect());
    }
}

} // namespace ludora
