/*
 * Paints a leaderboard screen into a bitmap from back to front, so the order of the calls decides
 * what covers what. The stage looks images up by name and draws into the same context that the
 * code also uses directly, which means clips and transforms set on one affect the other and have
 * to be undone by a matching restore. All positions are in points; the scale enters only when the
 * bitmap is made. Without a bitmap the result is null.
 */
#include "art/ArtScene.h"

#include "art/ArtStage.h"

#include "ludora/host/draw/DwContext.h"
#include "ludora/host/text/TyFont.h"
#include "ludora/host/text/TyLayout.h"

#include <cmath>

namespace ludora::art {

namespace {

// Draws one leaderboard row: fill, border, then contents. The location picks the rounded corners:
// draw passes 2 for the first row of a group, 1 for a middle one and 3 for the last, while 4
// rounds all corners. Any other value leaves them square.
void row(ArtStage& stage, const DwRect& r, int rank, const std::string& name, const std::string& score, int location,
         std::string_view fill) {
    DwContext& c = stage.context();
    unsigned corners = location == 2 ? 3u : location == 3 ? 12u : location == 4 ? 255u : 0u;
    DwRect outline = r.insetBy(1, 1);
    // The inner edge lies 2 points inside the outline and its radius is 2 less, 6 against 8, so
    // the border keeps its width round the corners.
    DwRect inner = outline.insetBy(2, 2);
    DwPath ring;
    ring.addRoundedRect(outline, 8, corners);
    ring.addRoundedRect(inner, 6, corners);
    c.saveState();
    DwPath inside;
    inside.addRoundedRect(inner, 6, corners);
    c.clipToPath(inside);
    stage.tile(fill, inner);
    c.restoreState();
    // The 2-point stroke straddles both edges of the ring. The border texture is laid over it
    // afterwards, so the stroke shows at full strength only in the halves outside the ring.
    c.setStrokeColor(DwColor::black().withAlpha(0.15));
    c.setLineWidth(2);
    c.strokePath(ring);
    c.saveState();
    // The ring holds two nested outlines and needs an even-odd clip. With a nonzero rule, outlines
    // wound alike would take in the middle too, and the texture would cover the fill.
    c.clipToPath(ring, true);
    stage.tile("LDCellBorderTexture", outline);
    c.restoreState();
    DwColor shadow = DwColor::black().withAlpha(0.25);
    stage.text(std::to_string(rank), ArtStage::serif(17), {inner.minX() + 10, inner.midY() - 10},
               stage.pattern("LDTextFillYellow"), shadow);
    // The photo where the leaderboard photo brush puts it (insets 10, 7, 6, 6 from the bottom).
    DwRect frame{inner.minX() + 30, inner.midY() - 21, 40, 42};
    // The photo goes in before its frame so that the frame overlaps its edges. Its 27 by 26 points
    // leave 40 - 7 - 27 = 6 at the right and 42 - 6 - 26 = 10 below.
    stage.put("LDPhotoDefault", {frame.minX() + 7, frame.minY() + 6, 27, 26});
    stage.put("LDPhotoFrameLeaderboard", frame);
    stage.text(name, ArtStage::serif(15), {inner.minX() + 76, inner.midY() - 17}, stage.pattern("LDTextFillWhite"),
               shadow);
    stage.text("Today", TyFont::boldSystemFont(11), {inner.minX() + 76, inner.midY() + 2},
               stage.pattern("LDTextFillWhite"), shadow);
    stage.text(score, TyFont::boldSystemFont(15), {inner.maxX() - 62, inner.midY() - 9},
               stage.pattern("LDTextFillYellow"), shadow);
}

} // namespace

Ref<DwImage> ArtScene::draw(const Images& images, double scale) {
    const double w = 320, h = 480;
    auto context = DwContext::createBitmap({w, h}, scale, DwPixelFormat::opaqueRGB);
    if (!context)
        return nullptr;
    ArtStage stage(*context, images);
    stage.tile("LDBackgroundPortrait", {0, 0, w, h});

    // Header: crimson with its glow, a tilted game icon, the title in the display face.
    stage.put("LDHeaderBackgroundGlowWidth320", {0, 44, w, 165});
    // The bar spans y = 197 to 209 and covers the last 12 points of the header above it.
    stage.put("LDHeaderWoodenBottomBar", {0, 197, w, 12});
    // A game icon as the detail brush frames it: clipped by the mask, turned, then the effects.
    DwRect iconFrame{8, 58, 125, 127};
    context->saveState();
    // The clip is set before the transform, so the mask stays aligned with iconFrame while only
    // the icon turns.
    context->clipToMask(iconFrame, stage.image("LDRotatedIconMask"));
    // The origin moves to the middle of the frame, (70, 119) after the small offset, because the
    // icon rectangle is centred on the origin and must turn about its own middle.
    context->translate(iconFrame.midX() - 0.5, iconFrame.midY() - 2.5);
    context->rotate(8 * 3.14159265358979 / 180);
    ArtStage::drawTestIcon(*context, {-50.25, -51.5, 100.5, 103});
    // The restore drops both the clip and the turn; the effects drawn next need neither.
    context->restoreState();
    stage.put("LDRotatedIconEffects", iconFrame);
    stage.put("LDRatingStarsForegroundOnHeader", {150, 150, 60, 12});
    Ref<TyFont> display = TyFont::fontWithName("Vellant-Regular", 40);
    // If the display face cannot be had, the bold system font stands in at 30 points rather than
    // 40.
    stage.text("CARD SHARKS", display ? display : TyFont::boldSystemFont(30), {146, 76},
               stage.pattern("LDTextFillWhite"), DwColor::black().withAlpha(0.25));
    stage.put("LDRibbonButtonSmall", {146, 114, 120, 37});
    stage.centred("PLAY", ArtStage::serif(13), {146, 114, 120, 34}, stage.pattern("LDTextFillRed"),
                  DwColor::rgba8(238, 246, 119, 0.7));

    // Bar on top with a back button and a title.
    stage.put("LDNavbarPortrait", {0, 0, w, 44});
    stage.put("LDNavbarBackButtonNormal", {6, 7, 64, 30});
    // The label box is centred at x = 41 and the button at 38, which moves the word 3 points to
    // the right.
    stage.centred("Games", TyFont::boldSystemFont(12), {12, 7, 58, 30}, DwColor::white(),
                  DwColor::black().withAlpha(0.5), -1);
    stage.centred("Leaderboards", TyFont::boldSystemFont(19), {0, 0, w, 44}, DwColor::white(),
                  DwColor::black().withAlpha(0.5), -1);
    // This must follow the header, since it falls on the header's first 6 points.
    stage.put("LDNavbarShadow", {0, 44, w, 6});

    // The time-scope ribbon, "this week" selected.
    DwRect ribbon{8, 214, w - 16, 36};
    stage.put("LDSegmentedControlRibbonBackground", ribbon);
    // Rounding down keeps the outer segments on whole points and the middle one takes up the
    // difference. For the ribbon of 304 points, 272 are shared out: 90, a gap of 2, 88, another
    // gap of 2, and 90.
    double s = std::floor((ribbon.width() - 32) / 3);
    DwRect seg[3] = {{ribbon.minX() + 16, ribbon.minY(), s, 36},
                     {ribbon.minX() + 16 + s + 2, ribbon.minY(), ribbon.width() - 32 - 2 * s - 4, 36},
                     {ribbon.maxX() - 16 - s, ribbon.minY(), s, 36}};
    stage.put("LDSegmentedControlRibbonDivider", {seg[1].minX() - 3, ribbon.minY(), 6, 36});
    stage.put("LDSegmentedControlRibbonDivider", {seg[2].minX() - 3, ribbon.minY(), 6, 36});
    // The plate runs from x = 118 to 203 inside a segment from 116 to 204, and is drawn after the
    // dividers.
    stage.put("LDSegmentedControlRibbonBackgroundSelected",
              {seg[1].minX() + 2, seg[1].minY() + 5, seg[1].width() - 3, 26});
    const char* labels[] = {"TODAY", "THIS WEEK", "ALL TIME"};
    for (int i = 0; i < 3; ++i)
        stage.centred(labels[i], ArtStage::serif(13), seg[i], i == 1 ? DwColor::rgba8(11, 62, 36) : DwColor::white(),
                      i == 1 ? DwColor::white().withAlpha(0.4) : DwColor::black().withAlpha(0.3));

    // Section title between its ornaments, then a group of rows.
    stage.put("LDSectionHeaderLeftArrow", {72, 262, 36, 12});
    stage.put("LDSectionHeaderRightArrow", {212, 262, 36, 12});
    // The title box fills the space between the ornaments exactly, from x = 108 to 212, centred on
    // the screen.
    stage.centred("FRIENDS", ArtStage::serif(14), {108, 258, 104, 20}, stage.pattern("LDTextFillYellow"),
                  DwColor::black().withAlpha(0.25));
    // Rows are 50 high but start 48 apart. As row insets its outline by a point, the first ends at
    // y = 331, just where the second begins.
    row(stage, {9, 282, w - 18, 50}, 1, "Ada Stone", "12,840", 2, "LDCellBackgroundLeaderboardGreen");
    row(stage, {9, 330, w - 18, 50}, 2, "Milo Reyes", "11,205", 1, "LDCellBackgroundLeaderboardBlack");
    row(stage, {9, 378, w - 18, 50}, 3, "Juno Park", "9,960", 3, "LDCellBackgroundLeaderboardRed");

    // Tab bar with its icons, "games" active.
    stage.put("LDTabbarShadow", {0, h - 55, w, 6});
    stage.put("LDTabbarPortrait", {0, h - 49, w, 49});
    const char* icons[] = {"LDTabbarIconMeInactive", "LDTabbarIconFriendsInactive", "LDTabbarIconGamesActive",
                           "LDTabbarIconRequestsInactive"};
    for (int i = 0; i < 4; ++i) {
        // Four tabs of 80 points fill the width, each inset by 2. The active tab is put before its
        // icon, and the index 2 tested below must match the place of the active icon in the list.
        DwRect tab{i * 80.0 + 2, h - 47, 76, 45};
        if (i == 2)
            stage.put("LDTabbarActiveTab", tab);
        stage.put(icons[i], {tab.midX() - 15, tab.minY() + 3, 30, 30});
    }
    return context->makeImage();
}

} // namespace ludora::art
