/*
 * Paints a screen of header parts: a framed header with its segmented strip, the large ribbon, a
 * banner, atoms, a compare band and stretched label ribbons. Most pieces are put straight onto the
 * stage from back to front. The large ribbon is the exception: its wood and felt are plain
 * pictures cut to shape by masks, which are first rendered at the ribbon's size in a bitmap of
 * their own. The main function returns null if its bitmap cannot be made.
 */
#include "art/ArtScene.h"

#include <cmath>

namespace ludora::art {

namespace {

const DwColor shadow = DwColor::black().withAlpha(0.25);

/// A resizable mask drawn at a size with its caps, so that a clip can use it.
Ref<DwImage> sizedMask(ArtStage& stage, std::string_view name, DwSize size, double scale) {
    auto context = DwContext::createBitmap(size, scale);
    // The local stage gets a map with just this image under its own name, so that put resizes the
    // mask in the same way as it does on the screen. The map is declared before the stage that is
    // built on it and so outlives it.
    ArtStage::Images one;
    if (auto image = stage.image(name))
        one.emplace(std::string(name), image);
    ArtStage local(*context, one);
    local.put(name, {0, 0, size.width, size.height});
    return context->makeImage();
}

// Builds the ribbon in layers: wood through its mask, felt through its mask, the light and shade
// over both, then the selected plate, the dividers and the labels.
void largeRibbon(ArtStage& stage, const DwRect& r, double scale) {
    DwContext& c = stage.context();
    // The first entry names std::pair to fix the element type; the braced second entry is then
    // converted to it.
    for (auto [background, mask] :
         {std::pair{"LDSegmentedControlRibbonLargeWoodBackground", "LDSegmentedControlRibbonLargeWoodMask"},
          {"LDSegmentedControlRibbonLargeFeltBackground", "LDSegmentedControlRibbonLargeFeltMask"}}) {
        // Each pass needs its own save and restore because clips intersect. If the wood clip were
        // still set, the felt would be cut to an area that the felt mask does not cover, and next
        // to nothing would be drawn.
        c.saveState();
        c.clipToMask(r, sizedMask(stage, mask, r.size, scale));
        auto picture = stage.image(background);
        // The picture keeps its own width so that its grain is not stretched sideways. The clip
        // cuts off whatever extends past the ribbon.
        c.drawImage(picture, {r.minX(), r.minY(), picture->size().width, r.height()});
        c.restoreState();
    }
    stage.put("LDSegmentedControlRibbonLargeWoodOverlay", r);
    // The ends take 24 points each. A ribbon of 304 points gives thirds of 85.33, which are not
    // rounded here, unlike in the header strip.
    double third = (r.width() - 48) / 3;
    // The plate is put at the full ribbon height though it starts 12 points down, so its rectangle
    // extends 12 points below the ribbon. The art for such a plate, variant 5 of the large ribbon
    // painter, fills only the top 19.5 points.
    stage.put("LDSegmentedControlRibbonLargeBackgroundSelected",
              {r.minX() + 24 + third + 2, r.minY() + 12, third - 4, r.height()});
    // Only the two inner boundaries get a divider; the offset of 4 centres its 8 points on the
    // boundary.
    for (int i = 1; i < 3; ++i)
        stage.put("LDSegmentedControlRibbonLargeDivider", {r.minX() + 24 + i * third - 4, r.minY() + 10, 8, 24});
    const char* labels[] = {"FRIENDS", "EVERYONE", "NEARBY"};
    for (int i = 0; i < 3; ++i)
        stage.centred(labels[i], ArtStage::serif(13), {r.minX() + 24 + i * third, r.minY(), third, r.height() - 3},
                      i == 1 ? DwColor::rgba8(11, 62, 36) : DwColor::white(),
                      i == 1 ? DwColor::white().withAlpha(0.4) : DwColor::black().withAlpha(0.4));
}

} // namespace

Ref<DwImage> ArtScene::drawHeaders(const Images& images, double scale) {
    const double w = 320, h = 480;
    auto context = DwContext::createBitmap({w, h}, scale, DwPixelFormat::opaqueRGB);
    if (!context)
        return nullptr;
    ArtStage stage(*context, images);
    stage.tile("LDBackgroundPortrait", {0, 0, w, h});

    // A framed header: crimson behind left, centre and right wooden pieces.
    stage.put("LDHeaderBackgroundGlowWidth320", {0, 0, w, 165});
    stage.put("LDHeaderWoodenFrameLeft", {0, 0, 64, 112});
    // The centre piece takes what the two 64-point ends leave, 192 points here, so the three join
    // without a gap.
    stage.put("LDHeaderWoodenFrameCenter", {64, 0, w - 128, 112});
    stage.put("LDHeaderWoodenFrameRight", {w - 64, 0, 64, 112});
    Ref<TyFont> display = TyFont::fontWithName("Vellant-Regular", 34);
    stage.centred("MIDNIGHT POKER", display ? display : TyFont::boldSystemFont(26), {0, 14, w, 40},
                  stage.pattern("LDTextFillWhite"), shadow);
    // The header's segmented strip, the middle segment selected.
    DwRect strip{20, 66, w - 40, 30};
    // Rounding down gives 93 for the strip of 280 points, and the three segments cover 279 of
    // them.
    double segment = std::floor(strip.width() / 3);
    for (int i = 0; i < 3; ++i) {
        DwRect s{strip.minX() + i * segment, strip.minY(), segment, 30};
        // The segments lie edge to edge. The selected inlay runs from 1 to 88 within the 93 points
        // and so stays clear of the groove that headerSegment draws 3 points from the right edge.
        stage.put("LDSegmentedControlHeaderBackground", s);
        if (i == 1)
            stage.put("LDSegmentedControlHeaderBackgroundSelected", {s.minX() + 1, s.minY() + 5, segment - 6, 20});
        // Text and shadow swap together: the selected label is dark with a light shadow at 1, the
        // others white with a dark shadow at -1.
        stage.centred(i == 0   ? "Scores"
                      : i == 1 ? "Friends"
                               : "About",
                      TyFont::boldSystemFont(13), s, i == 1 ? DwColor::rgba8(62, 11, 36) : DwColor::white(),
                      i == 1 ? DwColor::white().withAlpha(0.35) : DwColor::black().withAlpha(0.4), i == 1 ? 1 : -1);
    }

    largeRibbon(stage, {8, 124, w - 16, 44}, scale);

    // A notice banner.
    stage.put("LDEventBackground", {10, 180, w - 20, 60});
    // The icon goes on after the banner, and both text lines start at x = 68, 8 points past its
    // right edge.
    stage.put("LDEventIcon", {20, 188, 40, 40});
    stage.text("Achievement earned", TyFont::boldSystemFont(14), {68, 192}, DwColor::white(),
               DwColor::black().withAlpha(0.5), -1);
    stage.text("Card Counter  +10", TyFont::systemFont(12), {68, 211}, DwColor::rgba8(241, 200, 111),
               DwColor::black().withAlpha(0.5), -1);

    // Recipients as atoms.
    stage.put("LDAtomBackgroundNormal", {12, 252, 110, 25});
    // The label box is 2 points shorter than the atom, which raises the name by one point.
    stage.centred("Ada Stone", TyFont::systemFont(13), {12, 252, 110, 23}, DwColor::rgba8(23, 67, 43),
                  DwColor::white().withAlpha(0.4));
    stage.put("LDAtomBackgroundSelected", {128, 252, 120, 25});
    stage.centred("Milo Reyes", TyFont::boldSystemFont(13), {128, 252, 120, 23}, DwColor::white(),
                  DwColor::black().withAlpha(0.4), -1);

    // The compare header: two players, tokens and a splitter in a gold band.
    stage.put("LDCompareHeaderBorder", {12, 290, w - 24, 60});
    stage.put("LDCompareSplitterGreen", {w / 2 - 6, 290, 12, 60});
    // Tokens and pucks mirror each other about the splitter in the middle: the tokens lie 24
    // points from the screen edges and the pucks 70.
    stage.put("LDTokenCompareHeadertBlue", {24, 298, 40, 44});
    stage.put("LDTokenCompareHeadertRed", {w - 64, 298, 40, 44});
    stage.put("LDGameDetailBluePuck", {70, 305, 30, 30});
    stage.put("LDGameDetailRedPuck", {w - 100, 305, 30, 30});

    // Label ribbons at their large size, stretched wider than drawn.
    stage.put("LDRibbonLargeYellow", {12, 362, 180, 40});
    stage.centred("ACHIEVEMENTS", ArtStage::serif(14), {12, 362, 180, 33}, stage.pattern("LDTextFillGreen"),
                  DwColor::rgba8(238, 246, 119, 0.7));
    // This rectangle ends at y = 500, so its last 20 points fall outside the bitmap and are cut
    // off.
    stage.put("LDMatchmakerAppOutline", {0, 410, w, 90});
    // The title face is reused at 30 points if it was found; otherwise the bold system font is
    // taken at 22.
    stage.text("INVITE FRIENDS", display ? display->fontWithSize(30) : TyFont::boldSystemFont(22), {20, 430},
               stage.pattern("LDTextFillWhite"), shadow);
    return context->makeImage();
}

} // namespace ludora::art
