#pragma once

// The device's pictures: the PNG and JPEG files of the device folder's "Pictures" folder, which
// the image picker offers and to which a camera's pictures are saved. A camera exists only when
// one is given (a test does, or a back end that has one).

#include "ludora/host/base/SysError.h"
#include "ludora/host/draw/SysImage.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace ludora {

enum class SysCameraDevice { rear = 0, front = 1 };

/// Takes a picture when asked; what a device with a camera has.
class SysCamera {
public:
    virtual ~SysCamera() = default;
    virtual bool hasDevice(SysCameraDevice device) const = 0;
    /// The picture the camera sees now, with its orientation, and what the camera says of it.
    virtual Ref<SysImage> takePicture(SysCameraDevice device, SysDictionary* metadata) = 0;
};

class SysPhotoLibrary {
public:
    /// The folder of the device's pictures (made on first use).
    static std::filesystem::path folder();
    /// The pictures, oldest name first.
    static std::vector<std::filesystem::path> pictures();
    /// A picture file, turned as its own orientation tag says; none when it cannot be read.
    static Ref<SysImage> pictureAt(const std::filesystem::path& file);

    /// Saves `image` as a new picture of the folder and tells `completion` on the main queue, with
    /// an error when it could not be written.
    static void saveImage(const Ref<SysImage>& image, const SysDictionary& metadata,
                          std::function<void(Ref<SysError>)> completion);

    /// The device's camera, or none.
    static std::shared_ptr<SysCamera> camera();
    static void setCamera(std::shared_ptr<SysCamera> camera);
};

/// The orientation that a JPEG's own tag gives its pixels; up for anything else, a damaged file
/// included.
SysImageOrientation SysJPEGOrientation(std::string_view bytes);

} // namespace ludora
