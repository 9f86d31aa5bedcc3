#pragma once

#include "ludora/host/base/SysCache.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/host/text/SysFont.h"
#include "ludora/host/ui/SysControlState.h"
#include "ludora/look/theme/LDImageAtlas.h"
#include "ludora/look/theme/LDThemeVocabulary.h"

#include <cstdint>

namespace ludora {

class LDAchievementIconBrush;
class LDBrush;
class LDAchievementProgressBrush;
class LDGameListIconBrush;
class LDImageSource;
class LDLeaderboardCategoryIconBrush;
class LDPhotoBrush;

/// The one place from which the library's screens take their look: colours, fonts, the atlas's pictures
/// and their caps, a few shared metrics, brushes and the shared image sources. One theme is shared by the
/// process (`sharedTheme`); its art is read from the atlas "Ludora" of the library's bundle, chosen for the
/// main screen's scale and device once, when the theme is made.
///
/// Pattern colours and image sources are kept in the theme's memory cache and answered again until
/// `clearResourceCache`; plain colours, fonts, shaped pictures and brushes are made anew on each call.
/// Any thread may ask.
class LDUITheme : public SysObject {
public:
    /// A theme of its own with a new atlas; screens use `sharedTheme`.
    LDUITheme();
    /// A theme over a given atlas (a test's, or another device's).
    explicit LDUITheme(Ref<LDImageAtlas> atlas);

    static Ref<LDUITheme> sharedTheme();
    /// The shared theme, whatever the game.
    static Ref<LDUITheme> themeForGame(const Ref<SysObject>& game) { return sharedTheme(); }

    /// Sets the class-wide looks of tab bars and their items, and of the navigation bars inside the
    /// library's navigation controllers (`LDNavigationControllerAppearance`), from the theme's art.
    void applyStartupTheme() const;
    /// The start-up looks, and those of bar buttons and segmented controls inside the library's
    /// navigation controllers and of the library's search bars. Once a process: later calls do nothing.
    void applyTheme() const;

    /// Empties the theme's cache, the atlas's pictures and the image sources' shared memory cache. Files
    /// of the image sources stay on disk.
    void clearResourceCache();

    /// The atlas's picture of that name (with its fallback to loose files).
    Ref<SysImage> imageNamed(const std::string& name) const;

    // Colours and fonts.
    Ref<SysColor> color(LDThemeColor color) const;
    /// The face of `font` at `size` for the faces whose size the caller gives; the others keep their own
    /// size. Null for a face the host does not know (the display face before it is registered).
    Ref<SysFont> font(LDThemeFont font, double size = 0) const;

    // Pictures without an argument, and the families of two pictures.
    Ref<SysImage> image(LDThemeImage image) const;
    /// The picture for the selected or active state (`on`) or the other one.
    Ref<SysImage> image(LDThemeImagePair pair, bool on) const;

    Ref<SysImage> backgroundImage() const;
    /// Orientation 1 to 4 (the tablet has one ground for all); null for any other on a handset.
    Ref<SysImage> backgroundImageForOrientation(int orientation) const;
    Ref<SysImage> selectedBackgroundImageForOrientation(int orientation) const;
    /// The height is not used.
    Ref<SysImage> textFieldBackgroundImageWithHeight(double height) const;
    Ref<SysImage> textFieldBackgroundImageWithSectionLocation(int sectionLocation) const;
    Ref<SysImage> headerTextFieldBackgroundImageWithSectionLocation(int sectionLocation) const;
    /// Negative toward each neighbour of the row in its group, so that borders overlap by 2 points.
    DwEdgeInsets tableCellBackgroundBorderInsetsForSectionLocation(int sectionLocation) const;
    Ref<SysImage> headerBackgroundNarrowWithGlow() const;
    Ref<SysImage> headerBackgroundWideWithGlow() const;
    /// The wide glow only on a tablet and for a width above 320.
    Ref<SysImage> headerBackgroundWithGlowForWidth(double width) const;
    /// Location 2 (top) or 3 (bottom); null for any other.
    Ref<SysImage> welcomeBannerImageForLocation(int sectionLocation) const;
    Ref<SysImage> welcomeBannerTextImageForLocation(int sectionLocation) const;

    // Bar art: normal and highlighted states (and selected, for the segmented control); null for any other.
    Ref<SysImage> navbarButtonForControlStateBarMetrics(unsigned state, SysBarMetrics metrics) const;
    Ref<SysImage> navbarBackButtonForControlStateBarMetrics(unsigned state, SysBarMetrics metrics) const;
    Ref<SysImage> navbarFocusButtonForControlStateBarMetrics(unsigned state, SysBarMetrics metrics) const;
    Ref<SysImage> segmentedControlBackgroundForControlStateBarMetrics(unsigned state, SysBarMetrics metrics) const;
    Ref<SysImage> segmentedControlDividerForControlStateBarMetrics(unsigned state, SysBarMetrics metrics) const;

    /// Type 2 leaderboard, 3 achievements, 4 recently played; any other the plain token.
    Ref<SysImage> tokenBackgroundForType(int type) const;
    Ref<SysImage> smallTokenBackgroundForType(int type) const;
    /// Pieces 0 to 4; null for any other.
    Ref<SysImage> compareHeaderPiece(int piece) const;
    Ref<SysImage> gameDetailRotatedIconMaskForUserInterfaceIdiom(int idiom) const;
    Ref<SysImage> gameDetailRotatedIconEffectsForUserInterfaceIdiom(int idiom) const;

    /// Moves a row's token down by 2 points and sideways by up to 4, the same for a row all process long.
    DwEdgeInsets tokenInsetsForRow(unsigned row) const;
    DwSize formSheetSize() const { return {420, 518}; }
    double modalTableViewMargin() const;

    // Brushes, new on each call.
    Ref<LDGameListIconBrush> gameListIconBrush() const;
    Ref<LDGameListIconBrush> gameListIconBrushWithShine() const;
    Ref<LDAchievementProgressBrush> achievementProgressBrush() const;
    Ref<LDAchievementProgressBrush> achievementProgressBrushPad() const;
    Ref<LDAchievementIconBrush> achievementIconBrush() const;
    Ref<LDAchievementIconBrush> achievementIconBrushPad() const;
    Ref<LDLeaderboardCategoryIconBrush> leaderboardCategoryIconBrush() const;

    /// The shared source, made on first use and kept in the theme's cache.
    Ref<LDImageSource> imageSource(LDThemeImageSource source) const;

    const Ref<SysCache>& resourceCache() const { return _resourceCache; }
    const Ref<LDImageAtlas>& imageAtlas() const { return _imageAtlas; }

private:
    Ref<SysImage> shaped(const char* atlasName, const LDThemeShape& shape) const;
    Ref<LDPhotoBrush> photoBrush(LDThemeImageSource source) const;
    Ref<LDBrush> brushForSource(LDThemeImageSource source) const;

    Ref<SysCache> _resourceCache;
    Ref<LDImageAtlas> _imageAtlas;
};

} // namespace ludora
