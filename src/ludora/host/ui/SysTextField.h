#pragma once

#include "ludora/host/text/SysStringDrawing.h"
#include "ludora/host/ui/SysControl.h"
#include "ludora/host/ui/SysTextEditor.h"
#include "ludora/host/ui/SysTextFieldDelegate.h"
#include "ludora/host/ui/SysTextInput.h"

#include <optional>
#include <string>

namespace ludora {

class SysColor;
class SysFont;
class SysButton;
class SysImage;
class SysLabel;

/// Posted, with the field as object, after each change of a field's text that the user made.
inline constexpr const char* SysTextFieldTextDidChangeNotification = "SysTextFieldTextDidChangeNotification";

enum class SysTextBorderStyle { none = 0, line = 1, bezel = 2, roundedRect = 3 };
/// When the clear button shows (and only while there is text).
enum class SysTextFieldViewMode { never = 0, whileEditing = 1, unlessEditing = 2, always = 3 };

/// One line of editable text. A tap makes it the first responder and places the caret; keys move
/// the caret and select (with Shift), Home and End go to the ends, Control (or Command) with A, C,
/// X, V, Z and Y selects all, copies, cuts, pastes, undoes and redoes. Return asks the delegate,
/// Tab moves to the next field of the window (Shift-Tab to the one before). The caret blinks only
/// while the field is first responder.
class SysTextField : public SysControl, public SysTextInput, private SysTextEditorClient {
public:
    SysTextField();
    explicit SysTextField(const DwRect& frame);
    ~SysTextField() override;

    /// None until set or typed into; the user's edits always leave a text, if empty.
    std::optional<std::string> text() const;
    /// Calls no delegate and posts nothing; the caret goes to the end.
    virtual void setText(std::optional<std::string> text);
    /// The text a search takes: the text, empty for none.
    std::string searchText() const { return _editor.text(); }
    const std::optional<std::string>& placeholder() const { return _placeholder; }
    void setPlaceholder(std::optional<std::string> placeholder);

    const Ref<SysFont>& font() const { return _font; }
    void setFont(Ref<SysFont> font);
    const Ref<SysColor>& textColor() const { return _textColor; }
    void setTextColor(Ref<SysColor> color);
    SysTextAlignment textAlignment() const { return _textAlignment; }
    void setTextAlignment(SysTextAlignment alignment);
    SysTextBorderStyle borderStyle() const { return _borderStyle; }
    void setBorderStyle(SysTextBorderStyle style);
    /// Drawn stretched over the bounds; the disabled one while the field is disabled.
    const Ref<SysImage>& background() const { return _background; }
    void setBackground(Ref<SysImage> image);
    const Ref<SysImage>& disabledBackground() const { return _disabledBackground; }
    void setDisabledBackground(Ref<SysImage> image);
    SysTextFieldViewMode clearButtonMode() const { return _clearButtonMode; }
    void setClearButtonMode(SysTextFieldViewMode mode);

    // How the text is typed, beside what every text input has.
    bool isSecureTextEntry() const { return _traits.secureTextEntry; }
    void setSecureTextEntry(bool secure);
    SysKeyboardAppearance keyboardAppearance() const { return _traits.keyboardAppearance; }
    void setKeyboardAppearance(SysKeyboardAppearance appearance) { _traits.keyboardAppearance = appearance; }

    Ref<SysTextFieldDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(WeakRef<SysTextFieldDelegate> delegate) { _delegate = std::move(delegate); }

    /// The selection, in bytes of the text (whole characters).
    SysTextRange selectedRange() const { return _editor.selectedRange(); }
    /// What an input method is composing, marked in the text; none when nothing is.
    const std::optional<SysTextRange>& markedTextRange() const { return _editor.markedRange(); }
    /// Reports nothing to the delegate.
    void setSelectedRange(SysTextRange range) { _editor.setSelectedRange(range); }
    /// Whether the field is being edited: it is first responder.
    bool isEditing() const { return _editor.isEditing(); }
    bool isEditingText() const override { return isEditing(); }
    void setCaretHiddenByKeyboard(bool hidden) override { _editor.setCaretHidden(hidden); }
    /// Whether the caret is drawn at this moment of its blink.
    bool isCaretShown() const { return _editor.isCaretShown(); }

    // Responder.
    bool canBecomeFirstResponder() const override;
    /// Asks the delegate first; then the caret goes to the end of the text.
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    bool handleKeyDown(const SysInputEvent& event) override;
    bool handleText(const std::string& text) override;
    bool handleMarkedText(const std::string& text) override;

    // Placement, for subclasses: each gets the bounds.
    virtual DwRect textRectForBounds(const DwRect& bounds) const;
    virtual DwRect placeholderRectForBounds(const DwRect& bounds) const;
    virtual DwRect editingRectForBounds(const DwRect& bounds) const;
    virtual DwRect clearButtonRectForBounds(const DwRect& bounds) const;

    // Drawing, for subclasses.
    /// The placeholder's colour; a light grey unless overridden.
    virtual Ref<SysColor> _placeholderColor() const;
    /// Draws the placeholder with the placeholder label, which gets the text, font, alignment and
    /// `_placeholderColor` first; an override may style the label further before calling this.
    virtual void drawPlaceholderInRect(const DwRect& rect);
    /// Draws the text (dots for a secure one), the selection behind it and the caret.
    virtual void drawTextInRect(const DwRect& rect);
    /// The label that draws the placeholder; it is not a subview.
    const Ref<SysLabel>& _placeholderLabel();
    /// The label that stands for the typed text; it is not a subview. Its shadow colour and offset
    /// shadow the text's glyphs (not the selection or the caret); it has no shadow unless given one.
    const Ref<SysLabel>& _textLabel();
    /// The clear button; it is not a subview. Its picture for the normal state, when it has one, is
    /// drawn in the clear button's rectangle instead of the field's own grey disc.
    virtual const Ref<SysButton>& clearButton();

    void drawRect(const DwRect& rect) override;
    bool beginTrackingWithTouchWithEvent(const Ref<SysTouch>& touch, const Ref<SysEvent>& event) override;
    bool continueTrackingWithTouchWithEvent(const Ref<SysTouch>& touch, const Ref<SysEvent>& event) override;
    void didMoveToWindow() override;
    void setEnabled(bool enabled) override;
    std::string accessibilityLabel() const override;

protected:
    void textInputLooksDidChange() override { setNeedsDisplay(); }

private:
    // The editor's questions and reports.
    bool textEditorShouldInsertText(const std::string& text, bool marked) override;
    bool textEditorShouldDelete() override;
    void textEditorDidChangeSelectionByUser() override;
    void textEditorDidChangeText() override;
    void textEditorNeedsDisplay() override;
    bool textEditorReturn() override;
    std::size_t textEditorIndexForLineMove(std::size_t from, int) override { return from; }
    Ref<SysUndoManager> textEditorUndoManager() override { return undoManager(); }
    bool textEditorIsSecure() const override { return _traits.secureTextEntry; }
    bool textEditorIsMultiline() const override { return false; }

    void endEditing();
    bool moveToNextField(bool backwards);
    bool isClearButtonShown() const;
    DwRect currentTextRect() const;
    /// What is drawn for the text, and the character boundaries of text and drawing, pairwise.
    struct Display {
        std::string text;
        std::vector<std::size_t> textBoundaries, displayBoundaries;
    };
    Display display() const;
    double offsetOfDisplayIndex(const Display& display, std::size_t index) const;
    std::size_t indexForPoint(DwPoint point) const;
    /// Where the text starts, left and top, in `rect`, keeping the caret in sight.
    DwPoint textOrigin(const Display& display, const DwRect& rect) const;
    void clearText();

    SysTextEditor _editor{*this};
    bool _hasText = false;
    std::optional<std::string> _placeholder;
    Ref<SysFont> _font;
    Ref<SysColor> _textColor;
    SysTextAlignment _textAlignment = SysTextAlignment::left;
    SysTextBorderStyle _borderStyle = SysTextBorderStyle::none;
    Ref<SysImage> _background, _disabledBackground;
    SysTextFieldViewMode _clearButtonMode = SysTextFieldViewMode::never;
    WeakRef<SysTextFieldDelegate> _delegate;
    Ref<SysLabel> _placeholderLabelView;
    Ref<SysLabel> _textLabelView;
    Ref<SysButton> _clearButtonView;
    /// How far the text is scrolled to the left to keep the caret in sight.
    mutable double _scrollX = 0;
};

} // namespace ludora
