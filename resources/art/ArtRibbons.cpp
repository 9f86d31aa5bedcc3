// Ribbons: label ribbons, ribbon buttons and the ribbon segmented controls.

#include "art/ArtPainter.h"
#include "art/ArtShapes.h"
#include "art/ArtSurfaces.h"

#include <cmath>

namespace ludora::art {

namespace {

/// Dashed stitching along a line at height y, dashes `period` points apart.
void stitchRow(ArtCanvas& canvas, double x0, double x1, double y, double period, const ArtColor& color) {
    // The mask is built once and painted twice. The dark copy, 0.6 points lower, goes down first
    // so that the thread covers most of it and leaves a thin shade under the dashes.
    ArtMask dashes = canvas.mask([&](DwContext& context) {
        // Only the start of a dash is tested against x1, so the last one can run up to 0.55 of a
        // period past it. The period must be positive, or x never reaches x1.
        for (double x = x0; x < x1; x += period)
            context.fillRect({x, y - 0.4, period * 0.55, 0.8});
    });
    canvas.paint(dashes.shifted(0, 0.6), ArtColor{0, 0, 0, 0.35});
    canvas.paint(dashes, color);
}

// Variants wrap round after three: 0 is blue, 1 red, 2 yellow and 3 blue again. A variant must not
// be negative, since % keeps the sign and would index before the table. The table is static, so
// the returned reference outlives the call.
const ArtColor& ribbonColor(int variant) {
    static const ArtColor colors[] = {palette::ribbonBlue, palette::ribbonRed, palette::ribbonYellow};
    return colors[variant % 3];
}

void labelRibbon(ArtCanvas& canvas, const ArtJob& job) {
    double w = job.width, h = job.height;
    const ArtColor& color = ribbonColor(job.variant());
    double drop = h * 0.14, tail = h * 0.55;
    // At h = 28 the drop is 3.92: the band runs from y = 1 to 22.08 and the tails from 4.92 to 26.
    // Both are 21.08 high, and the last 2 points of the canvas stay free for the shadow.
    DwRect band{tail * 0.35, 1, w - tail * 0.7, h - drop - 3};
    // The tails hang behind the band, lower, and fold under it.
    ArtMask tails = canvas.mask(ArtShapes::notchedRibbon({0, 1 + drop, w, h - drop - 3}, h * 0.22))
                        .subtracted(canvas.rect({tail, 0, w - 2 * tail, h}));
    // Each fold is a triangle from a lower corner of the band to the cut edge of the tail at x =
    // tail. Its lowest point, band.maxY() + drop, equals h - 2, which is also the bottom of the
    // tails, so both must use the same drop.
    ArtMask folds = canvas.mask([&](DwContext& context) {
        DwPath left, right;
        left.addPolygon({{band.minX(), band.maxY()}, {tail, band.maxY() + drop}, {tail, band.maxY()}});
        right.addPolygon({{band.maxX(), band.maxY()}, {w - tail, band.maxY() + drop}, {w - tail, band.maxY()}});
        context.fillPath(left);
        context.fillPath(right);
    });
    ArtMask body = canvas.rect(band);
    // Painting runs from back to front: one shadow for the joined outline, then tails, folds and
    // band. The satin of the tails gets a range moved down by drop, so its shading spans their own
    // height and not the band's.
    canvas.shadow(tails.united(body), 0, 1.5, 2, 0.45);
    ArtSurfaces::satin(canvas, tails, color.lit(-0.3), job.noise, band.minY() + drop, band.maxY() + drop);
    canvas.paint(folds, color.lit(-0.65));
    ArtSurfaces::satin(canvas, body, color, job.noise, band.minY(), band.maxY());
    ArtColor thread = color.lit(0.45).withAlpha(0.8);
    // Exactly four dash periods fit between two caps of caps.left points, so the stitching has the
    // same phase at both cap edges. The width must exceed both caps together, because stitchRow
    // needs a positive period.
    double period = (w - 2 * job.entry.caps.left) / 4;
    stitchRow(canvas, band.minX() + 2, band.maxX() - 2, band.minY() + 2.5, period, thread);
    stitchRow(canvas, band.minX() + 2, band.maxX() - 2, band.maxY() - 2.5, period, thread);
}

void ribbonButton(ArtCanvas& canvas, const ArtJob& job) {
    double w = job.width, h = job.height;
    // The variant is read as two bits: 0 is gold, 1 gold pressed, 2 yellow satin and 3 yellow
    // satin pressed.
    bool pressed = job.variant() & 1;
    bool alternate = job.variant() & 2;
    DwRect r{1, 1.5, w - 2, h - 5};
    // The notch grows with the height up to a limit of 9 points: a height of 37 gives 8.14, while
    // 46 would give 10.12 and is held at 9.
    ArtMask shape = canvas.mask(ArtShapes::notchedRibbon(r, std::min(9.0, h * 0.22)));
    canvas.shadow(shape, 0, pressed ? 1 : 2, pressed ? 1.5 : 2.5, 0.5);
    if (alternate)
        ArtSurfaces::satin(canvas, shape, palette::ribbonYellow, job.noise, r.minY(), r.maxY(), 1.4);
    else
        ArtSurfaces::gold(canvas, shape, job.noise, r.minY(), r.maxY(), ArtMaterials::gold(), 1.8);
    // A pressed button is darkened evenly and shadowed from its upper edge so that it looks
    // sunken. The gloss is left to the raised state, and the thread below turns from pale to brown
    // to match.
    if (pressed) {
        canvas.shade(shape, [](double, double) { return -0.32; });
        canvas.innerShadow(shape, 0, 1.5, 2.5, 0.45);
    } else {
        ArtSurfaces::gloss(canvas, shape, r.minY(), r.maxY(), 0.3);
    }
    ArtColor thread = pressed ? ArtColor::rgb8(120, 76, 20, 0.7) : ArtColor::rgb8(255, 248, 210, 0.75);
    // Two periods fill what is left after 36 points at each end, so w must be above 72. A width of
    // 100 gives a period of 14 and dashes of 7.7.
    double period = (w - 72) / 2;
    stitchRow(canvas, 12, w - 12, r.minY() + 3, period, thread);
    stitchRow(canvas, 12, w - 12, r.maxY() - 3, period, thread);
}

void ribbonSegment(ArtCanvas& canvas, const ArtJob& job) {
    double w = job.width, h = job.height;
    switch (job.variant()) {
    case 0: {
        DwRect r{0, 1, w, h - 4};
        ArtMask shape = canvas.mask(ArtShapes::notchedRibbon(r, 7));
        canvas.shadow(shape, 0, 1.5, 2, 0.5);
        ArtSurfaces::satin(canvas, shape, ArtColor::rgb8(22, 88, 52), job.noise, r.minY(), r.maxY(), 1.4);
        ArtColor thread = ArtColor::rgb8(241, 200, 111, 0.75);
        // Here the ends take 16 points each and two periods fill the rest, so w must be above 32.
        stitchRow(canvas, 9, w - 9, r.minY() + 2.5, (w - 32) / 2, thread);
        stitchRow(canvas, 9, w - 9, r.maxY() - 2.5, (w - 32) / 2, thread);
        return;
    }
    case 1: {
        DwRect r{0.5, 0.5, w - 1, h - 1};
        ArtMask shape = canvas.roundedRect(r, 4);
        canvas.paint(shape, ArtMaterials::metal(ArtMaterials::paleGold(), job.noise, r.minY(), r.maxY()));
        canvas.innerShadow(shape, 0, 1.2, 2, 0.45);
        return;
    }
    default: {
        // A dark line with a light one directly to its right reads as a cut in the cloth. Every
        // variant other than 0 and 1 ends up here.
        ArtMask groove = canvas.rect({2, 6, 1, h - 14});
        ArtMask lip = canvas.rect({3, 6, 1, h - 14});
        canvas.paint(groove, ArtColor{0, 0, 0, 0.45});
        canvas.paint(lip, ArtColor::rgb8(241, 200, 111, 0.45));
        return;
    }
    }
}

/// The large ribbon: an outer frame of wood around a band of felt.
DwPath largeOuter(double w, double h) {
    return ArtShapes::notchedRibbon({0, 2, w, h - 5}, 10);
}
DwPath largeInner(double w, double h) {
    // Against the outer outline this leaves a frame 4 points high above and below and 5 wide at
    // the corners. At the notch tips, x = 10 outside and 5 + 8 = 13 inside, it narrows to 3. Masks
    // and overlay both take their outlines from these two functions, so they stay in register.
    return ArtShapes::notchedRibbon({5, 6, w - 10, h - 13}, 8);
}

void largeRibbon(ArtCanvas& canvas, const ArtJob& job) {
    double w = job.width, h = job.height;
    switch (job.variant()) {
    case 0:
        // Variants 0 and 2 paint plain material with no ribbon outline. Variants 1 and 3 give the
        // outlines in solid white, to be used as clips for them.
        return canvas.paint(canvas.emptyMask(1), ArtMaterials::felt(palette::felt, job.noise));
    case 1:
        return canvas.paint(canvas.mask(largeInner(w, h)), ArtColor{1, 1, 1, 1});
    case 2:
        return canvas.paint(canvas.emptyMask(1), ArtMaterials::wood(job.noise, 0.1));
    case 3:
        // Cutting the inner outline out of the outer one makes this mask the complement of variant
        // 1 within the ribbon, so wood and felt meet without overlapping.
        return canvas.paint(canvas.mask(largeOuter(w, h)).subtracted(canvas.mask(largeInner(w, h))),
                            ArtColor{1, 1, 1, 1});
    case 4: {
        // Light and shade laid over felt and wood: a bevel on the frame, a hollow for the felt.
        ArtMask outer = canvas.mask(largeOuter(w, h)), inner = canvas.mask(largeInner(w, h));
        ArtMask frame = outer.subtracted(inner);
        // Subtracting a copy moved down by 1.5 leaves a strip along the edges that face up, and
        // the copy moved up leaves those that face down. The intersection with the frame keeps
        // both strips off the felt.
        canvas.paint(frame.intersected(outer.subtracted(outer.shifted(0, 1.5))), ArtColor{1, 0.95, 0.85, 0.45});
        canvas.paint(frame.intersected(outer.subtracted(outer.shifted(0, -1.5))), ArtColor{0, 0, 0, 0.45});
        // The blurred copy sits 2.5 points lower, so the dark is strongest under the upper edge of
        // the felt and fades downwards. The next line puts a one-point light edge on the wood just
        // below the felt.
        canvas.paint(inner.subtracted(inner.shifted(0, 2.5).blurred(1.5)), ArtColor{0, 0, 0, 0.5});
        canvas.paint(inner.shifted(0, 1).subtracted(inner), ArtColor{1, 1, 1, 0.2});
        return;
    }
    case 5: {
        // Drawn from the top of a segment, which lies 12 points into the ribbon and is 19 high.
        DwRect r{2, 0.5, w - 4, 19};
        // The plate has a fixed height and ends at y = 19.5, so a taller canvas only adds
        // unpainted space beneath it.
        ArtMask shape = canvas.roundedRect(r, 5);
        ArtSurfaces::felt(canvas, shape, ArtColor::rgb8(120, 196, 140), job.noise);
        canvas.innerShadow(shape, 0, 1.5, 2.5, 0.5);
        return;
    }
    default: {
        canvas.paint(canvas.rect({3, 0, 1, h}), ArtColor{0, 0, 0, 0.5});
        canvas.paint(canvas.rect({4, 0, 1, h}), ArtColor{1, 0.9, 0.7, 0.35});
        return;
    }
    }
}

void headerSegment(ArtCanvas& canvas, const ArtJob& job) {
    double w = job.width, h = job.height;
    if (job.variant() == 0) {
        ArtMask band = canvas.rect({0, 0, w, h});
        canvas.paint(band, ArtMaterials::crimson(job.noise));
        // The first point row is lightened and the last darkened as edges. Between them the shade
        // deepens evenly: at h = 30 it is -0.075 at y = 15.
        canvas.shade(band, [h](double, double y) { return y < 1 ? 0.25 : y > h - 1 ? -0.4 : -0.15 * y / h; });
        // The groove at the right is the divider between two segments.
        canvas.paint(canvas.rect({w - 3, 3, 1, h - 6}), ArtColor{0, 0, 0, 0.5});
        canvas.paint(canvas.rect({w - 2, 3, 1, h - 6}), ArtColor{1, 0.6, 0.7, 0.3});
        return;
    }
    DwRect r{0.5, 0.5, w - 1, h - 2};
    ArtMask inlay = canvas.roundedRect(r, 4);
    // The inlay ends at h - 1.5, so its lower lip, one point further down, still fits on the
    // canvas.
    canvas.paint(inlay.shifted(0, 1).subtracted(inlay), ArtColor{1, 0.7, 0.8, 0.35});
    canvas.paint(inlay, ArtMaterials::metal(ArtMaterials::paleGold(), job.noise, r.minY(), r.maxY()));
    canvas.innerShadow(inlay, 0, 1.2, 2, 0.5);
}

} // namespace

void paintRibbons(ArtCanvas& canvas, const ArtJob& job) {
    switch (job.entry.kind) {
    case ArtKind::labelRibbon:
        return labelRibbon(canvas, job);
    case ArtKind::ribbonButton:
        return ribbonButton(canvas, job);
    case ArtKind::ribbonSegment:
        return ribbonSegment(canvas, job);
    case ArtKind::largeRibbon:
        return largeRibbon(canvas, job);
    // Any kind without its own case is drawn as a header segment, so a new ribbon kind needs a
    // case here or it silently takes that look.
    default:
        return headerSegment(canvas, job);
    }
}

} // namespace ludora::art
