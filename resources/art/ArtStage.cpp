/*
 * Draws atlas images, text and small composed pictures for a mock screen. The stage holds only
 * references to its drawing context and its map of images, so both must outlive it. Placing,
 * tiling and lettering go straight into that context, while the pie, the token and the test icon
 * are built in bitmaps of their own and handed back as images. A name missing from the map makes
 * put and tile draw nothing, and makes pie and token return null.
 */
#include "art/ArtStage.h"

#include "art/ArtTable.h"

#include "ludora/host/text/TyLayout.h"

#include <cmath>
#include <numbers>

namespace ludora::art {

Ref<DwImage> ArtStage::image(std::string_view name) const {
    auto found = _images.find(name);
    return found == _images.end() ? nullptr : found->second;
}

void ArtStage::put(std::string_view name, const DwRect& r) {
    auto picture = image(name);
    const ArtEntry* entry = ArtTable::find(name);
    if (!picture || !entry)
        return;
    const ArtCaps& caps = entry->caps;
    if (caps.stretchable) {
        // Whatever the top and left caps leave over, less one point, becomes the opposite cap, so
        // a single row and column stretch. A 20-point high image with a top cap of 8 gets 11 at
        // the bottom. A cap of zero gives zero on both sides, and that whole direction stretches.
        DwEdgeInsets insets{caps.top, caps.left, caps.top ? picture->size().height - caps.top - 1 : 0,
                            caps.left ? picture->size().width - caps.left - 1 : 0};
        _context.drawImageWithCaps(picture, r, insets);
    } else if (caps.top + caps.left + caps.bottom + caps.right > 0) {
        _context.drawImageWithCaps(picture, r, {caps.top, caps.left, caps.bottom, caps.right}, true);
    } else {
        _context.drawImage(picture, r);
    }
}

void ArtStage::tile(std::string_view name, const DwRect& r) {
    if (auto picture = image(name)) {
        _context.saveState();
        // The tiling call takes only an origin, so the clip is what ends the pattern at the
        // rectangle's edges.
        _context.clipToRect(r);
        _context.drawTiledImage(picture, r.origin);
        _context.restoreState();
    }
}

void ArtStage::text(const std::string& words, Ref<TyFont> font, DwPoint at, const DwColor& fill, const DwColor& shadow,
                    double shadowY) {
    auto layout = make<TyLayout>(words, font);
    // The shadow goes down first so that the fill covers it where the two overlap.
    _context.setFillColor(shadow);
    layout->drawInContext(_context, {at.x, at.y + shadowY});
    _context.setFillColor(fill);
    layout->drawInContext(_context, at);
}

void ArtStage::centred(const std::string& words, Ref<TyFont> font, const DwRect& r, const DwColor& fill,
                       const DwColor& shadow, double shadowY) {
    // This layout serves only to measure; text() builds its own. The origin is rounded to whole
    // points, and the shadow's offset is not counted in the centring.
    auto layout = make<TyLayout>(words, font);
    DwSize size = layout->size();
    text(words, font, {std::round(r.midX() - size.width / 2), std::round(r.midY() - size.height / 2)}, fill, shadow,
         shadowY);
}

Ref<DwImage> ArtStage::pie(double p, double scale, bool large) const {
    auto track = image(large ? "LDAchievementProgressTrackSlatea" : "LDAchievementProgressTrack");
    auto bar = image(large ? "LDAchievementProgressSlatea" : "LDAchievementProgress");
    if (!track || !bar)
        return nullptr;
    double w = track->size().width, h = track->size().height, cx = w / 2, cy = h / 2;
    auto context = DwContext::createBitmap({w, h}, scale);
    // The wedge is worked out with y upwards, as the brush does, and flipped when drawn.
    double a = (p - 1) * std::numbers::pi / 50 + std::numbers::pi / 2;
    // P is where the wedge's moving edge meets the ellipse inscribed in the image. At p = 1 the
    // angle is pi/2, straight up; at p = 26 it is pi, the left edge.
    DwPoint P{cx + cx * std::cos(a), cy + cy * std::sin(a)};
    // The outline then runs from P around the image's corners back to the top, so it encloses the
    // whole sector without needing an arc.
    std::vector<DwPoint> up{{cx - 1, h}, {cx, cy}, P};
    if (p < 25)
        up.push_back({P.x, h});
    else if (p < 50)
        up.insert(up.end(), {{0, P.y}, {0, h}});
    else if (p < 75)
        up.insert(up.end(), {{P.x, 0}, {0, 0}, {0, h}});
    else
        up.insert(up.end(), {{w, P.y}, {w, 0}, {0, 0}, {0, h}});
    std::vector<DwPoint> down;
    for (DwPoint q : up)
        down.push_back({q.x, h - q.y});
    DwPath wedge;
    wedge.addPolygon(down);
    context->setFillColor(DwColor::white());
    context->fillPath(wedge);
    // From here the wedge counts only as coverage: the bar replaces the white and shows only where
    // the wedge was filled.
    context->setCompositeOperation(DwCompositeOperation::sourceIn);
    context->drawImage(bar, {0, 0, w, h});
    context->setCompositeOperation(DwCompositeOperation::overlay);
    context->drawImage(track, {0, 0, w, h});
    return context->makeImage();
}

Ref<DwImage> ArtStage::token(const Ref<DwImage>& picture, double scale) const {
    auto base = image("LDToken"), mask = image("LDTokenMask"), effects = image("LDTokenEffects");
    if (!base || !mask || !effects)
        return nullptr;
    DwSize size = mask->size();
    auto context = DwContext::createBitmap(size, scale);
    DwRect all{0, 0, size.width, size.height};
    context->drawImage(base, all);
    context->saveState();
    context->clipToMask(all, mask);
    // Insets 8, 5, 2.5 (3 at scale 1), 5, counted from the bottom edge.
    double top = scale > 1 ? 2.5 : 3;
    // With a 52-point square mask at scale 2 this is {5, 2.5, 42, 41.5}. The mask trims the
    // picture, and the effects are drawn after the clip is lifted.
    context->drawImage(picture, {5, top, size.width - 10, size.height - 8 - top});
    context->restoreState();
    context->drawImage(effects, all);
    return context->makeImage();
}

// Without the named face the result is the bold system font, even when bold is false.
Ref<TyFont> ArtStage::serif(double size, bool bold) {
    auto font = TyFont::fontWithName(bold ? "Georgia-Bold" : "Georgia", size);
    return font ? font : TyFont::boldSystemFont(size);
}

void ArtStage::drawTestIcon(DwContext& c, const DwRect& r) {
    c.saveState();
    c.clipToRect(r);
    c.drawLinearGradient(DwGradient::withColors(
                             {DwColor::rgba8(255, 196, 80), DwColor::rgba8(220, 80, 60), DwColor::rgba8(40, 40, 110)}),
                         {r.midX(), r.minY()}, {r.midX(), r.maxY()});
    c.restoreState();
    DwPath arrow;
    // In a square of side 100 the tip is at (50, 20), u is 12, the barbs lie at y = 44 and the
    // foot at y = 80.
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

Ref<DwImage> ArtStage::testIcon(double side, double scale) {
    auto context = DwContext::createBitmap({side, side}, scale);
    drawTestIcon(*context, {0, 0, side, side});
    return context->makeImage();
}

} // namespace ludora::art
