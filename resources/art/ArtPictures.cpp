// Pictures and their frames: photo mounts, list and detail icon art, empty-list drawings.
//
// The photo brushes place a photo by insets counted from the frame's bottom edge; in this
// file's top-down coordinates a brush's top inset is the margin under the photo.

#include "art/ArtPainter.h"
#include "art/ArtShapes.h"
#include "art/ArtSurfaces.h"

#include <cmath>
#include <numbers>

namespace ludora::art {

namespace {

const ArtColor white{1, 1, 1, 1};
constexpr double degrees = std::numbers::pi / 180;

// Shared by the default photos and the empty frames, so that both agree on where the photo lies.
// The rectangle is the one before turning.
struct Mount {
    DwRect photo; ///< where the brush puts the photo
    double inset; ///< the window lies this far inside it, so turned photos leave no gaps
    double turn;  ///< clockwise on screen, in radians
};

Mount mountOf(int variant, const ArtJob& job) {
    double w = job.width, h = job.height;
    // The top inset ends up below the photo. With insets of 36, 19, 17 and 20 on a picture of 100
    // by 120, the photo starts at (19, 17), measures 61 by 67 and leaves 36 points under it.
    auto fromInsets = [&](double top, double left, double bottom, double right) {
        return DwRect{left, bottom, w - left - right, h - top - bottom};
    };
    switch (variant) {
    case 0:
        if (job.device == ArtDevice::tablet)
            return {fromInsets(36, 19, 17, 20), 6, 6 * degrees};
        // The two scales have insets of their own here, so the window moves slightly between them.
        return {job.scale > 1 ? fromInsets(26, 13, 10, 12) : fromInsets(26, 14, 12, 13), 5, 6 * degrees};
    case 1:
        return {fromInsets(40, 21, 19, 22), 5, 6 * degrees};
    case 2:
        // A fixed 38-point square, placed from the lower edge: it ends 11 points above it at the
        // larger scale and 12 at scale 1. The left margin of 6.5 points is a whole 13 pixels at
        // scale 2.
        return {job.scale > 1 ? DwRect{6.5, h - 11 - 38, 38, 38} : DwRect{7, h - 12 - 38, 38, 38}, 1, 0};
    default:
        return {fromInsets(10, 7, 6, 6), 1, 0};
    }
}

Ref<DwImage> silhouette(double side, double scale, const ArtNoise& noise) {
    ArtCanvas photo({side, side}, scale);
    ArtMask all = photo.emptyMask(1);
    photo.paint(all, [&](double x, double y) {
        ArtColor top = ArtColor::rgb8(158, 176, 168), bottom = ArtColor::rgb8(98, 118, 110);
        return top.mixed(bottom, y / side).lit((noise.fractal(x, y, side / 4, 2) - 0.5) * 0.12);
    });
    // The figure keeps 14% free at the sides and above, but reaches the lower edge (0.14 + 0.86 =
    // 1), so the body seems to go on beyond the picture.
    ArtMask person = photo.mask(ArtShapes::figure({side * 0.14, side * 0.14, side * 0.72, side * 0.86}));
    photo.shadow(person, 0, side * 0.02, side * 0.04, 0.4);
    photo.paint(person, [&](double, double y) {
        return ArtColor::rgb8(214, 222, 216).mixed(ArtColor::rgb8(170, 182, 176), y / side);
    });
    return photo.image();
}

// Paints the mount around an open window and leaves the window's pixels as they were, so a photo
// drawn beforehand shows through. The shadow has to come first, since the paper covers its inner
// part.
void frame(ArtCanvas& canvas, const ArtJob& job, const Mount& mount) {
    double w = job.width, h = job.height;
    // Leaves 1 point at each side, 0.5 above and 2 below, where the shadow shows.
    DwRect paperRect{1, 0.5, w - 2, h - 2.5};
    // Smaller than the photo by `inset` on each side, so the paper overlaps the photo's edge.
    ArtMask window = canvas.rect(mount.photo.insetBy(mount.inset, mount.inset));
    ArtMask paper = canvas.roundedRect(paperRect, std::min(w, h) * 0.03).subtracted(window);
    // The mount's shadow falls around it, never across the window: the photo shows at full strength.
    canvas.paint(paper.united(window).shifted(0, 1.2).blurred(2).subtracted(window), ArtColor{0, 0, 0, 0.5});
    canvas.paint(paper, [&](double x, double y) {
        double grain = job.noise.fractal(x, y, 3, 2) - 0.5;
        return ArtColor::rgb8(250, 246, 234).lit(grain * 0.1 - 0.1 * y / h);
    });
    canvas.bevel(paper, 1, 0.35);
    // The cut edge of the mount: lit along the window's lower side, shaded along its top.
    canvas.paint(window.shifted(0, -1).subtracted(window).intersected(paper), ArtColor{0, 0, 0, 0.18});
    canvas.paint(window.shifted(0, 1).subtracted(window).intersected(paper), ArtColor{1, 1, 1, 0.8});
}

void photo(ArtCanvas& canvas, const ArtJob& job) {
    // The plain variant is the bare silhouette over the full bounds, without mount or turn.
    if (job.variant() == 0) {
        canvas.draw(
            [&](DwContext& context) { context.drawImage(silhouette(job.width, job.scale, job.noise), job.bounds()); });
        return;
    }
    // A finished default: the silhouette as the brush would have framed and turned it.
    static const int mountOfPhoto[] = {0, 0, 1, 3};
    // Variants 1, 2 and 3 use mounts 0, 1 and 3. The first entry of the array is never read,
    // because variant 0 has returned above, and variants beyond 3 would read past its end.
    Mount mount = mountOf(mountOfPhoto[job.variant()], job);
    auto picture = silhouette(mount.photo.width(), job.scale, job.noise);
    canvas.draw([&](DwContext& context) {
        // Moves the origin to the centre, turns, and moves back, so the photo turns about the
        // middle of the canvas and not about its corner.
        context.translate(job.width / 2, job.height / 2);
        context.rotate(mount.turn);
        context.translate(-job.width / 2, -job.height / 2);
        context.drawImage(picture, mount.photo);
    });
    // Drawn last and upright, so the paper hides the edges of the turned photo.
    frame(canvas, job, mount);
}

void photoFrame(ArtCanvas& canvas, const ArtJob& job) {
    // Here the variant is the mount number itself, without the mapping that photo uses.
    frame(canvas, job, mountOf(job.variant(), job));
}

DwRect listIconRect(const ArtJob& job) {
    bool tablet = job.device == ArtDevice::tablet;
    double side = tablet ? 72 : 42;
    // Rounded down to a whole point to keep the icon's sides sharp: 42 in a width of 51 starts at
    // 4, not 4.5.
    return {std::floor((job.width - side) / 2), tablet ? 1.0 : 0.0, side, side};
}

// One icon outline serves four layers: a solid white shape, a shadow with the icon's area cleared,
// a gloss, and a finished default icon. They share listIconRect, so they line up when laid over
// one another.
void listIcon(ArtCanvas& canvas, const ArtJob& job) {
    DwRect r = listIconRect(job);
    double radius = r.width() * 0.2;
    ArtMask icon = canvas.roundedRect(r, radius);
    switch (job.variant()) {
    case 0:
        return canvas.paint(icon, white);
    case 1:
        canvas.shadow(icon, 0, r.width() * 0.05, r.width() * 0.07, 0.7);
        // Only pixels covered by more than 0.98 are erased. The partly covered ones at the rounded
        // corners keep their shadow, so no pale gap opens around the icon.
        return canvas.erase(icon.blurred(0.3).mapped([](float v) { return v > 0.98f ? 1.0f : 0.0f; }));
    case 2: {
        // The ellipse is wider than the icon and ends at 0.48 of its height (1.1 - 0.62), which
        // gives the gloss a curved lower edge. Its opacity falls from 0.42 at the top to about
        // 0.13 there.
        ArtMask upper =
            canvas
                .ellipse({r.minX() - r.width() * 0.3, r.minY() - r.height() * 0.62, r.width() * 1.6, r.height() * 1.1})
                .intersected(icon);
        canvas.paint(upper, [&](double, double y) {
            return ArtColor{1, 1, 1, 0.42 - 0.3 * (y - r.minY()) / (r.height() * 0.5)};
        });
        // The icon minus its copy one point lower leaves a bright line along the upper edge.
        canvas.paint(icon.subtracted(icon.shifted(0, 1)), ArtColor{1, 1, 1, 0.5});
        return;
    }
    default: {
        // Painted from back to front: shadow, cloth, glow, star, then the inner shadow and the
        // gloss, which lie over the star as well.
        canvas.shadow(icon, 0, r.width() * 0.05, r.width() * 0.07, 0.7);
        ArtSurfaces::felt(canvas, icon, palette::feltDark, job.noise);
        canvas.paint(icon, [&](double x, double y) {
            // Distance in icon widths: the glow starts at 0.25 in the centre and reaches zero at
            // half a width, so the corners get none.
            double d = std::hypot(x - r.midX(), y - r.midY()) / r.width();
            return ArtColor{1, 1, 0.8, std::max(0.0, 0.25 - d * 0.5)};
        });
        ArtMask emblem = canvas.mask(ArtShapes::star({r.midX(), r.midY() + r.height() * 0.02}, r.width() * 0.3));
        canvas.shadow(emblem, 0, 1, 1, 0.5);
        ArtSurfaces::gold(canvas, emblem, job.noise, r.minY() + r.height() * 0.2, r.maxY() - r.height() * 0.2,
                          ArtMaterials::gold(), r.width() * 0.03);
        canvas.innerShadow(icon, 0, 1, 1.5, 0.4);
        ArtMask upper =
            canvas
                .ellipse({r.minX() - r.width() * 0.3, r.minY() - r.height() * 0.62, r.width() * 1.6, r.height() * 1.1})
                .intersected(icon);
        canvas.paint(upper, ArtColor{1, 1, 1, 0.18});
        return;
    }
    }
}

void rotatedIcon(ArtCanvas& canvas, const ArtJob& job) {
    // The variant holds two choices: 2 and up are the large size, and even numbers are the white
    // shape while odd ones are the overlay. Both use the same turned rectangle, so shape and
    // overlay match.
    bool large = job.variant() >= 2;
    // Where the detail icon brush draws the icon: offset up from the centre, tilted.
    DwSize size = large ? DwSize{174, 174} : DwSize{100.5, 103};
    double up = large ? 2 : 2.5, across = large ? 0 : -0.5;
    double turn = large ? -6 * degrees : 8 * degrees;
    // `up` is subtracted because y grows downwards.
    DwRect r{job.width / 2 + across - size.width / 2, job.height / 2 - up - size.height / 2, size.width, size.height};
    double radius = size.width * 0.18;
    ArtMask icon = canvas.mask(ArtShapes::turnedRect(r, turn, radius));
    if (job.variant() % 2 == 0)
        return canvas.paint(icon, white);
    canvas.shadow(icon, 0, size.width * 0.03, size.width * 0.05, 0.65);
    // Erasing after the shadow leaves just the part that falls outside the icon, and clears the
    // area where the icon shows.
    canvas.erase(icon);
    // The corner radius shrinks with the inset, which keeps the rim equally wide around the
    // corners.
    ArtMask inner = canvas.mask(ArtShapes::turnedRect(r.insetBy(2.5, 2.5), turn, radius - 2.5));
    ArtMask rimBand = icon.subtracted(inner);
    canvas.paint(rimBand, ArtColor{1, 1, 1, 0.35});
    // The icon minus its copy 1.5 points higher is a strip along the lower edge; the rim is
    // darkened only there.
    canvas.paint(rimBand.intersected(icon.subtracted(icon.shifted(0, -1.5))), ArtColor{0, 0, 0, 0.35});
    ArtMask sheen =
        canvas
            .mask([&](DwContext& context) {
                // The origin moves to the icon's centre and turns with it, so the ellipse is
                // tilted like the icon. Its lower end lies 0.2 of the height above the centre
                // (-1.25 + 1.05).
                context.translate(r.midX(), r.midY());
                context.rotate(turn);
                DwPath arc;
                arc.addEllipse({-size.width * 0.85, -size.height * 1.25, size.width * 1.7, size.height * 1.05});
                context.fillPath(arc);
            })
            .intersected(inner);
    canvas.paint(sheen, [&](double, double y) {
        // The fade follows the canvas's y and not the tilted axis; the max keeps the opacity from
        // going negative further down.
        return ArtColor{1, 1, 1, std::max(0.0, 0.3 - 0.25 * (y - r.minY()) / (size.height * 0.5))};
    });
}

// Collects the whole drawing in one mask, so that the colour and edge effects below treat it as a
// single shape. It is centred across the width, but its vertical positions are fixed points from
// the top.
void emptyList(ArtCanvas& canvas, const ArtJob& job) {
    double w = job.width;
    ArtMask shape = canvas.mask([&](DwContext& context) {
        switch (job.variant()) {
        case 0:
            // Both figures end at y = 102 (22 + 80 and 14 + 88), so they stand on one line
            // although their heights differ.
            context.fillPath(ArtShapes::figure({w / 2 - 62, 22, 58, 80}));
            context.fillPath(ArtShapes::figure({w / 2 + 2, 14, 62, 88}));
            break;
        case 1: {
            DwPath dice = ArtShapes::turnedRect({w / 2 - 66, 28, 56, 56}, -12 * degrees, 9);
            dice.append(ArtShapes::turnedRect({w / 2 + 8, 34, 56, 56}, 9 * degrees, 9));
            for (auto [x, y] : {std::pair{-52.0, 44.0},
                                {-38.0, 56.0},
                                {-24.0, 68.0},
                                {24.0, 50.0},
                                {48.0, 74.0},
                                {24.0, 74.0},
                                {48.0, 50.0}})
                dice.append(ArtShapes::circle({w / 2 + x, y}, 4.5));
            // With the even-odd rule a pip inside a die counts as outside, so the circles become
            // holes.
            context.fillPath(dice, true);
            break;
        }
        default: {
            DwPath envelope;
            DwRect r{w / 2 - 58, 22, 116, 76};
            envelope.addRoundedRect(r, 6);
            DwPath flap;
            // A V-shaped band, 5 points deep at the sides and 6 in the middle. The even-odd fill
            // cuts it out of the envelope as the line of the flap.
            flap.addPolygon({{r.minX() + 6, r.minY() + 6},
                             {r.midX(), r.midY() + 6},
                             {r.maxX() - 6, r.minY() + 6},
                             {r.maxX() - 6, r.minY() + 11},
                             {r.midX(), r.midY() + 12},
                             {r.minX() + 6, r.minY() + 11}});
            envelope.append(flap);
            context.fillPath(envelope, true);
            break;
        }
        }
    });
    canvas.paint(shape, ArtColor::rgb8(10, 44, 26, 0.42));
    canvas.innerShadow(shape, 0, 2, 3, 0.5);
    // A light line just below the shape's lower edges; with the inner shadow it makes the drawing
    // look pressed into the surface.
    canvas.paint(shape.shifted(0, 1.5).subtracted(shape), palette::mint.withAlpha(0.28));
}

} // namespace

void paintPictures(ArtCanvas& canvas, const ArtJob& job) {
    switch (job.entry.kind) {
    case ArtKind::photo:
        return photo(canvas, job);
    case ArtKind::photoFrame:
        return photoFrame(canvas, job);
    case ArtKind::listIcon:
        return listIcon(canvas, job);
    case ArtKind::rotatedIcon:
        return rotatedIcon(canvas, job);
    // recipeFor sends five kinds here, so of those only emptyList reaches this label. Another kind
    // routed here without a case of its own would be drawn as an empty list too.
    default:
        return emptyList(canvas, job);
    }
}

} // namespace ludora::art
