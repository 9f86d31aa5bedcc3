// Bars and their buttons: wood, dark enough for white titles, lit along the top edge.

#include "art/ArtPainter.h"
#include "art/ArtShapes.h"
#include "art/ArtSurfaces.h"

#include <algorithm>
#include <cmath>

namespace ludora::art {

namespace {

// The shading runs from +0.12 at the top to -0.18 at the bottom and changes sign at 40% of the
// height. It comes before the edge lines, so these keep their own tones. Variant 3 gets darker
// wood and a second dark line under the highlight.
void bar(ArtCanvas& canvas, const ArtJob& job) {
    double w = job.width, h = job.height;
    ArtMask all = canvas.emptyMask(1);
    double darkness = job.variant() == 3 ? 0.42 : 0.3;
    canvas.paint(all, ArtMaterials::wood(job.noise, darkness));
    // Lit from above: brighter at the top, a highlight on the top edge, a dark seam below.
    canvas.shade(all, [h](double, double y) { return 0.12 - 0.3 * y / h; });
    canvas.paint(canvas.rect({0, 0, w, 1}), ArtColor{1, 0.9, 0.75, 0.35});
    canvas.paint(canvas.rect({0, h - 1, w, 1}), ArtColor{0, 0, 0, 0.6});
    if (job.variant() == 3)
        canvas.paint(canvas.rect({0, 1, w, 1}), ArtColor{0, 0, 0, 0.3});
}

// The alpha falls with the square of the distance from the dense edge: 0.42 there, 0.105 halfway,
// 0 at the far end. Variant 1 turns it round, so the dense edge is at the bottom.
void barShadow(ArtCanvas& canvas, const ArtJob& job) {
    double h = job.height;
    bool upwards = job.variant() == 1;
    canvas.paint(canvas.emptyMask(1), [=](double, double y) {
        double t = upwards ? 1 - y / h : y / h;
        return ArtColor{0, 0, 0, 0.42 * std::pow(1 - t, 2)};
    });
}

/// A rounded button of the bar; its fill changes only downwards, as its middle column stretches.
void barButtonShape(ArtCanvas& canvas, const ArtJob& job, const ArtMask& shape, int look) {
    double h = job.height;
    // `look` holds two choices: 0 is dark, 1 dark and pressed, 2 light, 3 light and pressed.
    bool light = look >= 2;
    bool pressed = look & 1;
    ArtColor top = light ? ArtColor::rgb8(255, 240, 196) : ArtColor::rgb8(110, 66, 34);
    ArtColor bottom = light ? ArtColor::rgb8(222, 180, 104) : ArtColor::rgb8(56, 30, 14);
    // Pressed, the button sinks into the bar: clearly darker, shaded from its top edge.
    if (pressed)
        top = top.lit(-0.42), bottom = bottom.lit(-0.3);
    // The shadow goes first because it is painted over what is there, and the fill then covers the
    // part under the shape.
    canvas.shadow(shape, 0, 1, 0.8, 0.45);
    // The shape moved down by a point, minus itself, leaves a thin lit band along its lower edge.
    canvas.paint(shape.shifted(0, 1).subtracted(shape), ArtColor{1, 0.9, 0.7, 0.25});
    canvas.paint(shape, [=](double, double y) { return top.mixed(bottom, std::clamp(y / h, 0.0, 1.0)); });
    // Both rims change pixels that are already painted, so they have to follow the fill.
    if (pressed)
        canvas.innerShadow(shape, 0, 1.5, 3, 0.75);
    else
        canvas.bevel(shape, 1, 0.7);
}

void barButton(ArtCanvas& canvas, const ArtJob& job) {
    // One point stays free above and two below, where the lit band and the shadow fall.
    DwRect r{0.5, 1, job.width - 1, job.height - 3};
    barButtonShape(canvas, job, canvas.roundedRect(r, 5), job.variant());
}

void backButton(ArtCanvas& canvas, const ArtJob& job) {
    double w = job.width, h = job.height;
    // Depth of the arrow. At a height of 30 it is 10.8: the body starts at x = 8.64 and the
    // arrow's base lies at 11.8, so the two overlap by about 3 points and no gap opens between
    // them. Both go into one mask, so the shadow and the rim follow their joint outline.
    double point = h * 0.36;
    ArtMask shape = canvas.mask([&](DwContext& context) {
        DwPath body;
        body.addRoundedRect({point * 0.8, 1, w - point * 0.8 - 0.5, h - 3}, 5, DwCornerTopRight | DwCornerBottomRight);
        context.fillPath(body);
        DwPath arrow;
        // The tip's y is (h - 1) / 2, midway between the arrow's top at 1 and its bottom at h - 2.
        arrow.addPolygon({{0.8, (h - 2) / 2 + 0.5}, {point + 1, 1}, {point + 1, h - 2}});
        context.fillPath(arrow);
    });
    barButtonShape(canvas, job, shape, job.variant());
}

void barSegment(ArtCanvas& canvas, const ArtJob& job) {
    double h = job.height;
    int v = job.variant();
    // Variants from 3 up are dividers: a dark and a light column side by side, darker for 5. They
    // return before any button is drawn.
    if (v >= 3) {
        canvas.paint(canvas.rect({0, 2, 1, h - 5}), ArtColor{0, 0, 0, v == 5 ? 0.7 : 0.55});
        canvas.paint(canvas.rect({1, 2, 1, h - 5}), ArtColor{1, 0.85, 0.6, 0.25});
        return;
    }
    DwRect r{0.5, 1, job.width - 1, h - 3};
    ArtMask shape = canvas.roundedRect(r, 5);
    // Variant 2 is the pressed look. Variant 1 is the plain one, lightened afterwards over its
    // fill and rim alike.
    barButtonShape(canvas, job, shape, v == 2 ? 1 : 0);
    if (v == 1)
        canvas.shade(shape, [](double, double) { return 0.12; });
}

void tabActive(ArtCanvas& canvas, const ArtJob& job) {
    DwRect r{2, 2, job.width - 4, job.height - 4};
    ArtMask shape = canvas.roundedRect(r, 6);
    ArtSurfaces::felt(canvas, shape, palette::feltDark, job.noise);
    canvas.innerShadow(shape, 0, 1.5, 3, 0.65);
    canvas.paint(shape.shifted(0, 1).subtracted(shape), ArtColor{1, 0.9, 0.7, 0.25});
    // The ellipse reaches 8 points below the tab and the blur spreads it further, so the cut to
    // the tab's shape has to come last.
    ArtMask glow = canvas.ellipse({r.minX() + 8, r.maxY() - 14, r.width() - 16, 22}).blurred(6).intersected(shape);
    canvas.paint(glow, ArtColor::rgb8(241, 200, 111, 0.35));
}

void sheetFrame(ArtCanvas& canvas, const ArtJob& job) {
    double w = job.width, h = job.height;
    ArtMask all = canvas.emptyMask(1);
    bool side = job.variant() != 0;
    ArtSurfaces::wood(canvas, all, job.noise, 0.3, side, 0);
    if (side) {
        bool left = job.variant() == 1;
        canvas.shade(all, [=](double x, double) {
            // t is 0 at the outer edge and 1 at the inner one for both sides, so the wood goes
            // from +0.15 to -0.2 towards the content. The dark seam below sits on that inner edge:
            // the last column on the left side, the first on the right.
            double t = left ? x / w : 1 - x / w;
            return 0.15 - 0.35 * t;
        });
        canvas.paint(canvas.rect({left ? w - 1 : 0, 0, 1, h}), ArtColor{0, 0, 0, 0.6});
    } else {
        // Variant 0 is lit from its top edge instead: untouched there, 0.3 darker at the bottom.
        canvas.shade(all, [=](double, double y) { return -0.3 * y / h; });
        canvas.paint(canvas.rect({0, 0, w, 1}), ArtColor{0, 0, 0, 0.6});
        canvas.paint(canvas.rect({0, 1, w, 1}), ArtColor{1, 0.9, 0.7, 0.25});
    }
}

} // namespace

// The default paints a sheet frame, so a new kind sent here needs its own case or it comes out as
// one.
void paintBars(ArtCanvas& canvas, const ArtJob& job) {
    switch (job.entry.kind) {
    case ArtKind::bar:
        return bar(canvas, job);
    case ArtKind::barShadow:
        return barShadow(canvas, job);
    case ArtKind::barButton:
        return barButton(canvas, job);
    case ArtKind::backButton:
        return backButton(canvas, job);
    case ArtKind::barSegment:
        return barSegment(canvas, job);
    case ArtKind::tabActive:
        return tabActive(canvas, job);
    default:
        return sheetFrame(canvas, job);
    }
}

} // namespace ludora::art
