// Small controls: text fields, pills, boxes, marks, lines and star rows.

#include "art/ArtPainter.h"
#include "art/ArtShapes.h"
#include "art/ArtSurfaces.h"

#include <algorithm>
#include <cmath>

namespace ludora::art {

namespace {

// Location 0 falls to the default and gets square corners.
unsigned cornersOfLocation(int location) {
    switch (location) {
    case 1:
        return DwCornerTopLeft | DwCornerTopRight;
    case 2:
        return DwCornerBottomLeft | DwCornerBottomRight;
    case 3:
        return DwCornerAll;
    default:
        return 0;
    }
}

/// A light line just under a sunk shape: the lit lower lip of the hollow.
void lowerLip(ArtCanvas& canvas, const ArtMask& shape, const ArtColor& color) {
    // For a shape whose lower edge is at y = 20, this leaves the band from 20 to 21.
    canvas.paint(shape.shifted(0, 1).subtracted(shape), color);
}

void textField(ArtCanvas& canvas, const ArtJob& job) {
    // The variant packs two things: bit 2 picks the header colour and the low two bits the rounded
    // corners. Variant 6 is a header field with its bottom corners rounded.
    bool onHeader = job.variant() & 4;
    unsigned corners = cornersOfLocation(job.variant() & 3);
    // Ends one point above the canvas's bottom, which leaves room for the lower lip.
    DwRect r{0, 0.5, job.width, job.height - 1.5};
    ArtMask shape = canvas.roundedRect(r, 4, corners);
    // The middle column and row stretch, so the fill changes only downwards.
    ArtColor fill = onHeader ? ArtColor::rgb8(206, 96, 124) : ArtColor::rgb8(86, 166, 114);
    // From 0.12 darker at the top to the plain fill at the bottom.
    canvas.paint(shape, [&](double, double y) { return fill.lit(-0.12 + y / job.height * 0.12); });
    canvas.innerShadow(shape, 0, 1.5, 2.5, 0.5);
    lowerLip(canvas, shape, onHeader ? ArtColor{1, 0.75, 0.85, 0.35} : palette::mint.withAlpha(0.35));
}

void searchBezel(ArtCanvas& canvas, const ArtJob& job) {
    DwRect r{0.5, 1, job.width - 1, job.height - 3};
    // A radius of half the height makes both ends full half circles.
    ArtMask shape = canvas.roundedRect(r, r.height() / 2);
    canvas.paint(shape,
                 [&](double, double y) { return ArtColor::rgb8(96, 170, 120).lit(-0.15 + y / job.height * 0.15); });
    canvas.innerShadow(shape, 0, 1.5, 2.5, 0.55);
    lowerLip(canvas, shape, ArtColor{1, 1, 1, 0.25});
    // A magnifying glass within the left cap.
    ArtMask glass = canvas.mask([&](DwContext& c) {
        // The even-odd fill turns the two nested circles into a ring (7 - 4) / 2 = 1.5 points
        // thick. The handle is a path of its own, because in the same even-odd path its overlap
        // with the ring would be cut out.
        DwPath ring;
        ring.addEllipse({4.5, 9, 7, 7});
        ring.addEllipse({6, 10.5, 4, 4});
        c.fillPath(ring, true);
        DwPath handle;
        handle.addPolygon({{10.2, 14.4}, {11.4, 13.2}, {14, 16.8}, {12.8, 18}});
        c.fillPath(handle);
    });
    canvas.paint(glass, palette::infoGreen.withAlpha(0.85));
    lowerLip(canvas, glass, palette::mint.withAlpha(0.3));
}

void clearButton(ArtCanvas& canvas, const ArtJob& job) {
    DwPoint c{job.width / 2, job.height / 2};
    ArtMask disc = canvas.mask(ArtShapes::circle(c, job.width / 2 - 1));
    canvas.paint(disc, ArtColor::rgb8(18, 52, 33, 0.75));
    canvas.bevel(disc, 1, 0.4);
    ArtMask cross = canvas.mask([&](DwContext& context) {
        // The angles are 45 degrees either way. The state is restored after each bar, so the
        // second one turns from upright axes and not from the first bar's.
        for (double angle : {0.785398, -0.785398}) {
            context.saveState();
            context.translate(c.x, c.y);
            context.rotate(angle);
            context.fillRect({-4.5, -0.9, 9, 1.8});
            context.restoreState();
        }
    });
    canvas.paint(cross, ArtColor::rgb8(230, 244, 232));
}

void dragDot(ArtCanvas& canvas, const ArtJob& job) {
    // Half a point above the middle, with the radius kept 1.5 short of the edge, so that the
    // shadow below has room.
    DwPoint c{job.width / 2, job.height / 2 - 0.5};
    ArtMask ball = canvas.mask(ArtShapes::circle(c, job.width / 2 - 1.5));
    canvas.shadow(ball, 0, 1, 1.5, 0.5);
    canvas.paint(ball, palette::caret);
    canvas.bevel(ball, 2, 1);
}

void pill(ArtCanvas& canvas, const ArtJob& job) {
    int v = job.variant();
    // Variants 0 and 1 are green, 2 is pale gold, 3 and 4 are red; 1 and 4 are the pressed ones.
    bool pressed = v == 1 || v == 4;
    DwRect r{1, 1, job.width - 2, job.height - 3};
    // The rounded ends and their light stay within the caps, so the repeated middle is plain.
    double radius = std::min(r.height() / 2, job.entry.caps.left - 2.5);
    // With a left cap of 12 the radius is at most 9.5 and the curve ends at x = 10.5, which leaves
    // 1.5 points of the cap for the bevel.
    ArtMask shape = canvas.roundedRect(r, radius);
    canvas.shadow(shape, 0, 1, 1.5, 0.45);
    if (v >= 3) {
        ArtRamp red({{0, ArtColor::rgb8(246, 120, 110)},
                     {0.45, ArtColor::rgb8(208, 44, 44)},
                     {1, ArtColor::rgb8(120, 16, 24)}});
        canvas.paint(shape, ArtMaterials::metal(red, job.noise, r.minY(), r.maxY()));
    } else if (v == 2) {
        canvas.paint(shape, ArtMaterials::metal(ArtMaterials::paleGold(), job.noise, r.minY(), r.maxY()));
    } else {
        // Dark green satin in a thin gold rim, under which the light green title reads.
        ArtSurfaces::gold(canvas, shape, job.noise, r.minY(), r.maxY());
        // The face is inset by 1.5 and its radius cut by the same amount, so the gold rim is
        // equally wide around the ends. The lower bound of 1 keeps the radius positive on a small
        // pill.
        DwRect face = r.insetBy(1.5, 1.5);
        ArtMask inner = canvas.roundedRect(face, std::max(1.0, radius - 1.5));
        ArtSurfaces::satin(canvas, inner, palette::infoGreen, job.noise, face.minY(), face.maxY());
    }
    canvas.bevel(shape, 1.2, 0.8);
    // A pressed pill is darkened and gets no gloss. This comes after the bevel, so the rim darkens
    // too.
    if (pressed)
        canvas.shade(shape, [](double, double) { return -0.3; });
    else
        ArtSurfaces::gloss(canvas, shape, r.minY(), r.maxY(), v == 0 ? 0.12 : 0.35); // a faint one under a green title
}

void atom(ArtCanvas& canvas, const ArtJob& job) {
    DwRect r{1, 0.5, job.width - 2, job.height - 2};
    ArtMask shape = canvas.roundedRect(r, r.height() / 2);
    canvas.shadow(shape, 0, 1, 1.2, 0.4);
    // Any variant but 0 takes the gold surface; 0 takes the pale metal.
    if (job.variant())
        ArtSurfaces::gold(canvas, shape, job.noise, r.minY(), r.maxY());
    else
        canvas.paint(shape, ArtMaterials::metal(ArtMaterials::paleGold(), job.noise, r.minY(), r.maxY()));
    canvas.bevel(shape, 1.2, 0.7);
    ArtSurfaces::gloss(canvas, shape, r.minY(), r.maxY(), 0.3);
}

void addContact(ArtCanvas& canvas, const ArtJob& job) {
    DwPoint c{job.width / 2, job.height / 2 - 0.5};
    ArtMask disc = canvas.mask(ArtShapes::circle(c, job.width / 2 - 1.5));
    canvas.shadow(disc, 0, 1, 1.5, 0.5);
    ArtSurfaces::gold(canvas, disc, job.noise, c.y - job.width / 2, c.y + job.width / 2);
    // Darkened before the plus is painted, so the plus keeps its colours in both variants.
    if (job.variant())
        canvas.shade(disc, [](double, double) { return -0.28; });
    ArtMask plus = canvas.mask([&](DwContext& context) {
        context.fillRect({c.x - 6.5, c.y - 1.6, 13, 3.2});
        context.fillRect({c.x - 1.6, c.y - 6.5, 3.2, 13});
    });
    // The pale copy lies a point lower and is painted first. The green plus then covers all but
    // its lower edges, which makes it look cut into the disc.
    canvas.paint(plus.shifted(0, 1), palette::paleYellow.withAlpha(0.7));
    canvas.paint(plus, palette::infoGreen);
}

void checkbox(ArtCanvas& canvas, const ArtJob& job) {
    // Leaves 1.5 points at the top and sides but 2.5 at the bottom, for the shadow.
    DwRect outer{1.5, 1.5, job.width - 3, job.height - 4};
    ArtMask rim = canvas.roundedRect(outer, 4);
    canvas.shadow(rim, 0, 1, 1.2, 0.45);
    ArtSurfaces::gold(canvas, rim, job.noise, outer.minY(), outer.maxY());
    // The inset leaves a gold rim 2.5 points wide. Its own smaller radius keeps the inner corners
    // round.
    ArtMask well = canvas.roundedRect(outer.insetBy(2.5, 2.5), 2.5);
    ArtSurfaces::sunkFelt(canvas, well, palette::feltDark, job.noise);
    if (job.variant()) {
        // This box lies within the well: it spans x from 5 to w - 4 and y from 5 to h - 6, while
        // the well spans 4 to w - 4 and 4 to h - 5.
        ArtMask tick = canvas.mask(ArtShapes::tick({5, 5, job.width - 9, job.height - 11}, 3.2));
        canvas.shadow(tick, 0, 1, 1, 0.6);
        canvas.paint(tick, ArtColor::rgb8(255, 250, 226));
        canvas.bevel(tick, 0.8, 0.6);
    }
}

void compareCheck(ArtCanvas& canvas, const ArtJob& job) {
    // Three points stay free above and below the tick's box, so its shadow, one point lower, fits
    // on the canvas.
    ArtMask tick = canvas.mask(ArtShapes::tick({2, 3, job.width - 4, job.height - 6}, 3));
    canvas.shadow(tick, 0, 1, 1, 0.6);
    ArtSurfaces::gold(canvas, tick, job.noise, 2, job.height - 3, ArtMaterials::gold(), 0.8);
}

void chevron(ArtCanvas& canvas, const ArtJob& job) {
    ArtMask shape = canvas.mask(ArtShapes::chevron({2, 1.5, job.width - 4, job.height - 4}, 2.6, 1));
    canvas.shadow(shape, 0, 1, 0.8, 0.55);
    // The two heights are the top and bottom of the box above: 1.5, and 1.5 + h - 4 = h - 2.5.
    ArtSurfaces::gold(canvas, shape, job.noise, 1.5, job.height - 2.5, ArtMaterials::gold(), 0.6);
}

void disclosureTriangle(ArtCanvas& canvas, const ArtJob& job) {
    DwPath path;
    // Points down: a level top edge at y = 3 and the tip at the middle of the bottom.
    path.addPolygon({{1.5, 3}, {job.width - 1.5, 3}, {job.width / 2, job.height - 2.5}});
    ArtMask shape = canvas.mask(path);
    canvas.shadow(shape, 0, 1, 0.8, 0.55);
    ArtSurfaces::gold(canvas, shape, job.noise, 3, job.height - 2.5, ArtMaterials::gold(), 0.8);
}

void ornament(ArtCanvas& canvas, const ArtJob& job) {
    // Drawn pointing right (towards a title on its right), mirrored for the right side.
    bool mirrored = job.variant() == 1;
    double w = job.width, h = job.height, m = h / 2;
    // The drawing is mirrored here and not by the context. At a width of 60, x = 1 becomes 59.
    // Mirroring reverses the direction of the polygons, which does no harm, as each is filled as a
    // path of its own.
    auto X = [&](double x) {
        return mirrored ? w - x : x;
    };
    ArtMask shape = canvas.mask([&](DwContext& context) {
        DwPath stem;
        // The stem widens from 0.7 points at its outer end to 2.2 near the head.
        stem.addPolygon({{X(1), m - 0.35}, {X(w - 9), m - 1.1}, {X(w - 9), m + 1.1}, {X(1), m + 0.35}});
        context.fillPath(stem);
        DwPath head;
        // The fourth point lies 2.5 points nearer the tip than the back corners, which notches the
        // back of the arrowhead.
        head.addPolygon({{X(w - 10), m - 4}, {X(w - 1), m}, {X(w - 10), m + 4}, {X(w - 7.5), m}});
        context.fillPath(head);
        DwPath diamond;
        diamond.addPolygon({{X(w - 18), m}, {X(w - 15), m - 2.6}, {X(w - 12), m}, {X(w - 15), m + 2.6}});
        context.fillPath(diamond);
        context.fillPath(ArtShapes::circle({X(4), m}, 1.4));
    });
    canvas.shadow(shape, 0, 1, 0.8, 0.5);
    ArtSurfaces::gold(canvas, shape, job.noise, m - 4, m + 4, ArtMaterials::gold(), 0.6);
}

void line(ArtCanvas& canvas, const ArtJob& job) {
    // Variant 0 is a horizontal line, any other a vertical one. Both strips are translucent, so
    // the groove takes its tone from whatever it is drawn over.
    if (job.variant() == 0) {
        canvas.paint(canvas.rect({0, 0, job.width, 1}), ArtColor{0, 0, 0, 0.3});
        canvas.paint(canvas.rect({0, 1, job.width, 1}), ArtColor{1, 1, 1, 0.14});
    } else {
        canvas.paint(canvas.rect({0, 0, 1, job.height}), ArtColor{0, 0, 0, 0.3});
        canvas.paint(canvas.rect({1, 0, 1, job.height}), ArtColor{1, 1, 1, 0.14});
    }
}

void stars(ArtCanvas& canvas, const ArtJob& job) {
    // Bit 0 lights the stars. Bit 1 picks the header colours, which matter just for unlit stars,
    // as lit ones are gold in either case.
    bool lit = job.variant() & 1;
    bool onHeader = job.variant() & 2;
    double cell = job.width / 5;
    // The smaller of cell and height limits the star. A row of 100 by 16 has cells of 20, so the
    // radius is 16 / 2 - 0.6 = 7.4.
    double radius = std::min(cell, job.height) / 2 - 0.6;
    // All five stars share one mask, so shadow, surface and rim are applied to the row in one go.
    ArtMask row = canvas.mask([&](DwContext& context) {
        for (int i = 0; i < 5; ++i)
            context.fillPath(ArtShapes::star({cell * (i + 0.5), job.height / 2 + radius * 0.08}, radius, 0.48));
    });
    if (lit) {
        // Offsets and blurs grow with the radius, with a lower bound on the offset so that small
        // stars keep a visible shadow: a radius of 7.4 gives 0.89, one of 3 gives 0.5 instead of
        // 0.36.
        canvas.shadow(row, 0, std::max(0.5, radius * 0.12), radius * 0.15, 0.5);
        ArtSurfaces::gold(canvas, row, job.noise, job.height / 2 - radius, job.height / 2 + radius,
                          ArtMaterials::gold(), std::max(0.6, radius * 0.18));
    } else {
        // The fill is translucent, so the surface behind shows through. The inner shadow and the
        // lower lip then make the star look sunk.
        ArtColor hollow = onHeader ? ArtColor::rgb8(60, 8, 24, 0.55) : ArtColor::rgb8(10, 40, 24, 0.5);
        canvas.paint(row, hollow);
        canvas.innerShadow(row, 0, std::max(0.5, radius * 0.1), radius * 0.15, 0.5);
        lowerLip(canvas, row, onHeader ? ArtColor{1, 0.6, 0.75, 0.3} : palette::mint.withAlpha(0.3));
    }
}

} // namespace

// The default paints a row of stars, so a new kind sent here needs its own case above it.
void paintControls(ArtCanvas& canvas, const ArtJob& job) {
    switch (job.entry.kind) {
    case ArtKind::textField:
        return textField(canvas, job);
    case ArtKind::searchBezel:
        return searchBezel(canvas, job);
    case ArtKind::clearButton:
        return clearButton(canvas, job);
    case ArtKind::dragDot:
        return dragDot(canvas, job);
    case ArtKind::pill:
        return pill(canvas, job);
    case ArtKind::atom:
        return atom(canvas, job);
    case ArtKind::addContact:
        return addContact(canvas, job);
    case ArtKind::checkbox:
        return checkbox(canvas, job);
    case ArtKind::compareCheck:
        return compareCheck(canvas, job);
    case ArtKind::chevron:
        return chevron(canvas, job);
    case ArtKind::disclosureTriangle:
        return disclosureTriangle(canvas, job);
    case ArtKind::ornament:
        return ornament(canvas, job);
    case ArtKind::line:
        return line(canvas, job);
    default:
        return stars(canvas, job);
    }
}

} // namespace ludora::art
