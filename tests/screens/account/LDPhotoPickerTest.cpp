#include "screens/account/LDSignInAlertsFixture.h"

#include "ludora/host/base/SysNotificationCenter.h"
#include "ludora/host/device/SysPhotoLibrary.h"
#include "ludora/host/device/SysScreen.h"
#include "ludora/host/draw/DwContext.h"
#include "ludora/host/draw/DwImage.h"
#include "ludora/host/ui/SysActionSheet.h"
#include "ludora/host/ui/SysViewController.h"
#include "ludora/host/ui/SysWindow.h"
#include "ludora/screens/account/LDPhotoPicker.h"

#include <filesystem>
#include <fstream>

namespace ludora {
namespace {

/// Red on the left half of its stored pixels, green on the right.
Ref<SysImage> halves(int width, int height, SysImageOrientation orientation = SysImageOrientation::up) {
    auto context = DwContext::createBitmap({double(width), double(height)}, 1);
    context->setFillColor(DwColor::rgba(1, 0, 0));
    context->fillRect({0, 0, width / 2.0, double(height)});
    context->setFillColor(DwColor::rgba(0, 1, 0));
    context->fillRect({width / 2.0, 0, width / 2.0, double(height)});
    return SysImage::imageWithDwImage(context->makeImage(), orientation);
}

class FrontCamera : public SysCamera {
public:
    bool hasDevice(SysCameraDevice device) const override { return device == SysCameraDevice::front; }
    Ref<SysImage> takePicture(SysCameraDevice, SysDictionary*) override { return halves(80, 60); }
};

class LDPhotoPickerTest : public LDSignInAlertsFixture {
protected:
    void SetUp() override {
        LDSignInAlertsFixture::SetUp();
        screen = make<SysViewController>();
        driver->window()->setRootViewController(screen);
        photoView = make<SysView>();
        photoView->setFrame({20, 80, 60, 60});
        screen->view()->addSubview(photoView);
        driver->runMainQueue();
    }
    void TearDown() override {
        SysPhotoLibrary::setCamera(nullptr);
        SysScreen::setUserInterfaceIdiom(SysUserInterfaceIdiom::phone);
        picker = nullptr;
        LDSignInAlertsFixture::TearDown();
    }
    /// A picker whose handler counts and lets go of the picker, as an owner does.
    void makePicker() {
        picker = make<LDPhotoPicker>(screen, photoView);
        picker->setCompletionHandler([this] {
            ++finished;
            picker = nullptr;
        });
    }
    bool flowEnded() {
        return LDRunMainUntil([&] {
            driver->advance(0.5);
            return finished > 0;
        });
    }
    Ref<SysActionSheet> topSheet() const {
        auto shown = SysButtonPanel::shownPanels();
        return shown.empty() ? nullptr : std::dynamic_pointer_cast<SysActionSheet>(shown.back());
    }

    Ref<SysViewController> screen;
    Ref<SysView> photoView;
    Ref<LDPhotoPicker> picker;
    int finished = 0;
};

TEST_F(LDPhotoPickerTest, AFirstPhotoIsExplainedChosenFramedAndUploadedThenTheFlowEndsOnce) {
    signIn(playerRecord("G:1", "ada"));
    answer("LDCachePhotoRequest", resultAnswer({}));
    answer("ld-set-profile-image", resultAnswer({}));
    answer("ld-get-profile-info", resultAnswer(SysArray{SysValue(playerRecord("G:1", "ada"))}));
    std::ofstream(SysPhotoLibrary::folder() / "beach.png", std::ios::binary) << halves(400, 300)->pngData();
    makePicker();
    picker->pick();
    driver->runMainQueue();
    auto explanation = topAlert();
    ASSERT_TRUE(explanation) << "a player without a photo is told first";
    EXPECT_EQ(explanation->title(), "Add a photo");
    driver->advance(0.5);
    ASSERT_TRUE(driver->savePNG(std::filesystem::path(LUDORA_BUILD_BINARY_DIR) / "photo-picker-explanation.png"));
    press(0);
    ASSERT_FALSE(topSheet()) << "without a camera the library opens at once";
    ASSERT_TRUE(picker->imagePicker());
    EXPECT_EQ(screen->presentedViewController(), picker->imagePicker());
    EXPECT_TRUE(picker->imagePicker()->allowsEditing());
    driver->advance(1);
    driver->advance(0.5);
    ASSERT_TRUE(driver->savePNG(std::filesystem::path(LUDORA_BUILD_BINARY_DIR) / "photo-picker-library.png"));
    auto thumbnail = driver->find("beach.png");
    ASSERT_TRUE(thumbnail);
    driver->tap(thumbnail);
    driver->advance(1);
    ASSERT_TRUE(driver->find("Choose"));
    driver->tap(driver->find("Choose"));
    ASSERT_TRUE(flowEnded());
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(picker) << "the owner let go of the picker in its handler";
    EXPECT_EQ(requestsFor("ld-set-profile-image").size(), 1u);
    driver->advance(1);
    EXPECT_FALSE(screen->presentedViewController()) << "the image picker is closed";
}

TEST_F(LDPhotoPickerTest, WithACameraTheSheetOffersBothAndGoingToTheBackgroundEndsTheFlow) {
    auto record = playerRecord("G:1", "ada");
    record->photos = SysDictionary{{"list", "https://photos.example.org/list.jpg"}};
    LDLocalPlayer::localPlayer()->setInternalWithFriends(record, std::nullopt);
    SysPhotoLibrary::setCamera(std::make_shared<FrontCamera>());
    struct Case {
        const char* what;
        bool openPicker;
    };
    for (const Case& c : {Case{"sheet open", false}, Case{"picker open", true}}) {
        SCOPED_TRACE(c.what);
        finished = 0;
        makePicker();
        picker->pick();
        driver->runMainQueue();
        auto sheet = topSheet();
        ASSERT_TRUE(sheet) << "with a photo the choice comes at once";
        EXPECT_EQ(sheet->buttonTitleAtIndex(0), "Take a photo");
        EXPECT_EQ(sheet->buttonTitleAtIndex(1), "Choose a photo");
        if (c.openPicker) {
            ASSERT_TRUE(driver->pressAlertButton(0));
            driver->advance(1);
            ASSERT_TRUE(picker->imagePicker());
            EXPECT_EQ(picker->imagePicker()->sourceType(), SysImagePickerSourceType::camera);
            EXPECT_EQ(picker->imagePicker()->cameraDevice(), SysCameraDevice::front);
            EXPECT_EQ(screen->presentedViewController(), picker->imagePicker());
        }
        SysNotificationCenter::defaultCenter().post(SysApplicationDidEnterBackgroundNotification);
        ASSERT_TRUE(flowEnded());
        EXPECT_EQ(finished, 1);
        EXPECT_FALSE(topSheet());
        driver->advance(1);
        EXPECT_FALSE(screen->presentedViewController());
    }
}

TEST_F(LDPhotoPickerTest, CancelEndsTheFlowFromTheExplanationAndClosesOnlyItsOwnPicker) {
    makePicker();
    picker->pick();
    driver->runMainQueue();
    ASSERT_TRUE(picker->alert());
    picker->cancel();
    ASSERT_TRUE(flowEnded()) << "the promised handler runs even with only the explanation open";
    EXPECT_EQ(shownAlerts(), 0);

    // A late answer must not close what the screen presents by then.
    finished = 0;
    makePicker();
    auto other = make<SysViewController>();
    screen->presentViewControllerAnimatedCompletion(other, false);
    driver->runMainQueue();
    picker->dismissImagePickerAnimated(false);
    ASSERT_TRUE(flowEnded());
    EXPECT_EQ(screen->presentedViewController(), other);
}

TEST_F(LDPhotoPickerTest, OnTheTabletTheLibraryOpensInAPopoverThatFollowsThePhotoViewOnRotation) {
    driver.reset(); // the old driver gives the screen back its idiom as it goes
    driver = std::make_unique<SysUIDriver>(SysUIDevice::tablet);
    driver->window()->setRootViewController(screen);
    driver->runMainQueue();
    auto record = playerRecord("G:1", "ada");
    record->photos = SysDictionary{{"list", "https://photos.example.org/list.jpg"}};
    LDLocalPlayer::localPlayer()->setInternalWithFriends(record, std::nullopt);
    makePicker();
    picker->pick();
    driver->runMainQueue();
    auto popover = picker->photoPopover();
    ASSERT_TRUE(popover);
    EXPECT_TRUE(popover->isPopoverVisible());
    EXPECT_FALSE(screen->presentedViewController());
    DwRect before = popover->view()->convertRectToView(popover->view()->bounds(), nullptr);
    picker->willRotateToInterfaceOrientationDuration(SysInterfaceOrientation::landscapeLeft, 0);
    EXPECT_FALSE(popover->isPopoverVisible());
    photoView->setFrame({200, 300, 60, 60});
    picker->didRotateFromInterfaceOrientation(SysInterfaceOrientation::portrait);
    EXPECT_TRUE(popover->isPopoverVisible());
    driver->advance(0.5);
    ASSERT_TRUE(driver->savePNG(std::filesystem::path(LUDORA_BUILD_BINARY_DIR) / "photo-picker-popover.png"));
    EXPECT_EQ(picker->photoPopover(), popover);
    driver->advance(0.5);
    DwRect after = popover->view()->convertRectToView(popover->view()->bounds(), nullptr);
    EXPECT_GT(after.minY(), before.minY() + 100) << "it points at the photo view's new place";
    EXPECT_EQ(finished, 0);
    picker->cancel();
    ASSERT_TRUE(flowEnded());
}

TEST(LDPhotoPickerCropTest, TheCropComesFromTheFullPictureOnlyWhenTheEditedSquareIsSmaller) {
    auto rotated = halves(1600, 1200, SysImageOrientation::right); // upright 1200 × 1600
    DwRect crop{100, 200, 1000, 1000};
    auto small = halves(320, 320);
    auto large = halves(600, 600);
    auto upright = halves(400, 300);
    struct Case {
        const char* what;
        Ref<SysImage> full, edited;
        DwRect crop;
        Ref<SysImage> expected; // none: cropped from the full picture
        int side;
    };
    const std::vector<Case> cases = {
        {"small edit of a rotated picture", rotated, small, crop, nullptr, 1000},
        {"large edit of a rotated picture", rotated, large, crop, large, 600},
        {"upright picture, whatever the sizes", upright, large, DwRect{50, 0, 300, 300}, nullptr, 300},
        {"no crop rectangle", rotated, small, DwRect{}, small, 320},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SysImagePickerMediaInfo info;
        info.originalImage = c.full;
        info.editedImage = c.edited;
        if (c.crop.width() > 0)
            info.cropRect = c.crop;
        auto made = LDPhotoPicker::resultFromInfo(info);
        ASSERT_TRUE(made);
        if (c.expected) {
            EXPECT_EQ(made, c.expected);
            continue;
        }
        ASSERT_EQ(made->dwImage()->pixelWidth(), c.side);
        ASSERT_EQ(made->dwImage()->pixelHeight(), c.side);
        // The picture's own upright pixels under the crop.
        auto reference = SysImageCropUpright(c.full, c.crop, 4096);
        for (auto [x, y] : {std::pair{5, 5}, std::pair{c.side - 5, c.side - 5}, std::pair{c.side / 2 - 60, 5},
                            std::pair{5, c.side / 2 + 60}}) {
            DwColor got = made->dwImage()->pixelAt(x, y);
            DwColor want = reference->dwImage()->pixelAt(x, y);
            EXPECT_NEAR(got.red, want.red, 0.02) << x << "," << y;
            EXPECT_NEAR(got.green, want.green, 0.02) << x << "," << y;
        }
    }
    SysImagePickerMediaInfo nothing;
    EXPECT_FALSE(LDPhotoPicker::resultFromInfo(nothing));
    EXPECT_FALSE(LDPhotoPicker::editedImageFromImageCropRect(rotated, DwRect{0, 0, 0.5, 10}))
        << "a crop below one pixel gives none";
}

} // namespace
} // namespace ludora
