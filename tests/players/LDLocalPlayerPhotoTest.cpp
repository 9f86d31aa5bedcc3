/*
 * Follows a photo through the player: it is sent as a set of renderings, then as one whole image,
 * after which the profile is loaded again and its photo address can be shown. The refusal tests
 * check that the chain stops at the step that failed and that the caller gets its error. The last
 * test loads photos of another player and covers both a missing address and an answer without
 * image data.
 */
#include "players/LDLocalPlayerFixture.h"

#include "ludora/core/LDErrors.h"
#include "ludora/host/draw/DwImage.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/look/images/LDImageSource.h"

#include <filesystem>

namespace ludora {
namespace {

using LDLocalPlayerPhotoTest = LDLocalPlayerFixture;

Ref<SysImage> picture(int width, int height) {
    // Four bytes per pixel, so 64 by 64 takes 16384 bytes. The cast comes first so that the whole
    // product is computed as a size and not as an int.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4, 0x80);
    return SysImage::imageWithDwImage(
        DwImage::createWithPixels(width, height, DwPixelFormat::opaqueRGB, std::move(pixels), width * 4));
}

constexpr const char* kListURL = "https://photos.example.org/G1/list.jpg";

/// A profile answer whose record has photo addresses.
Ref<LDResponse> profileWithPhotos() {
    auto record = playerRecord("G:1", "ada");
    record->photos = SysDictionary{{"list", kListURL}};
    return resultAnswer(SysArray{SysValue(record)});
}

bool listPhotoStored() {
    auto folder = LDImageSource::cacheDirectoryForImageID(std::string(kListURL));
    std::error_code ignored;
    // The order matters: for a missing folder is_empty reports false along with its error, and the
    // negation would turn that into a stored photo. An existing but empty folder counts as not
    // stored.
    return folder && std::filesystem::exists(*folder, ignored) && !std::filesystem::is_empty(*folder, ignored);
}

TEST_F(LDLocalPlayerPhotoTest, AnUnderageAccountSendsNoPhoto) {
    auto record = playerRecord("G:1", "kid");
    record->underage = true;
    auto player = signIn(record);
    LDErrorRecord outcome;
    player->setPhotoWithCompletionHandler(picture(64, 64), outcome.handler());
    ASSERT_TRUE(LDRunMainUntil([&] { return outcome.calls == 1; }));
    EXPECT_EQ(outcome.code(), static_cast<std::int64_t>(LDErrorCode::Underage));
    // The handler has already been called, so the main loop runs a little longer to let a request
    // sent late show up.
    LDRunMainFor(std::chrono::milliseconds(20));
    EXPECT_TRUE(requestsFor("LDCachePhotoRequest").empty());
}

TEST_F(LDLocalPlayerPhotoTest, ARefusedPhotoIsReportedAndShowsNowhere) {
    auto player = signIn(playerRecord("G:1", "ada"));
    answer("ld-get-profile-info", profileWithPhotos());
    for (const char* refusing : {"LDCachePhotoRequest", "ld-set-profile-image"}) {
        // Both steps are set to succeed in each round before the refusing one is overridden, so
        // the second round does not inherit the refusal of the first.
        answer("LDCachePhotoRequest", resultAnswer({}));
        answer("ld-set-profile-image", resultAnswer({}));
        answer(refusing, resultAnswer({}, userErrorForCodeUnderlyingError(LDErrorCode::CommunicationsFailure)));
        LDErrorRecord outcome;
        player->setPhotoWithCompletionHandler(picture(64, 64), outcome.handler());
        ASSERT_TRUE(LDRunMainUntil([&] { return outcome.calls == 1; })) << refusing;
        EXPECT_EQ(outcome.code(), static_cast<std::int64_t>(LDErrorCode::CommunicationsFailure)) << refusing;
    }
    // The first round fails at the renderings and gets no further. The second passes them and is
    // refused at the whole image, which makes one such request over both rounds.
    EXPECT_EQ(requestsFor("ld-set-profile-image").size(), 1u) << "only after the renderings were taken";
    // Without a new profile load the prepared photo address does not reach the player, so there is
    // nothing to store.
    EXPECT_TRUE(requestsFor("ld-get-profile-info").empty());
    EXPECT_FALSE(listPhotoStored());
}

TEST_F(LDLocalPlayerPhotoTest, APhotoIsMadeSquareSentAtEachSizeAndShown) {
    auto player = signIn(playerRecord("G:1", "ada"));
    answer("ld-get-profile-info", profileWithPhotos());
    LDErrorRecord outcome;
    // The picture is neither square nor small, so both the cropping to a square and the reduction
    // to 512 pixels are put to the test.
    player->setPhotoWithCompletionHandler(picture(1024, 768), outcome.handler());
    ASSERT_TRUE(LDRunMainUntil([&] { return outcome.calls == 1; }));
    EXPECT_EQ(outcome.error, nullptr);
    auto images = bodyOf(requestsFor("LDCachePhotoRequest").at(0))["images"];
    ASSERT_TRUE(images.dictionary());
    std::vector<std::string> keys;
    for (const auto& [key, jpeg] : *images.dictionary()) {
        keys.push_back(key);
        EXPECT_TRUE(jpeg.data() && !jpeg.data()->empty()) << key;
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"detail", "large", "leaderboard", "list"})) << "a handset's four";
    auto whole = bodyOf(requestsFor("ld-set-profile-image").at(0))["image-data"];
    ASSERT_TRUE(whole.data());
    // The bytes that were sent are decoded again, so the size is measured on the image that the
    // daemon receives.
    auto sent = DwImage::createWithJPEGData(whole.data()->view());
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->pixelWidth(), 512);
    EXPECT_EQ(sent->pixelHeight(), 512);
    EXPECT_EQ(player->photoURLForSize(LDPhotoSizeList), kListURL) << "the profile was loaded again";
    EXPECT_TRUE(listPhotoStored());
}

TEST_F(LDLocalPlayerPhotoTest, APhotoThatCannotLoadIsError3) {
    auto record = playerRecord("G:2", "bob");
    record->photos = SysDictionary{{"list", "https://photos.example.org/G2/list.jpg"}};
    auto bob = make<LDPlayer>(record);
    // The request succeeds but brings no bytes. The list size fails this way, while the normal
    // size has no address in the record and fails before a request; both report the same code.
    answer("LDLoadImageRequest", resultAnswer(SysData()));
    int calls = 0;
    for (std::int32_t size : {LDPhotoSizeNormal, LDPhotoSizeList})
        bob->loadPhotoForSizeWithCompletionHandler(size, [&](const Ref<SysImage>& image, const Ref<SysError>& error) {
            // Counted before the checks, because a failed ASSERT leaves just this lambda and the
            // wait below would otherwise run out.
            ++calls;
            EXPECT_EQ(image, nullptr);
            ASSERT_TRUE(error);
            EXPECT_EQ(error->code(), static_cast<std::int64_t>(LDErrorCode::CommunicationsFailure));
        });
    ASSERT_TRUE(LDRunMainUntil([&] { return calls == 2; }));
    EXPECT_EQ(requestsFor("LDLoadImageRequest").size(), 1u) << "no address, no request";
}

} // namespace
} // namespace ludora
