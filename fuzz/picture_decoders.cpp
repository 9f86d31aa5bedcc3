// Decodes outside bytes as a picture through each entry point. A decoded picture must be
// within the size limits, hold as many bytes as its rows claim, and draw without harm; a
// refusal must say why, in the picture error domain.
#include "ludora/host/draw/DwContext.h"
#include "ludora/host/draw/DwImage.h"

#include <cstdlib>
#include <string_view>

using namespace ludora;

namespace {

void check(const Ref<DwImage>& image, const Ref<SysError>& error) {
    if (!image) {
        if (!error || error->domain() != DwImageErrorDomain)
            std::abort();
        return;
    }
    const int width = image->pixelWidth(), height = image->pixelHeight();
    if (width < 1 || height < 1 || width > DwImageMaxSide || height > DwImageMaxSide ||
        std::int64_t(width) * height > DwImageMaxPixels)
        std::abort();
    const std::size_t bytesPerPixel = image->format() == DwPixelFormat::grey ? 1 : 4;
    if (image->bytesPerRow() < std::size_t(width) * bytesPerPixel ||
        image->pixels().size() < image->bytesPerRow() * std::size_t(height - 1) + std::size_t(width) * bytesPerPixel)
        std::abort();
    (void)image->pixelAt(width - 1, height - 1);
    auto context = DwContext::createBitmap({8, 8}, 1);
    if (!context)
        std::abort();
    context->drawImage(image, DwRect(-1, -1, 10, 10));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Ref<SysError> error;
    check(DwImage::createWithData(bytes, 1, &error), error);
    error = nullptr;
    check(DwImage::createWithPNGData(bytes, 2, &error), error);
    error = nullptr;
    check(DwImage::createWithJPEGData(bytes, 1, &error), error);
    return 0;
}
