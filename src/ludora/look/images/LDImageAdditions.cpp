/*
 * Makes new pictures from existing ones by scaling, cropping, padding, adding alpha or a clear
 * border, draws a picture through a mask, and loads one from a URL. The scaling functions work out
 * a placement in pixels and share one drawing step. A null picture, or a bitmap that cannot be
 * made, ends in a null result or in no drawing.
 */
#include "ludora/look/images/LDImageAdditions.h"

#include "ludora/core/daemon/LDLoadImageRequest.h"
#include "ludora/host/base/SysQueue.h"
#include "ludora/host/device/SysScreen.h"
#include "ludora/look/images/LDImageContext.h"

#include <cmath>

namespace ludora {

namespace {

// A scale of zero or less stands for the main screen's, or 1 if that is not positive either, so
// the callers do not multiply by zero.
double scalingScale(double scale) {
    if (scale > 0)
        return scale;
    double screen = SysScreen::mainScreenScale();
    return screen > 0 ? screen : 1;
}

/// Draws the picture upright into `placed` of a new bitmap of w × h pixels, over `pad` when given. The
/// placement is worked out from the upright sides, so a turned picture (a camera's) is turned while it is
/// drawn and the result stands upright.
Ref<SysImage> drawScaled(const Ref<SysImage>& image, double w, double h, double scale, const DwRect& placed,
                         const Ref<SysColor>& pad) {
    auto context = DwContext::createBitmap({std::floor(w), std::floor(h)}, 1);
    if (!context)
        return nullptr;
    // The fill goes down first and covers the whole bitmap, so the colour remains wherever the
    // placement leaves room.
    if (pad) {
        context->setFillColor(pad->dwColor());
        context->fillRect({0, 0, std::floor(w), std::floor(h)});
    }
    context->setInterpolationQuality(DwInterpolationQuality::high);
    SysImage::imageWithDwImage(image->dwImage(), image->imageOrientation())->drawInRectInContext(*context, placed);
    // The bitmap was drawn at scale 1 in pixels; the wanted scale is put on the finished picture,
    // without changing its pixels.
    return SysImage::imageWithDwImage(context->makeImage()->imageWithScale(scale));
}

// The corner may be negative, which is how an overhanging side is cropped at both ends: a width of
// 151 in 100 gives floor(50 - 75.5) = -26.
DwRect centred(double w, double h, double width, double height) {
    return {std::floor(w * 0.5 - width * 0.5), std::floor(h * 0.5 - height * 0.5), width, height};
}

} // namespace

Ref<SysImage> _ldImageByScalingAndCroppingToSize(const Ref<SysImage>& image, DwSize size, double scale) {
    if (!image)
        return nullptr;
    scale = scalingScale(scale);
    double w = size.width * scale, h = size.height * scale;
    double iw = image->size().width, ih = image->size().height;
    if (!(iw > 0 && ih > 0))
        return nullptr;
    // The picture's proportions against the target's decide which side overhangs.
    double width = w, height = h;
    // For a 300 by 200 picture and a 100 by 100 target, 200 * 100 is less than 300 * 100, so the
    // width becomes floor(300 * 100 / 200) = 150 and x is -25: 25 pixels are lost on each side.
    // Equal proportions keep the target's size.
    if (ih * w > iw * h)
        height = std::floor(ih * w / iw);
    else if (iw * h > ih * w)
        width = std::floor(iw * h / ih);
    return drawScaled(image, w, h, scale, centred(w, h, width, height), nullptr);
}

Ref<SysImage> _ldImageByScalingToSizeScalePadColor(const Ref<SysImage>& image, DwSize size, double scale,
                                                   const Ref<SysColor>& padColor) {
    if (!image)
        return nullptr;
    scale = scalingScale(scale);
    double w = size.width * scale, h = size.height * scale;
    // Without a pad colour the picture is stretched over the whole target, and its proportions are
    // not kept.
    if (!padColor)
        return drawScaled(image, w, h, scale, {0, 0, w, h}, nullptr);
    double iw = image->size().width, ih = image->size().height;
    if (!(iw > 0 && ih > 0))
        return nullptr;
    double width = w, height = h;
    // A 400 by 200 picture in a 100 by 100 target keeps the width of 100 and gets the height
    // floor(200 * 100 / 400) = 50, with y at 25, leaving 25 rows of padding above and below.
    if (iw > ih)
        height = std::floor(ih * w / iw);
    else if (ih > iw)
        width = std::floor(iw * h / ih);
    else
        width = height = std::min(w, h); // a square picture fits the shorter side
    return drawScaled(image, w, h, scale, centred(w, h, width, height), padColor);
}

Ref<SysImage> _ldImageByScalingToSizeScale(const Ref<SysImage>& image, DwSize size, double scale) {
    return _ldImageByScalingToSizeScalePadColor(image, size, scale, nullptr);
}

Ref<SysImage> _ldImageByScalingToSize(const Ref<SysImage>& image, DwSize size) {
    // Null is checked here because the picture's scale is read before the called function could
    // check.
    return image ? _ldImageByScalingToSizeScale(image, size, image->scale()) : nullptr;
}

Ref<SysImage> _ldImageByAddingAlpha(const Ref<SysImage>& image) {
    // A picture that already has alpha comes back as the same object, not as a copy.
    if (!image || image->hasAlpha())
        return image;
    const auto& pixels = image->dwImage();
    auto context = DwContext::createBitmap({double(pixels->pixelWidth()), double(pixels->pixelHeight())}, 1);
    if (!context)
        return nullptr;
    context->drawImage(pixels, {0, 0, double(pixels->pixelWidth()), double(pixels->pixelHeight())});
    // The pixels were copied unturned, so the orientation must go along for a turned picture to
    // still be shown upright.
    return SysImage::imageWithDwImage(context->makeImage(), image->imageOrientation());
}

Ref<SysImage> newBorderMaskWithThicknessForImageSize(unsigned thickness, DwSize size) {
    auto context = DwContext::createBitmap({std::floor(size.width), std::floor(size.height)}, 1, DwPixelFormat::grey);
    if (!context)
        return nullptr;
    double t = thickness;
    context->setFillColor(DwColor::black());
    context->fillRect({0, 0, std::floor(size.width), std::floor(size.height)});
    context->setFillColor(DwColor::white());
    // White lets drawing through and black blocks it. When the border leaves no inside, the mask
    // stays all black: a thickness of 5 needs both sides to be over 10.
    if (size.width > 2 * t && size.height > 2 * t)
        context->fillRect({t, t, size.width - 2 * t, size.height - 2 * t});
    return SysImage::imageWithDwImage(context->makeImage());
}

Ref<SysImage> _ldImageByAddingTransparentBorderWithThickness(const Ref<SysImage>& image, unsigned thickness) {
    auto withAlpha = _ldImageByAddingAlpha(image);
    if (!withAlpha)
        return nullptr;
    double t = thickness;
    DwSize inner = withAlpha->size();
    // The border is added at both ends: 40 by 30 with a thickness of 2 grows to 44 by 34, with the
    // picture at 2, 2.
    DwSize grown{inner.width + 2 * t, inner.height + 2 * t};
    auto context = DwContext::createBitmap(grown, 1);
    auto mask = newBorderMaskWithThicknessForImageSize(thickness, grown);
    if (!context || !mask)
        return nullptr;
    // Clipping affects just what is drawn after it, so the mask has to be set before the picture.
    context->clipToMask({0, 0, grown.width, grown.height}, mask->dwImage());
    context->drawImage(image->dwImage(), {t, t, inner.width, inner.height});
    return SysImage::imageWithDwImage(context->makeImage());
}

void _ldDrawInRectWithMask(const Ref<SysImage>& image, const DwRect& rect, const Ref<SysImage>& mask) {
    if (!image)
        return;
    if (!mask) {
        image->drawInRect(rect);
        return;
    }
    // Taken before the mask context is pushed, so that it still means the caller's context when
    // the picture is drawn.
    auto current = DwContext::current();
    auto maskContext = LDImageContext::maskContextWithSizeScale(rect.size, image->scale());
    if (!current || !maskContext->dwContext())
        return;
    // The mask is drawn with a call that takes no context, so the mask's own is made current
    // around it. The pop comes before the next early return, which would otherwise leave the wrong
    // context current.
    DwContext::pushCurrent(maskContext->dwContext());
    mask->drawInRect({0, 0, rect.size.width, rect.size.height});
    DwContext::popCurrent();
    // Cuts a piece of the rectangle's size from 0, 0 instead of scaling the whole picture to fit.
    auto part = image->dwImage()->imageByCropping({0, 0, rect.size.width, rect.size.height});
    auto maskImage = maskContext->image();
    if (!part || !maskImage)
        return;
    current->saveState();
    current->clipToMask(rect, maskImage->dwImage());
    current->drawImage(part->imageWithScale(1), rect);
    current->restoreState();
}

void _ldloadRemoteImageForURLWithCompletionHandler(const std::optional<SysURL>& url,
                                                   std::function<void(const Ref<SysImage>& image)> handler) {
    if (!url) {
        // A missing URL is answered through the main queue, not from inside this call, so the
        // caller can finish its own setup when it runs there.
        if (handler)
            SysQueue::main()->async([handler = std::move(handler)] { handler(nullptr); });
        return;
    }
    auto request = make<LDLoadImageRequest>();
    request->url = *url;
    // The block owns the handler, since the answer may come after this function has returned. No
    // response, or a result that is not a picture, reaches the handler as null.
    request->setCompletionBlock([handler = std::move(handler)](const Ref<LDResponse>& response) {
        if (handler)
            handler(response ? response->result.object<SysImage>() : nullptr);
    });
    // Sent last, so that the URL and the completion block are in place before an answer can
    // arrive.
    request->send();
}

} // namespace ludora
