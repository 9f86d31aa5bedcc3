#include "art/ArtScene.h"

#include "art/ArtTable.h"

#include "ludora/host/draw/DwContext.h"
#include "ludora/host/text/TyFont.h"
#include "ludora/host/text/TyLayout.h"

#include <cmath>

namespace ludora::art {

namespace {

class Stage {
public:
    Stage(DwContext& context, const ArtScene::Images& images)
        : _context(context)
        , _images(images) {}

    Ref<DwImage> image(std::string_view name) const {
        auto found = _images.find(name);
        return found == _images.end() ? nullptr : found->second;
    }

    /// The image in a rectangle with the caps the theme gives it.
    void put(std::string_view name, const DwRect& r) {
        auto picture = image(name);
        const ArtEntry* entry = ArtTable::find(name);
        if (!picture || !entry)
            return;
        const ArtCaps& caps = entry->caps;
        if (caps.stretchable) {
            DwEdgeInsets insets{caps.top, caps.left, caps.top ? picture->size().height - caps.top - 1 : 0,
                                caps.left ? picture->size().width - caps.left - 1 : 0};
            _context.drawImageWithCaps(picture, r, insets);
        } else if (caps.top + caps.left + caps.bottom + caps.right > 0) {
            _context.drawImageWithCaps(picture, r, {caps.top, caps.left, caps.bottom, caps.right}, true);
        } else {
            _context.drawImage(picture, r);
        }
    }

    void tile(std::string_view name, const DwRect& r) {
        if (auto picture = image(name)) {
            _context.saveState();
            _context.clipToRect(r);
            _context.drawTiledImage(picture, r.origin);
            _context.restoreState();
        }
    }

    /// Text in a pattern fill or a colour, over a one-point shadow.
    void text(const std::string& words, Ref<TyFont> font, DwPoint at, const DwColor& fill, const DwColor& shadow,
              double shadowY = 1) {
        auto layout = make<TyLayout>(words, font);
        _context.setFillColor(shadow);
        layout->drawInContext(_context, {at.x, at.y + shadowY});
        _context.setFillColor(fill);
        layout->drawInContext(_context, at);
    }
    void centred(const std::string& words, Ref<TyFont> font, const DwRect& r, const DwColor& fill,
                 const DwColor& shadow, double shadowY = 1) {
        auto layout = make<TyLayout>(words, font);
        DwSize size = layout->size();
        text(words, font, {std::round(r.midX() - size.width / 2), std::round(r.midY() - size.height / 2)}, fill, shadow,
             shadowY);
    }
    DwColor pattern(std::string_view name) const { return DwColor::patternWithImage(image(name)); }

    DwContext& context() { return _context; }

private:
    DwContext& _context;
    const ArtScene::Images& _images;
};

Ref<TyFont> serif(double size, bool bold = true) {
    auto font = TyFont::fontWithName(bold ? "Georgia-Bold" : "Georgia", size);
    return font ? font : TyFont::boldSystemFont(size);
}

void row(Stage& stage, const DwRect& r, int rank, const std::string& name, const std::string& score, int location,
         std::string_view fill) {
    DwContext& c = stage.context();
    unsigned corners = location == 2 ? 3u : location == 3 ? 12u : location == 4 ? 255u : 0u;
    DwRect outline = r.insetBy(1, 1);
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
    c.setStrokeColor(DwColor::black().withAlpha(0.15));
    c.setLineWidth(2);
    c.strokePath(ring);
    c.saveState();
    c.clipToPath(ring, true);
    stage.tile("LDCellBorderTexture", outline);
    c.restoreState();
    DwColor shadow = DwColor::black().withAlpha(0.25);
    stage.text(std::to_string(rank), serif(17), {inner.minX() + 10, inner.midY() - 10},
               stage.pattern("LDTextFillYellow"), shadow);
    // The photo where the leaderboard photo brush puts it (insets 10, 7, 6, 6 from the bottom).
    DwRect frame{inner.minX() + 30, inner.midY() - 21, 40, 42};
    stage.put("LDPhotoDefault", {frame.minX() + 7, frame.minY() + 6, 27, 26});
    stage.put("LDPhotoFrameLeaderboard", frame);
    stage.text(name, serif(15), {inner.minX() + 76, inner.midY() - 17}, stage.pattern("LDTextFillWhite"), shadow);
    stage.text("Today", TyFont::boldSystemFont(11), {inner.minX() + 76, inner.midY() + 2},
               stage.pattern("LDTextFillWhite"), shadow);
    stage.text(score, TyFont::boldSystemFont(15), {inner.maxX() - 62, inner.midY() - 9},
               stage.pattern("LDTextFillYellow"), shadow);
}

/// A stand-in game icon whose top is plain to see: a warm sky over a dark sea, an arrow up.
void drawTestIcon(DwContext& c, const DwRect& r) {
    c.drawLinearGradient(DwGradient::withColors(
                             {DwColor::rgba8(255, 196, 80), DwColor::rgba8(220, 80, 60), DwColor::rgba8(40, 40, 110)}),
                         {r.midX(), r.minY()}, {r.midX(), r.maxY()});
    DwPath arrow;
    double x = r.midX(), y = r.minY() + r.height() * 0.2, u = r.width() * 0.12;
    arrow.addPolygon({{x, y},
                      {x + 2 * u, y + 2 * u},
                      {x + 0.7 * u, y + 2 * u},
                      {x + 0.7 * u, y + 5 * u},
                      {x - 0.7 * u, y + 5 * u},
                      {x - 0.7 * u, y + 2 * u},
                      {x - 2 * u, y + 2 * u}});
    c.setFillColor(DwColor::white().withAlpha(0.9));
    c.fillPath(arrow);
}

} // namespace

Ref<DwImage> ArtScene::draw(const Images& images, double scale) {
    const double w = 320, h = 480;
    auto context = DwContext::createBitmap({w, h}, scale, DwPixelFormat::opaqueRGB);
    if (!context)
        return nullptr;
    Stage stage(*context, images);
    stage.tile("LDBackgroundPortrait", {0, 0, w, h});

    // Header: crimson with its glow, a tilted game icon, the title in the display face.
    stage.put("LDHeaderBackgroundGlowWidth320", {0, 44, w, 165});
    stage.put("LDHeaderWoodenBottomBar", {0, 197, w, 12});
    // A game icon as the detail brush frames it: clipped by the mask, turned, then the effects.
    DwRect iconFrame{8, 58, 125, 127};
    context->saveState();
    context->clipToMask(iconFrame, stage.image("LDRotatedIconMask"));
    context->translate(iconFrame.midX() - 0.5, iconFrame.midY() - 2.5);
    context->rotate(8 * 3.14159265358979 / 180);
    drawTestIcon(*context, {-50.25, -51.5, 100.5, 103});
    context->restoreState();
    stage.put("LDRotatedIconEffects", iconFrame);
    stage.put("LDRatingStarsForegroundOnHeader", {150, 150, 60, 12});
    Ref<TyFont> display = TyFont::fontWithName("Vellant-Regular", 40);
    stage.text("CARD SHARKS", display ? display : TyFont::boldSystemFont(30), {146, 76},
               stage.pattern("LDTextFillWhite"), DwColor::black().withAlpha(0.25));
    stage.put("LDRibbonButtonSmall", {146, 114, 120, 37});
    stage.centred("PLAY", serif(13), {146, 114, 120, 34}, stage.pattern("LDTextFillRed"),
                  DwColor::rgba8(238, 246, 119, 0.7));

    // Bar on top with a back button and a title.
    stage.put("LDNavbarPortrait", {0, 0, w, 44});
    stage.put("LDNavbarBackButtonNormal", {6, 7, 64, 30});
    stage.centred("Games", TyFont::boldSystemFont(12), {12, 7, 58, 30}, DwColor::white(),
                  DwColor::black().withAlpha(0.5), -1);
    stage.centred("Leaderboards", TyFont::boldSystemFont(19), {0, 0, w, 44}, DwColor::white(),
                  DwColor::black().withAlpha(0.5), -1);
    stage.put("LDNavbarShadow", {0, 44, w, 6});

    // The time-scope ribbon, "this week" selected.
    DwRect ribbon{8, 214, w - 16, 36};
    stage.put("LDSegmentedControlRibbonBackground", ribbon);
    double s = std::floor((ribbon.width() - 32) / 3);
    DwRect seg[3] = {{ribbon.minX() + 16, ribbon.minY(), s, 36},
                     {ribbon.minX() + 16 + s + 2, ribbon.minY(), ribbon.width() - 32 - 2 * s - 4, 36},
                     {ribbon.maxX() - 16 - s, ribbon.minY(), s, 36}};
    stage.put("LDSegmentedControlRibbonDivider", {seg[1].minX() - 3, ribbon.minY(), 6, 36});
    stage.put("LDSegmentedControlRibbonDivider", {seg[2].minX() - 3, ribbon.minY(), 6, 36});
    stage.put("LDSegmentedControlRibbonBackgroundSelected",
              {seg[1].minX() + 2, seg[1].minY() + 5, seg[1].width() - 3, 26});
    const char* labels[] = {"TODAY", "THIS WEEK", "ALL TIME"};
    for (int i = 0; i < 3; ++i)
        stage.centred(labels[i], serif(13), seg[i], i == 1 ? DwColor::rgba8(11, 62, 36) : DwColor::white(),
                      i == 1 ? DwColor::white().withAlpha(0.4) : DwColor::black().withAlpha(0.3));

    // Section title between its ornaments, then a group of rows.
    stage.put("LDSectionHeaderLeftArrow", {72, 262, 36, 12});
    stage.put("LDSectionHeaderRightArrow", {212, 262, 36, 12});
    stage.centred("FRIENDS", serif(14), {108, 258, 104, 20}, stage.pattern("LDTextFillYellow"),
                  DwColor::black().withAlpha(0.25));
    row(stage, {9, 282, w - 18, 50}, 1, "Ada Stone", "12,840", 2, "LDCellBackgroundLeaderboardGreen");
    row(stage, {9, 330, w - 18, 50}, 2, "Milo Reyes", "11,205", 1, "LDCellBackgroundLeaderboardBlack");
    row(stage, {9, 378, w - 18, 50}, 3, "Juno Park", "9,960", 3, "LDCellBackgroundLeaderboardRed");

    // Tab bar with its icons, "games" active.
    stage.put("LDTabbarShadow", {0, h - 55, w, 6});
    stage.put("LDTabbarPortrait", {0, h - 49, w, 49});
    const char* icons[] = {"LDTabbarIconMeInactive", "LDTabbarIconFriendsInactive", "LDTabbarIconGamesActive",
                           "LDTabbarIconRequestsInactive"};
    for (int i = 0; i < 4; ++i) {
        DwRect tab{i * 80.0 + 2, h - 47, 76, 45};
        if (i == 2)
            stage.put("LDTabbarActiveTab", tab);
        stage.put(icons[i], {tab.midX() - 15, tab.minY() + 3, 30, 30});
    }
    return context->makeImage();
}

} // namespace ludora::art
