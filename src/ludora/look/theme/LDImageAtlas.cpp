/*
 * Serves pictures by name out of one mapped atlas file. The constructor chooses and maps the file,
 * and processHeader turns its index into _imageLookup. imageNamed then tries the cache, the index
 * and the bundle's loose files in that order. Entries are checked against the file size while
 * indexing, which is why imageNamed can slice the mapped bytes without checking again.
 */
#include "ludora/look/theme/LDImageAtlas.h"

#include "ludora/core/LDLog.h"
#include "ludora/host/base/SysApplication.h"
#include "ludora/host/base/SysString.h"
#include "ludora/host/device/SysScreen.h"

#include <cmath>

namespace ludora {

namespace {

// Puts the number together byte by byte, so neither alignment nor the host's byte order matters.
// The caller must make sure that four bytes follow `at`.
std::uint32_t readUInt32(std::string_view bytes, std::size_t at) {
    auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

} // namespace

std::string LDImageAtlas::fileNameForName(std::string_view name, double scale, bool pad) {
    // The scale is rounded down: 2.6 reads the "@2x" file, and 1.5 the one without a suffix.
    int whole = static_cast<int>(std::floor(scale));
    std::string scaleSuffix = whole > 1 ? SysFormat("@%dx", whole) : std::string();
    return SysFormat("%@%@%@.%@", name, scaleSuffix, pad ? "~slatea" : "", "atlas");
}

LDImageAtlas::LDImageAtlas(std::string name, Ref<SysBundle> bundle)
    : _imageCache(make<SysCache>("image atlas cache"))
    , _bundle(bundle ? std::move(bundle) : SysApplication::mainBundle()) {
    std::string file = fileNameForName(name, SysScreen::mainScreenScale(), SysScreen::isPad());
    // Without a bundle, the bare file name is used as the path.
    _path = _bundle ? (_bundle->bundlePath() / file).string() : file;
    _data = make<SysMappedFile>(_path);
    if (!_data->isMapped())
        LD_LOG(LDLogBitError, "the image atlas %@ could not be read", _path);
    processHeader();
}

Ref<LDImageAtlas> LDImageAtlas::imageAtlasWithName(const std::string& name) {
    return make<LDImageAtlas>(name, SysApplication::mainBundle());
}

Ref<LDImageAtlas> LDImageAtlas::imageAtlasWithNameInBundle(const std::string& name, Ref<SysBundle> bundle) {
    return make<LDImageAtlas>(name, std::move(bundle));
}

void LDImageAtlas::processHeader() {
    std::string_view bytes = _data->bytes();
    if (bytes.size() < 4)
        return;
    std::uint64_t indexLength = readUInt32(bytes, 0);
    // A length that claims more than the file holds is read only as far as the file goes.
    std::uint64_t indexEnd = std::min<std::uint64_t>(4 + indexLength, bytes.size());
    // Taken from the claimed length, not the clamped one: an index of 10 bytes puts the data at 4
    // + 12 = 16. If the claim exceeds the file, this lies past its end and no record is servable.
    // The 64-bit sums cannot wrap on a huge 32-bit length.
    std::uint64_t offset = 4 + alignOffset(indexLength);
    std::uint64_t position = 4;
    while (position < indexEnd) {
        std::string_view rest = bytes.substr(position, indexEnd - position);
        std::size_t nameLength = rest.find('\0');
        // Besides the name, a record takes 6 bytes: the zero, the scale and the 4-byte length.
        // "star" takes 10.
        if (nameLength == std::string_view::npos || nameLength + 6 > rest.size())
            break; // a record cut off by the end of the index
        std::string_view name = rest.substr(0, nameLength);
        auto scale = static_cast<unsigned char>(rest[nameLength + 1]);
        std::uint32_t length = readUInt32(rest, nameLength + 2);
        bool servable = offset + length <= bytes.size() && scale > 0 && SysStringIsValidUTF8(name);
        // The last record of a repeated name decides: a good one replaces the earlier entry, and a
        // bad one removes it.
        if (servable)
            _imageLookup.insert_or_assign(std::string(name), Entry{length, offset, static_cast<float>(scale)});
        else
            _imageLookup.erase(std::string(name));
        // Skipped records advance the offset too, or later names would get the wrong data. A
        // picture of 5 bytes at 16 puts the next at 24.
        offset += alignOffset(length);
        position += nameLength + 6;
    }
}

Ref<SysImage> LDImageAtlas::imageNamed(const std::string& name) const {
    if (auto cached = _imageCache->objectForKey<SysImage>(name))
        return cached;
    auto found = _imageLookup.find(name);
    if (found == _imageLookup.end()) {
        LD_LOG(LDLogBitError, "Image not found in atlas: %@", name);
        return SysImageNamed(name, _bundle);
    }
    const Entry& entry = found->second;
    auto image = SysImage::imageWithDwImage(
        DwImage::createWithPNGData(_data->bytes().substr(entry.offset, entry.length), entry.scale));
    if (!image) {
        LD_LOG(LDLogBitError, "Failed to create image from data");
        return nullptr;
    }
    // Only pictures decoded from the atlas are kept here; a failed decode is tried again on the
    // next call.
    _imageCache->setObjectForKey(image, name);
    return image;
}

void LDImageAtlas::clearCache() const {
    _imageCache->removeAllObjects();
}

} // namespace ludora
