/*
 * Sets up a search field and paints what lies under its text: a picture, or a drawn pill with a
 * magnifying glass. The background is settled and painted first, then the base text field draws
 * over it. The text rectangle is moved right to clear the glass, so the glass's position and that
 * shift have to change together.
 */
#include "ludora/host/ui/SysSearchField.h"

#include "ludora/host/draw/DwPath.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/host/text/SysFont.h"
#include "ludora/host/ui/SysSearchBar.h"

#include <cmath>

namespace ludora {

SysSearchField::SysSearchField()
    : SysSearchField(DwRect{}) {}

SysSearchField::SysSearchField(const DwRect& frame)
    : SysTextField(frame) {
    setFont(SysFont::systemFontOfSize(14));
    setClearButtonMode(SysTextFieldViewMode::whileEditing);
    setReturnKeyType(SysReturnKeyType::search);
    setAutocapitalizationType(SysTextAutocapitalizationType::none);
}

DwRect SysSearchField::textRectForBounds(const DwRect& bounds) const {
    DwRect rect = SysTextField::textRectForBounds(bounds);
    rect.origin.x += glassWidth;
    // The width gives up what the origin moved by, so the right edge stays put; a base width of 20
    // becomes 0, not -6.
    rect.size.width = std::max(0.0, rect.size.width - glassWidth);
    return rect;
}

DwRect SysSearchField::clearButtonRectForBounds(const DwRect& bounds) const {
    DwRect rect = SysTextField::clearButtonRectForBounds(bounds);
    rect.origin.x -= 2;
    return rect;
}

Ref<SysImage> SysSearchField::backgroundForDrawing() const {
    if (!isEnabled() && disabledBackground())
        return disabledBackground();
    if (background())
        return background();
    // The bar is looked for one level up only, so a field without a picture that sits inside some
    // other view gets the drawn pill.
    if (auto bar = std::dynamic_pointer_cast<SysSearchBar>(superview()))
        return bar->searchFieldBackgroundImageForState(isEnabled() ? SysControlStateNormal : SysControlStateDisabled);
    return nullptr;
}

void SysSearchField::drawRect(const DwRect& rect) {
    Ref<DwContext> context = DwContext::current();
    if (!context)
        return;
    // The text field draws its own background images; a bar's is drawn here.
    if (!background() && !(disabledBackground() && !isEnabled())) {
        // The field's own pictures are ruled out by now, so this yields the bar's picture or none.
        if (Ref<SysImage> image = backgroundForDrawing())
            image->drawInRect(bounds());
        else
            drawField(*context);
    }
    SysTextField::drawRect(rect);
}

void SysSearchField::drawField(DwContext& context) const {
    DwRect b = bounds().insetBy(0.5, 0.5);
    if (b.width() <= 0 || b.height() <= 0)
        return;
    double radius = std::min(b.height(), b.width()) / 2;
    DwPath pill;
    pill.addRoundedRect(b, radius);
    context.setFillColor(isEnabled() ? DwColor{1, 1, 1, 1} : DwColor{0.93, 0.93, 0.93, 1});
    context.fillPath(pill);
    // A soft shade along the top edge makes the field look sunk into the bar.
    context.saveState();
    // The 2-wide stroke runs 1 below the pill's edge, so this clip keeps it along the top and cuts
    // it off at the bottom. It is lifted again before the outline, whose outer half would
    // otherwise be lost.
    context.clipToPath(pill);
    context.setStrokeColor(DwColor{0, 0, 0, 0.12});
    context.setLineWidth(2);
    DwPath shade;
    shade.addRoundedRect(b.offsetBy(0, 1), radius);
    context.strokePath(shade);
    context.restoreState();
    context.setStrokeColor(DwColor{0.52, 0.55, 0.6, 1});
    context.setLineWidth(1);
    context.strokePath(pill);

    // The magnifying glass.
    double glassRadius = 5;
    // With the left edge at 0.5 the ring spans x 8.5 to 18.5 and the handle ends near 21, within
    // the 26 the text is moved by.
    DwPoint centre{b.minX() + 13, std::round(b.midY()) - 1.5};
    DwPath glass;
    glass.addEllipse({centre.x - glassRadius, centre.y - glassRadius, 2 * glassRadius, 2 * glassRadius});
    DwColor grey{0.45, 0.47, 0.5, 1};
    context.setStrokeColor(grey);
    context.setLineWidth(1.6);
    context.strokePath(glass);
    DwPath handle;
    double reach = glassRadius * 0.72;
    handle.moveTo({centre.x + reach, centre.y + reach});
    handle.lineTo({centre.x + reach + 4, centre.y + reach + 4});
    context.setLineWidth(2.4);
    context.strokePath(handle);
}

} // namespace ludora
