/*
 * Turns a table entry into an image: it picks the size for the device, derives a seed from the
 * entry's name, chooses the period of the noise and hands a canvas to the recipe for the entry's
 * kind. The same entry, device and scale lead to the same noise, so its grain does not change from
 * run to run. The noise has to be settled before the job is built, because the job carries it to
 * the recipe.
 */
#include "art/ArtPainter.h"

namespace ludora::art {

namespace {

// FNV-1a over the bytes of the name. The cast keeps characters above 127 from being sign-extended
// where char is signed. Changing this hash, or renaming an image, changes its grain.
std::uint32_t seedOf(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (char c : name)
        h = (h ^ std::uint8_t(c)) * 16777619u;
    return h;
}

using Recipe = void (*)(ArtCanvas&, const ArtJob&);

// Has no default label, so a compiler that checks enum switches can report a kind left out. A
// value that matches no case gives null, and paint then returns the canvas as it was created.
Recipe recipeFor(ArtKind kind) {
    switch (kind) {
    case ArtKind::textFill:
    case ArtKind::ground:
    case ArtKind::borderTexture:
    case ArtKind::cellFill:
        return paintFills;
    case ArtKind::clearButton:
    case ArtKind::dragDot:
    case ArtKind::textField:
    case ArtKind::searchBezel:
    case ArtKind::pill:
    case ArtKind::atom:
    case ArtKind::addContact:
    case ArtKind::checkbox:
    case ArtKind::compareCheck:
    case ArtKind::chevron:
    case ArtKind::disclosureTriangle:
    case ArtKind::ornament:
    case ArtKind::line:
    case ArtKind::stars:
        return paintControls;
    case ArtKind::labelRibbon:
    case ArtKind::ribbonButton:
    case ArtKind::ribbonSegment:
    case ArtKind::largeRibbon:
    case ArtKind::headerSegment:
        return paintRibbons;
    case ArtKind::bar:
    case ArtKind::barShadow:
    case ArtKind::barButton:
    case ArtKind::backButton:
    case ArtKind::barSegment:
    case ArtKind::tabActive:
    case ArtKind::sheetFrame:
        return paintBars;
    case ArtKind::header:
    case ArtKind::woodBar:
    case ArtKind::woodFrame:
    case ArtKind::eventBackground:
    case ArtKind::welcomeBanner:
    case ArtKind::welcomeText:
    case ArtKind::subviewMask:
    case ArtKind::outline:
    case ArtKind::matchmakerOutline:
    case ArtKind::splitter:
    case ArtKind::compareHeader:
        return paintHeaders;
    case ArtKind::token:
    case ArtKind::typeToken:
    case ArtKind::achievementIcon:
    case ArtKind::progress:
    case ArtKind::compareToken:
    case ArtKind::puck:
    case ArtKind::badge:
        return paintTokens;
    case ArtKind::photo:
    case ArtKind::photoFrame:
    case ArtKind::listIcon:
    case ArtKind::rotatedIcon:
    case ArtKind::emptyList:
        return paintPictures;
    case ArtKind::eventIcon:
    case ArtKind::tabIcon:
    case ArtKind::welcomeIcon:
    case ArtKind::welcomeSquare:
        return paintIcons;
    }
    return nullptr;
}

} // namespace

Ref<DwImage> ArtPainter::paint(const ArtEntry& entry, ArtDevice device, double scale) {
    ArtSize size = entry.sizeFor(device);
    // The pieces of the wooden frame are cut from one board, so that their grain runs on.
    std::uint32_t seed = seedOf(entry.kind == ArtKind::woodFrame ? "LDHeaderWoodenFrame" : entry.name);
    ArtNoise noise(seed, 0, 0);
    const ArtCaps& caps = entry.caps;
    if (entry.tile) {
        // A tile repeats over its whole size, so its right edge runs on into its left.
        noise = ArtNoise(seed, size.width, size.height);
    } else if (!caps.stretchable && caps.top + caps.left + caps.bottom + caps.right > 0) {
        // The centre of a resizable image repeats: its grain repeats over the centre's width
        // and height, so that the copies and the caps beside them join without a seam.
        double across = caps.left + caps.right > 0 ? size.width - caps.left - caps.right : size.width;
        // An axis without caps repeats over the full size. With a width of 40 and side caps of 10
        // the period is 20, so the grain at x = 10 and at x = 30 is the same.
        double down = caps.top + caps.bottom > 0 ? size.height - caps.top - caps.bottom : size.height;
        noise = ArtNoise(seed, across, down);
    }
    // The job refers to the entry instead of copying it, so it must not outlive this call.
    ArtJob job{entry, device, scale, size.width, size.height, noise};
    ArtCanvas canvas({size.width, size.height}, scale);
    if (Recipe recipe = recipeFor(entry.kind))
        recipe(canvas, job);
    return canvas.image();
}

} // namespace ludora::art
