/*
 * Runs the choice of a picture as screens inside a navigation controller: a grid of stored
 * pictures or a camera screen first, then, with editing on, a screen that frames a square. The
 * first two hand their picture to pick(), which either pushes the framing screen or goes straight
 * to finishPicking(), where the framing screen ends too. The screens keep no link to the picker;
 * they look it up through their navigation controller when a button is tapped. The source and
 * camera device have to be set before the picker first appears, because its first screen is chosen
 * then, once.
 */
#include "ludora/host/ui/SysImagePickerController.h"

#include "ludora/host/device/SysScreen.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/host/ui/SysBarButtonItem.h"
#include "ludora/host/ui/SysButton.h"
#include "ludora/host/ui/SysImageView.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/host/ui/SysNavigationItem.h"
#include "ludora/host/ui/SysScrollView.h"
#include "ludora/host/ui/SysTouch.h"

#include <algorithm>
#include <cmath>

namespace ludora {

namespace {

const SysAction<Ref<SysButton>> thumbnailTapped{"imagePickerThumbnailTapped:"};
const SysAction<> shutterTapped{"imagePickerShutterTapped"};

constexpr double thumbnailSide = 75;
constexpr double thumbnailGap = 4;
// In pixels, not points, since the crop is drawn into a bitmap of scale 1.
constexpr double editedSide = 640;

/// `picture` filling a square of `side` points, its middle kept.
Ref<SysImage> thumbnail(const Ref<SysImage>& picture, double side, double scale) {
    auto context = DwContext::createBitmap({side, side}, scale);
    if (!context || !picture)
        return nullptr;
    DwSize size = picture->size();
    // The shorter side fills the square and the longer one overhangs equally at both ends, where
    // the bitmap cuts it off. A 300 by 200 picture in a 75-point square gets zoom 0.375, is drawn
    // 112.5 by 75 and starts at x = -18.75. The inner max keeps an empty picture from dividing by
    // zero.
    double zoom = side / std::max(1.0, std::min(size.width, size.height));
    DwSize drawn{size.width * zoom, size.height * zoom};
    picture->drawInRectInContext(*context,
                                 {(side - drawn.width) / 2, (side - drawn.height) / 2, drawn.width, drawn.height});
    return SysImage::imageWithDwImage(context->makeImage());
}

/// The upright size of a picture in pixels.
DwSize pixelSize(const Ref<SysImage>& picture) {
    // The picture is read without a check, so it must not be null.
    DwSize size = picture->size();
    return {size.width * picture->scale(), size.height * picture->scale()};
}

/// The screens of the picker get at it through their navigation controller.
Ref<SysImagePickerController> pickerOf(const SysViewController& screen) {
    // Null when the screen has no navigation controller or one that is not a picker, so callers
    // test the result.
    return std::dynamic_pointer_cast<SysImagePickerController>(screen.navigationController());
}

Ref<SysBarButtonItem> cancelItem(WeakRef<SysViewController> screen) {
    // The handler holds the screen weakly: it does not keep the screen alive, and a tap after the
    // screen has gone does nothing.
    return make<SysBarButtonItem>(SysBarButtonSystemItem::cancel, [screen](const auto&) {
        if (auto shown = screen.lock())
            if (auto picker = pickerOf(*shown))
                picker->cancel();
    });
}

/// The device's pictures as a grid of thumbnails; a tap picks one.
class LibraryScreen : public SysViewController {
public:
    void viewDidLoad() override {
        setTitle("Photos");
        navigationItem()->setRightBarButtonItem(cancelItem(weakSelf<SysViewController>()));
        view()->setBackgroundColor(SysColor::whiteColor());
        auto scroll = make<SysScrollView>(view()->bounds());
        scroll->setAutoresizingMask(SysViewAutoresizingFlexibleWidth | SysViewAutoresizingFlexibleHeight);
        view()->addSubview(scroll);
        // Read once per load. Each button's tag is an index into this list, so its order must stay
        // fixed while the buttons exist.
        _files = SysPhotoLibrary::pictures();
        WeakRef<LibraryScreen> weak = weakSelf<LibraryScreen>();
        handleAction(thumbnailTapped, std::function<void(Ref<SysButton>)>([weak](Ref<SysButton> button) {
                         if (auto screen = weak.lock())
                             screen->tapped(button->tag());
                     }));
        // One gap is taken off for the left edge, then each column needs a thumbnail and the gap
        // after it: (320 - 4) / 79 gives 4 columns. At least one column is kept, as perRow is a
        // divisor below.
        int perRow = std::max(1, int((view()->bounds().size.width - thumbnailGap) / (thumbnailSide + thumbnailGap)));
        double scale = SysScreen::mainScreenScale();
        for (std::size_t index = 0; index < _files.size(); ++index) {
            auto picture = SysPhotoLibrary::pictureAt(_files[index]);
            if (!picture)
                continue;
            // The cell comes from the index in the list, not from the number of buttons made, so a
            // picture that could not be loaded leaves its cell empty. With 4 columns, index 6 goes
            // to column 2 of row 1, counted from 0.
            int column = int(index) % perRow, row = int(index) / perRow;
            auto button = make<SysButton>(DwRect{thumbnailGap + column * (thumbnailSide + thumbnailGap),
                                                 thumbnailGap + row * (thumbnailSide + thumbnailGap), thumbnailSide,
                                                 thumbnailSide});
            button->setBackgroundImageForState(thumbnail(picture, thumbnailSide, scale), SysControlStateNormal);
            button->setTag(int(index));
            button->setAccessibilityLabel(_files[index].filename().string());
            button->addTargetActionForControlEvents(self<SysResponder>(), thumbnailTapped,
                                                    SysControlEventTouchUpInside);
            scroll->addSubview(button);
        }
        // Rounds up so that a part-filled last row can be scrolled to: 9 files in 4 columns give
        // (9 + 3) / 4 = 3 rows.
        int rows = (int(_files.size()) + perRow - 1) / perRow;
        scroll->setContentSize({view()->bounds().size.width, thumbnailGap + rows * (thumbnailSide + thumbnailGap)});
        if (_files.empty()) {
            auto empty = make<SysLabel>(DwRect{0, 120, view()->bounds().size.width, 30});
            empty->setText("No Photos");
            empty->setTextAlignment(SysTextAlignment::center);
            empty->setTextColor(SysColor::colorWithWhiteAlpha(0.5, 1));
            empty->setAutoresizingMask(SysViewAutoresizingFlexibleWidth);
            view()->addSubview(empty);
        }
    }

private:
    void tapped(int index) {
        if (index < 0 || std::size_t(index) >= _files.size())
            return;
        // The buttons were given only small copies, so the full picture is loaded again here; if
        // that fails, the tap has no effect.
        if (auto picture = SysPhotoLibrary::pictureAt(_files[std::size_t(index)]))
            if (auto picker = pickerOf(*this))
                picker->pick(picture, {});
    }

    std::vector<std::filesystem::path> _files;
};

/// What the camera sees, and a button that takes it.
class CameraScreen : public SysViewController {
public:
    explicit CameraScreen(SysCameraDevice device)
        : _device(device) {}

    void viewDidLoad() override {
        setTitle("Camera");
        navigationItem()->setLeftBarButtonItem(cancelItem(weakSelf<SysViewController>()));
        view()->setBackgroundColor(SysColor::blackColor());
        DwRect bounds = view()->bounds();
        // The bottom 70 points are left for the shutter button, which is 40 high and starts 55
        // above the bottom edge, with 15 points free on either side of it.
        _preview = make<SysImageView>(DwRect{0, 0, bounds.size.width, bounds.size.height - 70});
        _preview->setAutoresizingMask(SysViewAutoresizingFlexibleWidth | SysViewAutoresizingFlexibleHeight);
        _preview->setContentMode(SysViewContentMode::scaleAspectFit);
        view()->addSubview(_preview);
        auto shutter = SysButton::buttonWithType(SysButtonType::roundedRect);
        shutter->setFrame({bounds.size.width / 2 - 60, bounds.size.height - 55, 120, 40});
        shutter->setTitleForState("Take Photo", SysControlStateNormal);
        // Flexible side margins keep the button centred, and the flexible top margin keeps it at
        // the bottom when the view changes size.
        shutter->setAutoresizingMask(SysViewAutoresizingFlexibleLeftMargin | SysViewAutoresizingFlexibleRightMargin |
                                     SysViewAutoresizingFlexibleTopMargin);
        WeakRef<CameraScreen> weak = weakSelf<CameraScreen>();
        handleAction(shutterTapped, std::function<void()>([weak] {
                         if (auto screen = weak.lock())
                             screen->take();
                     }));
        shutter->addTargetActionForControlEvents(self<SysResponder>(), shutterTapped, SysControlEventTouchUpInside);
        view()->addSubview(shutter);
    }
    void viewWillAppear(bool animated) override {
        SysViewController::viewWillAppear(animated);
        // The preview is a single still, taken anew whenever the screen is about to appear, as
        // when the player comes back from framing.
        if (auto camera = SysPhotoLibrary::camera())
            _preview->setImage(camera->takePicture(_device, nullptr));
    }

private:
    void take() {
        auto camera = SysPhotoLibrary::camera();
        if (!camera)
            return;
        SysDictionary metadata;
        // A new picture is taken instead of using the previewed one, so the metadata belongs to
        // the picture that is handed over.
        auto picture = camera->takePicture(_device, &metadata);
        if (auto picker = pickerOf(*this); picker && picture)
            picker->pick(picture, std::move(metadata));
    }

    SysCameraDevice _device;
    Ref<SysImageView> _preview;
};

/// The picture under a square frame; a drag moves the picture, Choose hands over the square.
class FrameView : public SysView {
public:
    // The picture must not be null, since the geometry below reads its size unchecked; pick()
    // turns null away before a framing screen is made.
    FrameView(const DwRect& frame, Ref<SysImage> picture)
        : SysView(frame)
        , _picture(std::move(picture)) {
        setBackgroundColor(SysColor::blackColor());
    }

    /// The square on screen.
    DwRect square() const {
        DwRect b = bounds();
        // Leaves 10 points on each side of the shorter dimension: a 320 by 416 view gets a side of
        // 300 at (10, 58). The lower limit of 1 keeps zoom() above zero, which cropRect() divides
        // by.
        double side = std::max(1.0, std::min(b.size.width, b.size.height) - 20);
        return {b.origin.x + (b.size.width - side) / 2, b.origin.y + (b.size.height - side) / 2, side, side};
    }
    /// Points on screen for one pixel of the picture: the picture's shorter side fills the square.
    double zoom() const {
        DwSize size = pixelSize(_picture);
        // For a 1920 by 1280 picture and a 300-point square this is 300 / 1280 = 0.234375, so the
        // picture is drawn 450 by 300.
        return square().size.width / std::max(1.0, std::min(size.width, size.height));
    }
    /// The framed square in the upright picture's pixels.
    DwRect cropRect() const {
        // Dividing by the zoom turns points back into pixels. With the 1920 by 1280 picture
        // centred, the offset is (75, 0) and the result is {320, 0, 1280, 1280}. The origin is
        // rounded and the side rounded down, to give whole pixels.
        double side = square().size.width / zoom();
        return {std::round(_offset.x / zoom()), std::round(_offset.y / zoom()), std::floor(side), std::floor(side)};
    }
    void centre() {
        DwSize size = pixelSize(_picture);
        // Half of what overhangs the square on each axis; the axis that just fills it gets 0.
        _offset = {(size.width * zoom() - square().size.width) / 2, (size.height * zoom() - square().size.height) / 2};
        setNeedsDisplay();
    }

    void drawRect(const DwRect&) override {
        auto context = DwContext::current();
        if (!context)
            return;
        DwRect frame = square();
        DwSize size = pixelSize(_picture);
        // The offset is how far the square's corner lies inside the picture, so the picture starts
        // that much further left and up.
        _picture->drawInRect(
            {frame.origin.x - _offset.x, frame.origin.y - _offset.y, size.width * zoom(), size.height * zoom()});
        // Outside the square the picture is dimmed; the square has a thin white edge.
        context->setFillColor(DwColor::rgba(0, 0, 0, 0.6));
        DwRect b = bounds();
        // The bands above and below span the full width, and those at the sides are only as tall
        // as the square. None overlap, as the half-transparent black would darken an overlap
        // twice.
        context->fillRect({b.origin.x, b.origin.y, b.size.width, frame.origin.y - b.origin.y});
        context->fillRect({b.origin.x, frame.maxY(), b.size.width, b.maxY() - frame.maxY()});
        context->fillRect({b.origin.x, frame.origin.y, frame.origin.x - b.origin.x, frame.size.height});
        context->fillRect({frame.maxX(), frame.origin.y, b.maxX() - frame.maxX(), frame.size.height});
        context->setStrokeColor(DwColor::rgba(1, 1, 1, 0.9));
        context->setLineWidth(1);
        // A one-point line is centred on its path, so insetting by half a point keeps it wholly
        // inside the square.
        context->strokeRect({frame.origin.x + 0.5, frame.origin.y + 0.5, frame.size.width - 1, frame.size.height - 1});
    }
    void touchesMovedWithEvent(const SysTouchSet& touches, const Ref<SysEvent>&) override {
        if (touches.empty())
            return;
        DwPoint now = touches.front()->locationInView(self<SysView>());
        DwPoint before = touches.front()->previousLocationInView(self<SysView>());
        DwSize size = pixelSize(_picture);
        // The offset may run from 0 to this overhang; beyond that the square would show a strip
        // with no picture in it.
        double spareX = std::max(0.0, size.width * zoom() - square().size.width);
        double spareY = std::max(0.0, size.height * zoom() - square().size.height);
        // The movement is subtracted so that the picture follows the finger: dragging right lowers
        // the offset and shows more of the picture's left. Only the first touch of the set counts.
        _offset = {std::clamp(_offset.x - (now.x - before.x), 0.0, spareX),
                   std::clamp(_offset.y - (now.y - before.y), 0.0, spareY)};
        setNeedsDisplay();
    }
    // The offset is in points at the current zoom, which depends on the bounds, so a layout works
    // it out afresh. A drag asks only for redrawing, which leaves its offset in place.
    void layoutSubviews() override { centre(); }

private:
    Ref<SysImage> _picture;
    // From the picture's top left corner to the square's, in points on screen.
    DwPoint _offset;
};

// Holds the picked picture and its metadata while the player frames the square, then sends both on
// with the crop.
class FrameScreen : public SysViewController {
public:
    FrameScreen(Ref<SysImage> picture, SysDictionary metadata)
        : _picture(std::move(picture))
        , _metadata(std::move(metadata)) {}

    void loadView() override {
        _frame = make<FrameView>(DwRect{0, 0, 320, 416}, _picture);
        setView(_frame);
    }
    void viewDidLoad() override {
        setTitle("Move and Scale");
        WeakRef<FrameScreen> weak = weakSelf<FrameScreen>();
        navigationItem()->setRightBarButtonItem(
            make<SysBarButtonItem>("Choose", SysBarButtonItemStyle::done, [weak](const auto&) {
                if (auto screen = weak.lock())
                    screen->choose();
            }));
    }

private:
    void choose() {
        auto picker = pickerOf(*this);
        if (!picker)
            return;
        SysImagePickerMediaInfo info;
        info.originalImage = _picture;
        // Set before the edited image, which is cut from this very rectangle, so the two agree.
        info.cropRect = _frame->cropRect();
        info.editedImage = SysImageCropUpright(_picture, *info.cropRect, editedSide);
        // Copied, not moved, so the screen still has it if Choose is tapped again.
        info.mediaMetadata = _metadata;
        picker->finishPicking(std::move(info));
    }

    Ref<SysImage> _picture;
    SysDictionary _metadata;
    Ref<FrameView> _frame;
};

} // namespace

Ref<SysImage> SysImageCropUpright(const Ref<SysImage>& picture, const DwRect& crop, double side) {
    if (!picture || crop.size.width < 1 || crop.size.height < 1)
        return nullptr;
    DwSize size = pixelSize(picture);
    // Half a pixel of slack is allowed at the far edges, because cropRect() rounds its origin and
    // may land that far past the end of a picture whose pixel size is not whole.
    if (crop.origin.x < 0 || crop.origin.y < 0 || crop.maxX() > size.width + 0.5 || crop.maxY() > size.height + 0.5)
        return nullptr;
    // Never above 1, so a small crop is not enlarged: with a side of 640, a 1280-pixel square gets
    // 0.5 and a 400-pixel one stays at 400.
    double k = std::min(1.0, side / std::max(crop.size.width, crop.size.height));
    auto context = DwContext::createBitmap({std::floor(crop.size.width * k), std::floor(crop.size.height * k)}, 1);
    if (!context)
        return nullptr;
    // The whole picture is drawn shifted, and the bitmap's edges do the cropping. For the crop
    // {320, 0, 1280, 1280} of a 1920 by 1280 picture it is drawn at (-160, 0), 960 by 640, into a
    // 640 by 640 bitmap.
    picture->drawInRectInContext(*context, {-crop.origin.x * k, -crop.origin.y * k, size.width * k, size.height * k});
    return SysImage::imageWithDwImage(context->makeImage());
}

SysImagePickerController::SysImagePickerController() = default;

bool SysImagePickerController::isSourceTypeAvailable(SysImagePickerSourceType type) {
    if (type == SysImagePickerSourceType::camera) {
        auto camera = SysPhotoLibrary::camera();
        return camera && (camera->hasDevice(SysCameraDevice::rear) || camera->hasDevice(SysCameraDevice::front));
    }
    // The library counts as available even with no pictures; its screen then shows a label saying
    // so.
    return true;
}

bool SysImagePickerController::isCameraDeviceAvailable(SysCameraDevice device) {
    auto camera = SysPhotoLibrary::camera();
    return camera && camera->hasDevice(device);
}

void SysImagePickerController::viewWillAppear(bool animated) {
    // The first screen is chosen here and not in the constructor, so that the setters can be
    // called in between. The flag keeps a later appearance from replacing the screens already on
    // the stack. A camera source without a camera falls back to the library.
    if (!_started) {
        _started = true;
        Ref<SysViewController> first;
        if (_sourceType == SysImagePickerSourceType::camera && isSourceTypeAvailable(_sourceType))
            first = make<CameraScreen>(isCameraDeviceAvailable(_cameraDevice) ? _cameraDevice : SysCameraDevice::rear);
        else
            first = make<LibraryScreen>();
        setViewControllersAnimated({first}, false);
    }
    SysNavigationController::viewWillAppear(animated);
}

void SysImagePickerController::pick(const Ref<SysImage>& picture, SysDictionary metadata) {
    if (!picture)
        return;
    // With editing, nothing is reported yet: the metadata travels with the framing screen until
    // Choose is tapped. Without it, the crop and the edited image stay empty in the info.
    if (_allowsEditing) {
        pushViewControllerAnimated(make<FrameScreen>(picture, std::move(metadata)), true);
        return;
    }
    SysImagePickerMediaInfo info;
    info.originalImage = picture;
    info.mediaMetadata = std::move(metadata);
    finishPicking(std::move(info));
}

void SysImagePickerController::finishPicking(SysImagePickerMediaInfo info) {
    // This reference keeps the picker alive through the call even if the delegate dismisses it and
    // drops the last other one.
    auto me = self<SysImagePickerController>();
    if (auto delegate = _delegate.lock())
        delegate->imagePickerControllerDidFinishPickingMediaWithInfo(me, info);
}

void SysImagePickerController::cancel() {
    auto me = self<SysImagePickerController>();
    // The delegate is held weakly; once it is gone, cancelling does nothing, as the picker does
    // not dismiss itself.
    if (auto delegate = _delegate.lock())
        delegate->imagePickerControllerDidCancel(me);
}

} // namespace ludora
