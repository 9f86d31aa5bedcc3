#pragma once

#include <string_view>
#include <vector>

namespace ludora::art {

/// The device class an atlas is made for.
enum class ArtDevice { handset = 0, tablet = 1 };

/// What an image is drawn as; each kind is one recipe, told apart further by a variant.
enum class ArtKind {
    textFill,
    ground,
    clearButton,
    dragDot,
    textField,
    borderTexture,
    ornament,
    disclosureTriangle,
    labelRibbon,
    stars,
    badge,
    pill,
    headerSegment,
    ribbonSegment,
    largeRibbon,
    ribbonButton,
    atom,
    addContact,
    line,
    chevron,
    puck,
    listIcon,
    header,
    woodBar,
    woodFrame,
    eventBackground,
    eventIcon,
    welcomeBanner,
    welcomeText,
    subviewMask,
    outline,
    bar,
    barShadow,
    searchBezel,
    tabActive,
    tabIcon,
    barButton,
    backButton,
    barSegment,
    achievementIcon,
    compareCheck,
    compareToken,
    sheetFrame,
    cellFill,
    emptyList,
    typeToken,
    token,
    compareHeader,
    splitter,
    photo,
    photoFrame,
    checkbox,
    rotatedIcon,
    welcomeIcon,
    welcomeSquare,
    matchmakerOutline,
    progress,
};

struct ArtSize {
    double width = 0, height = 0;
    bool operator==(const ArtSize&) const = default;
};

/// The caps the theme puts on an image, in points. A stretchable image (left and top cap,
/// one column and one row stretch) uses only `left` and `top`.
struct ArtCaps {
    double top = 0, left = 0, bottom = 0, right = 0;
    bool stretchable = false;
};

/// One image of the atlas.
struct ArtEntry {
    std::string_view name;
    ArtKind kind;
    int variant;
    ArtSize handset;
    ArtSize tablet; ///< zero: as on the handset
    ArtCaps caps;
    /// Read as a mask: white on transparent.
    bool mask;
    /// Repeated as a pattern or a tile: it must join itself without a seam.
    bool tile;
    std::string_view what;

    ArtSize sizeFor(ArtDevice device) const {
        return device == ArtDevice::tablet && tablet.width > 0 ? tablet : handset;
    }
};

/// Every image the library asks its atlas for, one row each.
class ArtTable {
public:
    static const std::vector<ArtEntry>& entries();
    static const ArtEntry* find(std::string_view name);
};

} // namespace ludora::art
