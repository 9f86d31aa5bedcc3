/*
 * Leads the player from an optional explanation through a choice of source and the host's image
 * picker to an upload. Each step opens one thing, kept in _alert, _actionSheet, _photoPopover or
 * _imagePicker, and its delegate callback starts the next step or ends the flow. These members
 * also tell cancel, rotation and the move to the background what is open, so they are cleared as
 * things close, except _imagePicker, which is compared with the presented controller instead. The
 * paths meet in finish, which hands the completion handler to the main queue.
 */
#include "ludora/screens/account/LDPhotoPicker.h"

#include "ludora/core/LDLocalization.h"
#include "ludora/core/LDLog.h"
#include "ludora/host/base/SysQueue.h"
#include "ludora/host/device/SysPhotoLibrary.h"
#include "ludora/host/device/SysScreen.h"
#include "ludora/host/draw/DwContext.h"
#include "ludora/host/draw/DwImage.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/host/ui/SysActivityIndicatorView.h"
#include "ludora/host/ui/SysTabBar.h"
#include "ludora/host/ui/SysTabBarController.h"
#include "ludora/host/ui/SysViewController.h"
#include "ludora/multiplayer/LDUsageCounters.h"
#include "ludora/players/LDLocalPlayer.h"

#include <cmath>

namespace ludora {

LDPhotoPicker::LDPhotoPicker(Ref<SysViewController> viewController, Ref<SysView> view)
    : _viewController(std::move(viewController))
    , _view(std::move(view)) {
    if (!_view && _viewController)
        _view = _viewController->view();
}

void LDPhotoPicker::didConstruct() {
    SysObject::didConstruct();
    // Held weakly, because a strong reference in the observer would keep the picker alive for as
    // long as it is subscribed, and the destructor that cancels the subscription would not run.
    WeakRef<LDPhotoPicker> weak = me();
    _backgroundSubscription = SysNotificationCenter::defaultCenter().addObserver(
        SysApplicationDidEnterBackgroundNotification, nullptr, [weak](const SysNotification&) {
            if (auto picker = weak.lock())
                picker->didEnterBackground();
        });
}

// Delegates are taken away before anything is dismissed, so that no callback reaches a picker that
// is being destroyed.
LDPhotoPicker::~LDPhotoPicker() {
    _backgroundSubscription.cancel();
    if (_alert) {
        _alert->setDelegate({});
        _alert->dismissWithClickedButtonIndexAnimated(_alert->cancelButtonIndex(), false);
    }
    if (_imagePicker)
        _imagePicker->setDelegate({});
    if (_photoPopover)
        _photoPopover->setDelegate(nullptr);
    if (_actionSheet)
        _actionSheet->setDelegate({});
}

// Without its delegate the alert closes silently; otherwise alertViewDidDismissWithButtonIndex
// would take the dismissal for an OK and go on to _pick.
void LDPhotoPicker::cancelAlertWithoutDelegateCallback() {
    if (!_alert)
        return;
    Ref<SysAlertView> alert = std::exchange(_alert, nullptr);
    alert->setDelegate({});
    alert->dismissWithClickedButtonIndexAnimated(alert->cancelButtonIndex(), false);
}

void LDPhotoPicker::finish() {
    if (!_completionHandler)
        return;
    // The task holds the picker, so the owner may let go of it from inside the handler.
    SysQueue::main()->async([picker = me()] {
        // Taking the handler out makes it run at most once. If finish is called twice before the
        // queue gets here, both calls pass the check above, but the second task finds no handler.
        std::function<void()> handler = std::exchange(picker->_completionHandler, nullptr);
        if (handler)
            handler();
    });
}

void LDPhotoPicker::cancel() {
    _cancelled = true;
    // Remembered now, because the next call clears _alert and the last branch still has to know
    // whether there was one.
    const bool alertWasOpen = bool(_alert);
    cancelAlertWithoutDelegateCallback();
    if (_photoPopover) {
        // The popover does not report a dismissal it was asked for, so the flow ends here.
        _photoPopover->setDelegate(nullptr);
        _photoPopover->dismissPopoverAnimated(true);
        _photoPopover = nullptr;
        finish();
    } else if (_actionSheet) {
        // The sheet keeps its delegate here, and actionSheetDidDismissWithButtonIndex ends the
        // flow when it gets the cancel index. Calling finish here too is therefore not needed.
        _actionSheet->dismissWithClickedButtonIndexAnimated(_actionSheet->cancelButtonIndex(), true);
    } else if (_imagePicker && _viewController && _viewController->presentedViewController() == _imagePicker) {
        _viewController->dismissViewControllerAnimatedCompletion(true);
        finish();
    } else if (alertWasOpen) {
        finish();
    }
}

// Goes straight on when the player has a photo. Otherwise an alert comes first whose single button
// is its cancel button, so every dismissal the delegate hears of leads on to _pick. An alert still
// open from an earlier call is closed silently, so that the two do not both continue.
void LDPhotoPicker::pick() {
    Ref<LDLocalPlayer> player = LDLocalPlayer::localPlayer();
    if (player->hasPhoto()) {
        _pick();
        return;
    }
    cancelAlertWithoutDelegateCallback();
    _alert = make<SysAlertView>(LDLocalizedString("CHANGE_PHOTO"), LDLocalizedString("CHANGE_PHOTO_ALERT_MESSAGE"),
                                me(), LDLocalizedString("OK_BUTTON"));
    _alert->show();
}

// Without a camera there is nothing to choose between, and the library opens with no sheet. The
// order of the titles matters: actionSheetDidDismissWithButtonIndex takes index 0 as the camera
// and any other index but cancel as the library.
void LDPhotoPicker::_pick() {
    if (!SysImagePickerController::isSourceTypeAvailable(SysImagePickerSourceType::camera)) {
        choosePhoto();
        return;
    }
    _actionSheet = make<SysActionSheet>(
        std::nullopt, me(), LDLocalizedString("CANCEL_BUTTON"), std::nullopt,
        std::vector<std::string>{LDLocalizedString("TAKE_PHOTO"), LDLocalizedString("CHOOSE_PHOTO")});
    _actionSheet->setActionSheetStyle(SysActionSheetStyle::blackTranslucent);
    showActionSheet();
}

// On a phone with a tab bar the sheet comes from the bar; elsewhere it points at the view's frame,
// less the insets. The anchor is worked out on each call, so didRotateFromInterfaceOrientation can
// call this again to place the sheet for the new layout.
void LDPhotoPicker::showActionSheet() {
    if (!_actionSheet || !_viewController)
        return;
    if (!SysScreen::isPad())
        if (Ref<SysTabBarController> tabs = _viewController->tabBarController(); tabs && tabs->tabBar()) {
            _actionSheet->showInView(tabs->tabBar());
            return;
        }
    DwRect anchor = _view ? _view->frame().insetBy(_actionSheetInsets) : DwRect{};
    _actionSheet->showFromRectInViewAnimated(anchor, _viewController->view(), true);
}

void LDPhotoPicker::showPopover() {
    if (!_photoPopover || !_viewController)
        return;
    DwRect anchor = _view ? _view->frame().insetBy(_popoverInsets) : DwRect{};
    _photoPopover->presentPopoverFromRectInViewPermittedArrowDirectionsAnimated(anchor, _viewController->view(),
                                                                                SysPopoverArrowDirectionAny, true);
}

void LDPhotoPicker::choosePhoto() {
    presentImagePickerForSourceType(SysImagePickerSourceType::photoLibrary);
}

void LDPhotoPicker::takePhoto() {
    presentImagePickerForSourceType(SysImagePickerSourceType::camera);
}

// Creates a new image picker for each choice and sets it up before showing it. The front camera is
// preferred where there is one, and editing is on, which is what gives resultFromInfo an edited
// picture and a crop to work with.
void LDPhotoPicker::presentImagePickerForSourceType(SysImagePickerSourceType type) {
    auto picker = make<SysImagePickerController>();
    _imagePicker = picker;
    picker->setSourceType(type);
    if (type == SysImagePickerSourceType::camera &&
        SysImagePickerController::isCameraDeviceAvailable(SysCameraDevice::front))
        picker->setCameraDevice(SysCameraDevice::front);
    picker->setAllowsEditing(true);
    picker->setDelegate(me());
    // Only the library goes into a popover on the tablet; the camera is presented over the screen
    // on every device.
    if (SysScreen::isPad() && type != SysImagePickerSourceType::camera) {
        _photoPopover = make<SysPopoverController>(picker);
        _photoPopover->setDelegate(me());
        showPopover();
        return;
    }
    if (!_viewController)
        return;
    _viewController->presentViewControllerAnimatedCompletion(picker, true, [self = me(), picker] {
        // A cancel that came while the picker rose takes it down now.
        if (self->_cancelled && self->_viewController->presentedViewController() == picker)
            self->_viewController->dismissViewControllerAnimatedCompletion(true);
    });
}

// Closes the popover or the presented picker, whichever is there, and ends the flow even when
// neither is. The popover loses its delegate first, so that its dismissal cannot be taken for one
// by the player.
void LDPhotoPicker::dismissImagePickerAnimated(bool animated) {
    if (_photoPopover) {
        _photoPopover->setDelegate(nullptr);
        _photoPopover->dismissPopoverAnimated(animated);
        _photoPopover = nullptr;
    } else if (_imagePicker && _viewController && _viewController->presentedViewController() == _imagePicker) {
        // Only this picker's own: by now the screen may present something else.
        _viewController->dismissViewControllerAnimatedCompletion(animated);
    }
    finish();
}

Ref<SysImage> LDPhotoPicker::editedImageFromImageCropRect(const Ref<SysImage>& image, const DwRect& crop) {
    if (!image || !image->dwImage())
        return nullptr;
    const Ref<DwImage>& pixels = image->dwImage();
    // Fractions of a pixel are cut off, so a crop 600.7 wide gives a picture 600 wide.
    int width = int(crop.width());
    int height = int(crop.height());
    Ref<DwContext> context = DwContext::createBitmap({double(width), double(height)}, 1, pixels->format());
    if (!context)
        return nullptr;
    // The picture is drawn upright at one point a pixel, shifted so that the crop's corner lands on
    // the context's origin; the orientation (mirrored ones too) is the image's own business.
    auto upright = SysImage::imageWithDwImage(pixels->imageWithScale(1), image->imageOrientation());
    DwSize size = upright->size();
    // For a crop at (100, 40) of a 2000 by 1500 picture the rectangle is (-100, -40, 2000, 1500):
    // pixel (100, 40) lands on (0, 0), and what lies outside the context is not kept.
    upright->drawInRectInContext(*context, {-crop.minX(), -crop.minY(), size.width, size.height});
    Ref<DwImage> made = context->makeImage();
    return made ? SysImage::imageWithDwImage(made) : nullptr;
}

Ref<SysImage> LDPhotoPicker::resultFromInfo(const SysImagePickerMediaInfo& info) {
    const Ref<SysImage>& full = info.originalImage;
    const Ref<SysImage>& edited = info.editedImage;
    Ref<SysImage> result;
    if (info.cropRect && full && full->size().width > 0) {
        const DwRect& crop = *info.cropRect;
        // An upright picture stores its pixels in the same order as the crop counts them, so the
        // part can be cut out directly. Any other orientation would need redrawing.
        if (full->imageOrientation() == SysImageOrientation::up) {
            if (Ref<DwImage> part = full->dwImage()->imageByCropping(crop))
                result = SysImage::imageWithDwImage(part);
        } else if (edited) {
            // Points times scale gives pixels, the unit of the crop: 160 points at scale 2 are 320
            // pixels.
            double editedWidth = edited->size().width * edited->scale();
            double editedHeight = edited->size().height * edited->scale();
            bool editedIsSmall = editedWidth < LDMaxPhotoWidth || editedHeight < LDMaxPhotoHeight;
            bool cropIsLarger = crop.width() > editedWidth || crop.height() > editedHeight;
            // Redrawing is worth it only when the edited picture is below the upload size and the
            // crop has more to give. With an edited side of 320 and a crop of 1200 the crop is
            // redrawn from the full picture; with an edited side of 640 the edited picture is
            // used, however large the crop.
            if (editedIsSmall && cropIsLarger)
                result = editedImageFromImageCropRect(full, crop);
        }
    }
    // Also reached when cropping or redrawing failed, so a failure costs resolution but not the
    // photo. The result is none only when the info holds neither picture.
    if (!result)
        result = edited ? edited : full;
    return result;
}

void LDPhotoPicker::imagePickerControllerDidFinishPickingMediaWithInfo(const Ref<SysImagePickerController>& picker,
                                                                       const SysImagePickerMediaInfo& info) {
    Ref<SysImage> result = resultFromInfo(info);
    if (!result) {
        dismissImagePickerAnimated(true);
        return;
    }
    // The image picker stays open during the upload, so touches are turned off to keep the player
    // from choosing again or cancelling meanwhile.
    if (picker)
        picker->view()->setUserInteractionEnabled(false);
    // A new camera shot goes to the album whole, not cropped. This runs beside the upload, and a
    // failure is logged without stopping it.
    if (picker && picker->sourceType() == SysImagePickerSourceType::camera && info.originalImage)
        SysPhotoLibrary::saveImage(info.originalImage, info.mediaMetadata, [](const Ref<SysError>& error) {
            if (error)
                LD_LOG(LDLogBitError, "Failed to save photo to the album: %@", error->description());
        });
    setPhoto(result);
}

// Uploads the photo with a spinner over whatever is in front: the popover's content, else the
// controller presented on the screen. With neither, the upload runs without a spinner. Success and
// failure both close the image picker and end the flow; an error is only logged, so the completion
// handler is not told of it.
void LDPhotoPicker::setPhoto(const Ref<SysImage>& photo) {
    Ref<SysView> workView;
    if (_photoPopover && _photoPopover->contentViewController())
        workView = _photoPopover->contentViewController()->view();
    else if (_viewController)
        if (Ref<SysViewController> presented = _viewController->presentedViewController())
            workView = presented->view();
    Ref<SysActivityIndicatorView> spinner;
    if (workView) {
        spinner = make<SysActivityIndicatorView>(SysActivityIndicatorViewStyle::whiteLarge);
        DwRect bounds = workView->bounds();
        spinner->setCenter({bounds.midX(), bounds.midY()});
        workView->addSubview(spinner);
        spinner->startAnimating();
    }
    // The answer holds the picker until it has closed it.
    LDLocalPlayer::localPlayer()->setPhotoWithCompletionHandler(
        photo, [self = me(), spinner](const Ref<SysError>& error) {
            if (error)
                LD_LOG(LDLogBitError, "error setting photo: %@", error->description());
            if (spinner)
                spinner->removeFromSuperview();
            self->dismissImagePickerAnimated(true);
        });
    // Counts uploads started, not uploads that succeeded, since the answer is not awaited here.
    LDUsageCounters::increment("photoPicker.setPhoto");
}

void LDPhotoPicker::imagePickerControllerDidCancel(const Ref<SysImagePickerController>&) {
    dismissImagePickerAnimated(true);
}

void LDPhotoPicker::alertViewDidDismissWithButtonIndex(const Ref<SysAlertView>&, int) {
    _alert = nullptr;
    _pick();
}

void LDPhotoPicker::actionSheetDidDismissWithButtonIndex(const Ref<SysActionSheet>& sheet, int buttonIndex) {
    // Cleared before the next step, so that rotation, cancel or the move to the background do not
    // act on a sheet that is gone.
    _actionSheet = nullptr;
    if (buttonIndex == sheet->cancelButtonIndex())
        finish();
    else if (buttonIndex == 0)
        takePhoto();
    else
        choosePhoto();
}

void LDPhotoPicker::popoverControllerDidDismissPopover(SysPopoverController& popover) {
    popover.setDelegate(nullptr);
    _photoPopover = nullptr;
    finish();
}

// Takes the popover down for the turn but keeps it in _photoPopover, which is how
// didRotateFromInterfaceOrientation knows to show it again. The delegate is away during the
// dismissal, because popoverControllerDidDismissPopover would drop the popover and end the flow.
void LDPhotoPicker::willRotateToInterfaceOrientationDuration(SysInterfaceOrientation, double) {
    if (!_photoPopover)
        return;
    _photoPopover->setDelegate(nullptr);
    _photoPopover->dismissPopoverAnimated(false);
    _photoPopover->setDelegate(me());
}

void LDPhotoPicker::didRotateFromInterfaceOrientation(SysInterfaceOrientation) {
    if (_photoPopover) {
        showPopover();
    } else if (_actionSheet) {
        // The sheet is closed with its cancel index only to be shown again in a new place. With
        // the delegate still set, that index would count as the player's cancel and finish the
        // flow.
        _actionSheet->setDelegate({});
        _actionSheet->dismissWithClickedButtonIndexAnimated(_actionSheet->cancelButtonIndex(), false);
        _actionSheet->setDelegate(me());
        showActionSheet();
    }
}

void LDPhotoPicker::didEnterBackground() {
    // The sheet's delegate stays set, so its cancel index ends the flow through
    // actionSheetDidDismissWithButtonIndex. Nothing is animated, as the app is already leaving the
    // screen.
    if (_actionSheet)
        _actionSheet->dismissWithClickedButtonIndexAnimated(_actionSheet->cancelButtonIndex(), false);
    else
        dismissImagePickerAnimated(false);
}

} // namespace ludora
