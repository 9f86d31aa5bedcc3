/*
 * Builds pictures from raw or encoded bytes and derives rescaled copies, crops and single colours
 * from them. Raw pixels are validated on creation, while the constructor corrects just the scale,
 * so code that calls make directly must already have matching sizes, stride and buffer. Derived
 * pictures get their own buffer.
 */
#include "ludora/host/draw/DwImage.h"

#include <cstring>

namespace ludora {

DwImage::DwImage(int width, int height, DwPixelFormat format, std::vector<std::uint8_t> pixels, std::size_t stride,
                 double scale)
    : _width(width)
    , _height(height)
    , _format(format)
    , _pixels(std::move(pixels))
    , _stride(stride)
    , _scale(scale > 0 ? scale : 1) {}

Ref<DwImage> DwImage::createWithPixels(int pixelWidth, int pixelHeight, DwPixelFormat format,
                                       std::vector<std::uint8_t> pixels, std::size_t bytesPerRow, double scale) {
    // The side limit alone would admit 16384 by 16384, some 268 million pixels, so the total is
    // tested too.
    if (pixelWidth < 1 || pixelHeight < 1 || pixelWidth > DwImageMaxSide || pixelHeight > DwImageMaxSide ||
        std::int64_t(pixelWidth) * pixelHeight > DwImageMaxPixels)
        return nullptr;
    std::size_t bytesPerPixel = format == DwPixelFormat::grey ? 1 : 4;
    // The last row needs its full stride as well: 5 rows of 48 bytes require 240, even if 40 bytes
    // a row are used.
    if (bytesPerRow < bytesPerPixel * pixelWidth || pixels.size() < bytesPerRow * pixelHeight)
        return nullptr;
    return make<DwImage>(pixelWidth, pixelHeight, format, std::move(pixels), bytesPerRow, scale);
}

// The leading bytes choose the decoder. Lengths are tested first, so empty or very short input
// ends as unsupported.
Ref<DwImage> DwImage::createWithData(std::string_view bytes, double scale, Ref<SysError>* error) {
    static constexpr unsigned char png[] = {0x89, 'P', 'N', 'G'};
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), png, 4) == 0)
        return createWithPNGData(bytes, scale, error);
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xD8)
        return createWithJPEGData(bytes, scale, error);
    if (error)
        *error = SysError::make(DwImageErrorDomain, DwImageErrorUnsupported);
    return nullptr;
}

Ref<DwImage> DwImage::imageWithScale(double scale) const {
    return make<DwImage>(_width, _height, _format, _pixels, _stride, scale);
}

Ref<DwImage> DwImage::imageByCropping(const DwRect& pixels) const {
    // Rounding outward turns x from 1.5 to 3.5 into 1 to 4. Cutting to the picture then keeps the
    // row copies inside the buffer.
    DwRect area = pixels.integral().intersection({0, 0, double(_width), double(_height)});
    if (area.isEmpty())
        return nullptr;
    int x = int(area.origin.x), y = int(area.origin.y), w = int(area.size.width), h = int(area.size.height);
    std::size_t bytesPerPixel = _format == DwPixelFormat::grey ? 1 : 4;
    // The crop's rows are packed, whatever padding the source has.
    std::size_t stride = bytesPerPixel * std::size_t(w);
    std::vector<std::uint8_t> part(stride * std::size_t(h));
    for (int row = 0; row < h; ++row)
        std::memcpy(part.data() + stride * std::size_t(row),
                    _pixels.data() + _stride * std::size_t(y + row) + bytesPerPixel * std::size_t(x), stride);
    return make<DwImage>(w, h, _format, std::move(part), stride, _scale);
}

DwColor DwImage::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height)
        return DwColor::clear();
    const std::uint8_t* row = _pixels.data() + std::size_t(y) * _stride;
    if (_format == DwPixelFormat::grey)
        return DwColor::grey(row[x] / 255.0);
    std::uint32_t word;
    std::memcpy(&word, row + 4 * std::size_t(x), 4);
    // The alpha byte of an opaque picture carries no meaning, so it is replaced by 255.
    double a = _format == DwPixelFormat::opaqueRGB ? 255 : (word >> 24) & 0xFF;
    if (a == 0)
        return DwColor::rgba(0, 0, 0, 0);
    auto channel = [&](int shift) {
        // Undoes the premultiplication: 64 under alpha 128 gives 0.5. The cap handles a colour
        // larger than its alpha.
        return std::min(1.0, ((word >> shift) & 0xFF) / a);
    };
    return DwColor::rgba(channel(16), channel(8), channel(0), a / 255.0);
}

} // namespace ludora
