#pragma once

#include "ludora/host/device/SysPhotoLibrary.h"
#include "ludora/host/ui/SysNavigationController.h"

#include <optional>

namespace ludora {

class SysImagePickerController;

enum class SysImagePickerSourceType { photoLibrary = 0, camera = 1, savedPhotosAlbum = 2 };

/// What the player chose.
struct SysImagePickerMediaInfo {
    /// The whole picture, with the orientation its pixels are stored in.
    Ref<SysImage> originalImage;
    /// With editing: the square that the player framed, upright, at most 640 pixels a side.
    Ref<SysImage> editedImage;
    /// With editing: that square in the upright picture's pixels, origin at the top left.
    std::optional<DwRect> cropRect;
    /// What the camera said of a picture it took; empty for a picture of the library.
    SysDictionary mediaMetadata;
};

class SysImagePickerControllerDelegate {
public:
    virtual ~SysImagePickerControllerDelegate() = default;
    /// The picker stays on screen: the delegate dismisses it.
    virtual void imagePickerControllerDidFinishPickingMediaWithInfo(const Ref<SysImagePickerController>& picker,
                                                                    const SysImagePickerMediaInfo& info) {}
    virtual void imagePickerControllerDidCancel(const Ref<SysImagePickerController>& picker) {}
};

/// Lets the player choose one of the device's pictures, or take one with the camera when the
/// device has one, and, with editing allowed, frame a square of it. Main thread only.
class SysImagePickerController : public SysNavigationController {
public:
    SysImagePickerController();

    static bool isSourceTypeAvailable(SysImagePickerSourceType type);
    static bool isCameraDeviceAvailable(SysCameraDevice device);

    SysImagePickerSourceType sourceType() const { return _sourceType; }
    /// Before the picker is shown.
    void setSourceType(SysImagePickerSourceType type) { _sourceType = type; }
    SysCameraDevice cameraDevice() const { return _cameraDevice; }
    void setCameraDevice(SysCameraDevice device) { _cameraDevice = device; }
    bool allowsEditing() const { return _allowsEditing; }
    void setAllowsEditing(bool allows) { _allowsEditing = allows; }
    WeakRef<SysImagePickerControllerDelegate> delegate() const { return _delegate; }
    void setDelegate(WeakRef<SysImagePickerControllerDelegate> delegate) { _delegate = std::move(delegate); }

    void viewWillAppear(bool animated) override;

    // From the picker's own screens.
    /// The player picked `picture`: framed next when editing is allowed, else handed over.
    void pick(const Ref<SysImage>& picture, SysDictionary metadata);
    void finishPicking(SysImagePickerMediaInfo info);
    void cancel();

private:
    SysImagePickerSourceType _sourceType = SysImagePickerSourceType::photoLibrary;
    SysCameraDevice _cameraDevice = SysCameraDevice::rear;
    bool _allowsEditing = false;
    bool _started = false;
    WeakRef<SysImagePickerControllerDelegate> _delegate;
};

/// The square `crop` (in the upright picture's pixels) of `picture`, upright, scaled down to at
/// most `side` pixels; none for a crop outside the picture.
Ref<SysImage> SysImageCropUpright(const Ref<SysImage>& picture, const DwRect& crop, double side);

} // namespace ludora
