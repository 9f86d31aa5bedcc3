/*
 * Collects named PNG byte strings in memory and serialises them as an index followed by the
 * images. Both ways of adding end in addPNG(), so its checks hold for each record. bytes() walks
 * the records twice in the same order; a reader depends on that order, because the index stores
 * lengths but no offsets. write() builds the whole result in memory before it goes to a side file.
 */
#include "art/ArtAtlasWriter.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace ludora::art {

namespace {

// Lowest byte first on any host: 0x0102 goes out as 02 01 00 00.
void putU32(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(char(value >> (8 * i) & 0xff));
}

std::size_t align4(std::size_t x) {
    return (x + 3) & ~std::size_t(3);
}

} // namespace

bool ArtAtlasWriter::add(const std::string& name, const Ref<DwImage>& image) {
    if (!image)
        return false;
    // The scale is stored in one byte, so 1.5 is refused here instead of being cut to 1 by the
    // cast below.
    double scale = image->scale();
    if (scale != std::floor(scale))
        return false;
    std::string png = image->pngData();
    return !png.empty() && addPNG(name, std::move(png), int(scale));
}

bool ArtAtlasWriter::addPNG(const std::string& name, std::string png, int scale) {
    if (name.empty() || name.find('\0') != std::string::npos || scale < 1 || scale > 255 || png.size() > UINT32_MAX)
        return false;
    for (const Record& record : _records)
        if (record.name == name)
            return false;
    _records.push_back({name, scale, std::move(png)});
    return true;
}

std::string ArtAtlasWriter::bytes() const {
    std::string index;
    for (const Record& record : _records) {
        index += record.name;
        index.push_back('\0');
        index.push_back(char(record.scale));
        putU32(index, std::uint32_t(record.png.size()));
    }
    std::string out;
    putU32(out, std::uint32_t(index.size()));
    out += index;
    // The length word is 4 bytes itself, so aligning the index alone puts the first PNG on a
    // boundary: 10 index bytes end at 4 + 12 = 16. The stored length stays the unpadded 10.
    out.resize(4 + align4(index.size()), '\0');
    for (const Record& record : _records) {
        out += record.png;
        out.resize(align4(out.size()), '\0');
    }
    return out;
}

bool ArtAtlasWriter::write(const std::string& path) const {
    // The process id keeps two processes that write the same path from sharing a side file.
    std::string side = path + ".part." + std::to_string(::getpid());
    {
        std::ofstream file(side, std::ios::binary | std::ios::trunc);
        std::string data = bytes();
        file.write(data.data(), std::streamsize(data.size()));
        if (!file.good())
            return false;
    }
    std::error_code error;
    std::filesystem::rename(side, path, error);
    if (error)
        std::filesystem::remove(side, error);
    return !error;
}

} // namespace ludora::art
