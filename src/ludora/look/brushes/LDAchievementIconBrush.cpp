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
    context.saveState();
    LDBrushFlipVertically(context, rect);
    LDBrushDrawImage(context, rect, _backgroundImage);
    if (auto image = LDBrushInputImage(input)) {
        context.saveState();
        LDBrushClipToMask(context, rect, _maskImage);
        const DwEdgeInsets& m = _maskInsets;
        LDBrushDrawImage(context,
                         {rect.origin.x + m.left, rect.origin.y + m.top, rect.size.width - m.left - m.right,
                          rect.size.height - m.top - m.bottom},
                         image);
        context.restoreState();
    }
    LDBrushDrawImage(context, rect, _overlayImage);
    context.restoreState();
}

void LDAchievementIconBrush::copyFieldsTo(LDBrush& brush) const {
    LDImageBrush::copyFieldsTo(brush);
    auto& copy = static_cast<LDAchievementIconBrush&>(brush);
    copy._maskImage = _maskImage;
    copy._backgroundImage = _backgroundImage;
    copy._overlayImage = _overlayImage;
    copy._maskInsets = _maskInsets;
}

} // namespace ludora
