/*
 * Runs image sources against a scripted daemon and follows a picture through memory, the image
 * folder on disk and a new load. A request returns at once with a cached picture or the default;
 * after a miss the picture is loaded, rendered with the brush, stored and handed to the handler on
 * the main queue. Tests therefore run that queue until a Delivery has counted a call. Memory and
 * disk outlive a single source, so SetUp() empties both, and tests call clearCache() when the disk
 * has to answer.
 */
#include "core/daemon/LDDataRequestFixture.h"
#include "host/draw/DwTestSupport.h"
#include "look/LookTestSupport.h"

#include "ludora/core/LDCaching.h"
#include "ludora/host/base/SysFileManager.h"
#include "ludora/look/brushes/LDPhotoBrush.h"
#include "ludora/look/brushes/LDRotatedGameIconBrush.h"
#include "ludora/look/images/LDImageSource.h"

#include <filesystem>

using namespace ludora;
using namespace ludora::test;

namespace {

/// A 30 × 30 point frame at scale 2: blue along its top edge, clear elsewhere.
Ref<SysImage> frame() {
    auto context = DwContext::createBitmap({30, 30}, 2);
    context->setFillColor(blue);
    // 3 points at scale 2 are six pixel rows, so the checks find blue at row 2; the rest stays
    // clear for the photo.
    context->fillRect({0, 0, 30, 3});
    return SysImage::imageWithDwImage(context->makeImage());
}

Ref<LDPhotoBrush> framingBrush() {
    auto brush = make<LDPhotoBrush>();
    brush->setOverlayImage(frame());
    brush->setEdgeInsets({4, 4, 4, 4});
    return brush;
}

/// What the handlers of one request saw.
struct Delivery {
    int calls = 0;
    Ref<SysImage> image;
    LDImageSource::Handler handler() {
        // The handler holds a pointer to this Delivery, so the Delivery must stay alive until the
        // pending call has arrived.
        return [this](const Ref<SysImage>& delivered) {
            ++calls;
            image = delivered;
        };
    }
};

class LDImageSourceTest : public LDDataRequestTest {
protected:
    ScreenAs screen{2, SysUserInterfaceIdiom::phone};
    LogCapture log;
    std::string picture = pngOfPixels(16, 16, DwColor::rgba(1, 0, 0));

    void SetUp() override {
        // serve() below uses the daemon inherited from the base fixture, so the base set-up goes
        // first.
        LDDataRequestTest::SetUp();
        LDImageSource::clearCache();
        std::error_code ignored;
        // This overload reports file system errors in the code instead of throwing, and an image
        // folder that does not exist is no obstacle.
        std::filesystem::remove_all(LDImageCacheRoot(), ignored);
        serve(picture);
    }
    /// Answers every picture load with `bytes`.
    void serve(std::string bytes) {
        // The bytes are captured by value because the script runs after serve() has returned and
        // its argument is gone.
        daemon->setScript([bytes](LDScriptedDaemon& d, const LDScriptedDaemon::Request& r) {
            d.answer(r, answerWith(SysData::fromString(bytes)));
        });
    }
    Ref<LDImageSource> source(const std::string& name = "listPhoto") {
        auto made = make<LDImageSource>(name, framingBrush());
        made->setDefaultImage(solidImage(30, 30, green, 2));
        return made;
    }
    static std::filesystem::path file(const std::string& identifier, const std::string& name) {
        return std::filesystem::path(LDImageCacheRoot(identifier)) / name;
    }
    const std::string address = "https://pictures.test/players/7.png";
};

TEST_F(LDImageSourceTest, AMissLoadsRendersAndStoresThenAnswersAtOnce) {
    auto photos = source();
    Delivery first;
    auto shown = photos->imageForIdentifierWithCompletionHandler(address, first.handler());
    EXPECT_EQ(shown, photos->defaultImage());
    // The default does not count as the finished picture, so a caller can tell that one is still
    // to come. The null brush means the source's own.
    EXPECT_TRUE(photos->imageNeedsRefreshImageBrush(shown, nullptr));
    ASSERT_TRUE(LDRunMainUntil([&] { return first.calls > 0; }));
    ASSERT_TRUE(first.image);
    EXPECT_EQ(first.image->size(), (DwSize{30, 30}));
    EXPECT_EQ(first.image->scale(), 2);
    EXPECT_PIXEL(first.image->dwImage(), 30, 2, blue) << "framed";
    EXPECT_PIXEL(first.image->dwImage(), 30, 30, red) << "the picture inside";
    // Insets of 4 points are 8 pixels, so the photo fills 8 to 51 of 60 and column 4 stays clear.
    EXPECT_PIXEL(first.image->dwImage(), 4, 30, none);

    auto seen = daemon->requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].header["header-url"] == SysValue(address));
    EXPECT_TRUE(std::filesystem::exists(file(address, "listPhoto@2x~corvo.png")));

    Delivery second;
    EXPECT_EQ(photos->imageForIdentifierWithCompletionHandler(address, second.handler()), first.image);
    // A hit returns the same object and must not call the handler; the wait gives a late call time
    // to show up.
    LDRunMainFor(std::chrono::milliseconds(30));
    EXPECT_EQ(second.calls, 0);
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(daemon->requests().size(), 1u);
}

TEST_F(LDImageSourceTest, AfterARestartTheDiskAnswersAndAnInvalidationForgets) {
    {
        Delivery loaded;
        auto photos = source();
        photos->imageForIdentifierWithCompletionHandler(address, loaded.handler());
        ASSERT_TRUE(LDRunMainUntil([&] { return loaded.calls > 0; }));
    }
    // A new process: nothing in memory, a new source of the same name.
    LDImageSource::clearCache();
    auto photos = source();
    Delivery unused;
    auto fromDisk = photos->imageForIdentifierWithCompletionHandler(address, unused.handler());
    ASSERT_TRUE(fromDisk);
    EXPECT_NE(fromDisk, photos->defaultImage());
    // The stored file has to give its scale back as well: its 60 × 60 pixels must read as 30 × 30
    // points again.
    EXPECT_EQ(fromDisk->scale(), 2);
    EXPECT_EQ(fromDisk->size(), (DwSize{30, 30}));
    EXPECT_PIXEL(fromDisk->dwImage(), 30, 30, red);
    EXPECT_EQ(daemon->requests().size(), 1u) << "no second load";

    // Another source's rendering of another picture stays.
    auto other = source("leaderboardPhoto");
    Delivery otherLoad;
    other->imageForIdentifierWithCompletionHandler("https://pictures.test/other.png", otherLoad.handler());
    ASSERT_TRUE(LDRunMainUntil([&] { return otherLoad.calls > 0; }));

    // The post carries the changed addresses. The file is expected to be gone as soon as the call
    // returns, without running the main queue.
    SysNotificationCenter::defaultCenter().post("LDInvalidatedCacheNotificationName", nullptr,
                                                SysDictionary{{"LDPhotosChangedKey", SysArray{address}}});
    EXPECT_FALSE(std::filesystem::exists(file(address, "listPhoto@2x~corvo.png")));
    EXPECT_FALSE(photos->cachedImageForIdentifierImageBrush(address, nullptr));
    EXPECT_TRUE(other->cachedImageForIdentifierImageBrush("https://pictures.test/other.png", nullptr));

    Delivery reloaded;
    EXPECT_EQ(photos->imageForIdentifierWithCompletionHandler(address, reloaded.handler()), photos->defaultImage());
    ASSERT_TRUE(LDRunMainUntil([&] { return reloaded.calls > 0; }));
    // Three loads in total: the first, the other source's, and the one after the invalidation.
    EXPECT_EQ(daemon->requests().size(), 3u);
}

TEST_F(LDImageSourceTest, ADamagedFileOnDiskIsLoggedLoadedAgainAndReplaced) {
    auto path = file(address, "listPhoto@2x~corvo.png");
    std::filesystem::create_directories(path.parent_path());
    // Half a PNG: the file is present but cannot be decoded in full. Its green differs from the
    // red of the new load.
    std::string cut = pngOfPixels(30, 30, DwColor::rgba(0, 1, 0));
    SysFileManager::defaultManager().writeFileAtomically(path, cut.substr(0, cut.size() / 2));

    auto photos = source();
    Delivery delivery;
    EXPECT_EQ(photos->imageForIdentifierWithCompletionHandler(address, delivery.handler()), photos->defaultImage());
    EXPECT_TRUE(log.contains("could not be read: " + path.string()));
    ASSERT_TRUE(LDRunMainUntil([&] { return delivery.calls > 0; }));
    EXPECT_EQ(daemon->requests().size(), 1u);
    // Memory holds the new rendering by now; emptying it forces the lookup below to read the file.
    LDImageSource::clearCache();
    auto fromDisk = photos->cachedImageForIdentifierImageBrush(address, nullptr);
    ASSERT_TRUE(fromDisk) << "the new rendering replaced the damaged file";
    EXPECT_PIXEL(fromDisk->dwImage(), 30, 30, red);
}

TEST_F(LDImageSourceTest, NothingReceivedGivesTheDefaultAndWritesNothing) {
    serve("");
    auto photos = source();
    Delivery delivery;
    photos->imageForIdentifierWithCompletionHandler(address, delivery.handler());
    ASSERT_TRUE(LDRunMainUntil([&] { return delivery.calls > 0; }));
    EXPECT_EQ(delivery.image, photos->defaultImage());
    // Not even the identifier's folder is made, so no default image is left on disk under this
    // address.
    EXPECT_FALSE(std::filesystem::exists(LDImageCacheRoot(address)));
    EXPECT_TRUE(log.contains("no image received for identifier:" + address));

    Delivery none;
    // Without an identifier the default is returned at once and also handed to the handler later.
    EXPECT_EQ(photos->imageForIdentifierWithCompletionHandler(std::nullopt, none.handler()), photos->defaultImage());
    EXPECT_EQ(none.calls, 0) << "later, on the main queue";
    ASSERT_TRUE(LDRunMainUntil([&] { return none.calls > 0; }));
    EXPECT_EQ(none.image, photos->defaultImage());
}

TEST_F(LDImageSourceTest, ALoadOutlivesTheSourcesHolders) {
    auto held = HeldRequests::make();
    // Requests are held until answered by hand, so the source goes out of scope while its load is
    // still under way.
    daemon->setScript(HeldRequests::script(held));
    Delivery delivery;
    {
        auto photos = source("brushedGameIcon");
        photos->imageForIdentifierImageBrushWithCompletionHandler(address, make<LDRotatedGameIconBrush>(),
                                                                  delivery.handler());
    }
    ASSERT_TRUE(daemon->waitForRequests(1));
    daemon->answer(held->at(0), answerWith(SysData::fromString(picture)));
    ASSERT_TRUE(LDRunMainUntil([&] { return delivery.calls > 0; }));
    ASSERT_TRUE(delivery.image) << "the rotated brush has no mask: the picture is kept as it came";
    EXPECT_EQ(delivery.image->size(), (DwSize{16, 16}));
    // Although the rendering fails, the picture is stored under the name that belongs to the
    // brush.
    EXPECT_TRUE(std::filesystem::exists(file(address, "brushedGameIcon-LDRotatedGameIconBrush-0~corvo.png")));
    EXPECT_TRUE(log.contains("Error rendering image with imageBrush"));
}

TEST_F(LDImageSourceTest, FileNamesCarryBrushScaleAndDevice) {
    auto photos = source();
    EXPECT_EQ(photos->fileNameWithIdentifierForImageBrush(nullptr), "listPhoto@2x~corvo.png");
    auto tilted = make<LDRotatedGameIconBrush>();
    tilted->setInputRotation(-0.5);
    // The screen is still at scale 2, yet the name has no @2x: this brush has no mask, while the
    // framing brush has an overlay at scale 2. The screen alone does not decide the mark.
    EXPECT_EQ(photos->fileNameWithIdentifierForImageBrush(tilted), "listPhoto-LDRotatedGameIconBrush-Neg0.5~corvo.png");
    ScreenAs tablet(1, SysUserInterfaceIdiom::pad);
    auto plain = make<LDImageSource>("gameListIcon", nullptr);
    EXPECT_EQ(plain->fileNameWithIdentifierForImageBrush(nullptr), "gameListIcon~slatea.png");
}

TEST_F(LDImageSourceTest, TheDefaultIsRenderedOnceWhenAsked) {
    auto photos = source();
    photos->setShouldRenderDefaultImageWithBrush(true);
    auto bare = solidImage(10, 10, green, 2);
    photos->setDefaultImage(bare);
    auto framed = photos->defaultImage();
    ASSERT_TRUE(framed);
    EXPECT_NE(framed, bare);
    // The bare picture is 10 points and the frame 30, so the size shows that the brush was
    // applied.
    EXPECT_EQ(framed->size(), (DwSize{30, 30}));
    EXPECT_TRUE(photos->didRenderDefaultImageWithBrush());
    // Asking again returns the same object, so the framed picture is not framed a second time.
    EXPECT_EQ(photos->defaultImage(), framed);
}

TEST_F(LDImageSourceTest, IdentifiersThatNameFoldersStayInsideTheImageFolder) {
    std::filesystem::path images = LDImageCacheRoot();
    // An identifier must give one folder directly below the image folder. Taken as paths, these
    // would name the image folder itself or lead out of it.
    for (const char* identifier : {".", "..", "../..", "a/../../b"}) {
        auto folder = LDImageSource::cacheDirectoryForImageID(identifier);
        ASSERT_TRUE(folder);
        EXPECT_EQ(std::filesystem::path(*folder).parent_path(), images) << identifier;
        EXPECT_NE(std::filesystem::path(*folder).filename(), "..") << identifier;
        EXPECT_NE(std::filesystem::path(*folder).filename(), ".") << identifier;
    }
    EXPECT_FALSE(LDImageSource::cacheDirectoryForImageID(std::nullopt));

    auto photos = source();
    Delivery stored;
    photos->setImageForIdentifierWithCompletionHandler(solidImage(16, 16, red), "..", stored.handler());
    ASSERT_TRUE(LDRunMainUntil([&] { return stored.calls > 0; }));
    // The two dots become "__", an ordinary folder name.
    EXPECT_TRUE(std::filesystem::exists(images / "__" / "listPhoto@2x~corvo.png"));
    EXPECT_FALSE(std::filesystem::exists(images.parent_path() / "listPhoto@2x~corvo.png"));

    Delivery nowhere;
    // Storing without an identifier still calls the handler, but with null rather than the default
    // that a request would give.
    photos->setImageForIdentifierWithCompletionHandler(solidImage(16, 16, red), std::nullopt, nowhere.handler());
    ASSERT_TRUE(LDRunMainUntil([&] { return nowhere.calls > 0; }));
    EXPECT_FALSE(nowhere.image);
}

} // namespace
