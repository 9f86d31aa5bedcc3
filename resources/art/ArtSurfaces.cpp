/*
 * Lays a material into a shape and then adds the light or shadow that finishes it, so the paint
 * call has to come first. The band from top to bottom is handed to the material, which lets
 * separate shapes share one run of colour. Lettering is different: it paints nothing and returns a
 * mask that a caller can fill with any of these surfaces.
 */
#include "art/ArtSurfaces.h"

#include "ludora/host/text/TyFont.h"
#include "ludora/host/text/TyLayout.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace ludora::art {

void ArtSurfaces::gold(ArtCanvas& canvas, const ArtMask& shape, const ArtNoise& noise, double top, double bottom,
                       const ArtRamp& ramp, double rim) {
    canvas.paint(shape, ArtMaterials::metal(ramp, noise, top, bottom));
    canvas.bevel(shape, rim, 0.9);
}

void ArtSurfaces::felt(ArtCanvas& canvas, const ArtMask& shape, const ArtColor& color, const ArtNoise& noise) {
    canvas.paint(shape, ArtMaterials::felt(color, noise));
}

void ArtSurfaces::sunkFelt(ArtCanvas& canvas, const ArtMask& shape, const ArtColor& color, const ArtNoise& noise) {
    felt(canvas, shape, color, noise);
    canvas.innerShadow(shape, 0, 1.2, 2.2, 0.55);
}

void ArtSurfaces::wood(ArtCanvas& canvas, const ArtMask& shape, const ArtNoise& noise, double darkness, bool vertical,
                       double rim) {
    canvas.paint(shape, ArtMaterials::wood(noise, darkness, vertical));
    // A rim of zero leaves the wood flat, with no bevel.
    if (rim > 0)
        canvas.bevel(shape, rim, 0.6);
}

void ArtSurfaces::satin(ArtCanvas& canvas, const ArtMask& shape, const ArtColor& color, const ArtNoise& noise,
                        double top, double bottom, double rim) {
    canvas.paint(shape, ArtMaterials::satin(color, noise, top, bottom));
    canvas.bevel(shape, rim, 0.5);
}

void ArtSurfaces::gloss(ArtCanvas& canvas, const ArtMask& shape, double top, double bottom, double strength) {
    double split = top + (bottom - top) * 0.48;
    canvas.shade(shape, [=](double, double y) {
        if (y > split)
            return 0.0;
        // Over a band from 0 to 100 with strength 0.45, the light is 0.45 at the top, 0.18 at y =
        // 48 and nothing below, which gives the highlight a hard lower edge. The lower bound keeps
        // a band of no height from dividing by zero.
        double t = (y - top) / std::max(0.001, split - top);
        return strength * (1 - t * 0.6);
    });
}

ArtMask ArtSurfaces::text(const ArtCanvas& canvas, const std::string& text, const std::string& face, double size,
                          const DwRect& box) {
    // Images are painted on several threads; the text layout is not made for that.
    static auto* lock = new std::mutex;
    std::lock_guard guard(*lock);
    Ref<TyFont> font = TyFont::fontWithName(face, size);
    if (!font)
        font = TyFont::boldSystemFont(size);
    auto layout = make<TyLayout>(text, font);
    DwSize measured = layout->size();
    // Only the width is fitted: text 120 wide in a box of 90 at size 40 is laid out again at 30.
    // It is then measured anew, because the centring needs the final size.
    double fit = measured.width > box.width() ? box.width() / measured.width : 1;
    if (fit < 1) {
        layout = make<TyLayout>(text, font->fontWithSize(size * fit));
        measured = layout->size();
    }
    DwPoint origin{box.midX() - measured.width / 2, box.midY() - measured.height / 2};
    return canvas.mask([&](DwContext& context) { layout->drawInContext(context, origin); });
}

} // namespace ludora::art
