#include "ludora/host/device/SysPhotoLibrary.h"

#include "ludora/host/base/SysDeviceFolder.h"
#include "ludora/host/base/SysQueue.h"

#include <algorithm>
#include <fstream>
#include <mutex>

namespace ludora {

namespace fs = std::filesystem;

namespace {

std::mutex& cameraLock() {
    static auto* lock = new std::mutex;
    return *lock;
}

std::shared_ptr<SysCamera>& installedCamera() {
    static auto* camera = new std::shared_ptr<SysCamera>;
    return *camera;
}

bool isPicture(const fs::path& file) {
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return extension == ".png" || extension == ".jpg" || extension == ".jpeg";
}

/// Reads the orientation tag of the first directory of an Exif block (a TIFF structure).
std::optional<int> tiffOrientation(std::string_view tiff) {
    if (tiff.size() < 8)
        return std::nullopt;
    bool little = tiff.substr(0, 2) == "II";
    if (!little && tiff.substr(0, 2) != "MM")
        return std::nullopt;
    auto u16 = [&](std::size_t at) -> std::optional<unsigned> {
        if (at + 2 > tiff.size())
            return std::nullopt;
        auto b = [&](std::size_t i) {
            return static_cast<unsigned>(static_cast<unsigned char>(tiff[at + i]));
        };
        return little ? b(0) | b(1) << 8 : b(0) << 8 | b(1);
    };
    auto u32 = [&](std::size_t at) -> std::optional<std::size_t> {
        auto high = u16(little ? at + 2 : at), low = u16(little ? at : at + 2);
        if (!high || !low)
            return std::nullopt;
        return std::size_t(*high) << 16 | *low;
    };
    auto directory = u32(4);
    if (!directory)
        return std::nullopt;
    auto count = u16(*directory);
    if (!count)
        return std::nullopt;
    for (unsigned entry = 0; entry < *count; ++entry) {
        std::size_t at = *directory + 2 + std::size_t(entry) * 12;
        auto tag = u16(at);
        if (!tag)
            return std::nullopt;
        if (*tag == 0x0112)
            if (auto value = u16(at + 8))
                return int(*value);
    }
    return std::nullopt;
}

SysImageOrientation orientationOfTag(int tag) {
    // The tag counts from 1 and names how the stored rows and columns lie.
    switch (tag) {
    case 2:
        return SysImageOrientation::upMirrored;
    case 3:
        return SysImageOrientation::down;
    case 4:
        return SysImageOrientation::downMirrored;
    case 5:
        return SysImageOrientation::leftMirrored;
    case 6:
        return SysImageOrientation::right;
    case 7:
        return SysImageOrientation::rightMirrored;
    case 8:
        return SysImageOrientation::left;
    default:
        return SysImageOrientation::up;
    }
}

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

SysImageOrientation SysJPEGOrientation(std::string_view bytes) {
    if (bytes.size() < 4 || static_cast<unsigned char>(bytes[0]) != 0xFF ||
        static_cast<unsigned char>(bytes[1]) != 0xD8)
        return SysImageOrientation::up;
    std::size_t at = 2;
    while (at + 4 <= bytes.size() && static_cast<unsigned char>(bytes[at]) == 0xFF) {
        unsigned marker = static_cast<unsigned char>(bytes[at + 1]);
        std::size_t length =
            std::size_t(static_cast<unsigned char>(bytes[at + 2])) << 8 | static_cast<unsigned char>(bytes[at + 3]);
        if (length < 2 || at + 2 + length > bytes.size() || marker == 0xDA)
            break;
        std::string_view segment = bytes.substr(at + 4, length - 2);
        if (marker == 0xE1 && segment.substr(0, 6) == std::string_view("Exif\0\0", 6))
            if (auto tag = tiffOrientation(segment.substr(6)))
                return orientationOfTag(*tag);
        at += 2 + length;
    }
    return SysImageOrientation::up;
}

fs::path SysPhotoLibrary::folder() {
    fs::path pictures = SysDeviceFolder() / "Pictures";
    std::error_code ignored;
    fs::create_directories(pictures, ignored);
    return pictures;
}

std::vector<fs::path> SysPhotoLibrary::pictures() {
    std::vector<fs::path> found;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder(), error))
        if (entry.is_regular_file() && isPicture(entry.path()))
            found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
}

Ref<SysImage> SysPhotoLibrary::pictureAt(const fs::path& file) {
    std::string bytes = readFile(file);
    auto decoded = SysImage::imageWithData(bytes);
    if (!decoded)
        return nullptr;
    SysImageOrientation orientation = SysJPEGOrientation(bytes);
    if (orientation == SysImageOrientation::up)
        return decoded;
    return SysImage::imageWithDwImage(decoded->dwImage(), orientation);
}

void SysPhotoLibrary::saveImage(const Ref<SysImage>& image, const SysDictionary&,
                                std::function<void(Ref<SysError>)> completion) {
    Ref<SysError> failure;
    std::string bytes = image ? image->pngData() : std::string();
    if (bytes.empty()) {
        failure = SysError::make(SysPOSIXErrorDomain, EINVAL,
                                 SysDictionary{{SysLocalizedDescriptionKey, "the picture cannot be encoded"}});
    } else {
        // The next free number; a new file never replaces one that is there.
        fs::path target;
        for (int number = int(pictures().size()) + 1;; ++number) {
            char name[32];
            std::snprintf(name, sizeof name, "IMG_%04d.png", number);
            target = folder() / name;
            if (!fs::exists(target))
                break;
        }
        fs::path part = target;
        part += ".part";
        std::ofstream(part, std::ios::binary) << bytes;
        std::error_code error;
        if (fs::file_size(part, error) != bytes.size() || (fs::rename(part, target, error), error)) {
            fs::remove(part, error);
            failure = SysError::make(SysPOSIXErrorDomain, EIO,
                                     SysDictionary{{SysLocalizedDescriptionKey, "the picture could not be saved"}});
        }
    }
    if (completion)
        SysQueue::main()->async([completion = std::move(completion), failure] { completion(failure); });
}

std::shared_ptr<SysCamera> SysPhotoLibrary::camera() {
    std::lock_guard guard(cameraLock());
    return installedCamera();
}

void SysPhotoLibrary::setCamera(std::shared_ptr<SysCamera> camera) {
    std::lock_guard guard(cameraLock());
    installedCamera() = std::move(camera);
}

} // namespace ludora
