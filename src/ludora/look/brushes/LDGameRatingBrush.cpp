/*
 * Draws a rating by cutting two overlaid rows of stars at one vertical edge, the filled row
 * showing to its left and the empty one to its right. The edge comes from the filled row's width,
 * and the rectangle gives just the origin.
 */
#include "ludora/look/brushes/LDGameRatingBrush.h"

#include "ludora/look/brushes/LDKeyValueReading.h"

#include <cmath>

namespace ludora {

namespace {

double ratingOf(const SysValue& input) {
    if (input.isNumber())
        return input.doubleValue();
    if (auto rating = LDBrushInputValueForKey(input, "rating"))
        return rating->doubleValue();
    return 0;
}

} // namespace

DwSize LDGameRatingBrush::sizeForInput(const SysValue&) const {
    return _foregroundImage ? _foregroundImage->size() : DwSize{};
}

double LDGameRatingBrush::scaleForInput(const SysValue&) const {
    return _foregroundImage ? _foregroundImage->scale() : 0;
}

void LDGameRatingBrush::drawInRectWithContextInput(const DwRect& rect, DwContext& context,
                                                   const SysValue& input) const {
    double r = ratingOf(input);
    DwSize S = _foregroundImage ? _foregroundImage->size() : DwSize{};
    // Rounded down so that both clips meet on a whole unit: with a row 95 wide, a rating of 2.5
    // gives floor(47.5) = 47, so the filled row shows from 0 to 47 and the empty one from 47 to
    // 95.
    double filled = std::floor(r / 5.0 * S.width);
    context.saveState();
    if (filled > 0 && _foregroundImage) {
        context.saveState();
        context.clipToRect({rect.origin.x, rect.origin.y, filled, S.height});
        _foregroundImage->drawInRectInContext(context, {rect.origin.x, rect.origin.y, S.width, S.height});
        context.restoreState();
    }
    // False at a full rating. Without a filled row both the width and `filled` are 0, so the empty
    // row is not drawn either.
    if (S.width - filled > 0 && _backgroundImage) {
        DwSize B = _backgroundImage->size();
        context.saveState();
        context.clipToRect({rect.origin.x + filled, rect.origin.y, S.width - filled, S.height});
        _backgroundImage->drawInRectInContext(context, {rect.origin.x, rect.origin.y, B.width, B.height});
        context.restoreState();
    }
    context.restoreState();
}

void LDGameRatingBrush::copyFieldsTo(LDBrush& brush) const {
    LDThemeBrush::copyFieldsTo(brush);
    auto& copy = static_cast<LDGameRatingBrush&>(brush);
    copy._foregroundImage = _foregroundImage;
    copy._backgroundImage = _backgroundImage;
}

} // namespace ludora
