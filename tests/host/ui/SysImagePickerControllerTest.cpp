// The image picker over the device's picture folder and a camera that a test gives the device:
// picking, framing a square, taking a picture, the album, and the orientation tag of a JPEG.

#include "support/TemporaryFolder.h"

#include "ludora/host/device/SysPhotoLibrary.h"
#include "ludora/host/draw/DwImage.h"
#include "ludora/host/ui/SysImagePickerController.h"
#include "ludora/host/ui/SysUIDriver.h"
#include "ludora/host/ui/SysViewController.h"
#include "ludora/host/ui/SysWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

using namespace ludora;

namespace {

/// A picture of `width` by `height` pixels: red on its left half, green on its right.
Ref<SysImage> halves(int width, int height, SysImageOrientation orientation = SysImageOrientation::up) {
    // At scale 1 a point is a pixel, so the sizes given here are the stored pixel sizes. The
    // halves are divided as doubles, so an odd width is not cut short.
    auto context = DwContext::createBitmap({double(width), double(height)}, 1);
    context->setFillColor(DwColor::rgba(1, 0, 0));
    context->fillRect({0, 0, width / 2.0, double(height)});
    context->setFillColor(DwColor::rgba(0, 1, 0));
    context->fillRect({width / 2.0, 0, width / 2.0, double(height)});
    // The orientation goes along with the image; the pixels are stored as drawn, with red on the
    // left.
    return SysImage::imageWithDwImage(context->makeImage(), orientation);
}

class Recorder : public SysImagePickerControllerDelegate {
public:
    // Empty until something is picked, so a test can tell no answer from an answer without an
    // edited image.
    std::optional<SysImagePickerMediaInfo> picked;
    int cancels = 0;
    void imagePickerControllerDidFinishPickingMediaWithInfo(const Ref<SysImagePickerController>&,
                                                            const SysImagePickerMediaInfo& info) override {
        picked = info;
    }
    void imagePickerControllerDidCancel(const Ref<SysImagePickerController>&) override { ++cancels; }
};

// A device with a front camera and no rear one, so that the two availability questions have
// different answers.
class TestCamera : public SysCamera {
public:
    bool hasDevice(SysCameraDevice device) const override { return device == SysCameraDevice::front; }
    // The metadata may be null. Its 6 agrees with the orientation of the returned image, as in the
    // JPEG table below: 6 is right.
    Ref<SysImage> takePicture(SysCameraDevice device, SysDictionary* metadata) override {
        if (metadata)
            (*metadata)["Orientation"] = 6;
        usedDevice = device;
        return halves(80, 60, SysImageOrientation::right);
    }
    std::optional<SysCameraDevice> usedDevice;
};

class SysImagePickerTest : public ::testing::Test {
protected:
    // The device's home becomes a fresh temporary folder for each test, replacing any value
    // already set, so the picture folder starts empty. This runs after the members are built, the
    // driver among them.
    void SetUp() override {
        ::setenv("LUDORA_HOME", device.path().c_str(), 1);
        root = make<SysViewController>();
        driver.window()->setRootViewController(root);
    }
    // The camera is set for the whole process. Left in place, it would make the next test's check
    // for no camera fail.
    void TearDown() override { SysPhotoLibrary::setCamera(nullptr); }
    // Everything is set on the picker before it is presented. The main queue is then run and the
    // window rendered, so that the pictures and buttons are there for find.
    Ref<SysImagePickerController> present(SysImagePickerSourceType source, bool editing) {
        auto picker = make<SysImagePickerController>();
        picker->setSourceType(source);
        picker->setAllowsEditing(editing);
        picker->setDelegate(recorder);
        root->presentViewControllerAnimatedCompletion(picker, false);
        driver.runMainQueue();
        driver.render();
        return picker;
    }

    // Each test gets its own fixture and so its own folder, driver and recorder.
    test::TemporaryFolder device;
    SysUIDriver driver;
    Ref<SysViewController> root;
    Ref<Recorder> recorder = std::make_shared<Recorder>();
};

TEST_F(SysImagePickerTest, APickedPictureIsFramedAndTheSquareComesBackWithItsCropRectangle) {
    // The stream is a temporary, so the file is written out and closed at the end of the
    // statement, before the picker looks in the folder.
    std::ofstream(SysPhotoLibrary::folder() / "a.png", std::ios::binary) << halves(40, 40)->pngData();
    // The largest square in this picture is 300 wide, which leaves 100 pixels of width to move it
    // through.
    std::ofstream(SysPhotoLibrary::folder() / "b.png", std::ios::binary) << halves(400, 300)->pngData();
    present(SysImagePickerSourceType::photoLibrary, true);
    auto thumbnail = driver.find("b.png");
    ASSERT_TRUE(thumbnail) << "each picture of the folder is offered";
    ASSERT_TRUE(driver.find("a.png"));
    ASSERT_TRUE(driver.savePNG(std::string(LUDORA_BUILD_BINARY_DIR) + "/image-picker-library.png"));
    driver.tap(thumbnail);
    driver.advance(1);
    ASSERT_TRUE(driver.savePNG(std::string(LUDORA_BUILD_BINARY_DIR) + "/image-picker-frame.png"));
    // The picture is wider than the square: a drag to the left frames more of its right half.
    DwPoint middle = driver.screenCenter(driver.window()->rootViewController()->presentedViewController()->view());
    driver.drag(middle, {middle.x - 40, middle.y});
    ASSERT_TRUE(driver.find("Choose"));
    driver.tap(driver.find("Choose"));
    ASSERT_TRUE(recorder->picked);
    const auto& info = *recorder->picked;
    ASSERT_TRUE(info.originalImage && info.editedImage && info.cropRect);
    // The crop rectangle is in the picture's pixels, not in points on the screen: the square takes
    // the full height of 300.
    EXPECT_EQ(info.cropRect->size.width, 300);
    EXPECT_EQ(info.cropRect->size.height, 300);
    // Centred, the frame would start at (400 - 300) / 2 = 50. The drag to the left raises that,
    // and the right edge of the picture stops it at 100.
    EXPECT_GT(info.cropRect->origin.x, 50) << "the drag moved the frame right of the centre";
    EXPECT_LE(info.cropRect->maxX(), 400);
    auto edited = info.editedImage->dwImage();
    EXPECT_EQ(edited->pixelWidth(), 300);
    // The edited square shows the picture's pixels under the frame: red up to the middle, then green.
    double split = 200 - info.cropRect->origin.x;
    // Red meets green at 200 in the picture. A frame that starts at 80 has the change at 120 in
    // the edited square. The samples lie 5 pixels to either side, clear of any blending at the
    // edge.
    EXPECT_GT(edited->pixelAt(int(split) - 5, 150).red, 0.9);
    EXPECT_GT(edited->pixelAt(int(split) + 5, 150).green, 0.9);
    EXPECT_TRUE(info.mediaMetadata.empty());
}

TEST_F(SysImagePickerTest, OnlyACameraThatTheDeviceHasCanBeUsedAndItsPictureKeepsItsOrientation) {
    // Asked before a camera is set, while the picture folder is already available.
    EXPECT_FALSE(SysImagePickerController::isSourceTypeAvailable(SysImagePickerSourceType::camera));
    EXPECT_TRUE(SysImagePickerController::isSourceTypeAvailable(SysImagePickerSourceType::photoLibrary));
    auto camera = std::make_shared<TestCamera>();
    SysPhotoLibrary::setCamera(camera);
    EXPECT_TRUE(SysImagePickerController::isSourceTypeAvailable(SysImagePickerSourceType::camera));
    EXPECT_TRUE(SysImagePickerController::isCameraDeviceAvailable(SysCameraDevice::front));
    EXPECT_FALSE(SysImagePickerController::isCameraDeviceAvailable(SysCameraDevice::rear));

    auto picker = make<SysImagePickerController>();
    picker->setCameraDevice(SysCameraDevice::front);
    picker->setSourceType(SysImagePickerSourceType::camera);
    picker->setDelegate(recorder);
    root->presentViewControllerAnimatedCompletion(picker, false);
    driver.render();
    ASSERT_TRUE(driver.find("Take Photo"));
    driver.tap(driver.find("Take Photo"));
    // The picture arrives within the tap itself; no time passes and no queue is run in between.
    ASSERT_TRUE(recorder->picked);
    EXPECT_EQ(camera->usedDevice, SysCameraDevice::front);
    EXPECT_EQ(recorder->picked->originalImage->imageOrientation(), SysImageOrientation::right);
    // Stored 80 by 60 and turned a quarter, so the size is given as it is seen, not as it is
    // stored.
    EXPECT_EQ(recorder->picked->originalImage->size(), (DwSize{60, 80})) << "upright, it stands";
    EXPECT_EQ(recorder->picked->mediaMetadata.at("Orientation").int64Value(), 6);
    EXPECT_FALSE(recorder->picked->editedImage) << "no editing was asked for";
}

TEST_F(SysImagePickerTest, CancelIsToldAndAnEmptyFolderSaysSo) {
    // Nothing has been put in this test's folder, so the picker has no picture to offer.
    present(SysImagePickerSourceType::photoLibrary, false);
    EXPECT_TRUE(driver.find("No Photos"));
    ASSERT_TRUE(driver.find("Cancel"));
    driver.tap(driver.find("Cancel"));
    EXPECT_EQ(recorder->cancels, 1);
    EXPECT_FALSE(recorder->picked);
}

TEST_F(SysImagePickerTest, SavedPicturesJoinTheFolderUnderNewNames) {
    std::vector<Ref<SysError>> outcomes;
    // Counted apart from the outcomes, since a null error is also an answer and means success.
    int answers = 0;
    for (int i = 0; i < 2; ++i)
        SysPhotoLibrary::saveImage(halves(10, 10), {}, [&](Ref<SysError> error) {
            outcomes.push_back(error);
            ++answers;
        });
    // Saving no image still answers, in the same late way as the others.
    SysPhotoLibrary::saveImage(nullptr, {}, [&](Ref<SysError> error) {
        outcomes.push_back(error);
        ++answers;
    });
    EXPECT_EQ(answers, 0) << "answered later, on the main queue";
    driver.runMainQueue();
    // Must hold before the outcomes are read by index. They stand in the order in which the saves
    // were asked for.
    ASSERT_EQ(answers, 3);
    EXPECT_FALSE(outcomes[0]);
    EXPECT_FALSE(outcomes[1]);
    EXPECT_TRUE(outcomes[2]) << "nothing to save is an error";
    auto pictures = SysPhotoLibrary::pictures();
    // The failed save leaves no file behind. The names are numbered from 1 and the list comes in
    // that order.
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0].filename(), "IMG_0001.png");
    EXPECT_EQ(pictures[1].filename(), "IMG_0002.png");
    EXPECT_TRUE(SysPhotoLibrary::pictureAt(pictures[1]));
}

TEST(SysImageCropUpright, ACropOfATurnedPictureIsTakenFromItsUprightPixels) {
    // Stored 80 by 60 and to be turned a quarter clockwise: upright it is 60 wide and 80 high, its
    // stored left half (red) on top.
    auto turned = halves(80, 60, SysImageOrientation::right);
    // Rows 0 to 30 lie within the red upper half, which ends at 40. The last argument limits the
    // size: 60 is below 640, so the pixels keep their number.
    auto top = SysImageCropUpright(turned, {0, 0, 60, 30}, 640);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->dwImage()->pixelWidth(), 60);
    EXPECT_EQ(top->dwImage()->pixelHeight(), 30);
    EXPECT_GT(top->dwImage()->pixelAt(30, 15).red, 0.9);
    // Rows 50 to 80 lie within the green lower half and end exactly at the picture's edge, which
    // still counts as inside.
    auto bottom = SysImageCropUpright(turned, {0, 50, 60, 30}, 640);
    ASSERT_TRUE(bottom);
    EXPECT_GT(bottom->dwImage()->pixelAt(30, 15).green, 0.9);
    EXPECT_EQ(SysImageCropUpright(turned, {0, 0, 60, 60}, 20)->dwImage()->pixelWidth(), 20) << "scaled down";
    // From 50 to 110 across a picture 60 wide: a crop that is only partly outside is refused too,
    // not trimmed.
    EXPECT_FALSE(SysImageCropUpright(turned, {50, 0, 60, 30}, 640)) << "outside the picture";
}

/// A JPEG's start and one Exif block holding the orientation tag, in either byte order.
std::string jpegWithOrientation(int orientation, bool little) {
    // Writes a number's two bytes in the chosen order: 0x0112 gives 12 01 when little and 01 12
    // when not.
    auto u16 = [&](unsigned v) {
        return little ? std::string{char(v & 0xFF), char(v >> 8)} : std::string{char(v >> 8), char(v & 0xFF)};
    };
    // Built from two halves, whose order has to be swapped as well as the bytes inside them.
    auto u32 = [&](unsigned v) {
        return little ? u16(v & 0xFFFF) + u16(v >> 16) : u16(v >> 16) + u16(v & 0xFFFF);
    };
    // A TIFF header with a directory of one entry, the orientation. The value takes two bytes and
    // comes first in its four byte field in either order, so the two zero bytes follow it. The
    // last zero says that no other directory comes.
    std::string tiff = std::string(little ? "II" : "MM") + u16(42) + u32(8) + u16(1) + u16(0x0112) + u16(3) + u32(1) +
                       u16(unsigned(orientation)) + u16(0) + u32(0);
    // The length is given because the literal holds zero bytes, at the first of which a plain
    // conversion would stop.
    std::string exif = std::string("Exif\0\0", 6) + tiff;
    // The block's length counts its own two bytes: 6 + 26 + 2 = 34. It is written high byte first
    // whatever the order inside the block.
    std::size_t length = exif.size() + 2;
    return std::string("\xFF\xD8\xFF\xE1", 4) + char(length >> 8) + char(length & 0xFF) + exif + "\xFF\xDA";
}

TEST(SysJPEGOrientation, TheTagNamesHowThePixelsLie) {
    // The eight orientations, and a 9 that names none and falls back to up.
    const std::pair<int, SysImageOrientation> table[] = {
        {1, SysImageOrientation::up},
        {2, SysImageOrientation::upMirrored},
        {3, SysImageOrientation::down},
        {4, SysImageOrientation::downMirrored},
        {5, SysImageOrientation::leftMirrored},
        {6, SysImageOrientation::right},
        {7, SysImageOrientation::rightMirrored},
        {8, SysImageOrientation::left},
        {9, SysImageOrientation::up},
    };
    for (bool little : {true, false})
        for (const auto& [tag, orientation] : table) {
            // Names the tag in a failure, which would otherwise show only the two orientations.
            SCOPED_TRACE(tag);
            EXPECT_EQ(SysJPEGOrientation(jpegWithOrientation(tag, little)), orientation);
        }
    std::string whole = jpegWithOrientation(6, true);
    // The whole is 40 bytes. A cut at 3 stops inside the markers and one at 10 just after "Exif".
    // A cut at 32 keeps the tag's value but leaves the block shorter than its stated length, and
    // the answer is still up, not right.
    for (std::size_t cut : {std::size_t(3), std::size_t(10), whole.size() - 8})
        EXPECT_EQ(SysJPEGOrientation(whole.substr(0, cut)), SysImageOrientation::up) << "cut at " << cut;
    EXPECT_EQ(SysJPEGOrientation("not a picture"), SysImageOrientation::up);
}

} // namespace
