#include "ludora/look/theme/LDUITheme.h"

#include "ludora/host/device/SysScreen.h"
#include "ludora/look/brushes/LDAchievementIconBrush.h"
#include "ludora/look/brushes/LDAchievementProgressBrush.h"
#include "ludora/look/brushes/LDGameListIconBrush.h"
#include "ludora/look/brushes/LDLeaderboardCategoryIconBrush.h"
#include "ludora/look/brushes/LDPhotoBrush.h"
#include "ludora/look/brushes/LDRotatedGameIconBrush.h"
#include "ludora/look/images/LDImageSource.h"

namespace ludora {

namespace {

using Source = LDThemeImageSource;

struct SourceEntry {
    Source source;
    const char* key; ///< the theme cache's key, the operation's name
    const char* cacheName;
    const char* defaultImage;
    bool renderDefaultImage;
};

// The flipped detail icon keeps its renderings apart from the plain one's, in memory and on disk.
constexpr SourceEntry kSources[] = {
    {Source::gameListIconSource, "gameListIconSource", "gameListIcon", "LDDefaultGameIcon", false},
    {Source::gameListIconSourceWithShine, "gameListIconSourceWithShine", "gameListIconWithShine", nullptr, false},
    {Source::gameDetailIconSource, "gameDetailIconSource", "gameDetail", nullptr, false},
    {Source::gameDetailHorizontallyFlippedIconSource, "gameDetailHorizontallyFlippedIconSource", "gameDetailFlipped",
     nullptr, false},
    {Source::achievementIconSource, "achievementIconSource", "achievementIcon", "LDAchievementDefaultIcon", false},
    {Source::achievementIconSourcePad, "achievementIconSourcePad", "achievementIconPad",
     "LDAchievementDefaultIconSlatea", false},
    {Source::photoDetailSource, "photoDetailSource", "detailPhoto", "LDPhotoDetail", false},
    {Source::photoDetailLandscapeSource, "photoDetailLandscapeSource", "detailPhotoLandscape", "LDPhotoDetailLandscape",
     false},
    {Source::photoListSource, "photoListSource", "listPhoto", "LDPhotoDefault", true},
    {Source::photoLeaderboardSource, "photoLeaderboardSource", "leaderboardPhoto", "LDPhotoLeaderboard", false},
    {Source::leaderboardCategoryIconSource, "leaderboardCategoryIconSource", "leaderboardCategoryIcon",
     "LDTokenLeaderboard", false},
};

static_assert(std::size(kSources) == static_cast<std::size_t>(Source::count));

} // namespace

Ref<LDGameListIconBrush> LDUITheme::gameListIconBrush() const {
    auto brush = make<LDGameListIconBrush>();
    brush->setTheme(std::const_pointer_cast<LDUITheme>(self<LDUITheme>()));
    brush->setMaskImage(_imageAtlas->imageNamed("LDListIconMask"));
    brush->setShadowImage(_imageAtlas->imageNamed("LDListIconShadow"));
    return brush;
}

Ref<LDGameListIconBrush> LDUITheme::gameListIconBrushWithShine() const {
    auto brush = gameListIconBrush();
    brush->setShineImage(_imageAtlas->imageNamed("LDListIconShine"));
    return brush;
}

Ref<LDAchievementProgressBrush> LDUITheme::achievementProgressBrush() const {
    auto brush = make<LDAchievementProgressBrush>();
    brush->setTheme(std::const_pointer_cast<LDUITheme>(self<LDUITheme>()));
    brush->setProgressTrack(_imageAtlas->imageNamed("LDAchievementProgressTrack"));
    brush->setProgressBar(_imageAtlas->imageNamed("LDAchievementProgress"));
    return brush;
}

Ref<LDAchievementProgressBrush> LDUITheme::achievementProgressBrushPad() const {
    auto brush = make<LDAchievementProgressBrush>();
    brush->setTheme(std::const_pointer_cast<LDUITheme>(self<LDUITheme>()));
    brush->setProgressTrack(_imageAtlas->imageNamed("LDAchievementProgressTrackSlatea"));
    brush->setProgressBar(_imageAtlas->imageNamed("LDAchievementProgressSlatea"));
    return brush;
}

Ref<LDAchievementIconBrush> LDUITheme::achievementIconBrush() const {
    auto brush = make<LDAchievementIconBrush>();
    brush->setTheme(std::const_pointer_cast<LDUITheme>(self<LDUITheme>()));
    brush->setMaskImage(_imageAtlas->imageNamed("LDTokenMask"));
    brush->setBackgroundImage(_imageAtlas->imageNamed("LDToken"));
    brush->setOverlayImage(_imageAtlas->imageNamed("LDTokenEffects"));
    double bottom = brush->maskImage() && brush->maskImage()->scale() == 2 ? 2.5 : 3;
    brush->setMaskInsets({8, 5, bottom, 5});
    return brush;
}

Ref<LDAchievementIconBrush> LDUITheme::achievementIconBrushPad() const {
    auto brush = make<LDAchievementIconBrush>();
    brush->setTheme(std::const_pointer_cast<LDUITheme>(self<LDUITheme>()));
    brush->setMaskImage(_imageAtlas->imageNamed("LDTokenMaskSlatea"));
    brush->setBackgroundImage(_imageAtlas->imageNamed("LDTokenSlatea"));
    brush->setOverlayImage(_imageAtlas->imageNamed("LDTokenEffectsSlatea"));
    brush->setMaskInsets({9, 5, 2, 5});
    return brush;
}

Ref<LDLeaderboardCategoryIconBrush> LDUITheme::leaderboardCategoryIconBrush() const {
    auto brush = make<LDLeaderboardCategoryIconBrush>();
    brush->setTheme(std::const_pointer_cast<LDUITheme>(self<LDUITheme>()));
    brush->setMaskImage(_imageAtlas->imageNamed("LDTokenMaskCustom"));
    brush->setBackgroundImage(_imageAtlas->imageNamed("LDTokenLeaderboardCustom"));
    brush->setOverlayImage(_imageAtlas->imageNamed("LDTokenEffectsCustom"));
    brush->setImageRect({7, 10, 38, 38});
    return brush;
}

Ref<LDPhotoBrush> LDUITheme::photoBrush(LDThemeImageSource source) const {
    auto brush = make<LDPhotoBrush>();
    brush->setTheme(std::const_pointer_cast<LDUITheme>(self<LDUITheme>()));
    switch (source) {
    case Source::photoDetailSource:
        brush->setOverlayImage(_imageAtlas->imageNamed("LDPhotoFrameDetail"));
        brush->setRotation(-0.10471976);
        if (SysScreen::isPad())
            brush->setEdgeInsets({36, 19, 17, 20});
        else if (SysScreen::mainScreenScale() > 1)
            brush->setEdgeInsets({26, 13, 10, 12});
        else
            brush->setEdgeInsets({26, 14, 12, 13});
        break;
    case Source::photoDetailLandscapeSource:
        brush->setOverlayImage(_imageAtlas->imageNamed("LDPhotoFrameDetailLandscape"));
        brush->setRotation(-0.10471976);
        brush->setEdgeInsets({40, 21, 19, 22});
        break;
    case Source::photoListSource: {
        brush->setOverlayImage(_imageAtlas->imageNamed("LDPhotoFrameRot0"));
        bool sharp = brush->overlayImage() && brush->overlayImage()->scale() > 1;
        brush->setContentRect(sharp ? DwRect{6.5, 11, 38, 38} : DwRect{7, 12, 38, 38});
        break;
    }
    default:
        brush->setOverlayImage(_imageAtlas->imageNamed("LDPhotoFrameLeaderboard"));
        brush->setEdgeInsets({10, 7, 6, 6});
        break;
    }
    return brush;
}

Ref<LDBrush> LDUITheme::brushForSource(LDThemeImageSource source) const {
    switch (source) {
    case Source::gameListIconSource:
        return gameListIconBrush();
    case Source::gameListIconSourceWithShine:
        return gameListIconBrushWithShine();
    case Source::gameDetailIconSource:
        return make<LDRotatedGameDetailIconBrush>();
    case Source::gameDetailHorizontallyFlippedIconSource: {
        auto brush = make<LDRotatedGameDetailIconBrush>();
        brush->setHorizontalFlip(true);
        return brush;
    }
    case Source::achievementIconSource:
        return achievementIconBrush();
    case Source::achievementIconSourcePad:
        return achievementIconBrushPad();
    case Source::leaderboardCategoryIconSource:
        return leaderboardCategoryIconBrush();
    default:
        return photoBrush(source);
    }
}

Ref<LDImageSource> LDUITheme::imageSource(LDThemeImageSource which) const {
    const SourceEntry& entry = kSources[static_cast<std::size_t>(which)];
    if (auto kept = _resourceCache->objectForKey<LDImageSource>(entry.key))
        return kept;
    auto source = make<LDImageSource>(entry.cacheName, brushForSource(which));
    if (entry.defaultImage)
        source->setDefaultImage(_imageAtlas->imageNamed(entry.defaultImage));
    source->setShouldRenderDefaultImageWithBrush(entry.renderDefaultImage);
    _resourceCache->setObjectForKey(source, entry.key);
    return source;
}

} // namespace ludora
