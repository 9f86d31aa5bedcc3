/*
 * Builds a game row's icon in layers, in a vertically flipped space and at a size taken from the
 * mask, not the input. The input picks the branch: a picture goes between shadow and shine,
 * anything else leaves a flat silhouette in the theme's colour. Each clip has its own saved state
 * inside the outer one.
 */
#include "ludora/look/brushes/LDGameListIconBrush.h"

#include "ludora/host/device/SysScreen.h"
#include "ludora/look/brushes/LDBrushDrawing.h"
#include "ludora/look/theme/LDUITheme.h"

#include <cmath>

namespace ludora {

DwSize LDGameListIconBrush::sizeForInput(const SysValue&) const {
    return _maskImage ? _maskImage->size() : DwSize{};
}

double LDGameListIconBrush::scaleForInput(const SysValue&) const {
    return _maskImage ? _maskImage->scale() : 0;
}

void LDGameListIconBrush::drawInRectWithContextInput(const DwRect& rect, DwContext& context,
                                                     const SysValue& input) const {
    context.saveState();
    LDBrushFlipVertically(context, rect);
    bool pad = SysScreen::isPad();
    double side = pad ? 72.0 : 42.0;
    double w = rect.size.width, h = rect.size.height;
    // With y running upward after the flip, the larger y is the top. Off the pad, a 60 by 60
    // rectangle gives x = floor(9) = 9 and y = 60 - 42 = 18.
    DwRect iconRect{std::floor((w - side) * 0.5), pad ? h - side - 1.0 : h - side, side, side};

    if (auto icon = LDBrushInputImage(input)) {
        LDBrushDrawImage(context, rect, _shadowImage);
        context.saveState();
        // The shadow is drawn before this clip, so the mask does not cut it; the icon and the
        // shine are cut.
        LDBrushClipToMask(context, rect, _maskImage);
        LDBrushDrawImage(context, iconRect, icon);
        LDBrushDrawImage(context, rect, _shineImage);
        context.restoreState();
    } else {
        context.saveState();
        LDBrushClipToMask(context, rect, _maskImage);
        auto theme = this->theme() ? this->theme() : LDUITheme::sharedTheme();
        if (auto shadow = theme->color(LDThemeColor::shadowColor)) {
            context.setFillColor(shadow->dwColor());
            context.fillRect(rect);
        }
        context.restoreState();
    }
    context.restoreState();
}

void LDGameListIconBrush::copyFieldsTo(LDBrush& brush) const {
    LDImageBrush::copyFieldsTo(brush);
    auto& copy = static_cast<LDGameListIconBrush&>(brush);
    copy._maskImage = _maskImage;
    copy._shadowImage = _shadowImage;
    copy._shineImage = _shineImage;
}

} // namespace ludora
