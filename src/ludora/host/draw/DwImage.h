#pragma once

#include "ludora/host/base/SysError.h"
#include "ludora/host/base/SysObject.h"
#include "ludora/host/draw/DwColor.h"
#include "ludora/host/draw/DwGeometry.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace ludora {

/// How the bytes of a bitmap are laid out.
enum class DwPixelFormat {
    /// Four bytes a pixel, premultiplied alpha, a native-endian 32-bit word 0xAARRGGBB.
    premultipliedARGB = 0,
    /// The same word with the alpha byte ignored (opaque).
    opaqueRGB = 1,
    /// One grey byte a pixel, no alpha.
    grey = 2,
};

/// Errors of picture decoding and encoding.
inline constexpr const char* DwImageErrorDomain = "DwImageErrorDomain";
enum DwImageError : std::int64_t {
    DwImageErrorCorrupt = 1,     ///< not a picture, truncated or damaged
    DwImageErrorTooLarge = 2,    ///< claims more pixels than a picture may have
    DwImageErrorUnsupported = 3, ///< neither PNG nor JPEG
    DwImageErrorEncoding = 4,
};

/// The largest picture accepted, by side and by pixel count; a claim beyond them is refused
/// before anything is allocated.
inline constexpr int DwImageMaxSide = 16384;
inline constexpr std::int64_t DwImageMaxPixels = 32LL * 1024 * 1024;

/// An immutable picture: pixels, a scale (pixels per point) and so a size in points. Shared
/// freely; it may be drawn from several threads at once. Row 0 is the top row.
class DwImage : public SysObject {
public:
    /// Adopts pixels laid out as `format` says, `bytesPerRow` apart. Null when the sizes are
    /// not positive, too large, or the buffer is too short.
    static Ref<DwImage> createWithPixels(int pixelWidth, int pixelHeight, DwPixelFormat format,
                                         std::vector<std::uint8_t> pixels, std::size_t bytesPerRow, double scale = 1);
    /// Decodes PNG or JPEG bytes. Null, with `error` set, for anything else.
    static Ref<DwImage> createWithData(std::string_view bytes, double scale = 1, Ref<SysError>* error = nullptr);
    static Ref<DwImage> createWithPNGData(std::string_view bytes, double scale = 1, Ref<SysError>* error = nullptr);
    static Ref<DwImage> createWithJPEGData(std::string_view bytes, double scale = 1, Ref<SysError>* error = nullptr);

    /// PNG bytes (with alpha unless the picture is opaque); empty on failure.
    std::string pngData() const;
    /// JPEG bytes at `quality` (0 to 1); alpha is dropped, as over black. Empty on failure.
    std::string jpegData(double quality = 0.9) const;

    int pixelWidth() const { return _width; }
    int pixelHeight() const { return _height; }
    double scale() const { return _scale; }
    /// In points: pixels divided by the scale.
    DwSize size() const { return {_width / _scale, _height / _scale}; }
    DwPixelFormat format() const { return _format; }
    bool hasAlpha() const { return _format == DwPixelFormat::premultipliedARGB; }
    std::size_t bytesPerRow() const { return _stride; }
    const std::vector<std::uint8_t>& pixels() const { return _pixels; }
    /// The same pixels at another scale.
    Ref<DwImage> imageWithScale(double scale) const;
    /// The part within `pixels` (in pixels from the top left), at the same scale; null when it
    /// misses the picture. A rectangle reaching outside is cut to the picture.
    Ref<DwImage> imageByCropping(const DwRect& pixels) const;
    /// The pixel at (x, y) from the top left, straight alpha; clear outside.
    DwColor pixelAt(int x, int y) const;

    DwImage(int width, int height, DwPixelFormat format, std::vector<std::uint8_t> pixels, std::size_t stride,
            double scale);

private:
    int _width, _height;
    DwPixelFormat _format;
    std::vector<std::uint8_t> _pixels;
    std::size_t _stride;
    double _scale;
};

} // namespace ludora
