#include "ludora/look/theme/LDUITheme.h"

#include "ludora/host/base/SysDate.h"
#include "ludora/host/device/SysScreen.h"

#include <array>
#include <cstdlib>

namespace ludora {

namespace {

using S = LDThemeShape;

/// The art of the bars by control state (normal, highlighted, selected) and bar metrics (default,
/// landscape); null where the bar has none.
struct BarArt {
    const char* names[3][2];
    S shape[2];
};

enum BarKind { navbarButton, navbarBackButton, navbarFocusButton, segmentedBackground, segmentedDivider };

constexpr BarArt kBars[] = {
    {{{"LDNavbarButtonNormal", "LDNavbarButtonMiniNormal"},
      {"LDNavbarButtonPressed", "LDNavbarButtonMiniPressed"},
      {nullptr, nullptr}},
     {S::stretch(6, 0), S::stretch(6, 0)}},
    {{{"LDNavbarBackButtonNormal", "LDNavbarBackButtonNormalLandscape"},
      {"LDNavbarBackButtonPressed", "LDNavbarBackButtonPressedLandscape"},
      {nullptr, nullptr}},
     {S::stretch(12, 0), S::stretch(10, 0)}},
    {{{"LDNavbarFocusButtonNormal", "LDNavbarFocusButtonMiniNormal"},
      {"LDNavbarFocusButtonPressed", "LDNavbarFocusButtonMiniPressed"},
      {nullptr, nullptr}},
     {S::stretch(6, 0), S::stretch(6, 0)}},
    {{{"LDSegmentedControlBackgroundNormalPortrait", "LDSegmentedControlBackgroundNormalLandscape"},
      {"LDSegmentedControlBackgroundHighlightedPortrait", "LDSegmentedControlBackgroundHighlightedLandscape"},
      {"LDSegmentedControlBackgroundSelectedPortrait", "LDSegmentedControlBackgroundSelectedLandscape"}},
     {S::stretch(6, 0), S::stretch(5, 0)}},
    {{{"LDSegmentedControlDividerNormalPortrait", "LDSegmentedControlDividerNormalLandscape"},
      {"LDSegmentedControlDividerHighlightedPortrait", "LDSegmentedControlDividerHighlightedLandscape"},
      {"LDSegmentedControlDividerSelectedPortrait", "LDSegmentedControlDividerSelectedLandscape"}},
     {{}, {}}},
};

/// Index of a state in the bar table; -1 for a state the bars have no art for.
int barStateIndex(unsigned state) {
    switch (state) {
    case SysControlStateNormal:
        return 0;
    case SysControlStateHighlighted:
        return 1;
    case SysControlStateSelected:
        return 2;
    default:
        return -1;
    }
}

struct SectionArt {
    const char* textField;
    const char* headerTextField;
    DwEdgeInsets borderInsets;
};

/// Locations 1 middle, 2 top, 3 bottom, 4 alone; entry 0 serves every other value.
constexpr SectionArt kSections[] = {
    {"LDTextFieldRounded", "LDTextFieldOnHeaderRounded", {-2, 0, -2, 0}},
    {"LDTextFieldSquare", "LDTextFieldOnHeaderSquare", {-2, 0, -2, 0}},
    {"LDTextFieldTopRounded", "LDTextFieldOnHeaderTopRounded", {0, 0, -2, 0}},
    {"LDTextFieldBottomRounded", "LDTextFieldOnHeaderBottomRounded", {-2, 0, 0, 0}},
    {"LDTextFieldRounded", "LDTextFieldOnHeaderRounded", {0, 0, 0, 0}},
};

const SectionArt& sectionArt(int location) {
    return location >= 1 && location <= 4 ? kSections[location] : kSections[0];
}

const char* tokenName(int type, bool small) {
    switch (type) {
    case 4:
        return small ? "LDTokenRecentlyPlayedSmall" : "LDTokenRecentlyPlayed";
    case 3:
        return small ? "LDTokenAchievementsSmall" : "LDTokenAchievements";
    case 2:
        return small ? "LDTokenLeaderboardSmall" : "LDTokenLeaderboard";
    default:
        return "LDToken";
    }
}

/// The sideways jitter of 40 rows, drawn once per process from the standard generator seeded with the time.
const std::array<int, 40>& tokenJitter() {
    static const auto* table = [] {
        auto* made = new std::array<int, 40>();
        std::srand(static_cast<unsigned>(static_cast<long long>(SysAbsoluteTimeNow())));
        for (int& entry : *made)
            entry = static_cast<int>((std::rand() / 2147483647.0 - 0.5) * 8.0);
        return made;
    }();
    return *table;
}

} // namespace

Ref<SysImage> LDUITheme::shaped(const char* atlasName, const LDThemeShape& shape) const {
    if (!atlasName)
        return nullptr;
    auto image = _imageAtlas->imageNamed(atlasName);
    if (!image)
        return nullptr;
    switch (shape.kind) {
    case LDThemeShape::plain:
        return image;
    case LDThemeShape::stretchable:
        return image->stretchableImageWithLeftCapWidthTopCapHeight(static_cast<int>(shape.caps.left),
                                                                   static_cast<int>(shape.caps.top));
    case LDThemeShape::resizable:
        return image->resizableImageWithCapInsets(shape.caps);
    }
    return image;
}

Ref<SysImage> LDUITheme::image(LDThemeImage which) const {
    const LDThemeImageEntry& entry = LDThemeImageEntryFor(which);
    const char* name = entry.padAtlasName && SysScreen::isPad() ? entry.padAtlasName : entry.atlasName;
    return shaped(name, entry.shape);
}

Ref<SysImage> LDUITheme::image(LDThemeImagePair which, bool on) const {
    const LDThemeImagePairEntry& entry = LDThemeImagePairEntryFor(which);
    return shaped(on ? entry.onAtlasName : entry.offAtlasName, entry.shape);
}

Ref<SysImage> LDUITheme::backgroundImage() const {
    return backgroundImageForOrientation(1);
}

Ref<SysImage> LDUITheme::backgroundImageForOrientation(int orientation) const {
    if (SysScreen::isPad())
        return shaped("LDBackgroundTiled", {});
    if (orientation == 3 || orientation == 4)
        return shaped("LDBackgroundLandscape", {});
    if (orientation == 1 || orientation == 2)
        return shaped("LDBackgroundPortrait", {});
    return nullptr;
}

Ref<SysImage> LDUITheme::selectedBackgroundImageForOrientation(int orientation) const {
    if (SysScreen::isPad())
        return shaped("LDBackgroundSelectedTiled", {});
    if (orientation == 3 || orientation == 4)
        return shaped("LDBackgroundLandscapeSelected", {});
    if (orientation == 1 || orientation == 2)
        return shaped("LDBackgroundPortraitSelected", {});
    return nullptr;
}

Ref<SysImage> LDUITheme::textFieldBackgroundImageWithHeight(double) const {
    return textFieldBackgroundImageWithSectionLocation(4);
}

Ref<SysImage> LDUITheme::textFieldBackgroundImageWithSectionLocation(int sectionLocation) const {
    return shaped(sectionArt(sectionLocation).textField, S::stretch(4, 18));
}

Ref<SysImage> LDUITheme::headerTextFieldBackgroundImageWithSectionLocation(int sectionLocation) const {
    return shaped(sectionArt(sectionLocation).headerTextField, S::stretch(4, 18));
}

DwEdgeInsets LDUITheme::tableCellBackgroundBorderInsetsForSectionLocation(int sectionLocation) const {
    return sectionArt(sectionLocation).borderInsets;
}

Ref<SysImage> LDUITheme::headerBackgroundNarrowWithGlow() const {
    return headerBackgroundWithGlowForWidth(320);
}

Ref<SysImage> LDUITheme::headerBackgroundWideWithGlow() const {
    return headerBackgroundWithGlowForWidth(1024);
}

Ref<SysImage> LDUITheme::headerBackgroundWithGlowForWidth(double width) const {
    bool wide = SysScreen::isPad() && width > 320;
    return shaped(wide ? "LDHeaderBackgroundGlowWidth1024" : "LDHeaderBackgroundGlowWidth320", {});
}

Ref<SysImage> LDUITheme::welcomeBannerImageForLocation(int sectionLocation) const {
    if (sectionLocation == 3)
        return shaped("LDWelcomeBannerBottom", {});
    if (sectionLocation == 2)
        return shaped("LDWelcomeBannerTop", {});
    return nullptr;
}

Ref<SysImage> LDUITheme::welcomeBannerTextImageForLocation(int sectionLocation) const {
    if (sectionLocation == 3)
        return shaped("LDWelcomeToArenetBannerBottom", {});
    if (sectionLocation == 2)
        return shaped("LDWelcomeToArenetBannerTop", {});
    return nullptr;
}

namespace {

struct BarRequest {
    const char* name;
    LDThemeShape shape;
};

BarRequest barArt(int kind, unsigned state, SysBarMetrics metrics) {
    int row = barStateIndex(state);
    int column = metrics == SysBarMetrics::landscapePhone ? 1 : 0;
    if (row < 0 || (metrics != SysBarMetrics::defaultMetrics && metrics != SysBarMetrics::landscapePhone))
        return {nullptr, {}};
    return {kBars[kind].names[row][column], kBars[kind].shape[column]};
}

} // namespace

Ref<SysImage> LDUITheme::navbarButtonForControlStateBarMetrics(unsigned state, SysBarMetrics metrics) const {
    auto art = barArt(navbarButton, state, metrics);
    return shaped(art.name, art.shape);
}

Ref<SysImage> LDUITheme::navbarBackButtonForControlStateBarMetrics(unsigned state, SysBarMetrics metrics) const {
    auto art = barArt(navbarBackButton, state, metrics);
    return shaped(art.name, art.shape);
}

Ref<SysImage> LDUITheme::navbarFocusButtonForControlStateBarMetrics(unsigned state, SysBarMetrics metrics) const {
    auto art = barArt(navbarFocusButton, state, metrics);
    return shaped(art.name, art.shape);
}

Ref<SysImage> LDUITheme::segmentedControlBackgroundForControlStateBarMetrics(unsigned state,
                                                                             SysBarMetrics metrics) const {
    auto art = barArt(segmentedBackground, state, metrics);
    return shaped(art.name, art.shape);
}

Ref<SysImage> LDUITheme::segmentedControlDividerForControlStateBarMetrics(unsigned state, SysBarMetrics metrics) const {
    auto art = barArt(segmentedDivider, state, metrics);
    return shaped(art.name, art.shape);
}

Ref<SysImage> LDUITheme::tokenBackgroundForType(int type) const {
    return shaped(tokenName(type, false), {});
}

Ref<SysImage> LDUITheme::smallTokenBackgroundForType(int type) const {
    return shaped(tokenName(type, true), {});
}

Ref<SysImage> LDUITheme::compareHeaderPiece(int piece) const {
    switch (piece) {
    case 0:
        return shaped("LDCompareHeaderBorder", S::resize(0, 8, 0, 8));
    case 1:
        return shaped("LDCompareHeaderMask", {});
    case 2:
        return shaped("LDCompareHeaderRed", {});
    case 3:
        return shaped("LDCompareHeaderBlue", {});
    case 4:
        return shaped("LDCompareHeaderGold", {});
    default:
        return nullptr;
    }
}

Ref<SysImage> LDUITheme::gameDetailRotatedIconMaskForUserInterfaceIdiom(int idiom) const {
    return shaped(idiom == 1 ? "LDGameDetailGameIconMask" : "LDRotatedIconMask", {});
}

Ref<SysImage> LDUITheme::gameDetailRotatedIconEffectsForUserInterfaceIdiom(int idiom) const {
    return shaped(idiom == 1 ? "LDGameDetailGameIconFX" : "LDRotatedIconEffects", {});
}

DwEdgeInsets LDUITheme::tokenInsetsForRow(unsigned row) const {
    double jitter = tokenJitter()[row % 40];
    return {2, jitter, -2, -jitter};
}

double LDUITheme::modalTableViewMargin() const {
    return SysScreen::isPad() ? 30 : 9;
}

} // namespace ludora
