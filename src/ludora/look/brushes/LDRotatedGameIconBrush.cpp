/*
 * Draws a tilted icon inside an upright frame. The changes to the context build on each other in
 * order: an optional mirroring, the vertical flip, the mask, then offset and tilt, which end with
 * the inner saved state before the overlay is drawn. The detail brush is the same brush with its
 * fields filled in by a static preset, which also works on a plain rotated brush.
 */
#include "ludora/look/brushes/LDRotatedGameIconBrush.h"

#include "ludora/host/base/SysFormat.h"
#include "ludora/host/device/SysScreen.h"
#include "ludora/look/brushes/LDBrushDrawing.h"
#include "ludora/look/images/LDImageContext.h"
#include "ludora/look/theme/LDServiceApplication.h"
#include "ludora/look/theme/LDUITheme.h"

#include <cmath>

namespace ludora {

namespace {

/// The picture mirrored left to right; null for an empty one.
Ref<SysImage> mirrored(const Ref<SysImage>& image) {
    // Reads the picture straight away, so the caller must check for null first.
    DwSize size = image->size();
    if (!(size.width > 0 && size.height > 0))
        return nullptr;
    auto context = make<LDImageContext>(size, image->scale(), false);
    if (!context->dwContext())
        return nullptr;
    DwContext& k = *context->dwContext();
    // The move has to come before the mirroring to keep the result inside the bitmap: x then lands
    // at width - x, so 0 goes to the right edge and the width to 0.
    k.translate(size.width, 0);
    k.scaleBy(-1, 1);
    image->drawInRectInContext(k, {0, 0, size.width, size.height});
    return context->image();
}

} // namespace

DwSize LDRotatedGameIconBrush::sizeForInput(const SysValue&) const {
    return _maskImage ? _maskImage->size() : DwSize{};
}

double LDRotatedGameIconBrush::scaleForInput(const SysValue&) const {
    return _maskImage ? _maskImage->scale() : 0;
}

void LDRotatedGameIconBrush::drawInRectWithContextInput(const DwRect& rect, DwContext& context,
                                                        const SysValue& input) const {
    Ref<SysImage> icon = LDBrushInputImage(input);
    context.saveState();
    if (_horizontalFlip) {
        // The context is mirrored below, so the icon is mirrored in advance and the two cancel
        // out.
        if (icon)
            icon = mirrored(icon);
        if (rect.size.width > 0 && rect.size.height > 0) {
            context.translate(rect.size.width, 0);
            context.scaleBy(-1, 1);
        }
    }
    LDBrushFlipVertically(context, rect);
    context.setInterpolationQuality(DwInterpolationQuality::high);

    context.saveState();
    // Set before the tilt, so the mask stays upright while the icon turns behind it.
    LDBrushClipToMask(context, rect, _maskImage);
    // These three steps act on the icon in reverse: its centre goes to the origin, is turned
    // there, then moves to the rectangle's centre plus the offset. The offset itself is therefore
    // not turned.
    context.translate(rect.midX() + _inputRect.origin.x, rect.midY() + _inputRect.origin.y);
    context.rotate(_inputRotation);
    context.translate(-rect.midX(), -rect.midY());
    DwSize size = _inputRect.size;
    DwRect placed{std::floor(rect.midX() - size.width / 2), std::floor(rect.midY() - size.height / 2), size.width,
                  size.height};
    LDBrushDrawImage(context, placed, icon);
    context.restoreState();

    LDBrushDrawImage(context, rect, _overlayImage);
    context.restoreState();
}

std::string LDRotatedGameIconBrush::renderedImageIdentifier() const {
    // A tilt of 0.5 ends in "-0.5" and one of -0.5 in "-Neg0.5". Tilts that agree to four
    // significant digits share an identifier.
    if (_inputRotation >= 0)
        return SysFormat("%@-%.4g", className(), _inputRotation);
    return SysFormat("%@-Neg%.4g", className(), -_inputRotation);
}

void LDRotatedGameIconBrush::copyFieldsTo(LDBrush& brush) const {
    LDImageBrush::copyFieldsTo(brush);
    auto& copy = static_cast<LDRotatedGameIconBrush&>(brush);
    copy._maskImage = _maskImage;
    copy._overlayImage = _overlayImage;
    copy._inputRotation = _inputRotation;
    copy._inputRect = _inputRect;
    copy._horizontalFlip = _horizontalFlip;
}

LDRotatedGameDetailIconBrush::LDRotatedGameDetailIconBrush() {
    applyDetailPreset(*this);
}

void LDRotatedGameDetailIconBrush::applyDetailPreset(LDRotatedGameIconBrush& brush) {
    int idiom = static_cast<int>(SysScreen::userInterfaceIdiom());
    bool inService = LDIsServiceApplication();
    auto theme = LDUITheme::sharedTheme();
    // Outside the service application idiom 0 is asked for whatever the device is.
    brush.setMaskImage(theme->gameDetailRotatedIconMaskForUserInterfaceIdiom(inService ? idiom : 0));
    brush.setOverlayImage(theme->gameDetailRotatedIconEffectsForUserInterfaceIdiom(inService ? idiom : 0));
    if (inService && idiom == 1) {
        brush.setInputRect({0.0, 2.0, 174.0, 174.0});
        // About 6 degrees, counter-clockwise as seen; the other preset below tilts about 8 degrees
        // the other way.
        brush.setInputRotation(0.10471975803375244);
        return;
    }
    brush.setInputRotation(-0.13962633907794952);
    // Reads the overlay set above, so that must come first. Without one the scale counts as 1,
    // which picks the second rectangle.
    double overlayScale = brush.overlayImage() ? brush.overlayImage()->scale() : 1;
    if (overlayScale >= 2.0)
        brush.setInputRect({-0.5, 2.5, 100.5, 103.0});
    else
        brush.setInputRect({-1.5, 2.5, 99.5, 103.5});
}

} // namespace ludora
