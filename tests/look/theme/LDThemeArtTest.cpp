// Every operation of the theme answers from the library's own atlas, for both devices and both scales,
// without one picture missing.

#include "look/LookTestSupport.h"

#include "ludora/core/LDLocalization.h"
#include "ludora/host/text/TyFontManager.h"
#include "ludora/look/brushes/LDAchievementIconBrush.h"
#include "ludora/look/brushes/LDAchievementProgressBrush.h"
#include "ludora/look/brushes/LDGameListIconBrush.h"
#include "ludora/look/brushes/LDLeaderboardCategoryIconBrush.h"
#include "ludora/look/images/LDImageSource.h"
#include "ludora/look/theme/LDUITheme.h"

#include <gtest/gtest.h>

#include <functional>

using namespace ludora;
using namespace ludora::test;

namespace {

/// Every picture the theme answers, each with the operation that made it.
std::vector<std::pair<std::string, Ref<SysImage>>> everyImage(LDUITheme& theme) {
    std::vector<std::pair<std::string, Ref<SysImage>>> all;
    // Null pictures are added as well, so that the caller can name the operation that failed
    // instead of finding one entry too few.
    auto add = [&](std::string what, Ref<SysImage> image) {
        all.emplace_back(std::move(what), std::move(image));
    };
    // The last enumerator serves as the bound, so a picture added before it is covered without a
    // change here; the values must run from 0 without gaps.
    for (int i = 0; i < static_cast<int>(LDThemeImage::count); ++i)
        add(LDThemeImageEntryFor(LDThemeImage(i)).operation, theme.image(LDThemeImage(i)));
    // Both halves of a pair are asked for, and the suffix on the name tells which one is at fault.
    for (int i = 0; i < static_cast<int>(LDThemeImagePair::count); ++i)
        for (bool on : {true, false})
            add(std::string(LDThemeImagePairEntryFor(LDThemeImagePair(i)).operation) + (on ? " yes" : " no"),
                theme.image(LDThemeImagePair(i), on));
    add("backgroundImage", theme.backgroundImage());
    for (int orientation = 1; orientation <= 4; ++orientation) {
        add("backgroundImageForOrientation", theme.backgroundImageForOrientation(orientation));
        add("selectedBackgroundImageForOrientation", theme.selectedBackgroundImageForOrientation(orientation));
    }
    for (int location = 0; location <= 5; ++location) {
        add("textFieldBackgroundImageWithSectionLocation", theme.textFieldBackgroundImageWithSectionLocation(location));
        add("headerTextFieldBackgroundImageWithSectionLocation",
            theme.headerTextFieldBackgroundImageWithSectionLocation(location));
    }
    add("textFieldBackgroundImageWithHeight", theme.textFieldBackgroundImageWithHeight(40));
    add("headerBackgroundNarrowWithGlow", theme.headerBackgroundNarrowWithGlow());
    add("headerBackgroundWideWithGlow", theme.headerBackgroundWideWithGlow());
    // The banner is asked for at these two locations only, unlike the text fields above, which are
    // asked for at 0 to 5.
    for (int location : {2, 3}) {
        add("welcomeBannerImageForLocation", theme.welcomeBannerImageForLocation(location));
        add("welcomeBannerTextImageForLocation", theme.welcomeBannerTextImageForLocation(location));
    }
    for (auto metrics : {SysBarMetrics::defaultMetrics, SysBarMetrics::landscapePhone}) {
        for (unsigned state : {0u, 1u}) {
            add("navbarButton", theme.navbarButtonForControlStateBarMetrics(state, metrics));
            add("navbarBackButton", theme.navbarBackButtonForControlStateBarMetrics(state, metrics));
            add("navbarFocusButton", theme.navbarFocusButtonForControlStateBarMetrics(state, metrics));
        }
        // The segmented control is asked for in one state more than the bar buttons.
        for (unsigned state : {0u, 1u, 4u}) {
            add("segmentedControlBackground",
                theme.segmentedControlBackgroundForControlStateBarMetrics(state, metrics));
            add("segmentedControlDivider", theme.segmentedControlDividerForControlStateBarMetrics(state, metrics));
        }
    }
    for (int type = 0; type <= 4; ++type) {
        add("tokenBackgroundForType", theme.tokenBackgroundForType(type));
        add("smallTokenBackgroundForType", theme.smallTokenBackgroundForType(type));
    }
    for (int piece = 0; piece <= 4; ++piece)
        add("compareHeaderPiece", theme.compareHeaderPiece(piece));
    for (int idiom : {0, 1}) {
        add("gameDetailRotatedIconMask", theme.gameDetailRotatedIconMaskForUserInterfaceIdiom(idiom));
        add("gameDetailRotatedIconEffects", theme.gameDetailRotatedIconEffectsForUserInterfaceIdiom(idiom));
    }
    return all;
}

// The parameter is a pair of scale and device, in that order; the Combine call below has to list
// its values in the same order.
class LDThemeArtTest : public testing::TestWithParam<std::tuple<double, SysUserInterfaceIdiom>> {};

TEST_P(LDThemeArtTest, EveryOperationAnswersFromTheAtlas) {
    auto [scale, idiom] = GetParam();
    // The screen must be in force before the atlas is fetched, since scale and device select the
    // file it reads.
    ScreenAs screen(scale, idiom);
    LogCapture log;
    auto atlas = LDImageAtlas::imageAtlasWithNameInBundle("Ludora", LDLudoraBundle());
    // An empty index means there is no art to judge, so the test is skipped with the path it tried
    // and does not fail for each picture in turn.
    if (atlas->imageLookup().empty())
        GTEST_SKIP() << "the library's bundle holds no art: " << atlas->path();
    auto theme = make<LDUITheme>(atlas);

    for (const auto& [what, image] : everyImage(*theme)) {
        // Stops at the first missing picture, because the lines after it read the image's size and
        // caps.
        ASSERT_TRUE(image) << what;
        DwSize size = image->size();
        const DwEdgeInsets& caps = image->capInsets();
        // A resizable picture needs something left between its caps to stretch or repeat: caps of
        // 10 and 10 on a width of 20 leave nothing and fail.
        if (image->resizingMode() != SysImage::ResizingMode::none) {
            EXPECT_LT(caps.left + caps.right, size.width) << what << " is no wider than its caps";
            EXPECT_LT(caps.top + caps.bottom, size.height) << what << " is no higher than its caps";
        }
    }
    for (int i = 0; i < static_cast<int>(LDThemeColor::count); ++i)
        EXPECT_TRUE(theme->color(LDThemeColor(i))) << LDThemeColorEntryFor(LDThemeColor(i)).operation;
    // The header font is left out because it answers only while the bundle's display face is
    // registered, which the last test of this file covers.
    for (int i = 0; i < static_cast<int>(LDThemeFont::count); ++i)
        if (LDThemeFont(i) != LDThemeFont::gameHeaderFontOfSize) {
            EXPECT_TRUE(theme->font(LDThemeFont(i), 14)) << LDThemeFontEntryFor(LDThemeFont(i)).operation;
        }

    // A plain square drawn at the screen's scale is enough here: the brushes are checked for
    // giving a picture at all, not for how it looks.
    auto picture = solidImage(57, 57, DwColor::rgba(0.8, 0.2, 0.2), scale);
    std::vector<std::pair<const char*, Ref<LDBrush>>> brushes{
        {"gameListIconBrush", theme->gameListIconBrush()},
        {"gameListIconBrushWithShine", theme->gameListIconBrushWithShine()},
        {"achievementProgressBrush", theme->achievementProgressBrush()},
        {"achievementProgressBrushPad", theme->achievementProgressBrushPad()},
        {"achievementIconBrush", theme->achievementIconBrush()},
        {"achievementIconBrushPad", theme->achievementIconBrushPad()},
        {"leaderboardCategoryIconBrush", theme->leaderboardCategoryIconBrush()},
    };
    for (const auto& [what, brush] : brushes)
        EXPECT_TRUE(LDImageBrush::renderedImageWithImageBrush(picture, brush)) << what;
    // A source is checked through the brush it holds, so one whose brush cannot render fails under
    // the source's own name.
    for (int i = 0; i < static_cast<int>(LDThemeImageSource::count); ++i) {
        auto source = theme->imageSource(LDThemeImageSource(i));
        ASSERT_TRUE(source);
        EXPECT_TRUE(LDImageBrush::renderedImageWithImageBrush(picture, source->imageBrush())) << source->name();
    }
    // At scale 2 an inset of 2.5 points is 5 whole pixels; at scale 1 it would end in the middle
    // of a pixel, and 3 is used.
    EXPECT_EQ(theme->achievementIconBrush()->maskInsets().bottom, scale >= 2 ? 2.5 : 3);
    // The default image has passed through the source's brush, so it is a different object from
    // the bare photo and has the size of the frame.
    auto framedDefault = theme->imageSource(LDThemeImageSource::photoListSource)->defaultImage();
    ASSERT_TRUE(framedDefault);
    EXPECT_NE(framedDefault, theme->image(LDThemeImage::defaultPlayerPhoto)) << "rendered through the frame";
    EXPECT_EQ(framedDefault->size(), theme->imageNamed("LDPhotoFrameRot0")->size());
    // Checked last, because the log gathers names from everything asked for above; a failure
    // prints the names that were missing.
    EXPECT_EQ(log.missingImages(), std::vector<std::string>{});
}

// Two scales with two devices give four runs, each opening the atlas anew under its own screen.
INSTANTIATE_TEST_SUITE_P(DevicesAndScales, LDThemeArtTest,
                         testing::Combine(testing::Values(1.0, 2.0),
                                          testing::Values(SysUserInterfaceIdiom::phone, SysUserInterfaceIdiom::pad)));

// The face is asked for before, during and after its registration. The first answer must be null,
// so the test relies on no earlier test leaving the face registered.
TEST(LDThemeDisplayFaceTest, AnswersOnlyWhileTheBundlesFaceIsRegistered) {
    auto path = LDLudoraBundle()->pathForResource("Vellant", "ttf");
    if (!path)
        GTEST_SKIP() << "the library's bundle holds no display face";
    auto theme = make<LDUITheme>(make<LDImageAtlas>("Ludora", LDLudoraBundle()));
    EXPECT_FALSE(theme->font(LDThemeFont::gameHeaderFontOfSize, 30));
    ASSERT_TRUE(TyFontManager::registerFontFile(path->string()));
    auto face = theme->font(LDThemeFont::gameHeaderFontOfSize, 30);
    // Unregistered before the result is checked: a failed ASSERT leaves the test at once and would
    // otherwise keep the face registered for the tests that follow.
    TyFontManager::unregisterFontFile(path->string());
    ASSERT_TRUE(face);
    EXPECT_EQ(face->pointSize(), 30);
    // The same theme and size answered a font a moment ago, so an answer remembered from then
    // would show up here.
    EXPECT_FALSE(theme->font(LDThemeFont::gameHeaderFontOfSize, 30));
}

} // namespace
