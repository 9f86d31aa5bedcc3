// PNG and JPEG decoding and encoding of DwImage.

#include "ludora/host/draw/DwImage.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jerror.h>
#include <jpeglib.h>
#include <png.h>

namespace ludora {

namespace {

// Takes the dimensions a file claims, before a pixel buffer is allocated. The side tests come
// first, so the product cannot overflow.
bool sizeAllowed(std::uint64_t width, std::uint64_t height) {
    return width >= 1 && height >= 1 && width <= DwImageMaxSide && height <= DwImageMaxSide &&
           width * height <= std::uint64_t(DwImageMaxPixels);
}

// Returns null so that a decoder can report and leave in one statement; a caller that passed no
// error pointer just gets the null.
Ref<DwImage> fail(Ref<SysError>* error, std::int64_t code) {
    if (error)
        *error = SysError::make(DwImageErrorDomain, code);
    return nullptr;
}

// Scales the three colour bytes by alpha and leaves the alpha byte: 200 under alpha 128 becomes
// (25600 + 127) / 255 = 100. At alpha 255 nothing changes.
void premultiply(std::vector<std::uint8_t>& bgra) {
    for (std::size_t i = 0; i + 3 < bgra.size(); i += 4) {
        unsigned a = bgra[i + 3];
        for (int c = 0; c < 3; ++c)
            bgra[i + c] = static_cast<std::uint8_t>((bgra[i + c] * a + 127) / 255);
    }
}

/// Straight BGRA bytes (or grey) of the image, rows packed.
std::vector<std::uint8_t> straightPixels(const DwImage& image, bool& grey) {
    // The flag tells the caller whether the result has one byte a pixel or four.
    grey = image.format() == DwPixelFormat::grey;
    int w = image.pixelWidth(), h = image.pixelHeight();
    std::size_t bpp = grey ? 1 : 4;
    std::vector<std::uint8_t> out(std::size_t(w) * h * bpp);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = image.pixels().data() + std::size_t(y) * image.bytesPerRow();
        std::uint8_t* dst = out.data() + std::size_t(y) * w * bpp;
        if (grey) {
            std::memcpy(dst, row, w);
            continue;
        }
        for (int x = 0; x < w; ++x) {
            std::uint32_t word;
            std::memcpy(&word, row + 4 * x, 4);
            unsigned a = image.format() == DwPixelFormat::opaqueRGB ? 255 : (word >> 24) & 0xFF;
            unsigned rgb[3] = {(word >> 0) & 0xFF, (word >> 8) & 0xFF, (word >> 16) & 0xFF};
            // Reverses the premultiplication with rounding: 100 under alpha 128 becomes 199. Fully
            // transparent pixels have no recoverable colour and become zero.
            for (int c = 0; c < 3; ++c)
                dst[4 * x + c] = a ? static_cast<std::uint8_t>(std::min(255u, (rgb[c] * 255 + a / 2) / a)) : 0;
            dst[4 * x + 3] = static_cast<std::uint8_t>(a);
        }
    }
    return out;
}

// The manager must stay the first member, because jpegError casts libjpeg's pointer to it back to
// the whole struct.
struct JPEGFailure {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg requires that its error handler does not return, so this jumps to the setjmp of the
// running decode or encode.
[[noreturn]] void jpegError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JPEGFailure*>(info->err)->jump, 1);
}

// A damaged or truncated stream only warns in libjpeg and is filled with grey; treat it as a
// failure. Stray bytes between markers, which many cameras write, are harmless and pass.
void jpegMessage(j_common_ptr info, int level) {
    // Warnings have a negative level. Trace messages, from zero up, are dropped.
    if (level < 0 && info->err->msg_code != JWRN_EXTRANEOUS_DATA)
        jpegError(info);
}

} // namespace

// libpng's simplified reader works in two steps: the first reads the header, so the size can be
// refused before the second fills a buffer.
Ref<DwImage> DwImage::createWithPNGData(std::string_view bytes, double scale, Ref<SysError>* error) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()))
        return fail(error, DwImageErrorCorrupt);
    if (!sizeAllowed(png.width, png.height)) {
        png_image_free(&png);
        return fail(error, DwImageErrorTooLarge);
    }
    png.format = PNG_FORMAT_BGRA; // the byte order of a little-endian 0xAARRGGBB word
    // The size macro depends on the chosen format, so the format has to be set before it.
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&png);
        return fail(error, DwImageErrorCorrupt);
    }
    // PNG stores straight alpha, while the picture's format is premultiplied. Files without alpha
    // come out with 255 and are unchanged.
    premultiply(pixels);
    return make<DwImage>(int(png.width), int(png.height), DwPixelFormat::premultipliedARGB, std::move(pixels),
                         std::size_t(png.width) * 4, scale);
}

Ref<DwImage> DwImage::createWithJPEGData(std::string_view bytes, double scale, Ref<SysError>* error) {
    jpeg_decompress_struct info;
    JPEGFailure failure;
    // The error manager is installed before the decompressor is created, since creation can
    // already report errors.
    info.err = jpeg_std_error(&failure.manager);
    failure.manager.error_exit = jpegError;
    failure.manager.emit_message = jpegMessage;
    // Everything that must survive a jump lives outside the guarded part.
    std::vector<std::uint8_t> pixels;
    std::int64_t code = DwImageErrorCorrupt;
    // The first pass returns 0 and goes on. An error in a later libjpeg call comes back here with
    // 1, releases the decoder and reports corrupt data.
    if (setjmp(failure.jump)) {
        jpeg_destroy_decompress(&info);
        return fail(error, code);
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    jpeg_read_header(&info, TRUE);
    if (!sizeAllowed(info.image_width, info.image_height)) {
        jpeg_destroy_decompress(&info);
        return fail(error, DwImageErrorTooLarge);
    }
    // Reading the header sets a default output colour space, so the override comes after it and
    // before decompression starts.
    info.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&info);
    std::size_t stride = std::size_t(info.output_width) * 4;
    pixels.resize(stride * info.output_height);
    // libjpeg advances output_scanline itself, so each row is decoded straight into its place in
    // the buffer.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels.data() + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    int width = int(info.output_width), height = int(info.output_height);
    jpeg_destroy_decompress(&info);
    return make<DwImage>(width, height, DwPixelFormat::opaqueRGB, std::move(pixels), stride, scale);
}

std::string DwImage::pngData() const {
    bool grey;
    // PNG wants straight alpha, so the premultiplication is undone first.
    std::vector<std::uint8_t> pixels = straightPixels(*this, grey);
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(_width);
    png.height = png_uint_32(_height);
    png.format = grey ? PNG_FORMAT_GRAY : PNG_FORMAT_BGRA;
    png_alloc_size_t size = 0;
    // With a null buffer this call only measures. The second call writes and updates the size, to
    // which the string is then trimmed.
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, pixels.data(), 0, nullptr))
        return {};
    std::string out(size, '\0');
    if (!png_image_write_to_memory(&png, out.data(), &size, 0, pixels.data(), 0, nullptr))
        return {};
    out.resize(size);
    return out;
}

std::string DwImage::jpegData(double quality) const {
    bool grey;
    std::vector<std::uint8_t> pixels = straightPixels(*this, grey);
    // A straight 200 at alpha 128 is stored as 100, the colour it would show on black.
    if (!grey) // as over black: premultiplied colour without its alpha
        premultiply(pixels);
    jpeg_compress_struct info;
    JPEGFailure failure;
    info.err = jpeg_std_error(&failure.manager);
    failure.manager.error_exit = jpegError;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    if (setjmp(failure.jump)) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        return {};
    }
    jpeg_create_compress(&info);
    // Starting from null and zero, libjpeg allocates and grows the output itself, and leaves
    // freeing it to this function.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(_width);
    info.image_height = JDIMENSION(_height);
    info.input_components = grey ? 1 : 4;
    info.in_color_space = grey ? JCS_GRAYSCALE : JCS_EXT_BGRA;
    // The defaults are derived from the input colour space, which must be set by now. Quality
    // follows, because the defaults would overwrite its tables.
    jpeg_set_defaults(&info);
    // 0.9 becomes 90; values outside the range end at 1 or 100.
    jpeg_set_quality(&info, std::clamp(int(quality * 100), 1, 100), TRUE);
    jpeg_start_compress(&info, TRUE);
    std::size_t stride = std::size_t(_width) * (grey ? 1 : 4);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = pixels.data() + stride * info.next_scanline;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // The length is passed explicitly because JPEG data contains zero bytes.
    std::string out(reinterpret_cast<char*>(buffer), size);
    std::free(buffer);
    return out;
}

} // namespace ludora
