/*
 * Gives a typed-into view its starting caret and selection colours, and reports a changed caret or
 * highlight colour through textInputLooksDidChange so that the view draws again.
 */
#include "ludora/host/ui/SysTextInput.h"

#include "ludora/host/draw/SysColor.h"
#include "ludora/host/draw/SysImage.h"

namespace ludora {

SysTextInput::SysTextInput()
    : _insertionPointColor(SysColor::colorWithRGBA(0.26, 0.42, 0.95, 1))
    , _selectionBarColor(SysColor::colorWithRGBA(0.26, 0.42, 0.95, 1))
    , _selectionHighlightColor(SysColor::colorWithRGBA(0.26, 0.42, 0.95, 0.3)) {}

SysTextInput::~SysTextInput() = default;

void SysTextInput::setInsertionPointColor(Ref<SysColor> color) {
    _insertionPointColor = std::move(color);
    textInputLooksDidChange();
}

// Asks for no redraw, unlike the setters beside it: drawing does not use this colour yet.
void SysTextInput::setSelectionBarColor(Ref<SysColor> color) {
    _selectionBarColor = std::move(color);
}

void SysTextInput::setSelectionHighlightColor(Ref<SysColor> color) {
    _selectionHighlightColor = std::move(color);
    textInputLooksDidChange();
}

void SysTextInput::setSelectionDragDotImage(Ref<SysImage> image) {
    _selectionDragDotImage = std::move(image);
}

} // namespace ludora
