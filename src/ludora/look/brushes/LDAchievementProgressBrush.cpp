/*
 * Draws the pie in three passes that depend on their order: a white wedge as a stencil, the bar
 * kept only where the stencil lies, then the track blended over both. The stencil works through
 * the alpha already in the target, so the bar takes the wedge's shape only where the target was
 * clear before.
 */
#include "ludora/look/brushes/LDAchievementProgressBrush.h"

#include "ludora/look/brushes/LDBrushDrawing.h"
#include "ludora/look/brushes/LDKeyValueReading.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace ludora {

namespace {

/// The wedge in the track's box (y up) from one point left of the top centre, counter-clockwise, toward
/// p - 1 percent, reaching out to the box's corners.
DwPath wedge(float p, double W, double H) {
    double cx = W / 2, cy = H / 2;
    // One percent is pi / 50, a hundredth of a turn, counted from the top. In a 100 by 100 box, p
    // = 26 gives the angle pi and P = (0, 50); p = 51 gives P = (50, 0).
    auto a = static_cast<float>((p - 1) * std::numbers::pi / 50 + std::numbers::pi / 2);
    DwPoint P{cx + cx * std::cos(a), cy + cy * std::sin(a)};
    std::vector<DwPoint> points{{cx - 1, H}, {cx, cy}, P};
    // From P the outline follows the box's sides back to the top, with more corners for each later
    // quarter. For p = 51 it runs (50, 0), (0, 0), (0, 100), which takes in the left half.
    if (p < 25)
        points.insert(points.end(), {{P.x, H}});
    else if (p < 50)
        points.insert(points.end(), {{0, P.y}, {0, H}});
    else if (p < 75)
        points.insert(points.end(), {{P.x, 0}, {0, 0}, {0, H}});
    else
        points.insert(points.end(), {{W, P.y}, {W, 0}, {0, 0}, {0, H}});
    DwPath path;
    path.addPolygon(points);
    return path;
}

} // namespace

DwSize LDAchievementProgressBrush::sizeForInput(const SysValue&) const {
    return _progressTrack ? _progressTrack->size() : DwSize{};
}

double LDAchievementProgressBrush::scaleForInput(const SysValue&) const {
    return _progressTrack ? _progressTrack->scale() : 0;
}

void LDAchievementProgressBrush::drawInRectWithContextInput(const DwRect& rect, DwContext& context,
                                                            const SysValue& input) const {
    float p = 0;
    if (auto value = LDBrushInputValueForKey(input, "percentComplete"))
        p = static_cast<float>(value->doubleValue());
    // Without a track the box is 0 by 0 and the wedge encloses no area.
    DwSize box = _progressTrack ? _progressTrack->size() : DwSize{};

    context.saveState();
    // The flip comes before the wedge, whose angles count y upward; unflipped, the pie would grow
    // from the bottom.
    LDBrushFlipVertically(context, rect);
    // Source-in and the overlay reach only as far as the clip.
    context.clipToRect(rect);
    context.setCompositeOperation(DwCompositeOperation::normal);
    context.setFillColor(DwColor::white());
    context.fillPath(wedge(p, box.width, box.height));
    context.setGlobalAlpha(1.0);
    context.setCompositeOperation(DwCompositeOperation::sourceIn);
    LDBrushDrawImage(context, rect, _progressBar);
    context.setCompositeOperation(DwCompositeOperation::overlay);
    LDBrushDrawImage(context, rect, _progressTrack);
    context.restoreState();
}

void LDAchievementProgressBrush::copyFieldsTo(LDBrush& brush) const {
    LDThemeBrush::copyFieldsTo(brush);
    auto& copy = static_cast<LDAchievementProgressBrush&>(brush);
    copy._progressTrack = _progressTrack;
    copy._progressBar = _progressBar;
}

} // namespace ludora
