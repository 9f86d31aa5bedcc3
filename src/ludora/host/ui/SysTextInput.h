#pragma once

#include "ludora/host/base/SysObject.h"
#include "ludora/host/ui/SysTextInputTraits.h"

namespace ludora {

class SysColor;
class SysImage;

/// What the keyboard asks of the view being typed into (a text field, a text view), and what such views
/// share: how the text is typed, and the looks of the caret and the selection.
class SysTextInput {
public:
    SysTextInput();
    virtual ~SysTextInput();

    const SysTextInputTraits& textInputTraits() const { return _traits; }
    /// Hides the caret while something else stands for the insertion point; showing it restarts
    /// its blinking.
    virtual void setCaretHiddenByKeyboard(bool hidden) = 0;
    /// Whether the view takes typing now (it is the first responder and editing).
    virtual bool isEditingText() const = 0;

    // How the text is typed.
    SysKeyboardType keyboardType() const { return _traits.keyboardType; }
    void setKeyboardType(SysKeyboardType type) { _traits.keyboardType = type; }
    SysTextAutocapitalizationType autocapitalizationType() const { return _traits.autocapitalizationType; }
    void setAutocapitalizationType(SysTextAutocapitalizationType type) { _traits.autocapitalizationType = type; }
    SysTextAutocorrectionType autocorrectionType() const { return _traits.autocorrectionType; }
    void setAutocorrectionType(SysTextAutocorrectionType type) { _traits.autocorrectionType = type; }
    SysReturnKeyType returnKeyType() const { return _traits.returnKeyType; }
    void setReturnKeyType(SysReturnKeyType type) { _traits.returnKeyType = type; }

    // The caret and selection's looks.
    const Ref<SysColor>& insertionPointColor() const { return _insertionPointColor; }
    void setInsertionPointColor(Ref<SysColor> color);
    /// The colour of the bars at the ends of a selection; kept for the look that shows them.
    const Ref<SysColor>& selectionBarColor() const { return _selectionBarColor; }
    void setSelectionBarColor(Ref<SysColor> color);
    /// Fills behind the selected text.
    const Ref<SysColor>& selectionHighlightColor() const { return _selectionHighlightColor; }
    void setSelectionHighlightColor(Ref<SysColor> color);
    /// The dot on a selection's bars; kept for the look that shows them.
    const Ref<SysImage>& selectionDragDotImage() const { return _selectionDragDotImage; }
    void setSelectionDragDotImage(Ref<SysImage> image);

protected:
    /// A look that shows in the view changed: it draws again.
    virtual void textInputLooksDidChange() = 0;

    SysTextInputTraits _traits;
    Ref<SysColor> _insertionPointColor, _selectionBarColor, _selectionHighlightColor;
    Ref<SysImage> _selectionDragDotImage;
};

} // namespace ludora
