#pragma once

#include "ludora/host/ui/SysScrollView.h"
#include "ludora/host/ui/SysTextEditor.h"
#include "ludora/host/ui/SysTextInput.h"
#include "ludora/host/ui/SysTextViewDelegate.h"

#include <string>
#include <vector>

namespace ludora {

class SysColor;
class SysFont;
class SysImage;

/// Editable text of several lines, wrapped at words to the view's width, in a scroll view whose
/// content size is always that of the text. Editing is being first responder: a tap on an
/// editable view makes it so and places the caret, while a drag scrolls; once it edits, a drag
/// selects. Keys work as in a text field, with Up and Down moving between lines and Return
/// starting a new one; the caret stays in sight while scrolling is enabled.
class SysTextView : public SysScrollView, public SysTextInput, private SysTextEditorClient {
public:
    SysTextView();
    explicit SysTextView(const DwRect& frame);
    ~SysTextView() override;

    const std::string& text() const { return _editor.text(); }
    /// Reports nothing to the delegate; the caret goes to the end.
    void setText(std::string text);
    const Ref<SysFont>& font() const { return _font; }
    void setFont(Ref<SysFont> font);
    const Ref<SysColor>& textColor() const { return _textColor; }
    void setTextColor(Ref<SysColor> color);

    /// Whether the user may edit it; off, it cannot become first responder.
    bool isEditable() const { return _editable; }
    void setEditable(bool editable);
    /// Whether it is being edited (it is first responder).
    bool isEditing() const { return _editor.isEditing(); }
    /// Starts or stops editing: becomes or resigns first responder.
    void setEditing(bool editing) { editing ? (void)becomeFirstResponder() : (void)resignFirstResponder(); }
    bool isEditingText() const override { return isEditing(); }
    void setCaretHiddenByKeyboard(bool hidden) override { _editor.setCaretHidden(hidden); }

    /// In bytes of the text, whole characters; setting it reports nothing to the delegate.
    SysTextRange selectedRange() const { return _editor.selectedRange(); }
    /// What an input method is composing, marked in the text; none when nothing is.
    const std::optional<SysTextRange>& markedTextRange() const { return _editor.markedRange(); }
    void setSelectedRange(SysTextRange range);

    /// The margin around the text.
    static constexpr double textInset = 8;

    /// Not owned; it hears the scrolling too.
    Ref<SysTextViewDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const Ref<SysTextViewDelegate>& delegate);

    // Responder.
    bool canBecomeFirstResponder() const override { return _editable; }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    bool handleKeyDown(const SysInputEvent& event) override;
    bool handleText(const std::string& text) override;
    bool handleMarkedText(const std::string& text) override;
    bool observeTouchWithEvent(const Ref<SysTouch>& touch, const Ref<SysEvent>& event) override;
    void touchesBeganWithEvent(const SysTouchSet& touches, const Ref<SysEvent>& event) override;
    void touchesMovedWithEvent(const SysTouchSet& touches, const Ref<SysEvent>& event) override;
    void touchesEndedWithEvent(const SysTouchSet& touches, const Ref<SysEvent>& event) override;
    void touchesCancelledWithEvent(const SysTouchSet&, const Ref<SysEvent>&) override { _pendingTap.reset(); }

    void setFrame(const DwRect& frame) override;
    void setBounds(const DwRect& bounds) override;
    void drawRect(const DwRect& rect) override;
    void didMoveToWindow() override;

protected:
    void textInputLooksDidChange() override { setNeedsDisplay(); }

private:
    bool textEditorShouldInsertText(const std::string&, bool) override { return true; }
    bool textEditorShouldDelete() override { return true; }
    void textEditorDidChangeSelectionByUser() override;
    void textEditorDidChangeText() override;
    void textEditorNeedsDisplay() override;
    bool textEditorReturn() override;
    std::size_t textEditorIndexForLineMove(std::size_t from, int lines) override;
    Ref<SysUndoManager> textEditorUndoManager() override { return undoManager(); }
    bool textEditorIsSecure() const override { return false; }
    bool textEditorIsMultiline() const override { return true; }

    /// One line as drawn: bytes [start, end) of the text.
    struct Line {
        std::size_t start = 0, end = 0;
    };
    const std::vector<Line>& lines() const;
    /// After a change of text, font or width: the lines are laid out again and the content size follows.
    void invalidateLines();
    std::size_t lineOfIndex(std::size_t index) const;
    double xOfIndex(std::size_t index) const;
    std::size_t indexInLineNearestX(std::size_t line, double x) const;
    std::size_t indexForPoint(DwPoint point) const;
    DwRect caretRect() const;
    void scrollCaretIntoView();
    void endEditing();

    SysTextEditor _editor{*this};
    Ref<SysFont> _font;
    Ref<SysColor> _textColor;
    bool _editable = true;
    WeakRef<SysTextViewDelegate> _delegate;
    mutable std::vector<Line> _lines;
    mutable double _linesWidth = -1;
    WeakRef<SysTouch> _touch;
    /// A touch that began while the view was not editing: a tap starts editing when it lifts,
    /// unless the scroll view took it over for a drag.
    WeakRef<SysTouch> _pendingTap;
};

} // namespace ludora
