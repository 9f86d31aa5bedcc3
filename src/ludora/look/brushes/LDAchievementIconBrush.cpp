/*
 * Draws the input's picture as a token through LDBrushDrawToken, with the mask giving both the
 * shape and the reported size. Without a mask the size is empty, the scale is 0 and the picture is
 * not clipped.
 */
#include "ludora/look/brushes/LDAchievementIconBrush.h"

#include "ludora/look/brushes/LDBrushDrawing.h"

namespace ludora {

DwSize LDAchievementIconBrush::sizeForInput(const SysValue&) const {
    return _maskImage ? _maskImage->size() : DwSize{};
}

double LDAchievementIconBrush::scaleForInput(const SysValue&) const {
    return _maskImage ? _maskImage->scale() : 0;
}

void LDAchievementIconBrush::drawInRectWithContextInput(const DwRect& rect, DwContext& context,
                                                        const SysValue& input) const {
    const DwEdgeInsets& m = _maskInsets;
    // In a 64 by 64 rect at the origin, insets of left 4, right 4, top 2 and bottom 6 put the
    // picture at (4, 2), 56 by 56.
    LDBrushDrawToken(context, rect, _backgroundImage, _maskImage, LDBrushInputImage(input),
                     {rect.origin.x + m.left, rect.origin.y + m.top, rect.size.width - m.left - m.right,
                      rect.size.height - m.top - m.bottom},
                     _overlayImage);
}

void LDAchievementIconBrush::copyFieldsTo(LDBrush& brush) const {
    LDImageBrush::copyFieldsTo(brush);
    // The cast holds because copyAs passes a brush made as this class.
    auto& copy = static_cast<LDAchievementIconBrush&>(brush);
    copy._maskImage = _maskImage;
    copy._backgroundImage = _backgroundImage;
    copy._overlayImage = _overlayImage;
    copy._maskInsets = _maskInsets;
}

} // namespace ludora
