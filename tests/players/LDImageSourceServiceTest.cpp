// A picture by address through the library, the device's daemon and the service, all real: the
// player's photo is loaded by its address, framed and stored; the game starts again and the source
// answers from disk; a new photo makes the service tell the device, and the old rendering goes from
// memory and disk.

#include "support/LDServiceScene.h"

#include "ludora/core/LDCaching.h"
#include "ludora/host/base/SysQueue.h"
#include "ludora/host/draw/DwContext.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/look/brushes/LDPhotoBrush.h"
#include "ludora/look/images/LDImageSource.h"
#include "ludora/players/LDLocalPlayer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace ludora;
using namespace ludora::test;

namespace {

const char* const account = "pia@example.org";

template <typename Done> void runMainQueueUntil(Done done) {
    ASSERT_TRUE(SysMainQueue::runUntil(done, std::chrono::seconds(30))) << "not within 30 s";
}

Ref<SysImage> solid(DwColor color) {
    auto context = DwContext::createBitmap({64, 64}, 1);
    context->setFillColor(color);
    context->fillRect({0, 0, 64, 64});
    return SysImage::imageWithDwImage(context->makeImage());
}

/// The scene's source: the photo inside a frame that is blue along its top edge.
Ref<LDImageSource> framedPhotos() {
    auto frame = DwContext::createBitmap({40, 40}, 1);
    frame->setFillColor(DwColor::rgba(0, 0, 1));
    frame->fillRect({0, 0, 40, 4});
    auto brush = make<LDPhotoBrush>();
    brush->setOverlayImage(SysImage::imageWithDwImage(frame->makeImage()));
    brush->setEdgeInsets({5, 5, 5, 5});
    auto source = make<LDImageSource>("sceneFramedPhoto", brush);
    source->setDefaultImage(solid(DwColor::rgba(0, 1, 0)));
    return source;
}

bool isNear(DwColor color, double red, double green, double blue) {
    auto near = [](double a, double b) {
        return a > b - 0.15 && a < b + 0.15;
    };
    return color.alpha > 0.95 && near(color.red, red) && near(color.green, green) && near(color.blue, blue);
}

/// Whether the source's rendering of `address` is on disk (the theme's own sources keep theirs beside it).
bool hasStoredRendering(const Ref<LDImageSource>& source, const std::string& address) {
    return std::filesystem::exists(std::filesystem::path(LDImageCacheRoot(address)) /
                                   source->fileNameWithIdentifierForImageBrush(nullptr));
}

void signIn() {
    // The test program gives each run a home of its own; this one is the device's.
    sceneBecomeGame();
    auto outcome = sceneAuthenticate(account, scenePassword, std::chrono::seconds(30));
    EXPECT_FALSE(outcome) << outcome->description();
    ASSERT_TRUE(LDLocalPlayer::localPlayer()->isAuthenticated());
}

void setPhoto(DwColor color) {
    bool done = false;
    LDLocalPlayer::localPlayer()->setPhotoWithCompletionHandler(solid(color), [&](const Ref<SysError>& error) {
        EXPECT_FALSE(error) << error->description();
        done = true;
    });
    runMainQueueUntil([&] { return done; });
}

std::string addressFile() {
    return std::string(variable("LUDORA_TEST_DEVICE")) + "/scene-address";
}

// The first run of the game: sets a red photo and loads it by its address.
TEST(LDImageSourceServiceScene, DISABLED_FirstRun) {
    signIn();
    setPhoto(DwColor::rgba(1, 0, 0));
    auto address = LDLocalPlayer::localPlayer()->photoURLForSize(LDPhotoSizeList);
    ASSERT_TRUE(address && address->rfind("https://", 0) == 0) << address.value_or("no address");
    std::ofstream(addressFile()) << *address;

    auto photos = framedPhotos();
    Ref<SysImage> delivered;
    auto shown = photos->imageForIdentifierWithCompletionHandler(
        *address, [&](const Ref<SysImage>& image) { delivered = image; });
    EXPECT_EQ(shown, photos->defaultImage()) << "nothing is held yet";
    runMainQueueUntil([&] { return delivered != nullptr; });
    ASSERT_NE(delivered, photos->defaultImage());
    auto pixels = delivered->dwImage();
    EXPECT_TRUE(isNear(pixels->pixelAt(pixels->pixelWidth() / 2, 1), 0, 0, 1)) << "the frame on top";
    EXPECT_TRUE(isNear(pixels->pixelAt(pixels->pixelWidth() / 2, pixels->pixelHeight() / 2), 1, 0, 0))
        << "the photo inside";
    EXPECT_TRUE(hasStoredRendering(photos, *address));
}

// The game again: the rendering comes from disk at once; a new photo takes the old one away.
TEST(LDImageSourceServiceScene, DISABLED_SecondRun) {
    signIn();
    std::string address;
    std::ifstream(addressFile()) >> address;
    ASSERT_FALSE(address.empty());

    auto photos = framedPhotos();
    bool loaded = false;
    auto shown = photos->imageForIdentifierWithCompletionHandler(address, [&](const Ref<SysImage>&) { loaded = true; });
    ASSERT_TRUE(shown);
    ASSERT_NE(shown, photos->defaultImage()) << "answered from disk";
    auto pixels = shown->dwImage();
    EXPECT_TRUE(isNear(pixels->pixelAt(pixels->pixelWidth() / 2, pixels->pixelHeight() / 2), 1, 0, 0));
    ASSERT_TRUE(hasStoredRendering(photos, address));

    setPhoto(DwColor::rgba(0, 0, 1));
    EXPECT_NE(LDLocalPlayer::localPlayer()->photoURLForSize(LDPhotoSizeList), address);
    // The service's notice comes through the daemon.
    runMainQueueUntil([&] { return !hasStoredRendering(photos, address); });
    EXPECT_FALSE(photos->cachedImageForIdentifierImageBrush(address, nullptr));
    EXPECT_FALSE(loaded) << "a held rendering is not loaded again";
}

TEST(LDImageSourceServiceScene, APictureLoadsIsStoredAndAnInvalidationNoticeRemovesIt) {
    SceneFolder scene;
    ASSERT_EQ(scene.loadGame(R"({"bundle-id": "org.example.tiles", "name": "Tiles"})"), 0);
    ASSERT_EQ(scene.addAccount(account, "Pia"), 0);
    scene.startService();
    auto environment = scene.environment("device", account, {});
    runDeviceTest("LDImageSourceServiceScene.DISABLED_FirstRun", environment);
    if (!HasFailure())
        runDeviceTest("LDImageSourceServiceScene.DISABLED_SecondRun", environment);
}

} // namespace
