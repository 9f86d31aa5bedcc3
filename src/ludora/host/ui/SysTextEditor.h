#pragma once

#include "ludora/host/base/SysQueue.h"
#include "ludora/host/ui/SysInputEvent.h"
#include "ludora/host/ui/SysTextBuffer.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace ludora {

class SysUndoManager;

/// What a text editor needs of the view it edits for.
class SysTextEditorClient {
public:
    virtual ~SysTextEditorClient() = default;
    /// Asked before each insertion the user makes: each typed character, each paste, and each
    /// new state of the text an input method is composing (`marked`).
    virtual bool textEditorShouldInsertText(const std::string& text, bool marked) = 0;
    /// Asked before each deletion key, also when there is nothing to delete.
    virtual bool textEditorShouldDelete() = 0;
    /// The user moved the caret or changed the selection (keys, pointer, select all).
    virtual void textEditorDidChangeSelectionByUser() = 0;
    /// The user changed the text (typing, deleting, cutting, pasting, undoing, redoing).
    virtual void textEditorDidChangeText() = 0;
    /// The text, caret or selection looks different.
    virtual void textEditorNeedsDisplay() = 0;
    /// Return was pressed; answers whether it was used.
    virtual bool textEditorReturn() = 0;
    /// The index `lines` lines above (negative) or below the caret, keeping its place in the line.
    virtual std::size_t textEditorIndexForLineMove(std::size_t from, int lines) = 0;
    virtual Ref<SysUndoManager> textEditorUndoManager() = 0;
    /// A secure text cannot be copied or cut, and moves by word go to its ends.
    virtual bool textEditorIsSecure() const = 0;
    /// Whether line breaks are part of the text; a one-line text takes pasted breaks as spaces.
    virtual bool textEditorIsMultiline() const = 0;
};

/// The editing behind a text field and a text view: typing, deleting, caret moves and selection
/// by keys and pointer, copy, cut and paste, undo and redo, and the blinking caret. It changes
/// nothing by itself: every user edit passes the client's questions first and is reported to it
/// afterwards, while changes made by code (`setText`, `setSelectedRange`) are reported to no one.
class SysTextEditor {
public:
    explicit SysTextEditor(SysTextEditorClient& client);
    ~SysTextEditor();
    SysTextEditor(const SysTextEditor&) = delete;
    SysTextEditor& operator=(const SysTextEditor&) = delete;

    const SysTextBuffer& buffer() const { return _buffer; }
    const std::string& text() const { return _buffer.text(); }
    void setText(std::string text);
    SysTextRange selectedRange() const { return _buffer.selectedRange(); }
    void setSelectedRange(SysTextRange range);

    // Editing: the caret shows and blinks only meanwhile.
    void beginEditing();
    void endEditing();
    bool isEditing() const { return _editing; }
    /// Whether the caret is drawn now: editing, not hidden, in the shown half of its blink, and
    /// with no selection.
    bool isCaretShown() const;
    void setCaretHidden(bool hidden);
    bool isCaretHidden() const { return _caretHidden; }

    // The user's input, while editing.
    /// Answers whether the key was used.
    bool handleKeyDown(const SysInputEvent& event);
    /// Typed text, one character at a time. It takes the place of any marked text.
    void typeText(std::string_view text);
    /// The text an input method is composing: it stands in the text in place of the selection
    /// (or of the marked text before it), marked, with the caret after it, until typed text
    /// commits the composition or an empty one takes it away. It is no step of its own to undo.
    /// Meanwhile the input method has the keys.
    void setMarkedText(std::string_view text);
    /// None when nothing is being composed.
    const std::optional<SysTextRange>& markedRange() const { return _marked; }
    void deleteBackward();
    void deleteForward();
    void copy();
    void cut();
    void paste();
    void selectAll();
    void undo();
    void redo();
    /// A touch at the character boundary `index`: one tap puts the caret there, two select the
    /// word, three the whole text. Moving the touch extends the selection.
    void touchDownAtIndex(std::size_t index, int tapCount);
    void touchMovedToIndex(std::size_t index);

    /// Seconds the caret stays shown, and then hidden.
    static constexpr double blinkSeconds = 0.5;

private:
    enum class Run { none, typing, deleting };
    struct Snapshot {
        std::string text;
        std::size_t anchor = 0, caret = 0;
    };
    Snapshot snapshot() const { return {_buffer.text(), _buffer.anchor(), _buffer.caret()}; }
    void restore(const Snapshot& state);
    void registerUndo(Run run, const char* name);
    void textChanged();
    void userMove(const std::function<bool()>& move);
    bool insertUserText(const std::string& text, Run run, const char* name);
    bool deleteWith(bool (SysTextBuffer::*remove)());
    void restartBlink();
    void scheduleBlink();
    /// Takes the marked text out again; answers whether there was any.
    bool removeMarkedText();
    /// Keeps the marked text as it stands, as if typed.
    void unmarkText() { _marked.reset(); }

    SysTextEditorClient& _client;
    SysTextBuffer _buffer;
    bool _editing = false;
    bool _caretHidden = false;
    bool _blinkOn = true;
    SysTimerHandle _blinkTimer;
    /// Typing and deleting in a row undo as one step, while that step is still the last.
    Run _run = Run::none;
    std::uint64_t _runStep = 0;
    int _touchTapCount = 0;
    std::optional<SysTextRange> _marked;
    /// Where this editor's steps are, to take them away with it.
    WeakRef<SysUndoManager> _registeredWith;
    /// Lets work that runs later tell whether the editor still exists.
    std::shared_ptr<SysTextEditor*> _alive;
};

} // namespace ludora
