// Pictures of leaderboard categories and achievement descriptions, loaded through the scripted daemon.

#include "players/support/LDBoardsFixture.h"

#include "ludora/host/draw/DwImage.h"
#include "ludora/players/LDAchievementDescription.h"
#include "ludora/players/LDLeaderboardCategory.h"

using namespace ludora;

namespace {

/// The same address under every key that a device may ask for.
SysDictionary iconsAt(const std::string& address) {
    return SysDictionary{{"phone", address},
                         {"phone-hi-res", address},
                         {"pad-my-leaderboards", address},
                         {"pad-my-achievements", address}};
}

/// A one-pixel picture, standing for one loaded earlier.
Ref<SysImage> earlierPicture() {
    return SysImage::imageWithDwImage(
        DwImage::createWithPixels(1, 1, DwPixelFormat::premultipliedARGB, std::vector<std::uint8_t>(4, 0xff), 4));
}

/// Loads a category's or a description's picture; both answer the same way.
struct Loader {
    const char* name;
    std::function<void(std::optional<SysDictionary> icons, LDLeaderboardCategory::ImageHandler handler)> load;
};

std::vector<Loader> loaders() {
    return {
        {"category",
         [](std::optional<SysDictionary> icons, LDLeaderboardCategory::ImageHandler handler) {
             auto record = LDLeaderboardCategoryInternal::internalRepresentation();
             record->icons = std::move(icons);
             auto category = make<LDLeaderboardCategory>(record);
             category->setImage(earlierPicture());
             category->loadImageWithCompletionHandler(
                 [category, handler](const Ref<SysImage>& image, const Ref<SysError>& error) {
                     EXPECT_EQ(category->image(), image) << "the loaded picture is kept, also when none came";
                     handler(image, error);
                 });
         }},
        {"description",
         [](std::optional<SysDictionary> icons, LDLeaderboardCategory::ImageHandler handler) {
             auto record = LDAchievementDescriptionInternal::internalRepresentation();
             record->icons = std::move(icons);
             auto description = make<LDAchievementDescription>(record);
             description->setImage(earlierPicture());
             description->loadImageWithCompletionHandler(
                 [description, handler](const Ref<SysImage>& image, const Ref<SysError>& error) {
                     EXPECT_EQ(description->image(), image) << "the loaded picture is kept, also when none came";
                     handler(image, error);
                 });
         }},
    };
}

} // namespace

class LDIconImageTest : public LDBoardsTest {};

TEST_F(LDIconImageTest, APictureThatDoesNotLoadAnswersNoneWithErrorThree) {
    // A failed answer and an answer without picture bytes.
    const std::vector<Ref<LDResponse>> answers = {LDAnswerOfError(1), resultAnswer("not a picture")};
    for (const Loader& loader : loaders())
        for (const auto& answer : answers) {
            SCOPED_TRACE(loader.name);
            daemon->clearRequests();
            daemon->setScript(
                [answer](LDScriptedDaemon& d, const LDScriptedDaemon::Request& r) { d.answer(r, answer); });
            int calls = 0;
            Ref<SysImage> image = earlierPicture();
            Ref<SysError> error;
            loader.load(iconsAt("https://pictures.example/icon.png"),
                        [&](const Ref<SysImage>& i, const Ref<SysError>& e) {
                            ++calls;
                            image = i;
                            error = e;
                        });
            ASSERT_TRUE(LDRunMainUntil([&] { return calls > 0; }));
            EXPECT_EQ(sent(0).key(), "LDLoadImageRequest");
            EXPECT_FALSE(image);
            ASSERT_TRUE(error);
            EXPECT_EQ(error->code(), 3);
            LDRunMainFor(std::chrono::milliseconds(50));
            EXPECT_EQ(calls, 1);
        }
}

TEST_F(LDIconImageTest, WithoutAnAddressForTheDeviceNothingIsLoadedOrAnswered) {
    for (const Loader& loader : loaders()) {
        SCOPED_TRACE(loader.name);
        daemon->clearRequests();
        bool called = false;
        loader.load(std::nullopt, [&](const Ref<SysImage>&, const Ref<SysError>&) { called = true; });
        loader.load(SysDictionary{{"elsewhere", std::string("https://pictures.example/icon.png")}},
                    [&](const Ref<SysImage>&, const Ref<SysError>&) { called = true; });
        LDRunMainFor(std::chrono::milliseconds(100));
        EXPECT_FALSE(called);
        EXPECT_TRUE(daemon->requests().empty());
    }
}
