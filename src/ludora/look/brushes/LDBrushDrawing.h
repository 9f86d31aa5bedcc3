#pragma once

// The drawing space of the brushes: flipped to y-up about the rectangle's height, in which the stored
// pixels of a picture (SysContextDrawRawImage) stand upright.

#include "ludora/host/draw/SysImage.h"

namespace ludora {

/// Makes the context's space y-up within `rect`: (px, py) of the new space is (px, h - py) of the old.
inline void LDBrushFlipVertically(DwContext& context, const DwRect& rect) {
    context.translate(0, rect.size.height);
    context.scaleBy(1, -1);
}

/// A picture's pixels stretched over `rect`, upright in the y-up space; caps are not applied.
inline void LDBrushDrawImage(DwContext& context, const DwRect& rect, const Ref<SysImage>& image) {
    if (image)
        SysContextDrawRawImage(context, rect, image->dwImage());
}

/// Clips to `mask` stretched over `rect`, upright in the y-up space (its alpha, or its grey without alpha).
inline void LDBrushClipToMask(DwContext& context, const DwRect& rect, const Ref<SysImage>& mask) {
    if (!mask)
        return;
    double across = rect.minY() + rect.maxY();
    context.translate(0, across);
    context.scaleBy(1, -1);
    context.clipToMask(rect, mask->dwImage());
    context.scaleBy(1, -1);
    context.translate(0, -across);
}

/// A picture set into a token, in the y-up space of `rect`: the token's `background`, the `picture` clipped
/// to `mask` over `rect` and stretched over `pictureRect`, and the token's `overlay` above both.
inline void LDBrushDrawToken(DwContext& context, const DwRect& rect, const Ref<SysImage>& background,
                             const Ref<SysImage>& mask, const Ref<SysImage>& picture, const DwRect& pictureRect,
                             const Ref<SysImage>& overlay) {
    context.saveState();
    LDBrushFlipVertically(context, rect);
    LDBrushDrawImage(context, rect, background);
    if (picture) {
        context.saveState();
        LDBrushClipToMask(context, rect, mask);
        LDBrushDrawImage(context, pictureRect, picture);
        context.restoreState();
    }
    LDBrushDrawImage(context, rect, overlay);
    context.restoreState();
}

} // namespace ludora
