// Round things: tokens, their masks and effects, the progress pie, pucks and badges.
//
// Every token keeps the picture window where the brushes put the picture: on a 52-point
// token a circle of radius 19 about (26, 23.5); a 72-point token is the same, scaled.

#include "art/ArtPainter.h"
#include "art/ArtShapes.h"
#include "art/ArtSurfaces.h"

#include <cmath>

namespace ludora::art {

namespace {

const ArtColor white{1, 1, 1, 1};

// Both numbers are radii about the same centre: the gold ring lies between them and the face or
// picture inside the window.
struct Coin {
    DwPoint centre;
    double rim, window;
};

Coin coinOf(const ArtJob& job) {
    // A 72-point token gives k of about 1.385, hence a centre near (36, 32.5), a rim of 31.8 and a
    // window of 26.3. Only the width is read. On 52 points the coin ends at y = 46.5, which leaves
    // room below for its shadow. ArtStage::token places its picture by fixed insets that suit this
    // window, so the two must change together.
    double k = job.width / 52;
    return {{26 * k, 23.5 * k}, 23 * k, 19 * k};
}

void rim(ArtCanvas& canvas, const ArtJob& job, const Coin& coin) {
    ArtMask ring = canvas.mask([&](DwContext& context) {
        DwPath path = ArtShapes::circle(coin.centre, coin.rim);
        // The second circle in the same path, filled by the even-odd rule, becomes the hole of the
        // ring.
        path.append(ArtShapes::circle(coin.centre, coin.window));
        context.fillPath(path, true);
    });
    ArtSurfaces::gold(canvas, ring, job.noise, coin.centre.y - coin.rim, coin.centre.y + coin.rim, ArtMaterials::gold(),
                      coin.rim * 0.1);
}

void face(ArtCanvas& canvas, const ArtJob& job, const Coin& coin, const ArtColor& color) {
    // The face reaches half a point past the window, under the ring that is painted later, so no
    // gap shows between them.
    ArtMask disc = canvas.mask(ArtShapes::circle(coin.centre, coin.window + 0.5));
    ArtSurfaces::felt(canvas, disc, color, job.noise);
    canvas.shade(disc, [&](double x, double y) {
        // The darkening grows with the square of the distance: none at the centre, about 0.09
        // halfway out and 0.35 at the window's edge.
        double d = std::hypot(x - coin.centre.x, y - coin.centre.y) / coin.window;
        return -0.35 * d * d;
    });
}

/// The glass of a token: a shadow under the rim and a sheen across the top of the window.
void glaze(ArtCanvas& canvas, const Coin& coin) {
    ArtMask window = canvas.mask(ArtShapes::circle(coin.centre, coin.window));
    // Taking a lowered, softened copy of the window away from the window itself leaves a dark
    // crescent along the top. With a window of 19 the copy moves down by 2.28.
    canvas.paint(window.subtracted(window.shifted(0, coin.window * 0.12).blurred(coin.window * 0.15)),
                 ArtColor{0, 0, 0, 0.55});
    ArtMask sheen = canvas
                        .ellipse({coin.centre.x - coin.window * 0.75, coin.centre.y - coin.window * 0.92,
                                  coin.window * 1.5, coin.window * 0.9})
                        .blurred(coin.window * 0.06)
                        .intersected(window);
    canvas.paint(sheen, [&](double, double y) {
        // t is 0 at the top of the window and 1 at its centre, so the white fades from 0.32 to
        // nothing. The ellipse ends just above the centre.
        double t = (y - (coin.centre.y - coin.window)) / coin.window;
        return ArtColor{1, 1, 1, std::max(0.0, 0.32 * (1 - t))};
    });
}

/// A whole token: shadow, rim, felt face, and an emblem pressed in gold on the face.
void fullToken(ArtCanvas& canvas, const ArtJob& job, const Coin& coin, const ArtColor& feltColor,
               const ArtMask& emblem) {
    // The layers depend on their order: the shadow lies beneath everything, the rim covers the
    // edge of the face, and the glaze comes last so that it also passes over the emblem.
    canvas.shadow(canvas.mask(ArtShapes::circle(coin.centre, coin.rim)), 0, coin.rim * 0.08, coin.rim * 0.12, 0.55);
    face(canvas, job, coin, feltColor);
    // A mask of zero width stands for no emblem; compareToken relies on this.
    if (emblem.width() > 0) {
        canvas.shadow(emblem, 0, coin.rim * 0.05, coin.rim * 0.05, 0.55);
        ArtSurfaces::gold(canvas, emblem, job.noise, coin.centre.y - coin.window, coin.centre.y + coin.window,
                          ArtMaterials::gold(), coin.rim * 0.06);
    }
    rim(canvas, job, coin);
    glaze(canvas, coin);
}

ArtMask questionMark(const ArtCanvas& canvas, const Coin& coin) {
    DwRect box{coin.centre.x - coin.window, coin.centre.y - coin.window, coin.window * 2, coin.window * 2};
    return ArtSurfaces::text(canvas, "?", "Georgia-Bold", coin.window * 1.5, box);
}

ArtMask starEmblem(const ArtCanvas& canvas, const Coin& coin, double size = 0.72) {
    // The star sits a little below the coin's centre, by a twentieth of the window radius, and its
    // size is a share of that radius too.
    return canvas.mask(ArtShapes::star({coin.centre.x, coin.centre.y + coin.window * 0.05}, coin.window * size));
}

ArtMask clockEmblem(const ArtCanvas& canvas, const Coin& coin) {
    return canvas.mask([&](DwContext& context) {
        double r = coin.window * 0.62;
        DwPath ring = ArtShapes::circle(coin.centre, r);
        ring.append(ArtShapes::circle(coin.centre, r * 0.76));
        context.fillPath(ring, true);
        // The upright hand runs 0.04 r past the centre, so that it overlaps the other hand where
        // they meet.
        context.fillRect({coin.centre.x - r * 0.07, coin.centre.y - r * 0.62, r * 0.14, r * 0.66});
        context.saveState();
        // Moving the origin to the coin's centre first makes the hand turn about that point and
        // not about the corner of the canvas.
        context.translate(coin.centre.x, coin.centre.y);
        context.rotate(-2.1);
        context.fillRect({-r * 0.06, -r * 0.05, r * 0.5, r * 0.12});
        context.restoreState();
    });
}

ArtMask podiumEmblem(const ArtCanvas& canvas, const Coin& coin) {
    return canvas.mask([&](DwContext& context) {
        // All the steps are multiples of u and stand on one base line. For a window of 19, u is
        // 6.84 and the columns are about 14.4, 9.6 and 6.2 high, with gaps of 0.15 u between them.
        double u = coin.window * 0.36, base = coin.centre.y + coin.window * 0.55;
        context.fillRect({coin.centre.x - u * 0.5, base - u * 2.1, u, u * 2.1});
        context.fillRect({coin.centre.x - u * 1.6, base - u * 1.4, u * 0.95, u * 1.4});
        context.fillRect({coin.centre.x + u * 0.65, base - u * 0.9, u * 0.95, u * 0.9});
        context.fillPath(ArtShapes::star({coin.centre.x, base - u * 2.75}, u * 0.5));
    });
}

void token(ArtCanvas& canvas, const ArtJob& job) {
    Coin coin = coinOf(job);
    switch (job.variant()) {
    case 1:
        // A plain white disc as large as the face, with no shadow or rim, so that its coverage can
        // serve as a mask.
        return canvas.paint(canvas.mask(ArtShapes::circle(coin.centre, coin.window + 0.5)), white);
    case 2:
        // No face is painted here: the window stays open but for the glaze, and a picture drawn
        // underneath shows through.
        rim(canvas, job, coin);
        return glaze(canvas, coin);
    default: {
        ArtColor felt = job.variant() == 3 ? ArtColor::rgb8(34, 70, 130) : palette::feltDark;
        // The same layers as fullToken without emblem or glaze.
        canvas.shadow(canvas.mask(ArtShapes::circle(coin.centre, coin.rim)), 0, coin.rim * 0.08, coin.rim * 0.12, 0.55);
        face(canvas, job, coin, felt);
        return rim(canvas, job, coin);
    }
    }
}

void typeToken(ArtCanvas& canvas, const ArtJob& job) {
    double s = job.width;
    // For a 60-point image the centre is (30, 27.6), the rim 26.4 and the window about 21.6. These
    // proportions are its own and differ from those of coinOf.
    Coin coin{{s / 2, s / 2 - s * 0.04}, s / 2 - s * 0.06, (s / 2 - s * 0.06) * 0.82};
    static const ArtColor felts[] = {ArtColor::rgb8(22, 78, 46), ArtColor::rgb8(110, 20, 40),
                                     ArtColor::rgb8(30, 62, 120)};
    ArtMask emblem = job.variant() == 0   ? clockEmblem(canvas, coin)
                     : job.variant() == 1 ? starEmblem(canvas, coin)
                                          : podiumEmblem(canvas, coin);
    // The remainder keeps the index within the three felts, while any variant other than 0 and 1
    // gets the podium.
    fullToken(canvas, job, coin, felts[job.variant() % 3], emblem);
}

void achievementIcon(ArtCanvas& canvas, const ArtJob& job) {
    Coin coin = coinOf(job);
    ArtMask emblem = job.variant() == 0 ? questionMark(canvas, coin) : starEmblem(canvas, coin, 0.68);
    fullToken(canvas, job, coin, job.variant() == 0 ? ArtColor::rgb8(30, 70, 46) : palette::feltDark, emblem);
}

void progress(ArtCanvas& canvas, const ArtJob& job) {
    double s = job.width;
    DwPoint c{s / 2, job.height / 2};
    ArtMask disc = canvas.mask(ArtShapes::circle(c, s / 2 - 2));
    if (job.variant() == 0) {
        // Laid over the pie with the overlay blend: mid grey leaves the colour as it is, and the
        // light and shade around it model the pie as a shallow dome.
        canvas.paint(disc, ArtColor{0.5, 0.5, 0.5, 1});
        canvas.bevel(disc, s * 0.06, 0.9);
        canvas.shade(disc, [&](double x, double y) {
            // The light is centred up and to the left of the middle. There the shade is +0.165; it
            // passes zero at d of about 0.74 and turns dark beyond, most of all at the lower
            // right.
            double d = std::hypot(x - c.x + s * 0.12, y - c.y + s * 0.14) / (s / 2);
            return 0.3 * (0.55 - d * d);
        });
        // A ring 1.5 points wide just inside the disc's edge, darkened evenly to give the pie an
        // outline.
        ArtMask rim = disc.subtracted(canvas.mask(ArtShapes::circle(c, s / 2 - 3.5)));
        canvas.shade(rim, [](double, double) { return -0.25; });
        return;
    }
    ArtRamp bright(
        {{0, ArtColor::rgb8(255, 246, 170)}, {0.5, ArtColor::rgb8(250, 200, 60)}, {1, ArtColor::rgb8(210, 130, 20)}});
    // The ramp's ends, 2 and s - 2, meet the top and bottom of the disc as long as the image is
    // square.
    canvas.paint(disc, ArtMaterials::metal(bright, job.noise, 2, s - 2));
}

void compareToken(ArtCanvas& canvas, const ArtJob& job) {
    double w = job.width;
    // The ring is 3 points wide at any image size, since both radii are set back from the edge by
    // fixed amounts.
    Coin coin{{w / 2, w / 2}, w / 2 - 2, w / 2 - 5};
    // The comparison writes the player's points across the face in dark grey over a light edge, so the
    // face is a pale enamel in the player's colour with no emblem of its own.
    ArtColor enamel = job.variant() == 0 ? ArtColor::rgb8(182, 204, 240) : ArtColor::rgb8(242, 190, 194);
    fullToken(canvas, job, coin, enamel, ArtMask(0, 0, canvas.scale()));
}

void puck(ArtCanvas& canvas, const ArtJob& job) {
    double w = job.width;
    ArtColor color = job.variant() == 0 ? ArtColor::rgb8(200, 30, 40) : ArtColor::rgb8(34, 90, 200);
    DwRect top{2, 2, w - 4, w - 9};
    DwRect side{2, 6, w - 4, w - 9};
    // The side is the same ellipse set 4 points lower, and the rectangle joins the two at their
    // widest. For w = 40 the cap spans y = 2 to 33, the side 6 to 37 and the rectangle 17.5 to
    // 21.5.
    ArtMask body = canvas.ellipse(side).united(canvas.rect({2, top.midY(), w - 4, side.midY() - top.midY()}));
    ArtMask cap = canvas.ellipse(top);
    canvas.shadow(body, 0, 1.5, 2, 0.6);
    canvas.paint(body, color.lit(-0.45));
    canvas.paint(cap, ArtMaterials::leather(color, job.noise));
    canvas.bevel(cap, 2, 0.7);
    ArtSurfaces::gloss(canvas, cap, top.minY(), top.maxY(), 0.35);
    // Two ellipses inset one point apart leave a thin ring, drawn after the gloss so that the
    // highlight does not cover it.
    ArtMask groove = canvas.ellipse(top.insetBy(5, 4)).subtracted(canvas.ellipse(top.insetBy(6, 5)));
    canvas.paint(groove, ArtColor{0, 0, 0, 0.25});
}

void badge(ArtCanvas& canvas, const ArtJob& job) {
    double w = job.width;
    Coin coin{{w / 2, w / 2 - 0.5}, w / 2 - 1.5, w / 2 - 3.5};
    // Both figures go into one mask, so they get their shadow and gold as one piece. Their sizes
    // are fixed in points and do not follow w; the cut to the window keeps them off the rim.
    ArtMask people = canvas
                         .mask([&](DwContext& context) {
                             context.fillPath(ArtShapes::figure({coin.centre.x - 8, coin.centre.y - 4.5, 8, 10.5}));
                             context.fillPath(ArtShapes::figure({coin.centre.x, coin.centre.y - 5.5, 8.5, 11.5}));
                         })
                         .intersected(canvas.mask(ArtShapes::circle(coin.centre, coin.window)));
    fullToken(canvas, job, coin, palette::ribbonRed.lit(-0.2), people);
}

} // namespace

void paintTokens(ArtCanvas& canvas, const ArtJob& job) {
    switch (job.entry.kind) {
    case ArtKind::token:
        return token(canvas, job);
    case ArtKind::typeToken:
        return typeToken(canvas, job);
    case ArtKind::achievementIcon:
        return achievementIcon(canvas, job);
    case ArtKind::progress:
        return progress(canvas, job);
    case ArtKind::compareToken:
        return compareToken(canvas, job);
    case ArtKind::puck:
        return puck(canvas, job);
    // ArtKind::badge arrives here, and so would any kind not listed above; a new kind of round
    // image needs its own case.
    default:
        return badge(canvas, job);
    }
}

} // namespace ludora::art
