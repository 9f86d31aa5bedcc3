/*
 * Names the theme's colours, fonts and pictures as enumerators and declares the records that
 * describe them. For colours, fonts, pictures and picture pairs, a lookup function leads from the
 * enumerator to its record, which repeats the enumerator, gives the operation's spelling and then
 * says what the thing is made of. The theme's enumerations end in `count`, which gives their
 * length and is not a name to look up. Picture records share LDThemeShape, which says how a
 * picture may grow.
 */
#pragma once

// The theme's vocabulary as tables: each colour, font and picture that the theme answers by name, with
// what it is made of. The enumerators are spelt as the theme's operations are.

#include "ludora/host/draw/DwGeometry.h"

#include <cstddef>

namespace ludora {

// The values run from 0 without gaps. A colour inserted in the middle renumbers those after it, so
// anything ordered by these values has to change in step.
enum class LDThemeColor {
    labelColor,
    buttonTitleColor,
    headerButtonTitleColor,
    buttonTitleEmbossColor,
    highlightedButtonTitleColor,
    secondaryLabelColor,
    lowContrastSecondaryLabelColor,
    welcomeBannerTextColor,
    textFieldSelectionColor,
    textFieldInsertionPointColor,
    secondaryButtonTitleColor,
    tableSectionHeaderColor,
    infoTextColor,
    darkerInfoTextColor,
    highlightedInfoTextColor,
    focusButtonTextColor,
    typedTextColor,
    placeholderTextColor,
    headerPlaceholderTextColor,
    embossColor,
    headerEmbossColor,
    highlightedEmbossColor,
    shadowColor,
    tableCellSeparatorColor,
    activeSegmentedControlLabelColor,
    inactiveSegmentedControlLabelColor,
    playerHeaderColor,
    playerHeaderShadowColor,
    playerHeaderEmbossColor,
    leaderboardRankColor,
    leaderboardLabelColor,
    leaderboardDetailColor,
    leaderboardScoreColor,
    uninviteNowButtonTitleColor,
    uninviteNowButtonTitleHighlightColor,
    ribbonSegmentedControlSelectedTextColor,
    headerSegmentedControlSelectedTextColor,
    tableCellBorderColor,
    tableCellBorderShadowColor,
    // Must stay last: as no enumerator sets a value by hand, it equals the number of colours. The
    // same holds for the `count` of the other enumerations.
    count
};

// Whether a font needs a size from the caller is told by its entry, where a size of 0 means that
// it does, and not by the enumerator itself.
enum class LDThemeFont {
    welcomeBannerFontOfSize,
    playerHeaderFontOfSize,
    gameHeaderFontOfSize,
    playerStatsFontOfSize,
    headerBodyFontOfSize,
    boldHeaderBodyFontOfSize,
    headerStatusFontOfSize,
    headerOnHeaderStatusFontOfSize,
    headerLabelFontOfSize,
    boldHeaderLabelFontOfSize,
    matchmakerButtonFontOfSize,
    leaderboardRankFontOfSize,
    leaderboardLabelFontOfSize,
    leaderboardDetailFontOfSize,
    leaderboardScoreFontOfSize,
    gameCompareFontOfSize,
    gameCompareBoldFontOfSize,
    gameCompareDetailFontOfSize,
    gameCompareDetailBoldFontOfSize,
    headlineFont,
    titleFont,
    boldTitleFont,
    smallTitleFont,
    boldSmallTitleFont,
    boldSmallButtonTitleFont,
    infoFont,
    boldInfoFont,
    typedTextFont,
    inviteButtonFont,
    ribbonSegmentedControlFont,
    headerSegmentedControlFont,
    count
};

/// The pictures that take no argument.
enum class LDThemeImage {
    // Some of these pictures differ on the tablet; the enumerator stays the same and the entry's
    // padAtlasName carries the difference.
    darkBackgroundImageTiled,
    selectedDarkBackgroundImageTiled,
    textFieldClearButtonImage,
    textFieldSelectionDragDotImage,
    tableCellBorderFill,
    sectionHeaderOrnamentLeft,
    sectionHeaderOrnamentRight,
    sectionHeaderDisclosureTriangle,
    friendsLabelLargeBackgroundImage,
    gamesLabelLargeBackgroundImage,
    achievementsLabelLargeBackgroundImage,
    friendsLabelBackgroundImage,
    gamesLabelBackgroundImage,
    achievementsLabelBackgroundImage,
    ratingStarsBackgroundImage,
    ratingStarsForegroundImage,
    ratingStarsBackgroundOnHeaderImage,
    ratingStarsForegroundOnHeaderImage,
    ratingStarsLargeBackgroundOnHeaderImage,
    ratingStarsLargeForegroundOnHeaderImage,
    multiplayerBadgeImage,
    interactiveRatingStarsForeground,
    interactiveRatingStarsBackground,
    inviteButtonImage,
    inviteButtonPressedImage,
    removeButtonImage,
    removeButtonPressedImage,
    uninviteNowButtonImage,
    segmentedControlHeaderBackground,
    segmentedControlHeaderBackgroundSelected,
    segmentedControlRibbonBackground,
    segmentedControlRibbonBackgroundSelected,
    segmentedControlRibbonDivider,
    segmentedControlRibbonLargeFeltBackground,
    segmentedControlRibbonLargeFeltMask,
    segmentedControlRibbonLargeWoodBackground,
    segmentedControlRibbonLargeWoodMask,
    segmentedControlRibbonLargeWoodOverlay,
    segmentedControlRibbonLargeBackgroundSelected,
    segmentedControlRibbonLargeDivider,
    horizontalSeparatorImage,
    tableCellDisclosureIndicatorImage,
    redPuckForCompareHeader,
    bluePuckForCompareHeader,
    listIconMaskImage,
    listIconShadowImage,
    listIconShineImage,
    headerBackground,
    headerWoodenBottomBar,
    headerWoodenFrameNarrow,
    headerWoodenFrameCenter,
    headerWoodenFrameLeft,
    headerWoodenFrameRight,
    headerWoodenFrameNarrowMask,
    headerWoodenFrameCenterMask,
    headerWoodenFrameLeftMask,
    headerWoodenFrameRightMask,
    eventBackgroundImage,
    welcomeSubviewMask,
    welcomeSubviewOutlineImage,
    playerHeaderOutlineImage,
    gameDetailSectionTitleBackgroundImage,
    eventIconImage,
    toolbarBackgroundImage,
    searchbarBezelImage,
    navbarPortraitImage,
    navbarLandscapeImage,
    navbarShadowImage,
    achievementsNotStartedIcon,
    achievementsDefaultIcon,
    achievementsNotStartedIconSlatea,
    achievementsCompareCellSeparator,
    achievementsCompareCellShortSeparator,
    achievementsCompareCheckMark,
    achievementsTokenLocalPlayer,
    achievementsTokenFriendPlayer,
    formSheetFrameBottom,
    formSheetFrameRight,
    formSheetFrameLeft,
    formSheetFrameShadow,
    formSheetNavbarBackground,
    tabbarPortraitImage,
    tabbarLandscapeImage,
    tabbarShadowImage,
    tabbarActiveTabImage,
    verticalLineImage,
    showMoreCellBackgroundFill,
    leaderboardCellBackgroundBlackFill,
    leaderboardCellBackgroundRedFill,
    leaderboardCellBackgroundGreenFill,
    tableSectionCapCellBackgroundFill,
    emptyFriendsListImage,
    emptyGamesListImage,
    emptyFriendRequestsImage,
    defaultPlayerPhoto,
    friendPickerUnselectedCheckbox,
    friendPickerSelectedCheckbox,
    welcomeScreenIcon,
    welcomeScreenTopSquare,
    welcomeScreenBottomSquare,
    welcomeScreenLeftSquare,
    welcomeScreenRightSquare,
    matchmakerAppOutline,
    count
};

/// The families of two pictures: selected and not, active and not, on a header and not.
enum class LDThemeImagePair {
    // One enumerator covers both pictures of a family; the entry's onAtlasName and offAtlasName
    // tell them apart.
    buttonImageSelected,
    smallButtonImageSelected,
    smallAlternateButtonImageSelected,
    atomBackgroundImageSelected,
    addContactImageSelected,
    tabbarIconFriendsActive,
    tabbarIconGamesActive,
    tabbarIconMeActive,
    tabbarIconRequestsActive,
    compareSplitterForHeader,
    count
};

/// The image sources that the theme shares.
enum class LDThemeImageSource {
    // These have no entry type among the records below, unlike the colours, fonts and pictures.
    gameListIconSource,
    gameListIconSourceWithShine,
    gameDetailIconSource,
    gameDetailHorizontallyFlippedIconSource,
    achievementIconSource,
    achievementIconSourcePad,
    photoDetailSource,
    photoDetailLandscapeSource,
    photoListSource,
    photoLeaderboardSource,
    leaderboardCategoryIconSource,
    count
};

/// How a picture of the atlas is shaped: as it is, stretchable (the column after the left cap and the row
/// after the top cap stretch) or resizable (the centre between the insets tiles).
struct LDThemeShape {
    // `plain` comes first and is the default, so a record that leaves out its shape describes a
    // picture used as it is.
    enum Kind { plain, stretchable, resizable };
    Kind kind = plain;
    DwEdgeInsets caps; ///< stretchable: left and top only

    // Takes left before top but stores top before left: stretch(5, 8) gives the caps {8, 5, 0, 0}.
    // Swapped arguments compile without complaint and stretch the wrong column and row.
    static constexpr LDThemeShape stretch(double left, double top) { return {stretchable, {top, left, 0, 0}}; }
    // The order here is that of the insets themselves: top, left, bottom, right.
    static constexpr LDThemeShape resize(double top, double left, double bottom, double right) {
        return {resizable, {top, left, bottom, right}};
    }
};

// One flat record serves all five kinds, and `kind` says which of the later fields count:
// atlasName for a pattern, aliasOf for an alias, the components for the others. Read `kind` before
// any of them.
struct LDThemeColorEntry {
    enum Kind { pattern, rgb255, rgb, white, alias };
    LDThemeColor color;
    // A bare pointer that the record does not own, like the other strings in these records, so the
    // text must live as long as the record; string literals do.
    const char* operation; ///< also the theme cache's key of a pattern
    Kind kind;
    const char* atlasName; ///< of a pattern
    float red, green, blue, alpha;
    // A row that leaves this out holds value 0, which is labelColor and looks like a real answer.
    // It means something only when `kind` is alias.
    LDThemeColor aliasOf;
};

// A font is a face and a size; there is no separate weight, so a bold font is told by its face
// alone.
struct LDThemeFontEntry {
    LDThemeFont font;
    const char* operation;
    const char* face; ///< ".System" and ".System-Bold" are the system faces
    double size;      ///< 0: the caller gives it
};

struct LDThemeImageEntry {
    LDThemeImage image;
    const char* operation;
    const char* atlasName;
    // Stands between atlasName and shape, so a row written in field order has to fill it in before
    // it can give a shape, even when the tablet has no picture of its own.
    const char* padAtlasName; ///< the tablet's, when it differs
    LDThemeShape shape;
};

// Both pictures share the one shape, so its caps have to suit the two of them. There is no tablet
// name here, so a pair has the same two atlas names on each device.
struct LDThemeImagePairEntry {
    LDThemeImagePair pair;
    const char* operation;
    const char* onAtlasName;
    const char* offAtlasName;
    LDThemeShape shape;
};

// These four answer by reference and so have no way to report a missing entry: each enumerator
// before `count` needs its row, and `count` itself must not be passed. A new name therefore means
// a new enumerator and a new row together.
const LDThemeColorEntry& LDThemeColorEntryFor(LDThemeColor color);
const LDThemeFontEntry& LDThemeFontEntryFor(LDThemeFont font);
const LDThemeImageEntry& LDThemeImageEntryFor(LDThemeImage image);
const LDThemeImagePairEntry& LDThemeImagePairEntryFor(LDThemeImagePair pair);

} // namespace ludora
