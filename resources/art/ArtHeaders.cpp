// Header areas: crimson velvet in wooden frames, banners, plaques and the compare header.

#include "art/ArtPainter.h"
#include "art/ArtShapes.h"
#include "art/ArtSurfaces.h"

#include <algorithm>
#include <cmath>

namespace ludora::art {

namespace {

// Opaque white, for the pictures that serve as masks: there only the shape matters.
const ArtColor white{1, 1, 1, 1};

void header(ArtCanvas& canvas, const ArtJob& job) {
    double w = job.width, h = job.height;
    ArtMask all = canvas.emptyMask(1);
    // Variant 1 gives the velvet a centre a little above the middle and a reach that stops growing
    // at 260: a header 400 wide gets 184, one 600 wide gets 260 instead of 276.
    if (job.variant() == 1)
        canvas.paint(all, ArtMaterials::crimson(job.noise, {w / 2, h * 0.42}, std::min(w * 0.46, 260.0)));
    else
        canvas.paint(all, ArtMaterials::crimson(job.noise));
    // Folds of the velvet fall in soft vertical waves.
    ArtNoise folds = job.noise.withSeed(77);
    // The noise is read at y = 0 for every row, so a fold keeps its strength all the way down. The
    // cubed term darkens mostly the foot: 0.025 at half height, 0.2 at the bottom edge.
    canvas.shade(all,
                 [=](double x, double y) { return (folds.value(x, 0, 34) - 0.5) * 0.15 - std::pow(y / h, 3) * 0.2; });
}

void woodBar(ArtCanvas& canvas, const ArtJob& job) {
    double w = job.width, h = job.height;
    ArtMask all = canvas.rect({0, 0, w, h});
    ArtSurfaces::wood(canvas, all, job.noise, 0.15, false, 0);
    // Runs from 0.18 at the top to -0.27 at the bottom and changes from lightening to darkening at
    // 0.4 of the height.
    canvas.shade(all, [h](double, double y) { return 0.18 - 0.45 * y / h; });
    // The light upper edge and the dark lower edge go on after the shading, which would otherwise
    // alter them too.
    canvas.paint(canvas.rect({0, 0, w, 1}), ArtColor{1, 0.92, 0.8, 0.4});
    canvas.paint(canvas.rect({0, h - 1, w, 1}), ArtColor{0, 0, 0, 0.55});
}

void woodFrame(ArtCanvas& canvas, const ArtJob& job) {
    double w = job.width, h = job.height;
    // The variant packs two choices: the low two bits pick the piece and the bit worth 4 asks for
    // its mask. Variant 6 is thus the mask of piece 2.
    int piece = job.variant() & 3;
    bool mask = job.variant() & 4;
    const double rail = 10, post = 12;
    // Piece 2 has a post on its left, piece 3 on its right, and the others have rails only. At a
    // width of 100, piece 2 opens from x = 12 to 100.
    double left = piece == 2 ? post : 0, right = piece == 3 ? post : 0;
    DwRect opening{left, rail, w - left - right, h - 2 * rail};
    // Only the corners beside a post are rounded. The other side stays square, so the opening runs
    // straight out to the picture's edge.
    unsigned corners = piece == 2   ? (DwCornerTopLeft | DwCornerBottomLeft)
                       : piece == 3 ? (DwCornerTopRight | DwCornerBottomRight)
                                    : 0u;
    ArtMask hole = canvas.roundedRect(opening, 7, corners);
    // The mask is the very hole that is cut from the frame below, so the two fit exactly. Keep
    // them on one shape.
    if (mask)
        return canvas.paint(hole, white);
    ArtMask frame = canvas.emptyMask(1).subtracted(hole);
    // The rails are taken 8 deeper than their 10, down to 18, because the rounded corners end at
    // 10 + 7 = 17. The curves thus belong wholly to the rails, and the posts are left as straight
    // strips.
    ArtMask rails =
        frame.intersected(canvas.rect({0, 0, w, rail + 8}).united(canvas.rect({0, h - rail - 8, w, rail + 8})));
    ArtMask posts = frame.subtracted(rails);
    ArtSurfaces::wood(canvas, rails, job.noise, 0.1, false, 0);
    ArtSurfaces::wood(canvas, posts, job.noise.withSeed(5), 0.1, true, 0);
    // The bevel takes rails and posts as one shape, so it raises no edge along the joint between
    // them.
    canvas.bevel(frame, 2.5, 0.8);
    // The frame casts a soft shadow into its opening.
    canvas.paint(hole.subtracted(frame.inverted().shifted(0, 3).blurred(3)), ArtColor{0, 0, 0, 0.5});
}

void plate(ArtCanvas& canvas, const ArtJob& job, const DwRect& r, double radius, const ArtColor& leather) {
    ArtMask shape = canvas.roundedRect(r, radius);
    canvas.shadow(shape, 0, 2, 3, 0.55);
    ArtSurfaces::gold(canvas, shape, job.noise, r.minY(), r.maxY(), ArtMaterials::gold(), 1.2);
    // Gold fills the whole plate first and the leather then covers all but a rim 2.5 wide. The
    // radius shrinks by the same 2.5, from 11 to 8.5 for the event background, so the rim stays
    // even round the corners; it never drops below 1.
    ArtMask inner = canvas.roundedRect(r.insetBy(2.5, 2.5), std::max(1.0, radius - 2.5));
    canvas.paint(inner, ArtMaterials::leather(leather, job.noise));
    canvas.innerShadow(inner, 0, 1.5, 3, 0.6);
    ArtSurfaces::gloss(canvas, inner, r.minY(), r.maxY(), 0.12);
}

void eventBackground(ArtCanvas& canvas, const ArtJob& job) {
    // The plate ends 4 above the bottom edge, which leaves room for the shadow that plate() casts
    // downwards.
    plate(canvas, job, {1.5, 1, job.width - 3, job.height - 5}, 11, ArtColor::rgb8(96, 18, 36));
}

void welcomeBanner(ArtCanvas& canvas, const ArtJob& job) {
    double w = job.width, h = job.height;
    bool top = job.variant() == 0;
    // The tails hang 6 lower than the band but are equally high. For variant 0 they end at 8 + 6 +
    // h - 14 = h, just inside the picture, so the band can't move down without cutting them off.
    DwRect band{24, top ? 8.0 : 4.0, w - 48, h - 14};
    // The ribbon loses its middle from x = 40 to w - 40, while the band starts at 24. The tails
    // therefore reach 16 under the band on each side, and the band must be painted after them to
    // hide that overlap.
    ArtMask tails = canvas.mask(ArtShapes::notchedRibbon({0, band.minY() + 6, w, band.height()}, 12))
                        .subtracted(canvas.rect({40, 0, w - 80, h}));
    ArtMask body = canvas.rect(band);
    // One shadow for both shapes, laid down before either is painted, so none falls from the band
    // onto the tails.
    canvas.shadow(tails.united(body), 0, 2, 3, 0.5);
    ArtSurfaces::satin(canvas, tails, palette::ribbonRed.lit(-0.35), job.noise, band.minY() + 6, band.maxY() + 6);
    ArtSurfaces::satin(canvas, body, palette::ribbonRed, job.noise, band.minY(), band.maxY());
    canvas.paint(canvas.rect({band.minX(), band.minY() + 3, band.width(), 1}), ArtColor::rgb8(255, 220, 150, 0.6));
    // One high at maxY - 4, this line stays 3 clear of the lower edge, as the first does of the
    // upper one.
    canvas.paint(canvas.rect({band.minX(), band.maxY() - 4, band.width(), 1}), ArtColor::rgb8(255, 220, 150, 0.6));
}

void welcomeText(ArtCanvas& canvas, const ArtJob& job) {
    std::string words = job.variant() == 0 ? "WELCOME TO" : "ARENET";
    ArtMask letters = ArtSurfaces::text(canvas, words, "Vellant-Regular", job.height * 0.95, job.bounds());
    canvas.shadow(letters, 0, 1.5, 1.5, 0.6);
    // These are the colours of pair 4 in textFill(); change both places if the two are to stay
    // alike.
    canvas.paint(letters,
                 ArtMaterials::textFill(ArtColor::rgb8(255, 250, 230), ArtColor::rgb8(226, 200, 140), job.noise));
    canvas.bevel(letters, 0.8, 0.5);
}

void subviewMask(ArtCanvas& canvas, const ArtJob& job) {
    canvas.paint(canvas.roundedRect({0, 0, job.width, job.height}, 10), white);
}

void outline(ArtCanvas& canvas, const ArtJob& job) {
    double w = job.width, h = job.height;
    // The 2.0 must stay a double: with a plain 2 beside h - 6 the list would have no single type
    // and wouldn't compile.
    for (double y : {2.0, h - 6}) {
        ArtMask rule = canvas.rect({0, y, w, 3});
        canvas.shadow(rule, 0, 1, 1, 0.5);
        ArtSurfaces::gold(canvas, rule, job.noise, y, y + 3, ArtMaterials::gold(), 0.6);
    }
}

void matchmakerOutline(ArtCanvas& canvas, const ArtJob& job) {
    double w = job.width, h = job.height;
    DwRect r{2, 4, w - 4, h - 10};
    ArtMask shape = canvas.roundedRect(r, 12);
    canvas.shadow(shape, 0, 2.5, 4, 0.55);
    ArtSurfaces::wood(canvas, shape, job.noise, 0.25, false, 2);
    ArtMask inlay = canvas.roundedRect(r.insetBy(5, 5), 8).subtracted(canvas.roundedRect(r.insetBy(6.5, 6.5), 7));
    ArtSurfaces::gold(canvas, inlay, job.noise, r.minY(), r.maxY(), ArtMaterials::gold(), 0.5);
    ArtSurfaces::gloss(canvas, shape, r.minY(), r.maxY(), 0.1);
}

void splitter(ArtCanvas& canvas, const ArtJob& job) {
    double w = job.width, h = job.height;
    ArtColor tint = job.variant() == 0 ? palette::crimsonDark : palette::feltDark;
    canvas.paint(canvas.rect({w / 2 - 4, 0, 8, h}).blurred(2), tint.withAlpha(0.6));
    ArtMask rod = canvas.rect({w / 2 - 1.5, 0, 3, h});
    ArtSurfaces::gold(canvas, rod, job.noise, 0, h, ArtMaterials::gold(), 0.5);
    DwPath diamond;
    // The gem, 10 wide and 12 high, is painted over the finished rod, so the rod seems to pass
    // behind it.
    diamond.addPolygon({{w / 2, h / 2 - 6}, {w / 2 + 5, h / 2}, {w / 2, h / 2 + 6}, {w / 2 - 5, h / 2}});
    ArtMask gem = canvas.mask(diamond);
    canvas.shadow(gem, 0, 1, 1, 0.5);
    ArtSurfaces::gold(canvas, gem, job.noise, h / 2 - 6, h / 2 + 6, ArtMaterials::gold(), 1);
}

void compareHeader(ArtCanvas& canvas, const ArtJob& job) {
    double w = job.width, h = job.height;
    switch (job.variant()) {
    case 0: {
        ArtMask band = canvas.roundedRect({0.5, 0.5, w - 1, h - 1}, 7)
                           .subtracted(canvas.roundedRect({3.5, 3.5, w - 7, h - 7}, 4.5));
        canvas.shadow(band, 0, 1, 1.5, 0.45);
        ArtSurfaces::gold(canvas, band, job.noise, 0, h, ArtMaterials::gold(), 1);
        return;
    }
    // The mask uses the same circle as the discs below; a change to one radius must be made to
    // both.
    case 1:
        return canvas.paint(canvas.mask(ArtShapes::circle({w / 2, h / 2}, w / 2 - 3)), white);
    default: {
        static const ArtColor colors[] = {palette::ribbonRed, palette::ribbonBlue};
        ArtMask disc = canvas.mask(ArtShapes::circle({w / 2, h / 2}, w / 2 - 3));
        if (job.variant() == 4)
            ArtSurfaces::gold(canvas, disc, job.noise, 3, h - 3, ArtMaterials::gold(), 3);
        else {
            // Only variants 2 and 3 come here with a valid index, 0 for red and 1 for blue.
            // Variants above 4 must not be passed in.
            ArtSurfaces::felt(canvas, disc, colors[job.variant() - 2], job.noise);
            canvas.bevel(disc, 3, 0.6);
        }
        return;
    }
    }
}

} // namespace

void paintHeaders(ArtCanvas& canvas, const ArtJob& job) {
    switch (job.entry.kind) {
    case ArtKind::header:
        return header(canvas, job);
    case ArtKind::woodBar:
        return woodBar(canvas, job);
    case ArtKind::woodFrame:
        return woodFrame(canvas, job);
    case ArtKind::eventBackground:
        return eventBackground(canvas, job);
    case ArtKind::welcomeBanner:
        return welcomeBanner(canvas, job);
    case ArtKind::welcomeText:
        return welcomeText(canvas, job);
    case ArtKind::subviewMask:
        return subviewMask(canvas, job);
    case ArtKind::outline:
        return outline(canvas, job);
    case ArtKind::matchmakerOutline:
        return matchmakerOutline(canvas, job);
    case ArtKind::splitter:
        return splitter(canvas, job);
    // Kinds without a case go to compareHeader(), which then reads the variant by its own rules.
    default:
        return compareHeader(canvas, job);
    }
}

} // namespace ludora::art
