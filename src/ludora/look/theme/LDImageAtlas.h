#pragma once

#include "ludora/host/base/SysBundle.h"
#include "ludora/host/base/SysCache.h"
#include "ludora/host/base/SysMappedFile.h"
#include "ludora/host/draw/SysImage.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace ludora {

/// `x` rounded up to the next multiple of 4 (itself when it is one).
constexpr std::uint64_t alignOffset(std::uint64_t x) {
    return (x + 3) & ~std::uint64_t{3};
}

/// The library's fixed art: one packed file of PNG pictures per screen scale and device, mapped once and
/// indexed once, whose pictures are decoded on first use and kept in a memory cache. A name the file does
/// not hold is answered by the loose picture files of the bundle (SysImageNamed).
///
/// The file, little-endian: a 4-byte index length L; L bytes of records (a name ending in a zero byte, a
/// scale byte, a 4-byte PNG length); from 4 + alignOffset(L) the PNG data in index order, each starting
/// at a multiple of 4 from the previous one. A damaged file never makes the reader look outside it: what
/// it cannot serve is answered as a name that is not there.
///
/// The index is written only while the atlas is made; any thread may ask for images afterwards.
class LDImageAtlas : public SysObject {
public:
    /// One picture of the file.
    struct Entry {
        std::uint32_t length = 0;
        std::uint64_t offset = 0;
        float scale = 1;
    };

    /// Opens "<resources>/<name><@Nx><~slatea>.atlas" for the main screen's scale and device, in `bundle`
    /// (the game's bundle when none is given).
    LDImageAtlas(std::string name, Ref<SysBundle> bundle);

    static Ref<LDImageAtlas> imageAtlasWithName(const std::string& name);
    static Ref<LDImageAtlas> imageAtlasWithNameInBundle(const std::string& name, Ref<SysBundle> bundle);
    /// The file name that a screen of `scale` and a device of kind `pad` read: "Ludora@2x~slatea.atlas".
    static std::string fileNameForName(std::string_view name, double scale, bool pad);

    /// The decoded picture of `name`, at the scale its record gives; else the loose file of that name (logging
    /// "Image not found in atlas"), else null.
    Ref<SysImage> imageNamed(const std::string& name) const;
    /// Forgets the decoded pictures; the mapping and the index stay.
    void clearCache() const;

    const Ref<SysCache>& imageCache() const { return _imageCache; }
    const std::map<std::string, Entry, std::less<>>& imageLookup() const { return _imageLookup; }
    const Ref<SysBundle>& bundle() const { return _bundle; }
    /// The path that was opened.
    const std::string& path() const { return _path; }

private:
    void processHeader();

    std::string _path;
    Ref<SysMappedFile> _data;
    Ref<SysCache> _imageCache;
    std::map<std::string, Entry, std::less<>> _imageLookup;
    Ref<SysBundle> _bundle;
};

} // namespace ludora
