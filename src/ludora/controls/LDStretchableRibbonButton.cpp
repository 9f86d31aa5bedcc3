/*
 * Paints a ribbon button's whole background into a bitmap for the state asked for: the ribbon
 * first, then the triangle, then for other states the selection and a recoloured triangle. Set-up
 * gives the title its font, colours and insets, which leave room for that triangle. The shared
 * theme is read anew on each drawing, while the title keeps what set-up gave it.
 */
#include "ludora/controls/LDStretchableRibbonButton.h"

#include "ludora/host/draw/SysColor.h"
#include "ludora/host/text/SysStringDrawing.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/look/images/LDImageContext.h"
#include "ludora/look/theme/LDUITheme.h"

#include <algorithm>
#include <cmath>

namespace ludora {

namespace {

/// `shape` in one colour: a picture of its size filled with `color`, kept only where `shape` paints.
Ref<SysImage> tinted(const Ref<SysImage>& shape, const Ref<SysColor>& color) {
    DwSize size = shape->size();
    Ref<DwContext> context = LDCreateImageContextWithOptions(size.width, size.height, false, shape->scale());
    if (!context)
        return shape;
    DwContext::pushCurrent(context);
    if (color)
        color->setFill();
    context->fillRect({0, 0, size.width, size.height});
    // Keeps the fill in proportion to the shape's alpha: where the shape is half transparent, half
    // the colour's opacity stays, so soft edges survive.
    shape->drawInRectBlendModeAlpha({0, 0, size.width, size.height}, DwCompositeOperation::destinationIn, 1);
    DwContext::popCurrent();
    return SysImage::imageWithDwImage(context->makeImage());
}

} // namespace

LDStretchableRibbonButton::LDStretchableRibbonButton(const DwRect& frame)
    : LDButton(NoKind{}, frame) {}

void LDStretchableRibbonButton::didConstruct() {
    LDButton::didConstruct();
    Ref<LDUITheme> theme = LDUITheme::sharedTheme();
    setTitleColorForState(theme->color(LDThemeColor::secondaryLabelColor), SysControlStateNormal);
    setTitleColorForState(theme->color(LDThemeColor::ribbonSegmentedControlSelectedTextColor),
                          SysControlStateHighlighted);
    Ref<SysImage> triangle = theme->image(LDThemeImage::sectionHeaderDisclosureTriangle);
    double triangleWidth = triangle ? triangle->size().width : 0;
    // The right inset follows the triangle's width: one 10 wide gives 36, and with no picture 26
    // is still kept free.
    setTitleEdgeInsets({0, 21, 0, triangleWidth + 26});
    titleLabel()->setFont(theme->font(LDThemeFont::ribbonSegmentedControlFont));
    setAdjustsImageWhenHighlighted(false);
}

double LDStretchableRibbonButton::minimumWidthForString(const std::string& title) {
    Ref<SysFont> font = LDUITheme::sharedTheme()->font(LDThemeFont::ribbonSegmentedControlFont);
    // A title 200 wide asks for 290; from 390 upwards the answer stays at 480.
    return std::min(SysStringSizeWithFont(title, font).width + 90, 480.0);
}

Ref<SysImage> LDStretchableRibbonButton::_backgroundForStateUsesBackgroundForNormalState(unsigned state, bool*) {
    // The drawing is laid out in the bounds made whole, but the bitmap takes the frame's size, so
    // both must have area.
    DwRect r = bounds().integral();
    DwSize size = frame().size;
    if (r.isEmpty() || size.width == 0 || size.height == 0)
        return nullptr;
    Ref<LDUITheme> theme = LDUITheme::sharedTheme();
    Ref<SysImage> ribbon = theme->image(LDThemeImage::segmentedControlRibbonBackground);
    Ref<DwContext> context =
        LDCreateImageContextWithOptions(size.width, size.height, false, ribbon ? ribbon->scale() : 0);
    if (!context)
        return nullptr;

    // The pictures below draw into the current context, so each push needs its pop; the early
    // returns all come before it.
    DwContext::pushCurrent(context);
    if (ribbon)
        ribbon->drawInRect(r);
    Ref<SysImage> triangle = theme->image(LDThemeImage::sectionHeaderDisclosureTriangle);
    DwPoint at;
    if (triangle) {
        at = {r.maxX() - 34, r.midY() - std::floor(triangle->size().height * 0.5)};
        triangle->drawAtPoint(at);
    }
    if (state != SysControlStateNormal) {
        // In bounds 200 wide the selection runs from 18 to 181, leaving 19 at the right, and keeps
        // its picture's own height.
        if (Ref<SysImage> selected = theme->image(LDThemeImage::segmentedControlRibbonBackgroundSelected))
            selected->drawInRect({r.minX() + 18, r.minY() + 5, r.width() - 37, selected->size().height});
        // This covers the plain triangle at the same point. The helper pushes and pops its own
        // context before the result is drawn, so drawing goes on in this one.
        if (triangle)
            tinted(triangle, theme->color(LDThemeColor::ribbonSegmentedControlSelectedTextColor))
                ->drawAtPointBlendModeAlpha(at, DwCompositeOperation::normal, 1);
    }
    DwContext::popCurrent();
    return SysImage::imageWithDwImage(context->makeImage());
}

} // namespace ludora
