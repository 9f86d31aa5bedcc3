// The peer picker's pictures: the alert's wooden frame over felt, the list's well and dividers, the push and
// connection buttons, and the icons. They are stretched along one row or column, so what lies there stays
// plain along the stretch.

#include "art/ArtLoose.h"

#include "art/ArtMaterials.h"
#include "art/ArtShapes.h"
#include "art/ArtSurfaces.h"

#include <algorithm>
#include <cmath>

namespace ludora::art {

namespace {

/// The alert stretches along this row.
constexpr double alertStretchRow = 89;

/// Felt whose grain fades out towards the row that stretches, so that the stretched row shows no streaks.
ArtMaterial calmFelt(const ArtColor& base, const ArtNoise& noise, double calmRow, double reach) {
    ArtMaterial felt = ArtMaterials::felt(base, noise, 0.6);
    // The material is called after this function has returned, so it holds copies of the felt, the
    // base and the numbers; references would dangle.
    return [=](double x, double y) {
        // On the calm row t is 0 and the plain base shows; from reach onwards it is 1 and the felt
        // shows in full. Squaring keeps the middle calm: with a reach of 40, a row 20 away has t =
        // 0.5 and only a quarter of the felt.
        double t = std::clamp(std::abs(y - calmRow) / reach, 0.0, 1.0);
        return base.mixed(felt(x, y), t * t);
    };
}

void alertFrame(ArtCanvas& canvas, double w, double h, const ArtNoise& noise) {
    // The wood ends 4 above the picture's bottom to leave space for the shadow.
    DwRect outer{1, 1, w - 2, h - 5};
    ArtMask frame = canvas.roundedRect(outer, 12);
    canvas.shadow(frame, 0, 2.5, 3, 0.6);
    // Wood grain runs across the frame and stays the same down the sides, where the alert stretches.
    canvas.paint(frame, [&](double x, double y) {
        // The wood is made anew at each point because its last argument depends on x: it is set in
        // the outer 10 units at either side.
        ArtMaterial wood = ArtMaterials::wood(noise, 0.15, x < 10 || x > w - 10);
        // Rows between 77 and 101 all read the wood of row 89, so repeating that row on stretching
        // makes no break in the grain.
        double row = std::abs(y - alertStretchRow) < 12 ? alertStretchRow : y;
        return wood(x, row);
    });
    canvas.bevel(frame, 2.5, 0.8);
    DwRect opening{7, 6, w - 14, h - 17};
    // The rim lies outside the opening, on the wood, and is 1.5 wide. The cloth painted next fills
    // the opening itself and leaves the gold uncovered.
    ArtMask rim = canvas.roundedRect(opening.insetBy(-1.5, -1.5), 8).subtracted(canvas.roundedRect(opening, 7));
    ArtSurfaces::gold(canvas, rim, noise, opening.minY() - 2, opening.maxY() + 2, ArtMaterials::gold(), 0.8);
    ArtMask cloth = canvas.roundedRect(opening, 7);
    // Here the grain fades between rows 49 and 129 and is gone at row 89.
    canvas.paint(cloth, calmFelt(palette::felt, noise, alertStretchRow, 40));
    canvas.innerShadow(cloth, 0, 2, 4, 0.55);
}

void listWell(ArtCanvas& canvas, double w, double h, const ArtNoise&) {
    ArtMask well = canvas.roundedRect({0, 0, w, h}, 6);
    // Light enough for the grey texts of the searching and busy rows, dark enough for white names.
    canvas.paint(well, ArtColor::rgb8(112, 168, 124));
    canvas.innerShadow(well, 0, 2, 3, 0.7);
    // The line is painted after the inner shadow, which would otherwise darken the gold. It is 1
    // wide, and the inner radius is 1 smaller to match.
    ArtMask ring = well.subtracted(canvas.roundedRect({1, 1, w - 2, h - 2}, 5));
    canvas.paint(ring, ArtColor::rgb8(226, 168, 52, 0.9));
}

void listDivider(ArtCanvas& canvas, double w, double, const ArtNoise&) {
    // A dark row above a pale one reads as a groove. The two rows fill the height of 2 given in
    // entries(), so the height isn't needed here.
    canvas.paint(canvas.rect({0, 0, w, 1}), ArtColor{0, 0, 0, 0.45});
    canvas.paint(canvas.rect({0, 1, w, 1}), palette::mint.withAlpha(0.22));
}

/// A push button: a rounded body in a gold rim; plain along x from the left cap on.
void pushButton(ArtCanvas& canvas, double w, double h, const ArtNoise& noise, const ArtColor& body, bool pressed) {
    DwRect r{0.5, 1, w - 1, h - 3};
    ArtMask shape = canvas.roundedRect(r, 5);
    canvas.shadow(shape, 0, 1.5, 1.5, 0.55);
    // A seed of its own gives the rim a grain apart from that of the other gold.
    ArtNoise plain(noise.withSeed(7));
    ArtSurfaces::gold(canvas, shape, plain, r.minY(), r.maxY(), ArtMaterials::gold(), 1);
    // The face leaves 2 of the gold showing all round, so it has to be painted after it.
    ArtMask face = canvas.roundedRect(r.insetBy(2, 2), 3.5);
    // Pressed, the top turns from lighter than the body to darker and the bottom darkens further,
    // so the face no longer looks raised.
    ArtColor top = body.lit(pressed ? -0.1 : 0.18), bottom = body.lit(pressed ? -0.35 : -0.25);
    // The colour depends on y alone, which keeps the face the same along the stretch. The share is
    // measured over the whole button: at a height of 43 the face covers only 0.05 to 0.95 of it.
    canvas.paint(
        face, [&](double, double y) { return top.mixed(bottom, std::clamp((y - r.minY()) / r.height(), 0.0, 1.0)); });
    if (pressed)
        canvas.innerShadow(face, 0, 1.5, 2.5, 0.6);
    else
        ArtSurfaces::gloss(canvas, face, r.minY() + 2, r.maxY() - 2, 0.22);
}

void defaultButton(ArtCanvas& canvas, double w, double h, const ArtNoise& noise) {
    pushButton(canvas, w, h, noise, palette::crimson, false);
}

void otherButton(ArtCanvas& canvas, double w, double h, const ArtNoise& noise) {
    // The felt is lightened by 0.1 before pushButton() shades it, so top and bottom both start
    // from the lighter green.
    pushButton(canvas, w, h, noise, palette::feltDark.lit(0.1), false);
}

void pressedButton(ArtCanvas& canvas, double w, double h, const ArtNoise& noise) {
    // This is the one pressed push button in entries(), always in dark crimson, whatever the
    // button looked like before.
    pushButton(canvas, w, h, noise, palette::crimsonDark, true);
}

/// A square wooden tile with a sunk felt face, for the two ways to connect.
void connectionTile(ArtCanvas& canvas, double w, double h, const ArtNoise& noise, bool pressed) {
    // Pressed and unpressed tiles share all their measures, so nothing shifts when one replaces
    // the other; only wood, felt and an extra inner shadow differ.
    DwRect r{1, 1, w - 2, h - 4};
    ArtMask tile = canvas.roundedRect(r, 8);
    canvas.shadow(tile, 0, 2, 2.5, 0.6);
    ArtSurfaces::wood(canvas, tile, noise, pressed ? 0.3 : 0.05, false, 2);
    DwRect face = r.insetBy(5, 5);
    // The gold line is 1.2 wide and lies outside the face, so the cloth painted later doesn't
    // cover it.
    ArtMask rim = canvas.roundedRect(face.insetBy(-1.2, -1.2), 5.5).subtracted(canvas.roundedRect(face, 4.5));
    ArtSurfaces::gold(canvas, rim, noise, face.minY(), face.maxY(), ArtMaterials::gold(), 0.6);
    ArtMask cloth = canvas.roundedRect(face, 4.5);
    ArtSurfaces::sunkFelt(canvas, cloth, pressed ? palette::feltSelected : palette::felt, noise);
    if (pressed)
        canvas.innerShadow(cloth, 0, 2, 4, 0.5);
}

void networkButton(ArtCanvas& canvas, double w, double h, const ArtNoise& noise) {
    connectionTile(canvas, w, h, noise, false);
}

void networkButtonPressed(ArtCanvas& canvas, double w, double h, const ArtNoise& noise) {
    connectionTile(canvas, w, h, noise, true);
}

/// Gold lines and shapes of an icon, raised, with a dark shadow.
void goldIcon(ArtCanvas& canvas, const ArtMask& shape, const ArtNoise& noise, double top, double bottom) {
    // The shadow goes under the gold. The callers pass top and bottom as the rough extent of their
    // shape, over which the gold runs.
    canvas.shadow(shape, 0, 1.2, 1.2, 0.7);
    ArtSurfaces::gold(canvas, shape, noise, top, bottom, ArtMaterials::gold(), 0.8);
}

void globe(ArtCanvas& canvas, double w, double h, const ArtNoise& noise) {
    DwPoint c{w / 2, h / 2 - 1};
    // At 40 by 40 the radius is 16 round a centre at y = 19. Half the line's width adds 1.1, so
    // the drawing ends at about 36 and the shadow still fits below.
    double r = std::min(w, h) / 2 - 4;
    ArtMask lines = canvas.mask([&](DwContext& context) {
        context.setLineWidth(2.2);
        DwPath ring;
        ring.addEllipse({c.x - r, c.y - r, 2 * r, 2 * r});
        context.strokePath(ring);
        DwPath meridian;
        meridian.addEllipse({c.x - r * 0.45, c.y - r, r * 0.9, 2 * r});
        context.strokePath(meridian);
        DwPath parallels;
        for (double f : {-0.5, 0.0, 0.5}) {
            // Half the chord of the circle at that height, so each parallel ends on the ring: at f
            // = 0.5 and r = 16 it is about 13.9.
            double half = r * std::sqrt(1 - f * f);
            parallels.moveTo({c.x - half, c.y + f * r});
            parallels.lineTo({c.x + half, c.y + f * r});
        }
        context.strokePath(parallels);
    });
    goldIcon(canvas, lines, noise, c.y - r, c.y + r);
}

void handset(ArtCanvas& canvas, double w, double h, const ArtNoise& noise) {
    DwRect body{w / 2 - 11, 3, 22, h - 8};
    ArtMask shell = canvas.roundedRect(body, 4.5);
    ArtMask screen = canvas.roundedRect({body.minX() + 3, body.minY() + 5, body.width() - 6, body.height() - 13}, 1);
    ArtMask button = canvas.ellipse({w / 2 - 2, body.maxY() - 6, 4, 4});
    // Screen and button are cut out of the shell. The screen is painted afterwards in its own
    // colours, while the button stays an opening in the gold.
    ArtMask frame = shell.subtracted(screen).subtracted(button);
    goldIcon(canvas, frame, noise, body.minY(), body.maxY());
    canvas.paint(screen, [&](double, double y) {
        // The share is taken over the body, not the screen. With a height of 40 the screen runs
        // from 8 to 27, so the mix goes from about 0.16 to 0.75 and never reaches the full dark
        // felt.
        return palette::feltSelected.lit(0.2).mixed(palette::feltDark, (y - body.minY()) / body.height());
    });
    // These limits are the screen's own top and bottom; they must follow if its rectangle changes.
    ArtSurfaces::gloss(canvas, screen, body.minY() + 5, body.maxY() - 8, 0.3);
}

/// A mast sending waves both ways: the short-range radio.
void radio(ArtCanvas& canvas, double w, double h, const ArtNoise& noise) {
    DwPoint c{w / 2, h / 2 - 3};
    ArtMask shape = canvas.mask([&](DwContext& context) {
        DwPath mast;
        mast.addPolygon({{c.x - 1.6, c.y + 2}, {c.x + 1.6, c.y + 2}, {c.x + 6, h - 4}, {c.x - 6, h - 4}});
        context.fillPath(mast);
        DwPath head;
        head.addEllipse({c.x - 3, c.y - 3, 6, 6});
        context.fillPath(head);
        context.setLineWidth(2.2);
        // Each arc opens 0.75 radians, about 43 degrees, to either side of the horizontal, and
        // adding pi turns it to the left. Separate paths keep a line from joining the two arcs.
        for (double radius : {8.0, 13.5}) {
            DwPath waves;
            waves.addArc(c, radius, -0.75, 0.75);
            DwPath other;
            other.addArc(c, radius, M_PI - 0.75, M_PI + 0.75);
            context.strokePath(waves);
            context.strokePath(other);
        }
    });
    goldIcon(canvas, shape, noise, 3, h - 4);
}

} // namespace

const std::vector<ArtLooseEntry>& ArtLoose::entries() {
    // Built on the first call and never deleted, so the reference and the entries stay valid until
    // the program ends. The alert's height and alertStretchRow belong together: changing one calls
    // for a look at the other.
    static const auto* all = new std::vector<ArtLooseEntry>{
        {"ar_bg_1piece", 284, 176, alertFrame, "the picker's alert: a wooden frame round felt; stretches at row 89"},
        {"list_bg", 24, 24, listWell, "the well of the peer table: dark felt in a gold line"},
        {"list_divider", 20, 2, listDivider, "the line between two peers"},
        {"defaultbutton", 11, 43, defaultButton, "the Cancel button: crimson in gold"},
        {"button", 11, 43, otherButton, "the other push button: green in gold"},
        {"button_pressed", 11, 43, pressedButton, "a push button held down"},
        {"network_button", 107, 90, networkButton, "the Online and Nearby tiles"},
        {"network_button_pressed", 107, 90, networkButtonPressed, "a connection tile held down"},
        {"net", 40, 40, globe, "online play: a globe"},
        {"device", 40, 40, handset, "nearby play and the peer panels: a handset"},
        {"bt_logo", 40, 40, radio, "the short-range radio: a mast with waves"},
    };
    return *all;
}

Ref<DwImage> ArtLoose::paint(const ArtLooseEntry& entry, double scale) {
    // The seed is a hash of the name, so a picture gets the same grain on each run and a renamed
    // one gets another. The cast keeps the result the same whether char is signed or not, and the
    // product wraps at 32 bits.
    std::uint32_t seed = 2166136261u;
    for (char c : entry.name)
        seed = (seed ^ std::uint8_t(c)) * 16777619u;
    // The painters work in the entry's own units and never see the scale, which goes to the canvas
    // alone.
    ArtCanvas canvas({entry.width, entry.height}, scale);
    entry.paint(canvas, entry.width, entry.height, ArtNoise(seed, 0, 0));
    return canvas.image();
}

} // namespace ludora::art
