/*
 * Paints an achievements screen that gathers many small pieces: label ribbons, a partly filled
 * star rating, progress pies, text fields and buttons. Everything goes through one stage and
 * context in back-to-front order, with the two helpers above the main function drawing the
 * repeated groups. The layout is fixed for 320 by 480 points, and the result is null if no bitmap
 * can be made.
 */
#include "art/ArtScene.h"

#include "ludora/host/text/TyLayout.h"

#include <cmath>

namespace ludora::art {

namespace {

// The unnamed namespace keeps this constant private to the file, so another scene can use the same
// name without a clash at link time.
const DwColor shadow = DwColor::black().withAlpha(0.25);

void ribbonLabel(ArtStage& stage, std::string_view ribbon, const DwRect& r, const std::string& words) {
    stage.put(ribbon, r);
    // The words are centred on the band rather than on the whole image, whose lower part belongs
    // to the tails. For a height of 28 the box is 22 high and its middle lies at 12, not 14. That
    // is close to labelRibbon, whose band ends at about 22 for that height.
    stage.centred(words, TyFont::boldSystemFont(11), {r.minX(), r.minY() + 1, r.width(), r.height() - 6},
                  DwColor::white(), DwColor::black().withAlpha(0.45));
}

// Draws one achievement with its top at y: token at the left, two lines of text from x = 72, pie
// at the right. The pie ends at 308, which leaves the same 12-point margin as on the left. If the
// token or the pie comes back null it is skipped and the text is still drawn.
void achievement(ArtStage& stage, double y, const std::string& title, const std::string& detail, double percent,
                 double scale) {
    DwContext& c = stage.context();
    if (auto token = stage.token(ArtStage::testIcon(48, scale), scale))
        c.drawImage(token, {12, y, 52, 52});
    stage.text(title, ArtStage::serif(15), {72, y + 8}, stage.pattern("LDTextFillWhite"), shadow);
    stage.text(detail, TyFont::systemFont(12), {72, y + 28}, DwColor::rgba8(232, 244, 234),
               DwColor::rgba8(81, 246, 155, 0.4));
    if (auto pie = stage.pie(percent, scale))
        c.drawImage(pie, {256, y, 52, 52});
}

} // namespace

Ref<DwImage> ArtScene::drawAchievements(const Images& images, double scale) {
    const double w = 320, h = 480;
    auto context = DwContext::createBitmap({w, h}, scale, DwPixelFormat::opaqueRGB);
    if (!context)
        return nullptr;
    ArtStage stage(*context, images);
    stage.tile("LDBackgroundPortrait", {0, 0, w, h});

    stage.put("LDNavbarPortrait", {0, 0, w, 44});
    stage.centred("Achievements", TyFont::boldSystemFont(19), {0, 0, w, 44}, DwColor::white(),
                  DwColor::black().withAlpha(0.5), -1);
    stage.put("LDNavbarFocusButtonNormal", {252, 7, 60, 30});
    stage.centred("Done", TyFont::boldSystemFont(12), {252, 7, 60, 30}, DwColor::rgba(0.58, 0.29, 0.13),
                  DwColor::white().withAlpha(0.5));

    stage.put("LDHeaderBackground", {0, 44, w, 76});
    // The bar starts at y = 114, 6 points above the end of the header, and so hides its lower
    // edge.
    stage.put("LDHeaderWoodenBottomBar", {0, 114, w, 12});
    ribbonLabel(stage, "LDRibbonBlue", {8, 58, 96, 28}, "12 FRIENDS");
    ribbonLabel(stage, "LDRibbonRed", {112, 58, 96, 28}, "8 GAMES");
    ribbonLabel(stage, "LDRibbonYellow", {216, 58, 96, 28}, "41 WON");
    stage.put("LDRatingStarsBackgroundOnHeader", {130, 94, 60, 12});
    context->saveState();
    // The lit stars are drawn at full size and cut off by the clip, not squeezed: 42 of 60 points
    // shows a rating of 70 percent over the unlit strip. Without the restore all later drawing
    // would be confined to this small rectangle.
    context->clipToRect({130, 94, 42, 12});
    stage.put("LDRatingStarsForegroundOnHeader", {130, 94, 60, 12});
    context->restoreState();

    achievement(stage, 134, "First Blood", "Win your first match.", 100, scale);
    // The second entry starts 56 points below the first, which leaves 4 points between the
    // 52-point tokens.
    achievement(stage, 190, "Card Counter", "Play one hundred hands.", 62, scale);
    // Pies at 0, 25, 50, 75 and 100 percent: each grows counter-clockwise from twelve o'clock.
    for (int i = 0; i < 5; ++i)
        if (auto pie = stage.pie(i * 25, scale))
            context->drawImage(pie, {12 + i * 60.0, 248, 52, 52});

    // A group of two fields, one typed in, one waiting.
    stage.put("LDTextFieldTopRounded", {12, 310, w - 24, 37});
    // The lower field begins at y = 345 while the upper one ends at 347, so the two share a
    // 2-point border and this one covers it.
    stage.put("LDTextFieldBottomRounded", {12, 345, w - 24, 37});
    stage.text("ada@example.org", ArtStage::serif(17), {22, 317}, DwColor::white(), shadow);
    stage.text("Password", ArtStage::serif(17), {22, 352}, DwColor::rgba8(20, 55, 35), DwColor::clear());
    // At 19 points high from y = 319, the button is centred on the upper field, whose middle is
    // 328.5.
    stage.put("LDClearButton", {w - 40, 319, 19, 19});

    stage.put("LDRibbonButton", {60, 392, 200, 46});
    // As on the other buttons with a lower edge, the label box is shorter than the image, 42 of 46
    // points, which lifts the word by 2.
    stage.centred("SIGN IN", ArtStage::serif(17), {60, 392, 200, 42}, stage.pattern("LDTextFillGreen"),
                  DwColor::rgba8(238, 246, 119, 0.7));
    stage.put("LDunchecked", {16, 446, 22, 22});
    stage.put("LDchecked", {44, 446, 22, 22});
    stage.put("LDInviteButton", {90, 446, 70, 24});
    stage.centred("Invite", TyFont::systemFont(12), {90, 446, 70, 22}, DwColor::rgba8(23, 67, 43),
                  DwColor::rgba8(238, 246, 119, 0.7));
    stage.put("LDRemoveButton", {170, 446, 70, 25});
    stage.centred("Remove", TyFont::boldSystemFont(12), {170, 446, 70, 23}, DwColor::white(),
                  DwColor::black().withAlpha(0.4), -1);
    stage.put("LDAddContactButtonNormal", {280, 443, 29, 29});
    return context->makeImage();
}

} // namespace ludora::art
