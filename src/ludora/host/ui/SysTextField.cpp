/*
 * Runs a one-line text control: it takes focus, passes keys, typed text and touches to its editor,
 * and draws the result. The editor holds the text, selection and caret, and calls back through the
 * textEditor methods, which turn its questions into delegate calls and its reports into control
 * events, a notification and redraws. Keys and text reach the editor only while it is editing, a
 * state that starts in becomeFirstResponder and stops in endEditing. Drawing and hit testing share
 * display, textOrigin and currentTextRect, so a touch lands on the character seen there.
 */
#include "ludora/host/ui/SysTextField.h"

#include "ludora/host/base/SysNotificationCenter.h"
#include "ludora/host/draw/DwPath.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/host/text/SysFont.h"
#include "ludora/host/ui/SysButton.h"
#include "ludora/host/ui/SysButtonPanel.h"
#include "ludora/host/ui/SysKeyboard.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/host/ui/SysTouch.h"
#include "ludora/host/ui/SysWindow.h"

#include <cmath>

namespace ludora {

namespace {

// Stands for one character of a secure text. It takes three bytes in UTF-8, so positions in the
// drawn string differ from positions in the text and the two must not be mixed.
const std::string bullet = "\u2022";
constexpr double clearButtonSide = 19;
constexpr double caretWidth = 2;

// The horizontal gap between bounds and text. The line and bezel styles both take the default of
// 4.
double borderInset(SysTextBorderStyle style) {
    switch (style) {
    case SysTextBorderStyle::none:
        return 0;
    case SysTextBorderStyle::roundedRect:
        return 7;
    default:
        return 4;
    }
}

// Gathers fields depth first, a parent before its children, so the order of subviews becomes the
// Tab order. A hidden or fully transparent view drops out with its whole subtree, while a field
// that cannot take focus is left out but its children are still searched.
void collectFields(const Ref<SysView>& view, std::vector<Ref<SysTextField>>& fields) {
    if (view->isHidden() || view->alpha() <= 0)
        return;
    if (auto field = std::dynamic_pointer_cast<SysTextField>(view); field && field->canBecomeFirstResponder())
        fields.push_back(field);
    for (const Ref<SysView>& child : view->subviews())
        collectFields(child, fields);
}

} // namespace

SysTextField::SysTextField()
    : SysTextField(DwRect{}) {}

SysTextField::SysTextField(const DwRect& frame)
    : SysControl(frame)
    , _font(SysFont::systemFontOfSize(17))
    , _textColor(SysColor::blackColor()) {
    setOpaque(false);
    setContentVerticalAlignment(SysControlContentVerticalAlignment::center);
}

SysTextField::~SysTextField() = default;

// Text

std::optional<std::string> SysTextField::text() const {
    if (!_hasText)
        return std::nullopt;
    return _editor.text();
}

// The editor holds a plain string, so the difference between no text and an empty one lives in
// _hasText alone. Passing none empties the editor and makes text() answer none until the user
// edits or a text is set.
void SysTextField::setText(std::optional<std::string> text) {
    _hasText = text.has_value();
    _editor.setText(text.value_or(std::string()));
}

void SysTextField::setPlaceholder(std::optional<std::string> placeholder) {
    _placeholder = std::move(placeholder);
    setNeedsDisplay();
}

void SysTextField::setFont(Ref<SysFont> font) {
    // A null font falls back to the default, because measuring and drawing call
    // _font->lineHeight() without a check.
    _font = font ? std::move(font) : SysFont::systemFontOfSize(17);
    setNeedsDisplay();
}

void SysTextField::setTextColor(Ref<SysColor> color) {
    _textColor = color ? std::move(color) : SysColor::blackColor();
    setNeedsDisplay();
}

void SysTextField::setTextAlignment(SysTextAlignment alignment) {
    _textAlignment = alignment;
    setNeedsDisplay();
}

void SysTextField::setBorderStyle(SysTextBorderStyle style) {
    _borderStyle = style;
    setNeedsDisplay();
}

void SysTextField::setBackground(Ref<SysImage> image) {
    _background = std::move(image);
    setNeedsDisplay();
}

void SysTextField::setDisabledBackground(Ref<SysImage> image) {
    _disabledBackground = std::move(image);
    setNeedsDisplay();
}

void SysTextField::setClearButtonMode(SysTextFieldViewMode mode) {
    _clearButtonMode = mode;
    setNeedsDisplay();
}

// Changes only what is drawn. The editor keeps the real text, and display() builds the bullets
// afresh at each use, so switching back shows the characters again.
void SysTextField::setSecureTextEntry(bool secure) {
    _traits.secureTextEntry = secure;
    setNeedsDisplay();
}

std::string SysTextField::accessibilityLabel() const {
    std::string label = SysControl::accessibilityLabel();
    if (!label.empty())
        return label;
    // A secure text is left out of the label; such a field answers with its placeholder instead.
    if (!_editor.text().empty() && !_traits.secureTextEntry)
        return _editor.text();
    return _placeholder.value_or(std::string());
}

// First responder

bool SysTextField::canBecomeFirstResponder() const {
    return isEnabled();
}

// Each check comes before anything changes, so a refusal by the delegate or the base class leaves
// the editor untouched. A field that already has focus returns early: the delegate is not asked
// again and the caret stays where it is.
bool SysTextField::becomeFirstResponder() {
    if (isFirstResponder())
        return true;
    if (!canBecomeFirstResponder() || !window())
        return false;
    auto me = std::static_pointer_cast<SysTextField>(self<SysView>());
    if (Ref<SysTextFieldDelegate> d = delegate(); d && !d->textFieldShouldBecomeFirstResponder(me))
        return false;
    if (!SysControl::becomeFirstResponder())
        return false;
    // The caret is placed before editing starts. When a touch gave the focus,
    // beginTrackingWithTouchWithEvent moves it afterwards to the touched character.
    _editor.setSelectedRange({_editor.text().size(), 0});
    _editor.beginEditing();
    SysKeyboard::automaticKeyboard()->textInputDidBeginEditing(me);
    sendActionsForControlEvents(SysControlEventEditingDidBegin);
    // The delegate is fetched again, since the keyboard and the event's receivers ran in between
    // and may have replaced or released it.
    if (Ref<SysTextFieldDelegate> d = delegate())
        d->textFieldDidBecomeFirstResponder(me);
    return true;
}

bool SysTextField::resignFirstResponder() {
    if (!SysControl::resignFirstResponder())
        return false;
    endEditing();
    return true;
}

// Reached from resignFirstResponder and from didMoveToWindow. The guard keeps the keyboard, the
// control event and the delegate from being told twice about the same end.
void SysTextField::endEditing() {
    if (!_editor.isEditing())
        return;
    auto me = std::static_pointer_cast<SysTextField>(self<SysView>());
    _editor.endEditing();
    _scrollX = 0;
    SysKeyboard::automaticKeyboard()->textInputDidEndEditing(me);
    sendActionsForControlEvents(SysControlEventEditingDidEnd);
    if (Ref<SysTextFieldDelegate> d = delegate())
        d->textFieldDidResignFirstResponder(me);
}

void SysTextField::didMoveToWindow() {
    SysControl::didMoveToWindow();
    // Covers a field that lost its focus with the move without passing through
    // resignFirstResponder; otherwise the caret and keyboard would go on as if it were still
    // edited.
    if (_editor.isEditing() && !isFirstResponder())
        endEditing();
}

void SysTextField::setEnabled(bool enabled) {
    // The state changes first, so a receiver that tries to give the focus back while the field
    // resigns is turned down by canBecomeFirstResponder.
    SysControl::setEnabled(enabled);
    if (!enabled && isFirstResponder())
        resignFirstResponder();
}

// Keys and text

bool SysTextField::handleKeyDown(const SysInputEvent& event) {
    if (!_editor.isEditing())
        return SysControl::handleKeyDown(event);
    // Holds the field alive until the return: delegates and event receivers run inside these calls
    // and may drop the last other reference to it.
    Ref<SysView> keep = self<SysView>();
    // Tab is taken before the editor sees it, so it moves the focus and is not offered as an edit.
    if (event.key == SysKeyCode::tab)
        return moveToNextField((event.modifiers & SysKeyModifierShift) != 0);
    return _editor.handleKeyDown(event) || SysControl::handleKeyDown(event);
}

bool SysTextField::handleText(const std::string& text) {
    if (!_editor.isEditing())
        return SysControl::handleText(text);
    Ref<SysView> keep = self<SysView>();
    _editor.typeText(text);
    // The text counts as used even if the delegate refused it, so it does not travel on to the
    // base class.
    return true;
}

bool SysTextField::handleMarkedText(const std::string& text) {
    if (!_editor.isEditing())
        return SysControl::handleMarkedText(text);
    Ref<SysView> keep = self<SysView>();
    _editor.setMarkedText(text);
    return true;
}

bool SysTextField::moveToNextField(bool backwards) {
    Ref<SysWindow> w = window();
    if (!w)
        return false;
    // Within an alert, Tab stays among its own fields.
    Ref<SysView> root = w;
    for (Ref<SysView> v = superview(); v; v = v->superview())
        if (std::dynamic_pointer_cast<SysButtonPanel>(v)) {
            root = v;
            break;
        }
    std::vector<Ref<SysTextField>> fields;
    collectFields(root, fields);
    auto me = std::find(fields.begin(), fields.end(), self<SysView>());
    // Tab is still used up when there is nowhere to go, or when this field is itself not in the
    // list, for example because a view around it is hidden.
    if (me == fields.end() || fields.size() < 2)
        return true;
    std::size_t at = std::size_t(me - fields.begin());
    // Wraps at both ends. With three fields, going back from the first gives (0 + 3 - 1) % 3 = 2,
    // the last; adding the size first keeps the unsigned subtraction from going below zero.
    std::size_t next = backwards ? (at + fields.size() - 1) % fields.size() : (at + 1) % fields.size();
    // The answer is ignored: if the next field's delegate refuses, the focus stays here and no
    // further field is tried.
    fields[next]->becomeFirstResponder();
    return true;
}

// The editor's questions and reports

bool SysTextField::textEditorShouldInsertText(const std::string& text, bool marked) {
    // Without a delegate every insertion is allowed.
    Ref<SysTextFieldDelegate> d = delegate();
    return !d || d->keyboardInputShouldInsertTextIsMarkedText(SysKeyboard::automaticKeyboard(), text, marked);
}

bool SysTextField::textEditorShouldDelete() {
    Ref<SysTextFieldDelegate> d = delegate();
    return !d || d->keyboardInputShouldDelete(SysKeyboard::automaticKeyboard());
}

void SysTextField::textEditorDidChangeSelectionByUser() {
    if (Ref<SysTextFieldDelegate> d = delegate())
        d->keyboardInputChangedSelection(SysKeyboard::automaticKeyboard());
}

void SysTextField::textEditorDidChangeText() {
    // Set before anyone is told, so a receiver that reads text() gets a string, even an empty one
    // after the last character was deleted.
    _hasText = true;
    Ref<SysView> keep = self<SysView>();
    sendActionsForControlEvents(SysControlEventEditingChanged);
    SysNotificationCenter::defaultCenter().post(SysTextFieldTextDidChangeNotification, keep);
}

void SysTextField::textEditorNeedsDisplay() {
    setNeedsDisplay();
}

// Return is used up whatever the delegate answers; its refusal only holds back the event. Nothing
// in this method ends the editing, so that is left to whoever handles the delegate call or the
// event.
bool SysTextField::textEditorReturn() {
    auto me = std::static_pointer_cast<SysTextField>(self<SysView>());
    Ref<SysTextFieldDelegate> d = delegate();
    if (!d || d->textFieldShouldReturn(me))
        sendActionsForControlEvents(SysControlEventEditingDidEndOnExit);
    return true;
}

// Touches

bool SysTextField::beginTrackingWithTouchWithEvent(const Ref<SysTouch>& touch, const Ref<SysEvent>&) {
    Ref<SysView> keep = self<SysView>();
    DwPoint point = touch->locationInView(keep);
    // The button is not a subview, so its touches are picked out here, ahead of caret placement.
    // Growing the 19 by 19 square by 6 on each side gives a 31 by 31 target.
    if (isClearButtonShown() && clearButtonRectForBounds(bounds()).insetBy(-6, -6).contains(point)) {
        // The hit was tested before the focus changes, so the text is cleared even in the
        // unlessEditing mode, where gaining focus hides the button. If focus is refused, the text
        // stays.
        if (isFirstResponder() || becomeFirstResponder())
            clearText();
        return false;
    }
    if (!isFirstResponder() && !becomeFirstResponder())
        return false;
    // The index is worked out after the focus is gained, because editing may change the text
    // rectangle and the clear button's place in it.
    _editor.touchDownAtIndex(indexForPoint(point), touch->tapCount());
    return true;
}

bool SysTextField::continueTrackingWithTouchWithEvent(const Ref<SysTouch>& touch, const Ref<SysEvent>&) {
    // Ends the tracking if editing stopped in the middle of a drag.
    if (!_editor.isEditing())
        return false;
    _editor.touchMovedToIndex(indexForPoint(touch->locationInView(self<SysView>())));
    return true;
}

// Clears by way of the user's own operations, not setText, so the change is reported like any
// other edit. Selecting everything first lets one deletion take the whole text.
void SysTextField::clearText() {
    if (_editor.text().empty() || !textEditorShouldDelete())
        return;
    _editor.selectAll();
    _editor.deleteBackward();
}

// Placement

DwRect SysTextField::textRectForBounds(const DwRect& bounds) const {
    double inset = borderInset(_borderStyle);
    DwRect rect = bounds.insetBy(inset, _borderStyle == SysTextBorderStyle::none ? 0 : 2);
    // Text stops 4 short of the button. With bounds 200 wide and a rounded border, the text starts
    // at 7 and the button at 200 - 7 - 19 = 174, which leaves 174 - 4 - 7 = 163. The lower limit
    // of 0 keeps a very narrow field from getting a negative width.
    if (isClearButtonShown())
        rect.size.width = std::max(0.0, clearButtonRectForBounds(bounds).minX() - 4 - rect.minX());
    return rect;
}

DwRect SysTextField::placeholderRectForBounds(const DwRect& bounds) const {
    return textRectForBounds(bounds);
}

DwRect SysTextField::editingRectForBounds(const DwRect& bounds) const {
    return textRectForBounds(bounds);
}

DwRect SysTextField::clearButtonRectForBounds(const DwRect& bounds) const {
    // Keeps at least 4 from the right edge, also for the borderless style, whose inset is 0.
    double right = bounds.maxX() - std::max(4.0, borderInset(_borderStyle));
    return {right - clearButtonSide, bounds.midY() - clearButtonSide / 2, clearButtonSide, clearButtonSide};
}

bool SysTextField::isClearButtonShown() const {
    if (_editor.text().empty())
        return false;
    switch (_clearButtonMode) {
    case SysTextFieldViewMode::whileEditing:
        return _editor.isEditing();
    case SysTextFieldViewMode::unlessEditing:
        return !_editor.isEditing();
    case SysTextFieldViewMode::always:
        return true;
    default:
        return false;
    }
}

DwRect SysTextField::currentTextRect() const {
    return _editor.isEditing() ? editingRectForBounds(bounds()) : textRectForBounds(bounds());
}

// Text geometry

SysTextField::Display SysTextField::display() const {
    Display d;
    const SysTextBuffer& buffer = _editor.buffer();
    const std::string& text = buffer.text();
    d.textBoundaries = buffer.characterBoundaries();
    // Guarantees one boundary even for an empty text, so indexForPoint has an entry to return.
    if (d.textBoundaries.empty())
        d.textBoundaries.push_back(0);
    for (std::size_t at : d.textBoundaries)
        d.displayBoundaries.push_back(_traits.secureTextEntry ? d.displayBoundaries.size() * bullet.size() : at);
    if (_traits.secureTextEntry)
        for (std::size_t i = 1; i < d.textBoundaries.size(); ++i)
            d.text += bullet;
    else
        d.text = text;
    return d;
}

// Measures the drawn string up to a byte position, which must come from displayBoundaries: a text
// position would cut a secure text's bullets apart.
double SysTextField::offsetOfDisplayIndex(const Display& display, std::size_t index) const {
    return index == 0 ? 0 : SysStringSizeWithFont(display.text.substr(0, index), _font).width;
}

DwPoint SysTextField::textOrigin(const Display& d, const DwRect& rect) const {
    double width = SysStringSizeWithFont(d.text, _font).width;
    double lineHeight = _font->lineHeight();
    double y = rect.minY() + (rect.height() - lineHeight) / 2;
    if (contentVerticalAlignment() == SysControlContentVerticalAlignment::top)
        y = rect.minY();
    else if (contentVerticalAlignment() == SysControlContentVerticalAlignment::bottom)
        y = rect.maxY() - lineHeight;
    double x = rect.minX();
    // The caret's width is counted in, so a caret after the last character still fits. Right
    // alignment leaves the same room: a text 40 wide in a rectangle of 100 starts at 58 and ends
    // at 98.
    if (width + caretWidth <= rect.width()) {
        _scrollX = 0;
        if (_textAlignment == SysTextAlignment::center)
            x += (rect.width() - width) / 2;
        else if (_textAlignment == SysTextAlignment::right)
            x += rect.width() - width - caretWidth;
        return {x, y};
    }
    // Too long for the field: it scrolls, keeping the caret in sight while editing.
    if (_editor.isEditing()) {
        auto at = std::find(d.textBoundaries.begin(), d.textBoundaries.end(), _editor.buffer().caret());
        std::size_t index = at == d.textBoundaries.end() ? 0 : d.displayBoundaries[at - d.textBoundaries.begin()];
        double caret = offsetOfDisplayIndex(d, index);
        // Scrolls only as far as needed, so the text stands still while the caret moves within
        // sight. With a width of 100 and the caret at 150, the scroll becomes 150 - 100 + 2 = 52
        // and the caret is drawn at 98; moving it back to 40 makes the scroll 40.
        if (caret - _scrollX > rect.width() - caretWidth)
            _scrollX = caret - rect.width() + caretWidth;
        if (caret - _scrollX < 0)
            _scrollX = caret;
        // Keeps a shortened text from leaving a gap at the right. If the scroll was 202 and the
        // text shrinks to 150 with the caret at its end, the step above gives 150 and the limit
        // brings it to 150 + 2 - 100 = 52.
        _scrollX = std::clamp(_scrollX, 0.0, std::max(0.0, width + caretWidth - rect.width()));
    } else {
        _scrollX = 0;
    }
    return {x - _scrollX, y};
}

std::size_t SysTextField::indexForPoint(DwPoint point) const {
    Display d = display();
    DwRect rect = currentTextRect();
    DwPoint origin = textOrigin(d, rect);
    // The origin already includes alignment and scroll, so x is measured from the start of the
    // text, even when that lies out of sight.
    double x = point.x - origin.x;
    std::size_t best = 0;
    double bestDistance = INFINITY;
    for (std::size_t i = 0; i < d.displayBoundaries.size(); ++i) {
        double distance = std::fabs(offsetOfDisplayIndex(d, d.displayBoundaries[i]) - x);
        // Finds the nearest boundary. With offsets 0, 10 and 20, x = 13 gives distances 13, 3 and
        // 7 and picks the second; at a tie, such as x = 15, the left one stays.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        } else {
            break; // offsets grow from left to right
        }
    }
    // Translates back from the drawn string to a position in the real text, which the editor works
    // with.
    return d.textBoundaries[best];
}

// Drawing

Ref<SysColor> SysTextField::_placeholderColor() const {
    return SysColor::colorWithWhiteAlpha(0.7, 1);
}

const Ref<SysLabel>& SysTextField::_placeholderLabel() {
    if (!_placeholderLabelView) {
        _placeholderLabelView = make<SysLabel>();
        _placeholderLabelView->setOpaque(false);
    }
    return _placeholderLabelView;
}

const Ref<SysLabel>& SysTextField::_textLabel() {
    if (!_textLabelView) {
        _textLabelView = make<SysLabel>();
        _textLabelView->setOpaque(false);
    }
    return _textLabelView;
}

// Made on first use and kept, so a picture set on it lasts. It only supplies that picture; touches
// are handled by the field.
const Ref<SysButton>& SysTextField::clearButton() {
    if (!_clearButtonView)
        _clearButtonView = make<SysButton>(DwRect{0, 0, clearButtonSide, clearButtonSide});
    return _clearButtonView;
}

// These properties are set again at each draw, so a lasting change to the colour belongs in
// _placeholderColor; other styling of the label, such as a shadow, is not touched here.
void SysTextField::drawPlaceholderInRect(const DwRect& rect) {
    const Ref<SysLabel>& label = _placeholderLabel();
    label->setText(_placeholder);
    label->setFont(_font);
    label->setTextColor(_placeholderColor());
    label->setTextAlignment(_textAlignment);
    label->setFrame(rect);
    label->drawTextInRect(rect);
}

void SysTextField::drawTextInRect(const DwRect& rect) {
    Ref<DwContext> context = DwContext::current();
    if (!context)
        return;
    Display d = display();
    DwPoint origin = textOrigin(d, rect);
    double lineHeight = _font->lineHeight();
    context->saveState();
    // Widened by the caret's width on both sides, so a caret at the very edge is not cut off.
    context->clipToRect(rect.insetBy(-caretWidth, 0));
    SysTextRange selection = _editor.selectedRange();
    auto displayIndex = [&](std::size_t textIndex) {
        // A position between two boundaries moves up to the next one, and one past the last gives
        // the end of the drawn string.
        auto at = std::lower_bound(d.textBoundaries.begin(), d.textBoundaries.end(), textIndex);
        return at == d.textBoundaries.end() ? d.text.size() : d.displayBoundaries[at - d.textBoundaries.begin()];
    };
    // The highlight is painted before the glyphs so that they stay readable on top of it.
    if (_editor.isEditing() && selection.length > 0 && _selectionHighlightColor) {
        double from = offsetOfDisplayIndex(d, displayIndex(selection.location));
        double to = offsetOfDisplayIndex(d, displayIndex(selection.end()));
        context->setFillColor(_selectionHighlightColor->dwColor());
        context->fillRect({origin.x + from, origin.y, to - from, lineHeight});
    }
    if (const std::optional<SysTextRange>& marked = _editor.markedRange()) {
        // What an input method composes is underlined until it is typed.
        double from = offsetOfDisplayIndex(d, displayIndex(marked->location));
        double to = offsetOfDisplayIndex(d, displayIndex(marked->end()));
        _textColor->setFill();
        context->fillRect({origin.x + from, origin.y + lineHeight - 1, to - from, 1});
    }
    const Ref<SysLabel>& label = _textLabel();
    DwSize shadowOffset = label->shadowOffset();
    if (label->shadowColor() && label->shadowColor()->alpha() > 0 && shadowOffset != DwSize{}) {
        context->setFillColor(label->shadowColor()->dwColor());
        SysStringDrawInRect(d.text, {origin.x + shadowOffset.width, origin.y + shadowOffset.height, 1e6, lineHeight},
                            _font, TyLineBreakMode::clip);
    }
    // The fill colour must be set again, as the highlight or the shadow may have changed it. The
    // box is far wider than any usual field, leaving the clip rectangle to cut a long text.
    _textColor->setFill();
    SysStringDrawInRect(d.text, {origin.x, origin.y, 1e6, lineHeight}, _font, TyLineBreakMode::clip);
    if (_editor.isCaretShown() && _insertionPointColor) {
        double x = std::round(origin.x + offsetOfDisplayIndex(d, displayIndex(_editor.buffer().caret())));
        context->setFillColor(_insertionPointColor->dwColor());
        // Held back at the right edge: if the rectangle ends at 100, the caret starts at 99 at the
        // latest and reaches 101, inside the widened clip.
        context->fillRect({std::min(x, rect.maxX() - caretWidth + 1), origin.y, caretWidth, lineHeight});
    }
    context->restoreState();
}

void SysTextField::drawRect(const DwRect&) {
    Ref<DwContext> context = DwContext::current();
    if (!context)
        return;
    DwRect b = bounds();
    // A disabled field without a disabled picture keeps the normal one. Either picture takes the
    // place of the border, which is drawn only when there is none.
    const Ref<SysImage>& image = !isEnabled() && _disabledBackground ? _disabledBackground : _background;
    if (image) {
        image->drawInRect(b);
    } else if (_borderStyle == SysTextBorderStyle::roundedRect) {
        DwPath path;
        // The half-unit inset puts the whole of the 1-wide stroke inside the bounds, covering 0 to
        // 1 at the left edge.
        path.addRoundedRect(b.insetBy(0.5, 0.5), 6);
        context->setFillColor(DwColor{1, 1, 1, 1});
        context->fillPath(path);
        context->setStrokeColor(DwColor{0.6, 0.6, 0.6, 1});
        context->setLineWidth(1);
        context->strokePath(path);
    } else if (_borderStyle != SysTextBorderStyle::none) {
        context->setStrokeColor(_borderStyle == SysTextBorderStyle::bezel ? DwColor{0.45, 0.45, 0.45, 1}
                                                                          : DwColor{0.2, 0.2, 0.2, 1});
        context->setLineWidth(1);
        context->strokeRect(b.insetBy(0.5, 0.5));
    }
    // An empty field without a placeholder takes the other branch, where drawTextInRect still
    // draws the caret.
    if (_editor.text().empty() && _placeholder && !_placeholder->empty()) {
        drawPlaceholderInRect(placeholderRectForBounds(b));
        if (_editor.isCaretShown() && _insertionPointColor) {
            // The caret stands where typing will start, before the placeholder.
            DwRect rect = currentTextRect();
            double lineHeight = _font->lineHeight();
            context->setFillColor(_insertionPointColor->dwColor());
            context->fillRect({rect.minX(), rect.minY() + (rect.height() - lineHeight) / 2, caretWidth, lineHeight});
        }
    } else {
        drawTextInRect(currentTextRect());
    }
    if (isClearButtonShown()) {
        DwRect r = clearButtonRectForBounds(b);
        if (Ref<SysImage> image = clearButton()->imageForState(SysControlStateNormal)) {
            image->drawInRectInContext(*context, r);
            // The button is the last thing drawn, so returning here skips only the disc and cross.
            return;
        }
        context->setFillColor(DwColor{0.6, 0.6, 0.6, 1});
        DwPath circle;
        circle.addEllipse(r);
        context->fillPath(circle);
        context->setStrokeColor(DwColor{1, 1, 1, 1});
        context->setLineWidth(1.8);
        DwPath cross;
        // For a button 19 wide the inset is 6.08, so the arms of the cross run from 6.08 to 12.92
        // within the disc.
        double i = r.width() * 0.32;
        cross.moveTo({r.minX() + i, r.minY() + i});
        cross.lineTo({r.maxX() - i, r.maxY() - i});
        cross.moveTo({r.maxX() - i, r.minY() + i});
        cross.lineTo({r.minX() + i, r.maxY() - i});
        context->strokePath(cross);
    }
}

} // namespace ludora
