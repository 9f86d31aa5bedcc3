#pragma once

#include "ludora/host/base/SysNotificationCenter.h"
#include "ludora/host/draw/DwGeometry.h"
#include "ludora/host/ui/SysActionSheet.h"
#include "ludora/host/ui/SysAlertView.h"
#include "ludora/host/ui/SysImagePickerController.h"
#include "ludora/host/ui/SysPopoverController.h"

#include <cstdint>
#include <functional>

namespace ludora {

class SysImage;
class SysView;
class SysViewController;

/// The largest photo that the picker uploads, in pixels.
inline constexpr std::uint32_t LDMaxPhotoWidth = 512;
inline constexpr std::uint32_t LDMaxPhotoHeight = 512;

/// Sets the local player's photo: explains first when the player has none, offers the camera when
/// there is one, lets the player frame a square in the host's image picker (in a popover on the
/// tablet), crops the picture at the best resolution it has, uploads it and closes what it opened.
/// The owner sets `completionHandler`, calls `pick`, and lets go of the picker once the handler
/// has run (it runs once, on the main queue, whatever the outcome).
class LDPhotoPicker : public SysObject,
                      public SysAlertViewDelegate,
                      public SysActionSheetDelegate,
                      public SysImagePickerControllerDelegate,
                      public SysPopoverControllerDelegate {
public:
    /// `view` is where sheets and popovers point; the controller's view when none.
    LDPhotoPicker(Ref<SysViewController> viewController, Ref<SysView> view);
    void didConstruct() override;
    ~LDPhotoPicker() override;

    const Ref<SysViewController>& viewController() const { return _viewController; }
    const Ref<SysView>& view() const { return _view; }
    const DwEdgeInsets& popoverInsets() const { return _popoverInsets; }
    void setPopoverInsets(const DwEdgeInsets& insets) { _popoverInsets = insets; }
    const DwEdgeInsets& actionSheetInsets() const { return _actionSheetInsets; }
    void setActionSheetInsets(const DwEdgeInsets& insets) { _actionSheetInsets = insets; }
    const Ref<SysActionSheet>& actionSheet() const { return _actionSheet; }
    const Ref<SysPopoverController>& photoPopover() const { return _photoPopover; }
    const Ref<SysAlertView>& alert() const { return _alert; }
    const Ref<SysImagePickerController>& imagePicker() const { return _imagePicker; }
    bool isCancelled() const { return _cancelled; }
    const std::function<void()>& completionHandler() const { return _completionHandler; }
    void setCompletionHandler(std::function<void()> handler) { _completionHandler = std::move(handler); }

    void pick();
    /// Ends the flow from outside: closes whatever is open, and the handler runs.
    void cancel();
    void cancelAlertWithoutDelegateCallback();
    void finish();
    void setPhoto(const Ref<SysImage>& photo);
    void showActionSheet();
    void showPopover();
    void choosePhoto();
    void takePhoto();
    void presentImagePickerForSourceType(SysImagePickerSourceType type);
    void dismissImagePickerAnimated(bool animated);
    void didEnterBackground();
    /// The owner forwards its rotation.
    void willRotateToInterfaceOrientationDuration(SysInterfaceOrientation orientation, double duration);
    void didRotateFromInterfaceOrientation(SysInterfaceOrientation from);

    /// The upright part `crop` (in upright pixels, origin top left) of `image` at its own resolution;
    /// none when it cannot be made.
    static Ref<SysImage> editedImageFromImageCropRect(const Ref<SysImage>& image, const DwRect& crop);

    void alertViewDidDismissWithButtonIndex(const Ref<SysAlertView>& alert, int buttonIndex) override;
    void actionSheetDidDismissWithButtonIndex(const Ref<SysActionSheet>& sheet, int buttonIndex) override;
    void imagePickerControllerDidFinishPickingMediaWithInfo(const Ref<SysImagePickerController>& picker,
                                                            const SysImagePickerMediaInfo& info) override;
    void imagePickerControllerDidCancel(const Ref<SysImagePickerController>& picker) override;
    void popoverControllerDidDismissPopover(SysPopoverController& popover) override;

    /// The picture to upload from what the player chose: the crop at full resolution where the
    /// edited square is smaller than it, else the edited square, else the whole picture; or none.
    static Ref<SysImage> resultFromInfo(const SysImagePickerMediaInfo& info);

private:
    Ref<LDPhotoPicker> me() { return self<LDPhotoPicker>(); }
    void _pick();

    Ref<SysViewController> _viewController;
    Ref<SysView> _view;
    DwEdgeInsets _popoverInsets{};
    DwEdgeInsets _actionSheetInsets{};
    Ref<SysActionSheet> _actionSheet;
    Ref<SysPopoverController> _photoPopover;
    Ref<SysAlertView> _alert;
    Ref<SysImagePickerController> _imagePicker;
    bool _cancelled = false;
    std::function<void()> _completionHandler;
    SysSubscription _backgroundSubscription;
};

} // namespace ludora
