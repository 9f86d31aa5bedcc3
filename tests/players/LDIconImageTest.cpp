// Pictures of leaderboard categories, achievement descriptions and games, loaded through the scripted daemon.

#include "players/support/LDBoardsFixture.h"

#include "ludora/host/device/SysScreen.h"
#include "ludora/host/draw/DwContext.h"
#include "ludora/host/draw/DwImage.h"
#include "ludora/look/brushes/LDGameListIconBrush.h"
#include "ludora/look/images/LDImageSource.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/players/LDAchievementDescription.h"
#include "ludora/players/LDGame.h"
#include "ludora/players/LDLeaderboardCategory.h"

#include <unistd.h>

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

namespace {

/// A game whose icons of every kind are at `address`.
Ref<LDGame> gameWithIconsAt(const std::string& address) {
    auto record = LDGameInternal::internalRepresentation();
    record->bundleIdentifier = "org.example.icons";
    SysDictionary icons;
    for (const char* key : {"phone-game-list", "phone-game-list-hi-res", "pad-game-list", "phone-game-detail",
                            "phone-game-detail-hi-res", "pad-game-detail"})
        icons[key] = address;
    record->icons = icons;
    return make<LDGame>(record);
}

std::string redSquarePNG() {
    auto context = DwContext::createBitmap({57, 57}, 1);
    context->setFillColor(DwColor::rgba(1, 0, 0));
    context->fillRect({0, 0, 57, 57});
    return context->makeImage()->pngData();
}

} // namespace

TEST_F(LDIconImageTest, AMissingGameIconGivesTheDefaultAndThenTheLoadedOneAHeldOneComesOnce) {
    LDImageSource::clearCache();
    std::string png = redSquarePNG();
    daemon->setScript([png](LDScriptedDaemon& d, const LDScriptedDaemon::Request& r) {
        d.answer(r, resultAnswer(SysData::fromString(png)));
    });
    auto game = gameWithIconsAt("https://pictures.example/games/icons-" + std::to_string(::getpid()) + ".png");
    EXPECT_FALSE(game->cachedIconForStyle(LDGameIconStyle::List));

    std::vector<Ref<SysImage>> delivered;
    game->loadIconForStyleWithCompletionHandler(LDGameIconStyle::List,
                                                [&](const Ref<SysImage>& image, const Ref<SysError>& error) {
                                                    EXPECT_FALSE(error);
                                                    delivered.push_back(image);
                                                });
    auto source = game->imageSourceForIconStyle(LDGameIconStyle::List);
    ASSERT_TRUE(source);
    ASSERT_EQ(delivered.size(), 1u) << "the default comes at once";
    EXPECT_EQ(delivered[0], source->defaultImage());
    ASSERT_TRUE(LDRunMainUntil([&] { return delivered.size() == 2; }));
    ASSERT_TRUE(delivered[1]);
    EXPECT_NE(delivered[1], source->defaultImage());
    EXPECT_EQ(game->cachedIconForStyle(LDGameIconStyle::List), delivered[1]);

    delivered.clear();
    game->loadIconForStyleWithCompletionHandler(
        LDGameIconStyle::List, [&](const Ref<SysImage>& image, const Ref<SysError>&) { delivered.push_back(image); });
    LDRunMainFor(std::chrono::milliseconds(50));
    EXPECT_EQ(delivered.size(), 1u) << "a held icon comes once";

    // The four styles have sources of their own; any other style has none and does nothing.
    EXPECT_NE(game->imageSourceForIconStyle(LDGameIconStyle::Detail),
              game->imageSourceForIconStyle(LDGameIconStyle::DetailFlipped));
    bool called = false;
    game->loadIconForStyleWithCompletionHandler(static_cast<LDGameIconStyle>(7),
                                                [&](const Ref<SysImage>&, const Ref<SysError>&) { called = true; });
    EXPECT_FALSE(game->imageSourceForIconStyle(static_cast<LDGameIconStyle>(7)));
    LDRunMainFor(std::chrono::milliseconds(30));
    EXPECT_FALSE(called);
}

TEST_F(LDIconImageTest, ARenderedIconIsDrawnWithTheGivenBrushAndTheDefaultIconsAreShared) {
    LDImageSource::clearCache();
    std::string png = redSquarePNG();
    daemon->setScript([png](LDScriptedDaemon& d, const LDScriptedDaemon::Request& r) {
        d.answer(r, resultAnswer(SysData::fromString(png)));
    });
    auto game = gameWithIconsAt("https://pictures.example/games/brushed-" + std::to_string(::getpid()) + ".png");
    Ref<SysImage> rendered;
    auto brush = LDUITheme::sharedTheme()->gameListIconBrush();
    auto atOnce = game->loadAndRenderIconForStyleWithImageBrushCompletionHandler(
        LDGameIconStyle::List, brush, [&](const Ref<SysImage>& image) { rendered = image; });
    EXPECT_FALSE(atOnce) << "the brushed source has no default";
    ASSERT_TRUE(LDRunMainUntil([&] { return rendered != nullptr; }));

    auto listDefault = LDGame::defaultGameIconWithStyle(LDGameIconStyle::ListWithShine);
    EXPECT_EQ(listDefault, LDGame::defaultGameIconWithStyle(LDGameIconStyle::List));
    EXPECT_EQ(listDefault,
              LDUITheme::sharedTheme()->imageSource(LDThemeImageSource::gameListIconSource)->defaultImage());
    auto detailDefault = LDGame::defaultGameIconWithStyle(LDGameIconStyle::Detail);
    ASSERT_TRUE(detailDefault);
    EXPECT_EQ(detailDefault, LDGame::defaultGameIconWithStyle(LDGameIconStyle::DetailFlipped));
    double side = SysScreen::isPad() ? 72 : 57;
    EXPECT_EQ(detailDefault->size(), (DwSize{side, side}));
    auto pixels = detailDefault->dwImage();
    EXPECT_EQ(pixels->pixelAt(0, 0).alpha, 0) << "an icon's corners are round";
    DwColor middle = pixels->pixelAt(pixels->pixelWidth() / 2, pixels->pixelHeight() / 2);
    EXPECT_NEAR(middle.alpha, 0.25, 0.02);
    EXPECT_NEAR(middle.red, 0, 0.02);
}
