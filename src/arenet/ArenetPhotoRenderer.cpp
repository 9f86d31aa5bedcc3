/*
 * Decodes a photo and redraws it as a set of square JPEGs, keyed by size name. Each one is drawn
 * from the decoded image, not from a smaller rendering, and passes through square and then jpeg,
 * which turns a null image into an empty result. One failed step gives up the whole set, so the
 * caller never gets part of one.
 */
#include "ArenetPhotoRenderer.h"

#include "ludora/host/draw/DwContext.h"
#include "ludora/host/draw/DwImage.h"

#include <algorithm>

namespace ludora::arenet {

namespace {

// Sides in points, as the library shows them; rendered at scale 2.
struct PhotoSize {
    const char* key;
    double side;
};
constexpr PhotoSize photoSizes[] = {
    {"large", 256}, {"leaderboard", 28}, {"list", 38}, {"detail", 86}, {"pad-detail", 118},
};
constexpr double renderScale = 2;
constexpr double largestSquare = 512;
constexpr double quality = 0.8;

// The image scaled to fill a square of `side` points at `scale`, cropped about its centre.
Ref<DwImage> square(const Ref<DwImage>& image, double side, double scale) {
    auto context = DwContext::createBitmap({side, side}, scale, DwPixelFormat::opaqueRGB);
    if (!context)
        return nullptr;
    DwSize size = image->size();
    // The shorter side sets the factor, so the square is fully covered and the longer side
    // overhangs equally at both ends. A 1000 by 600 image and a side of 512 give about 0.853, a
    // drawn size of 853 by 512 and an x near -171.
    double fill = side / std::min(size.width, size.height);
    double width = size.width * fill, height = size.height * fill;
    context->setInterpolationQuality(DwInterpolationQuality::high);
    context->drawImage(image, DwRect((side - width) / 2, (side - height) / 2, width, height));
    return context->makeImage();
}

std::optional<ArenetPicture> jpeg(const Ref<DwImage>& image) {
    if (!image)
        return std::nullopt;
    std::string bytes = image->jpegData(quality);
    if (bytes.empty())
        return std::nullopt;
    return ArenetPicture{"image/jpeg", std::vector<std::uint8_t>(bytes.begin(), bytes.end())};
}

} // namespace

std::optional<std::map<std::string, ArenetPicture>>
ArenetPhotoRenderer::render(const std::vector<std::uint8_t>& bytes) {
    auto image = DwImage::createWithData(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    // A side of zero pixels would make square divide by zero.
    if (!image || image->pixelWidth() < 1 || image->pixelHeight() < 1)
        return std::nullopt;
    image = image->imageWithScale(1);
    // The original is never enlarged: a 300 by 200 photo gives a side of 200. The sizes in the
    // table are fixed, so its "large" is still 512 pixels.
    double side = std::min({largestSquare, double(image->pixelWidth()), double(image->pixelHeight())});
    auto whole = jpeg(square(image, side, 1));
    if (!whole)
        return std::nullopt;
    std::map<std::string, ArenetPicture> renderings{{"original", std::move(*whole)}};
    for (const PhotoSize& size : photoSizes) {
        auto rendering = jpeg(square(image, size.side, renderScale));
        if (!rendering)
            return std::nullopt;
        renderings.emplace(size.key, std::move(*rendering));
    }
    return renderings;
}

} // namespace ludora::arenet
