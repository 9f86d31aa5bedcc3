#pragma once

// Small atlases, pictures and log capture for the look's tests.

#include "support/TemporaryFolder.h"

#include "ludora/core/LDLog.h"
#include "ludora/host/base/SysBundle.h"
#include "ludora/host/base/SysLog.h"
#include "ludora/host/device/SysScreen.h"
#include "ludora/host/draw/DwContext.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/look/theme/LDImageAtlas.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace ludora::test {

/// PNG bytes of a picture of `width` × `height` pixels in one colour.
inline std::string pngOfPixels(int width, int height, DwColor color = DwColor::rgba(0.2, 0.6, 0.3)) {
    auto context = DwContext::createBitmap({double(width), double(height)}, 1);
    context->setFillColor(color);
    context->fillRect({0, 0, double(width), double(height)});
    return context->makeImage()->pngData();
}

/// A picture of `width` × `height` points in one colour.
inline Ref<SysImage> solidImage(double width, double height, DwColor color, double scale = 1) {
    auto context = DwContext::createBitmap({width, height}, scale);
    context->setFillColor(color);
    context->fillRect({0, 0, width, height});
    return SysImage::imageWithDwImage(context->makeImage());
}

/// One record of an atlas file, with the bytes to store for it.
struct AtlasRecord {
    std::string name;
    std::uint8_t scale = 1;
    std::string bytes;
    /// The length written in the record; the byte count unless a test lies about it.
    std::int64_t claimedLength = -1;
};

inline void putUInt32(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

/// The bytes of an atlas file holding `records`, laid out as the format says (index length overridable).
inline std::string atlasBytes(const std::vector<AtlasRecord>& records, std::int64_t claimedIndexLength = -1) {
    std::string index;
    for (const auto& record : records) {
        index += record.name;
        index.push_back('\0');
        index.push_back(static_cast<char>(record.scale));
        putUInt32(index,
                  static_cast<std::uint32_t>(record.claimedLength >= 0 ? record.claimedLength : record.bytes.size()));
    }
    std::string out;
    putUInt32(out, static_cast<std::uint32_t>(claimedIndexLength >= 0 ? claimedIndexLength : index.size()));
    out += index;
    out.resize(4 + alignOffset(index.size()), '\0');
    for (const auto& record : records) {
        out += record.bytes;
        out.resize(alignOffset(out.size()), '\0');
    }
    return out;
}

/// Sets the main screen for the life of the object, and back to a scale-1 handset after.
class ScreenAs {
public:
    ScreenAs(double scale, SysUserInterfaceIdiom idiom) {
        SysScreen::setMainScreenScale(scale);
        SysScreen::setUserInterfaceIdiom(idiom);
    }
    ~ScreenAs() {
        SysScreen::setMainScreenScale(1);
        SysScreen::setUserInterfaceIdiom(SysUserInterfaceIdiom::phone);
    }
};

/// A bundle in a folder of its own, with atlas files and loose pictures written into it.
class TestBundle {
public:
    TestBundle()
        : _bundle(make<SysBundle>(_folder.path())) {}

    void writeAtlas(const std::string& fileName, const std::string& bytes) const { _folder.write(fileName, bytes); }
    void writeFile(const std::string& fileName, const std::string& bytes) const { _folder.write(fileName, bytes); }
    const Ref<SysBundle>& bundle() const { return _bundle; }
    /// The atlas "Ludora" for the screen as it is now.
    Ref<LDImageAtlas> atlas() const { return LDImageAtlas::imageAtlasWithNameInBundle("Ludora", _bundle); }

private:
    TemporaryFolder _folder;
    Ref<SysBundle> _bundle;
};

/// The lines of the system log while it lives, with the error bit switched on.
class LogCapture {
public:
    LogCapture() {
        LDLogSetBitsForTesting(LDLogBitError | LDLogBitCache);
        SysLog::setSink([this](std::string_view line) {
            std::lock_guard guard(_lock);
            _lines.emplace_back(line);
        });
    }
    ~LogCapture() {
        SysLog::setSink(nullptr);
        LDLogSetBitsForTesting(0);
    }
    std::vector<std::string> lines() const {
        std::lock_guard guard(_lock);
        return _lines;
    }
    /// The names of "Image not found in atlas" lines, in order.
    std::vector<std::string> missingImages() const {
        std::vector<std::string> names;
        const std::string marker = "Image not found in atlas: ";
        for (const auto& line : lines())
            if (auto at = line.find(marker); at != std::string::npos)
                names.push_back(line.substr(at + marker.size(), line.find_last_not_of(" \n") - at - marker.size() + 1));
        return names;
    }
    bool contains(std::string_view text) const {
        for (const auto& line : lines())
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
    void clear() {
        std::lock_guard guard(_lock);
        _lines.clear();
    }

private:
    mutable std::mutex _lock;
    std::vector<std::string> _lines;
};

} // namespace ludora::test
