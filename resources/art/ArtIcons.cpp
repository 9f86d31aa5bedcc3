// Icons: the tab bar's four, the event medal and the welcome screen's emblem and tiles.

#include "art/ArtPainter.h"
#include "art/ArtShapes.h"
#include "art/ArtSurfaces.h"

#include <cmath>
#include <numbers>

namespace ludora::art {

namespace {

// Factor from degrees to radians: -10 * degrees is about -0.175.
constexpr double degrees = std::numbers::pi / 180;

/// A gold ring round a felt or velvet face.
void medal(ArtCanvas& canvas, const ArtJob& job, DwPoint c, double radius, const ArtColor& faceColor) {
    ArtMask disc = canvas.mask(ArtShapes::circle(c, radius));
    // Every measure follows the radius, so a medal keeps its looks at any size. The face takes 0.8
    // of it: at a radius of 50 the gold ring is 10 wide. The gold fills the whole disc, so the
    // face has to be painted after it.
    ArtMask faceDisc = canvas.mask(ArtShapes::circle(c, radius * 0.8));
    canvas.shadow(disc, 0, radius * 0.08, radius * 0.12, 0.55);
    ArtSurfaces::gold(canvas, disc, job.noise, c.y - radius, c.y + radius, ArtMaterials::gold(), radius * 0.1);
    ArtSurfaces::felt(canvas, faceDisc, faceColor, job.noise);
    canvas.innerShadow(faceDisc, 0, radius * 0.06, radius * 0.1, 0.55);
    ArtMask star = canvas.mask(ArtShapes::star({c.x, c.y + radius * 0.04}, radius * 0.62));
    canvas.shadow(star, 0, radius * 0.05, radius * 0.05, 0.55);
    ArtSurfaces::gold(canvas, star, job.noise, c.y - radius * 0.6, c.y + radius * 0.6, ArtMaterials::gold(),
                      radius * 0.07);
    // The gloss comes last and spans the whole disc, so ring, face and star share one reflection.
    ArtSurfaces::gloss(canvas, disc, c.y - radius, c.y + radius, 0.18);
}

void eventIcon(ArtCanvas& canvas, const ArtJob& job) {
    // The radius comes from the width alone, so the picture should be about square. At 60 by 60
    // the disc runs from y = 1.5 to 56.5, and the larger gap below takes the shadow.
    medal(canvas, job, {job.width / 2, job.height / 2 - 1}, job.width / 2 - 2.5, palette::crimson);
}

void welcomeIcon(ArtCanvas& canvas, const ArtJob& job) {
    medal(canvas, job, {job.width / 2, job.height / 2 - 2}, job.width / 2 - 5, palette::feltDark);
}

ArtMask tabShape(const ArtCanvas& canvas, int icon, double w, double h) {
    // Everything drawn here gathers in one mask, so the two overlapping figures of icon 0 merge
    // into a single outline. Figures and die have fixed coordinates; only the envelope follows w
    // and h.
    return canvas.mask([&](DwContext& context) {
        switch (icon) {
        case 0:
            context.fillPath(ArtShapes::figure({2, 6, 15, 20}));
            context.fillPath(ArtShapes::figure({12, 3, 17, 23}));
            break;
        case 1: {
            DwPath die = ArtShapes::turnedRect({5, 4, 20, 20}, -10 * degrees, 4);
            // The first pair names its type so that the bare braces after it can be read as pairs
            // too. The pips join the die's own path: filled separately, they would only add to a
            // mask that is already full there and vanish.
            for (auto [x, y] : {std::pair{10.0, 9.0}, {15.0, 14.0}, {20.0, 19.0}, {20.0, 9.0}, {10.0, 19.0}})
                die.append(ArtShapes::circle({x, y}, 1.7));
            context.fillPath(die, true);
            break;
        }
        case 2:
            context.fillPath(ArtShapes::figure({6, 3, 18, 24}));
            break;
        default: {
            DwPath envelope;
            DwRect r{3, 7, w - 6, h - 14};
            envelope.addRoundedRect(r, 2);
            DwPath flap;
            // A bent strip rather than a full triangle, 1.7 thick at the ends and 1.9 in the
            // middle, so that it reads as the fold of the flap.
            flap.addPolygon({{r.minX() + 1.5, r.minY() + 1.5},
                             {r.midX(), r.midY() + 1.5},
                             {r.maxX() - 1.5, r.minY() + 1.5},
                             {r.maxX() - 1.5, r.minY() + 3.2},
                             {r.midX(), r.midY() + 3.4},
                             {r.minX() + 1.5, r.minY() + 3.2}});
            envelope.append(flap);
            context.fillPath(envelope, true);
            break;
        }
        }
    });
}

void tabIcon(ArtCanvas& canvas, const ArtJob& job) {
    // The low bit tells active from inactive and the rest is the icon: variant 5 is icon 2,
    // active. From variant 6 on it is the envelope.
    bool active = job.variant() & 1;
    ArtMask shape = tabShape(canvas, job.variant() / 2, job.width, job.height);
    if (active) {
        // The glow must come first, since shadow and gold lie on top of it.
        canvas.paint(shape.blurred(3), ArtColor::rgb8(255, 214, 110, 0.45));
        canvas.shadow(shape, 0, 1, 1, 0.6);
        ArtSurfaces::gold(canvas, shape, job.noise, 3, job.height - 3, ArtMaterials::gold(), 0.8);
    } else {
        // The shadow falls upwards here, against the downward one of the active icon, so the idle
        // icon looks less raised.
        canvas.shadow(shape, 0, -1, 0.5, 0.5);
        canvas.paint(shape, ArtColor::rgb8(196, 178, 150, 0.8));
        canvas.bevel(shape, 0.6, 0.3);
    }
}

void welcomeSquare(ArtCanvas& canvas, const ArtJob& job) {
    static const double turns[] = {-5, 4, 7, -6};
    // The margins leave room for the turn. A tile 60 square turned by 7 degrees swings its corners
    // out by about 3.4, within the 5 at the sides.
    DwRect r{5, 4, job.width - 10, job.height - 10};
    ArtMask tile = canvas.mask(ArtShapes::turnedRect(r, turns[job.variant() % 4] * degrees, 3));
    canvas.shadow(tile, 0, 1.5, 2.5, 0.5);
    ArtSurfaces::satin(canvas, tile, palette::ribbonYellow, job.noise, r.minY(), r.maxY(), 1.5);
}

} // namespace

void paintIcons(ArtCanvas& canvas, const ArtJob& job) {
    switch (job.entry.kind) {
    case ArtKind::eventIcon:
        return eventIcon(canvas, job);
    case ArtKind::tabIcon:
        return tabIcon(canvas, job);
    case ArtKind::welcomeIcon:
        return welcomeIcon(canvas, job);
    // All remaining kinds are painted as a welcome tile.
    default:
        return welcomeSquare(canvas, job);
    }
}

} // namespace ludora::art
