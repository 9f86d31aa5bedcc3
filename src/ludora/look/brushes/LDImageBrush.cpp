/*
 * Treats the input as the picture to draw, with the base brush's size and scale when it is not
 * one. The static renderer turns a brush into a picture by asking for its measurements, making a
 * bitmap from them and drawing into it.
 */
#include "ludora/look/brushes/LDImageBrush.h"

#include "ludora/look/images/LDImageContext.h"

namespace ludora {

DwSize LDImageBrush::sizeForInput(const SysValue& input) const {
    if (auto image = LDBrushInputImage(input))
        return image->size();
    return LDThemeBrush::sizeForInput(input);
}

double LDImageBrush::scaleForInput(const SysValue& input) const {
    if (auto image = LDBrushInputImage(input))
        return image->scale();
    return LDThemeBrush::scaleForInput(input);
}

void LDImageBrush::drawInRectWithContextInput(const DwRect& rect, DwContext& context, const SysValue& input) const {
    if (auto image = LDBrushInputImage(input))
        image->drawInRectInContext(context, rect);
}

Ref<SysImage> LDImageBrush::renderedImageWithImageBrush(const Ref<SysImage>& image, const Ref<LDBrush>& brush) {
    if (!brush)
        return nullptr;
    SysValue input(image);
    // Measured with the same input that is drawn below, since a brush may take its size and scale
    // from the picture itself.
    double scale = brush->scaleForInput(input);
    DwSize size = brush->sizeForInput(input);
    auto context = make<LDImageContext>(size, scale, false);
    if (!context->dwContext())
        return nullptr;
    brush->drawInRectWithContextInput({0, 0, size.width, size.height}, *context->dwContext(), input);
    return context->image();
}

} // namespace ludora
