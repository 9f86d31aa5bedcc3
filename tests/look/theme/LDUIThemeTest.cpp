#include "look/LookTestSupport.h"

#include "ludora/look/images/LDImageSource.h"
#include "ludora/look/theme/LDImageKey.h"
#include "ludora/look/theme/LDUITheme.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

using namespace ludora;
using namespace ludora::test;

namespace {

class LDUIThemeTest : public testing::Test {
protected:
    ScreenAs screen{1, SysUserInterfaceIdiom::phone};
    TestBundle files;
    LogCapture log;

    /// A theme over an atlas that holds `records`.
    Ref<LDUITheme> themeWith(const std::vector<AtlasRecord>& records) {
        files.writeAtlas("Ludora.atlas", atlasBytes(records));
        return make<LDUITheme>(files.atlas());
    }
    /// The atlas names that `call` asks for, as an empty atlas logs them.
    std::vector<std::string> namesAskedBy(const std::function<void(LDUITheme&)>& call) {
        auto theme = themeWith({});
        log.clear();
        call(*theme);
        return log.missingImages();
    }
};

using Names = std::vector<std::string>;

TEST_F(LDUIThemeTest, OneSharedThemeWhateverTheGame) {
    auto shared = LDUITheme::sharedTheme();
    EXPECT_EQ(LDUITheme::themeForGame(nullptr), shared);
    EXPECT_EQ(LDUITheme::themeForGame(make<SysObject>()), shared);
    EXPECT_EQ(LDUITheme::sharedTheme(), shared);
}

TEST_F(LDUIThemeTest, PatternColoursAreKeptUntilTheCacheIsCleared) {
    auto theme = themeWith({{"LDTextFillWhite", 1, pngOfPixels(8, 8)}});
    auto label = theme->color(LDThemeColor::labelColor);
    ASSERT_TRUE(label && label->patternImage());
    EXPECT_EQ(theme->color(LDThemeColor::labelColor), label);
    EXPECT_EQ(theme->color(LDThemeColor::highlightedButtonTitleColor), label) << "an alias answers the same object";
    EXPECT_EQ(theme->color(LDThemeColor::leaderboardLabelColor), label);

    theme->clearResourceCache();
    auto again = theme->color(LDThemeColor::labelColor);
    ASSERT_TRUE(again);
    EXPECT_NE(again, label);
    EXPECT_EQ(again->patternImage()->size(), label->patternImage()->size());
}

TEST_F(LDUIThemeTest, PlainColoursHaveTheirComponents) {
    auto theme = themeWith({});
    auto emboss = theme->color(LDThemeColor::buttonTitleEmbossColor)->dwColor();
    EXPECT_EQ(static_cast<float>(emboss.red), 238.0f / 255.0f);
    EXPECT_EQ(static_cast<float>(emboss.green), 246.0f / 255.0f);
    EXPECT_EQ(static_cast<float>(emboss.blue), 119.0f / 255.0f);
    EXPECT_EQ(static_cast<float>(emboss.alpha), 0.7f);
    auto focus = theme->color(LDThemeColor::focusButtonTextColor)->dwColor();
    EXPECT_EQ(static_cast<float>(focus.green), 0.29f);
    EXPECT_EQ(theme->color(LDThemeColor::shadowColor)->dwColor(), DwColor::grey(0, 0.25f));
    EXPECT_NE(theme->color(LDThemeColor::infoTextColor), theme->color(LDThemeColor::infoTextColor))
        << "plain colours are made anew";
}

TEST_F(LDUIThemeTest, FontsTakeTheirFaceAndSize) {
    auto theme = themeWith({});
    auto title = theme->font(LDThemeFont::boldTitleFont, 40);
    ASSERT_TRUE(title);
    EXPECT_EQ(title->pointSize(), 17) << "a fixed size wins over the argument";
    auto rank = theme->font(LDThemeFont::leaderboardRankFontOfSize, 21);
    ASSERT_TRUE(rank);
    EXPECT_EQ(rank->pointSize(), 21);
    EXPECT_EQ(rank->fontName(), title->fontName());
    EXPECT_TRUE(theme->font(LDThemeFont::boldInfoFont));
    EXPECT_FALSE(theme->font(LDThemeFont::gameHeaderFontOfSize, 20)) << "the display face is not registered";
}

TEST_F(LDUIThemeTest, ImageOperationsAskTheAtlasForTheirNames) {
    struct Case {
        const char* what;
        std::function<void(LDUITheme&)> call;
        Names handset;
        Names tablet;
    } cases[] = {
        {"background portrait",
         [](LDUITheme& t) { t.backgroundImageForOrientation(2); },
         {"LDBackgroundPortrait"},
         {"LDBackgroundTiled"}},
        {"background landscape",
         [](LDUITheme& t) { t.backgroundImageForOrientation(3); },
         {"LDBackgroundLandscape"},
         {"LDBackgroundTiled"}},
        {"background of no orientation",
         [](LDUITheme& t) { t.backgroundImageForOrientation(0); },
         {},
         {"LDBackgroundTiled"}},
        {"selected landscape",
         [](LDUITheme& t) { t.selectedBackgroundImageForOrientation(4); },
         {"LDBackgroundLandscapeSelected"},
         {"LDBackgroundSelectedTiled"}},
        {"text field locations",
         [](LDUITheme& t) {
             for (int location : {0, 1, 2, 3, 4, 9})
                 t.textFieldBackgroundImageWithSectionLocation(location);
         },
         {"LDTextFieldRounded", "LDTextFieldSquare", "LDTextFieldTopRounded", "LDTextFieldBottomRounded",
          "LDTextFieldRounded", "LDTextFieldRounded"},
         {"LDTextFieldRounded", "LDTextFieldSquare", "LDTextFieldTopRounded", "LDTextFieldBottomRounded",
          "LDTextFieldRounded", "LDTextFieldRounded"}},
        {"header text field middle",
         [](LDUITheme& t) { t.headerTextFieldBackgroundImageWithSectionLocation(1); },
         {"LDTextFieldOnHeaderSquare"},
         {"LDTextFieldOnHeaderSquare"}},
        {"navbar portrait",
         [](LDUITheme& t) { t.image(LDThemeImage::navbarPortraitImage); },
         {"LDNavbarPortrait"},
         {"LDNavbarLandscape"}},
        {"tab bar landscape is the portrait art",
         [](LDUITheme& t) { t.image(LDThemeImage::tabbarLandscapeImage); },
         {"LDTabbarPortrait"},
         {"LDTabbarPortrait"}},
        {"glow widths",
         [](LDUITheme& t) {
             t.headerBackgroundWithGlowForWidth(320);
             t.headerBackgroundWithGlowForWidth(321);
         },
         {"LDHeaderBackgroundGlowWidth320", "LDHeaderBackgroundGlowWidth320"},
         {"LDHeaderBackgroundGlowWidth320", "LDHeaderBackgroundGlowWidth1024"}},
        {"bars: disabled and combined states have no art",
         [](LDUITheme& t) {
             for (unsigned state : {0u, 1u, 2u, 4u, 5u})
                 t.segmentedControlBackgroundForControlStateBarMetrics(state, SysBarMetrics::landscapePhone);
             t.navbarButtonForControlStateBarMetrics(SysControlStateSelected, SysBarMetrics::defaultMetrics);
         },
         {"LDSegmentedControlBackgroundNormalLandscape", "LDSegmentedControlBackgroundHighlightedLandscape",
          "LDSegmentedControlBackgroundSelectedLandscape"},
         {"LDSegmentedControlBackgroundNormalLandscape", "LDSegmentedControlBackgroundHighlightedLandscape",
          "LDSegmentedControlBackgroundSelectedLandscape"}},
        {"tokens",
         [](LDUITheme& t) {
             for (int type : {0, 2, 3, 4, 7})
                 t.smallTokenBackgroundForType(type);
         },
         {"LDToken", "LDTokenLeaderboardSmall", "LDTokenAchievementsSmall", "LDTokenRecentlyPlayedSmall", "LDToken"},
         {"LDToken", "LDTokenLeaderboardSmall", "LDTokenAchievementsSmall", "LDTokenRecentlyPlayedSmall", "LDToken"}},
        {"compare header pieces",
         [](LDUITheme& t) {
             for (int piece : {-1, 0, 4, 5})
                 t.compareHeaderPiece(piece);
         },
         {"LDCompareHeaderBorder", "LDCompareHeaderGold"},
         {"LDCompareHeaderBorder", "LDCompareHeaderGold"}},
        {"pairs",
         [](LDUITheme& t) {
             t.image(LDThemeImagePair::buttonImageSelected, true);
             t.image(LDThemeImagePair::compareSplitterForHeader, false);
         },
         {"LDRibbonButtonSelected", "LDCompareSplitterGreen"},
         {"LDRibbonButtonSelected", "LDCompareSplitterGreen"}},
        {"rotated icon art by idiom",
         [](LDUITheme& t) {
             t.gameDetailRotatedIconMaskForUserInterfaceIdiom(1);
             t.gameDetailRotatedIconEffectsForUserInterfaceIdiom(0);
         },
         {"LDGameDetailGameIconMask", "LDRotatedIconEffects"},
         {"LDGameDetailGameIconMask", "LDRotatedIconEffects"}},
        {"names that stay as spelt",
         [](LDUITheme& t) {
             t.image(LDThemeImage::achievementsTokenLocalPlayer);
             t.image(LDThemeImage::friendPickerSelectedCheckbox);
         },
         {"LDTokenCompareHeadertBlue", "LDchecked"},
         {"LDTokenCompareHeadertBlue", "LDchecked"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(namesAskedBy(c.call), c.handset) << c.what;
        ScreenAs tablet(1, SysUserInterfaceIdiom::pad);
        EXPECT_EQ(namesAskedBy(c.call), c.tablet) << c.what << " (tablet)";
    }
}

TEST_F(LDUIThemeTest, ShapesGiveTheirCaps) {
    std::string png = pngOfPixels(60, 40);
    auto theme = themeWith({{"LDNavbarBackButtonNormal", 1, png},
                            {"LDNavbarBackButtonNormalLandscape", 1, png},
                            {"LDRibbonButton", 1, png},
                            {"LDTextFieldRounded", 1, png},
                            {"LDCellBorderTexture", 1, png}});
    auto back = theme->navbarBackButtonForControlStateBarMetrics(0, SysBarMetrics::defaultMetrics);
    auto backLandscape = theme->navbarBackButtonForControlStateBarMetrics(0, SysBarMetrics::landscapePhone);
    ASSERT_TRUE(back && backLandscape);
    EXPECT_EQ(back->leftCapWidth(), 12);
    EXPECT_EQ(backLandscape->leftCapWidth(), 10);
    EXPECT_EQ(back->resizingMode(), SysImage::ResizingMode::stretch);

    auto ribbon = theme->image(LDThemeImagePair::buttonImageSelected, false);
    ASSERT_TRUE(ribbon);
    EXPECT_EQ(ribbon->capInsets(), (DwEdgeInsets{0, 36, 0, 36}));
    EXPECT_EQ(ribbon->resizingMode(), SysImage::ResizingMode::tile);

    auto field = theme->textFieldBackgroundImageWithHeight(99);
    ASSERT_TRUE(field);
    EXPECT_EQ(field->leftCapWidth(), 4);
    EXPECT_EQ(field->topCapHeight(), 18);

    auto fill = theme->image(LDThemeImage::tableCellBorderFill);
    ASSERT_TRUE(fill);
    EXPECT_EQ(fill->capInsets(), DwEdgeInsets{});
    EXPECT_EQ(fill->resizingMode(), SysImage::ResizingMode::tile);
    EXPECT_FALSE(theme->image(LDThemeImage::headerWoodenFrameLeft)) << "a shape of nothing stays nothing";
}

TEST_F(LDUIThemeTest, MetricsAndBorderInsets) {
    auto theme = themeWith({});
    EXPECT_EQ(theme->tableCellBackgroundBorderInsetsForSectionLocation(0), (DwEdgeInsets{-2, 0, -2, 0}));
    EXPECT_EQ(theme->tableCellBackgroundBorderInsetsForSectionLocation(1), (DwEdgeInsets{-2, 0, -2, 0}));
    EXPECT_EQ(theme->tableCellBackgroundBorderInsetsForSectionLocation(2), (DwEdgeInsets{0, 0, -2, 0}));
    EXPECT_EQ(theme->tableCellBackgroundBorderInsetsForSectionLocation(3), (DwEdgeInsets{-2, 0, 0, 0}));
    EXPECT_EQ(theme->tableCellBackgroundBorderInsetsForSectionLocation(4), DwEdgeInsets{});
    EXPECT_EQ(theme->formSheetSize(), (DwSize{420, 518}));
    EXPECT_EQ(theme->modalTableViewMargin(), 9);
    {
        ScreenAs tablet(1, SysUserInterfaceIdiom::pad);
        EXPECT_EQ(theme->modalTableViewMargin(), 30);
    }

    std::set<double> offsets;
    for (unsigned row = 0; row < 80; ++row) {
        DwEdgeInsets insets = theme->tokenInsetsForRow(row);
        EXPECT_EQ(insets.top, 2);
        EXPECT_EQ(insets.bottom, -2);
        EXPECT_EQ(insets.right, -insets.left);
        EXPECT_LE(std::abs(insets.left), 4);
        EXPECT_EQ(insets, theme->tokenInsetsForRow(row + 40));
        offsets.insert(insets.left);
    }
    EXPECT_GT(offsets.size(), 1u) << "rows are jittered";
}

TEST_F(LDUIThemeTest, ImageKeysCompareBySizeAndLocation) {
    auto key = LDImageKey::imageKeyWithSectionLocationSize(2, {3, 4});
    EXPECT_EQ(key->hash(), 14u);
    EXPECT_TRUE(key->isEqual(*LDImageKey::imageKeyWithSectionLocationSize(2, {3, 4})));
    auto turned = LDImageKey::imageKeyWithSectionLocationSize(2, {4, 3});
    EXPECT_FALSE(key->isEqual(*turned));
    EXPECT_EQ(turned->hash(), key->hash());
    EXPECT_FALSE(key->isEqual(*make<SysObject>()));
    EXPECT_EQ(LDImageKey::imageKeyWithSectionLocation(3)->size(), DwSize{});
    EXPECT_NE(key->description().find("size:(3.000000,4.000000) sectionLocation:2"), std::string::npos);
}

TEST_F(LDUIThemeTest, SourcesAreSharedBrushesAreNew) {
    auto theme = themeWith({});
    EXPECT_NE(theme->gameListIconBrush(), theme->gameListIconBrush());
    auto source = theme->imageSource(LDThemeImageSource::gameListIconSource);
    EXPECT_EQ(theme->imageSource(LDThemeImageSource::gameListIconSource), source);
    EXPECT_EQ(source->name(), "gameListIcon");
    EXPECT_EQ(theme->imageSource(LDThemeImageSource::gameDetailIconSource)->name(), "gameDetail");
    EXPECT_EQ(theme->imageSource(LDThemeImageSource::gameDetailHorizontallyFlippedIconSource)->name(),
              "gameDetailFlipped")
        << "the flipped icons are filed apart";
    theme->clearResourceCache();
    EXPECT_NE(theme->imageSource(LDThemeImageSource::gameListIconSource), source);
}

} // namespace
