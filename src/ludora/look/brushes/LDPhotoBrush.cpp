/*
 * Draws a photo and then its frame over it, in a vertically flipped space. The photo's place is
 * found in two steps, a base rectangle and then the insets. The rotation has its own saved state,
 * which ends before the frame is drawn.
 */
#include "ludora/look/brushes/LDPhotoBrush.h"

#include "ludora/look/brushes/LDBrushDrawing.h"

namespace ludora {

DwSize LDPhotoBrush::sizeForInput(const SysValue& input) const {
    return _overlayImage ? _overlayImage->size() : LDImageBrush::sizeForInput(input);
}

double LDPhotoBrush::scaleForInput(const SysValue& input) const {
    return _overlayImage ? _overlayImage->scale() : LDImageBrush::scaleForInput(input);
}

void LDPhotoBrush::drawInRectWithContextInput(const DwRect& rect, DwContext& context, const SysValue& input) const {
    context.saveState();
    LDBrushFlipVertically(context, rect);
    context.setInterpolationQuality(DwInterpolationQuality::high);
    DwRect base = rect;
    if (_contentRect.size.width != 0 && _contentRect.size.height != 0)
        base = _contentRect.offsetBy(rect.origin.x, rect.origin.y);
    const DwEdgeInsets& e = _edgeInsets;
    // Each side loses both of its insets: a 100 by 100 base at 0, 0 with left 5, right 7, top 4
    // and bottom 6 becomes 88 by 90 at 5, 4.
    DwRect photo{base.origin.x + e.left, base.origin.y + e.top, base.size.width - e.left - e.right,
                 base.size.height - e.top - e.bottom};
    if (auto image = LDBrushInputImage(input)) {
        if (_rotation != 0) {
            context.saveState();
            // Moving to the centre, turning and moving back makes the photo turn about the middle
            // of the drawing rectangle, even when its own rectangle lies off centre.
            context.translate(rect.midX(), rect.midY());
            context.rotate(_rotation);
            context.translate(-rect.midX(), -rect.midY());
            LDBrushDrawImage(context, photo, image);
            context.restoreState();
        } else {
            LDBrushDrawImage(context, photo, image);
        }
    }
    LDBrushDrawImage(context, rect, _overlayImage);
    context.restoreState();
}

void LDPhotoBrush::copyFieldsTo(LDBrush& brush) const {
    LDImageBrush::copyFieldsTo(brush);
    auto& copy = static_cast<LDPhotoBrush&>(brush);
    copy._overlayImage = _overlayImage;
    copy._edgeInsets = _edgeInsets;
    copy._contentRect = _contentRect;
    copy._rotation = _rotation;
}

} // namespace ludora
