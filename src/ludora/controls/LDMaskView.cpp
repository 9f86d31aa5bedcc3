/*
 * Draws the mask picture into a grey bitmap, uses that as a clip for a white fill, and gives the
 * result to the layer with a stretchable middle. The layout pass drives the chain:
 * `maskImageForLayerContents` asks `maskImageForDwContext` for the grey picture, and the result
 * stays in `_maskFinalImage`, so later passes skip the work. The caps must be read from
 * `_maskImage` after the chain has run, since a mask of a higher scale is replaced on the way.
 */
#include "ludora/controls/LDMaskView.h"

#include "ludora/look/images/LDImageContext.h"

#include <cmath>

namespace ludora {

void LDMaskView::setMaskImage(Ref<SysImage> image) {
    if (image == _maskImage)
        return;
    _maskImage = std::move(image);
    setNeedsDisplay();
}

Ref<SysImage> LDMaskView::maskImageForDwContext() {
    if (!_maskImage)
        return nullptr;
    double scale = _maskImage->scale();
    DwSize points = _maskImage->size();
    double width = std::round(points.width * scale), height = std::round(points.height * scale);
    Ref<DwContext> grey = DwContext::createBitmap({width, height}, 1, DwPixelFormat::grey);
    if (!grey)
        return nullptr;
    // The grey context must be current for `drawInRect` to land in it, so no return may come
    // between this and the pop below.
    DwContext::pushCurrent(grey);
    if (scale > 1) {
        // Measured in pixels from here on, so that the caps keep their pixels.
        auto pixels =
            SysImage::imageWithDwImage(_maskImage->dwImage()->imageWithScale(1), _maskImage->imageOrientation());
        _maskImage = pixels->stretchableImageWithLeftCapWidthTopCapHeight(
            int(std::lround(_maskImage->leftCapWidth() * scale)), int(std::lround(_maskImage->topCapHeight() * scale)));
    }
    _maskImage->drawInRect({0, 0, width, height + 1.0});
    DwContext::popCurrent();
    return SysImage::imageWithDwImage(grey->makeImage()->imageWithScale(_maskImage->scale()),
                                      _maskImage->imageOrientation());
}

Ref<SysImage> LDMaskView::maskImageForLayerContents() {
    Ref<SysImage> grey = maskImageForDwContext();
    if (!grey)
        return nullptr;
    DwSize size = grey->size();
    LDImageContext contents(size, 1, false);
    if (!contents.dwContext())
        return nullptr;
    DwContext& context = *contents.dwContext();
    context.clipToMask({0, 0, size.width, size.height}, grey->dwImage());
    context.setFillColor(DwColor::white());
    context.fillRect({0, 0, size.width * grey->scale(), size.height * grey->scale()});
    return contents.image();
}

void LDMaskView::layoutSubviews() {
    if (!_maskFinalImage) {
        _maskFinalImage = maskImageForLayerContents();
        layer().setContents(_maskFinalImage);
        if (_maskFinalImage && _maskImage) {
            double capWidth = _maskImage->leftCapWidth(), capHeight = _maskImage->topCapHeight();
            DwSize final = _maskFinalImage->size();
            // The stretching part is given in fractions of the picture, with the same cap taken on
            // both opposite sides: 21 pixels with a cap of 10 give a start of 10/21 and a width of
            // 1/21.
            layer().setContentsCenter({capWidth / final.width, capHeight / final.height,
                                       (final.width - 2 * capWidth) / final.width,
                                       (final.height - 2 * capHeight) / final.height});
        }
    }
    SysView::layoutSubviews();
}

} // namespace ludora
