/*
 * Passes its token pictures, the input's picture and the placement to a shared drawing function in
 * one call. The input has no say in size or scale, which are zero without a background.
 */
#include "ludora/look/brushes/LDLeaderboardCategoryIconBrush.h"

#include "ludora/look/brushes/LDBrushDrawing.h"

namespace ludora {

DwSize LDLeaderboardCategoryIconBrush::sizeForInput(const SysValue&) const {
    return _backgroundImage ? _backgroundImage->size() : DwSize{};
}

double LDLeaderboardCategoryIconBrush::scaleForInput(const SysValue&) const {
    return _backgroundImage ? _backgroundImage->scale() : 0;
}

void LDLeaderboardCategoryIconBrush::drawInRectWithContextInput(const DwRect& rect, DwContext& context,
                                                                const SysValue& input) const {
    LDBrushDrawToken(context, rect, _backgroundImage, _maskImage, LDBrushInputImage(input), _imageRect, _overlayImage);
}

// Copies the base's fields first, then its own; a field added to the class must be added here too,
// or copies lose it.
void LDLeaderboardCategoryIconBrush::copyFieldsTo(LDBrush& brush) const {
    LDImageBrush::copyFieldsTo(brush);
    auto& copy = static_cast<LDLeaderboardCategoryIconBrush&>(brush);
    copy._maskImage = _maskImage;
    copy._backgroundImage = _backgroundImage;
    copy._overlayImage = _overlayImage;
    copy._imageRect = _imageRect;
}

} // namespace ludora
