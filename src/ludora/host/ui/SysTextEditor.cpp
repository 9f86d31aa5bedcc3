/*
 * Turns keys, touches and input-method text into moves and edits of a text buffer, and tells the
 * client what to redraw or react to. User moves go through userMove. User edits ask the client
 * first, register an undo snapshot, change the buffer and finish in textChanged, in that order.
 * _run joins consecutive typing or deleting into one undo step, and other actions reset it. Text
 * being composed sits in the buffer as the _marked range, without an undo step of its own.
 */
#include "ludora/host/ui/SysTextEditor.h"

#include "ludora/host/ui/SysPasteboard.h"
#include "ludora/host/ui/SysUndoManager.h"

namespace ludora {

namespace {

// Control and Command count alike, so either one works for the shortcuts.
bool isShortcut(unsigned modifiers) {
    return (modifiers & (SysKeyModifierControl | SysKeyModifierCommand)) != 0;
}

/// A one-line text takes line breaks and tabs as spaces; other control characters are dropped.
std::string cleanedText(std::string_view text, bool multiline) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Unsigned, so the bytes of multi-byte characters, 0x80 and up, pass the test against 0x20
        // instead of being dropped as negative values.
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The first half of a CR LF pair is skipped, so the pair gives one break or one space, not
        // two.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        if (c == '\n' || c == '\r')
            result += multiline ? '\n' : ' ';
        else if (c == '\t')
            result += multiline ? '\t' : ' ';
        else if (c >= 0x20 && c != 0x7F)
            result += char(c);
    }
    return result;
}

} // namespace

// _alive holds this editor's address. Timer and undo closures keep only a weak pointer to it, so
// once the editor is gone they find nothing and do nothing.
SysTextEditor::SysTextEditor(SysTextEditorClient& client)
    : _client(client)
    , _alive(std::make_shared<SysTextEditor*>(this)) {}

SysTextEditor::~SysTextEditor() {
    _blinkTimer.cancel();
    // Undo steps are filed under this editor's address, so they are taken out before the address
    // can be reused. The manager is held weakly because it may go first.
    if (Ref<SysUndoManager> undo = _registeredWith.lock())
        undo->removeAllActionsWithTarget(this);
}

// Registers no undo step and does not call textEditorDidChangeText, unlike a user's edit.
// unmarkText comes before the change because _marked holds offsets into the old text.
void SysTextEditor::setText(std::string text) {
    unmarkText();
    _buffer.setText(std::move(text));
    _run = Run::none;
    restartBlink();
    _client.textEditorNeedsDisplay();
}

void SysTextEditor::setSelectedRange(SysTextRange range) {
    unmarkText();
    _buffer.setSelectedRange(range);
    _run = Run::none;
    restartBlink();
    _client.textEditorNeedsDisplay();
}

// Editing and the caret

void SysTextEditor::beginEditing() {
    if (_editing)
        return;
    _editing = true;
    _caretHidden = false;
    restartBlink();
    _client.textEditorNeedsDisplay();
}

void SysTextEditor::endEditing() {
    if (!_editing)
        return;
    _editing = false;
    _run = Run::none;
    unmarkText();
    _blinkTimer.cancel();
    _client.textEditorNeedsDisplay();
}

bool SysTextEditor::isCaretShown() const {
    return _editing && !_caretHidden && _blinkOn && !_buffer.hasSelection();
}

void SysTextEditor::setCaretHidden(bool hidden) {
    if (hidden == _caretHidden)
        return;
    _caretHidden = hidden;
    restartBlink();
    _client.textEditorNeedsDisplay();
}

// Starts the blink over with the caret on, so it stays visible while the user types or moves it.
void SysTextEditor::restartBlink() {
    _blinkOn = true;
    _blinkTimer.cancel();
    if (_editing && !_caretHidden)
        scheduleBlink();
}

void SysTextEditor::scheduleBlink() {
    std::weak_ptr<SysTextEditor*> alive = _alive;
    // Each tick books the next one, and the chain ends by itself when editing has stopped or the
    // editor has gone.
    _blinkTimer = SysQueue::main()->after(blinkSeconds, [alive] {
        std::shared_ptr<SysTextEditor*> editor = alive.lock();
        if (!editor || !(*editor)->_editing)
            return;
        (*editor)->_blinkOn = !(*editor)->_blinkOn;
        (*editor)->scheduleBlink();
        (*editor)->_client.textEditorNeedsDisplay();
    });
}

// Undo

void SysTextEditor::registerUndo(Run run, const char* name) {
    Ref<SysUndoManager> undo = _client.textEditorUndoManager();
    if (!undo)
        return;
    // Typing "abc" comes here three times: the first call saves the text before "a", the other two
    // return here, and one undo removes all three letters. A step registered by something else in
    // between makes isLastUndoStep fail, and a new step begins.
    if (run != Run::none && run == _run && undo->isLastUndoStep(_runStep))
        return; // the step registered at the start of this run takes it all back
    std::weak_ptr<SysTextEditor*> alive = _alive;
    // Callers must come here before they touch the buffer, since this state is what the undo
    // brings back.
    Snapshot before = snapshot();
    std::uint64_t step = undo->registerUndoWithTarget(this, [alive, before] {
        if (std::shared_ptr<SysTextEditor*> editor = alive.lock())
            (*editor)->restore(before);
    });
    // The name is left alone while the manager undoes or redoes, as when restore registers the
    // opposite step.
    if (!undo->isUndoing() && !undo->isRedoing())
        undo->setActionName(name);
    _run = run;
    _runStep = step;
    _registeredWith = undo;
}

void SysTextEditor::restore(const Snapshot& state) {
    unmarkText();
    // Saves the present state before replacing it, so that an undo can be redone and a redo
    // undone.
    registerUndo(Run::none, "");
    _buffer.setText(state.text);
    // The anchor is placed first and the caret then extended from it, which keeps a backwards
    // selection such as anchor 5, caret 2. setSelectedRange alone would put the anchor at the
    // start.
    _buffer.setSelectedRange({state.anchor, 0});
    _buffer.moveCaretTo(state.caret, true);
    _run = Run::none;
    textChanged();
}

void SysTextEditor::textChanged() {
    restartBlink();
    _client.textEditorDidChangeText();
    _client.textEditorNeedsDisplay();
}

// Moves

void SysTextEditor::userMove(const std::function<bool()>& move) {
    // Even a move that changes nothing ends the run, so typing after it gets its own undo step.
    // The client is told only when the move reports a change.
    _run = Run::none;
    restartBlink();
    if (move()) {
        _client.textEditorDidChangeSelectionByUser();
        _client.textEditorNeedsDisplay();
    }
}

bool SysTextEditor::handleKeyDown(const SysInputEvent& event) {
    if (!_editing)
        return false;
    if (_marked)
        return true; // the input method's, while it composes
    bool shift = (event.modifiers & SysKeyModifierShift) != 0;
    bool word = (event.modifiers & (SysKeyModifierControl | SysKeyModifierAlternate)) != 0;
    // In a secure text the word moves go to the ends of the line, so the caret's stops do not show
    // where words begin and end.
    bool secure = _client.textEditorIsSecure();
    SysTextBuffer& b = _buffer;
    switch (event.key) {
    case SysKeyCode::left:
        userMove(
            [&] { return word ? (secure ? b.moveToLineStart(shift) : b.moveWordLeft(shift)) : b.moveLeft(shift); });
        return true;
    case SysKeyCode::right:
        userMove(
            [&] { return word ? (secure ? b.moveToLineEnd(shift) : b.moveWordRight(shift)) : b.moveRight(shift); });
        return true;
    case SysKeyCode::home:
        userMove([&] { return isShortcut(event.modifiers) ? b.moveToStart(shift) : b.moveToLineStart(shift); });
        return true;
    case SysKeyCode::end:
        userMove([&] { return isShortcut(event.modifiers) ? b.moveToEnd(shift) : b.moveToLineEnd(shift); });
        return true;
    case SysKeyCode::up:
    case SysKeyCode::down: {
        int lines = event.key == SysKeyCode::up ? -1 : 1;
        userMove([&] {
            if (!_client.textEditorIsMultiline())
                return lines < 0 ? b.moveToStart(shift) : b.moveToEnd(shift);
            // Without shift the line is counted from the selection's near end, its start for up
            // and its end for down; with shift, from the caret, which is the end that moves.
            std::size_t from = shift ? b.caret() : (lines < 0 ? b.selectedRange().location : b.selectedRange().end());
            std::size_t before = b.caret(), anchor = b.anchor();
            b.moveCaretTo(_client.textEditorIndexForLineMove(from, lines), shift);
            return b.caret() != before || b.anchor() != anchor;
        });
        return true;
    }
    // The key counts as handled even when there was nothing to delete or the client refused.
    case SysKeyCode::backspace:
        deleteBackward();
        return true;
    case SysKeyCode::deleteForward:
        deleteForward();
        return true;
    case SysKeyCode::returnKey:
        return _client.textEditorReturn();
    default:
        break;
    }
    // A plain letter key is reported as not handled; typed text is inserted through typeText.
    if (!isShortcut(event.modifiers))
        return false;
    switch (event.key) {
    case SysKeyCode::a:
        selectAll();
        return true;
    case SysKeyCode::c:
        copy();
        return true;
    case SysKeyCode::x:
        cut();
        return true;
    case SysKeyCode::v:
        paste();
        return true;
    case SysKeyCode::z:
        shift ? redo() : undo();
        return true;
    case SysKeyCode::y:
        redo();
        return true;
    default:
        return false;
    }
}

void SysTextEditor::selectAll() {
    userMove([&] {
        std::size_t caret = _buffer.caret(), anchor = _buffer.anchor();
        _buffer.selectAll();
        return caret != _buffer.caret() || anchor != _buffer.anchor();
    });
}

void SysTextEditor::touchDownAtIndex(std::size_t index, int tapCount) {
    unmarkText();
    // Kept for touchMovedToIndex, which has to know how the touch began.
    _touchTapCount = tapCount;
    userMove([&] {
        std::size_t caret = _buffer.caret(), anchor = _buffer.anchor();
        // One tap places the caret, two select the word and three select everything. A secure text
        // selects everything at two, as a word's range would show its length.
        if (tapCount >= 3 || (tapCount == 2 && _client.textEditorIsSecure()))
            _buffer.selectAll();
        else if (tapCount == 2)
            _buffer.setSelectedRange(_buffer.wordRangeAt(index));
        else
            _buffer.moveCaretTo(index);
        return caret != _buffer.caret() || anchor != _buffer.anchor();
    });
}

void SysTextEditor::touchMovedToIndex(std::size_t index) {
    // After a triple tap everything stays selected however the finger moves. Otherwise the drag
    // extends from the anchor that the touch down set.
    if (_touchTapCount >= 3)
        return;
    userMove([&] {
        std::size_t caret = _buffer.caret();
        _buffer.moveCaretTo(index, true);
        return caret != _buffer.caret();
    });
}

// Edits

bool SysTextEditor::insertUserText(const std::string& text, Run run, const char* name) {
    // The client is asked before the undo step is registered, so a refusal leaves neither a step
    // nor a change. The false marks committed text; setMarkedText passes true.
    if (text.empty() || !_client.textEditorShouldInsertText(text, false))
        return false;
    registerUndo(run, name);
    _buffer.insertText(text);
    textChanged();
    return true;
}

void SysTextEditor::typeText(std::string_view typed) {
    if (!_editing)
        return;
    // The committed text comes in place of the composition.
    if (removeMarkedText())
        textChanged();
    // Each character is one key, and the client is asked for each.
    SysTextBuffer characters(cleanedText(typed, _client.textEditorIsMultiline()));
    // The typed text is split in a buffer of its own, so a client that changes the edited text
    // during a call does not shift these offsets.
    const std::string& all = characters.text();
    for (std::size_t at = 0; at < all.size();) {
        std::size_t next = characters.nextCharacterBoundary(at);
        // A refused character is skipped and the rest are still offered: "a1b" with a client that
        // refuses digits inserts "ab".
        insertUserText(all.substr(at, next - at), Run::typing, "Typing");
        at = next;
        if (!_editing)
            return; // a client may end the editing from inside its answer
    }
}

bool SysTextEditor::removeMarkedText() {
    if (!_marked)
        return false;
    // No undo step is registered, and typeText calls this first, so the snapshot for the committed
    // text does not contain the composition. The caret ends up where the composition began.
    SysTextRange marked = *_marked;
    _marked.reset();
    _buffer.replaceRange(marked, "");
    return true;
}

void SysTextEditor::setMarkedText(std::string_view composing) {
    if (!_editing)
        return;
    std::string text = cleanedText(composing, _client.textEditorIsMultiline());
    // Asked before the old composition is removed, so a refusal leaves it as it was. An empty text
    // only ends the composition and is not asked about.
    if (!text.empty() && !_client.textEditorShouldInsertText(text, true))
        return;
    bool hadMarked = removeMarkedText();
    if (text.empty()) {
        if (hadMarked)
            textChanged();
        return;
    }
    _run = Run::none;
    std::size_t start = _buffer.selectedRange().location;
    _buffer.insertText(text);
    // Measured from the caret after the insertion. With the caret at 4, "ni" marks {4, 2}; a
    // following "nin" replaces it and marks {4, 3}.
    _marked = SysTextRange{start, _buffer.caret() - start};
    textChanged();
}

bool SysTextEditor::deleteWith(bool (SysTextBuffer::*remove)()) {
    if (!_editing || !_client.textEditorShouldDelete())
        return false;
    // Tried on a copy first, because an undo step must be registered before the change but not
    // when there is nothing to delete.
    SysTextBuffer trial = _buffer;
    if (!(trial.*remove)())
        return false;
    // Deleting a selection is a step of its own, while single deletions in a row, backwards or
    // forwards, share one.
    registerUndo(_buffer.hasSelection() ? Run::none : Run::deleting, "Delete");
    (_buffer.*remove)();
    textChanged();
    return true;
}

void SysTextEditor::deleteBackward() {
    deleteWith(&SysTextBuffer::deleteBackward);
}

void SysTextEditor::deleteForward() {
    deleteWith(&SysTextBuffer::deleteForward);
}

void SysTextEditor::copy() {
    if (_buffer.hasSelection() && !_client.textEditorIsSecure())
        SysPasteboard::generalPasteboard()->setString(_buffer.selectedText());
}

void SysTextEditor::cut() {
    if (!_editing || !_buffer.hasSelection() || _client.textEditorIsSecure())
        return;
    copy();
    registerUndo(Run::none, "Cut");
    // A selection is known to exist here, so this removes exactly what copy took.
    _buffer.deleteBackward();
    textChanged();
}

void SysTextEditor::paste() {
    if (!_editing)
        return;
    std::optional<std::string> pasted = SysPasteboard::generalPasteboard()->string();
    if (!pasted)
        return;
    // Repaired before the client is asked, so it judges the same text that is then inserted, and
    // it is asked once for the whole paste.
    std::string text = cleanedText(SysTextBuffer::validUTF8(*pasted), _client.textEditorIsMultiline());
    _run = Run::none;
    insertUserText(text, Run::none, "Paste");
}

void SysTextEditor::undo() {
    // Ends the run, so that typing after an undo starts a new step.
    _run = Run::none;
    if (Ref<SysUndoManager> undo = _client.textEditorUndoManager())
        undo->undo();
}

void SysTextEditor::redo() {
    _run = Run::none;
    if (Ref<SysUndoManager> undo = _client.textEditorUndoManager())
        undo->redo();
}

} // namespace ludora
