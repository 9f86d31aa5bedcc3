#include "ludora/tables/GradientSeparator.h"

#include "ludora/host/draw/DwContext.h"
#include "ludora/host/draw/SysColor.h"

namespace ludora {

namespace {

constexpr double lineAlpha = 0.12;

DwColor white(double alpha) {
    return DwColor::rgba(1, 1, 1, alpha);
}
/// Where the fade begins, as a share of the width.
constexpr double solidShare = 0.75;

/// One for the process, made when first drawn.
const DwGradient& fade() {
    static const auto* gradient = new DwGradient{{{0, white(lineAlpha)}, {1, white(0)}}};
    return *gradient;
}

} // namespace

GradientSeparator::GradientSeparator()
    : SysView(DwRect{}) {}

void GradientSeparator::didConstruct() {
    SysView::didConstruct();
    setBackgroundColor(SysColor::clearColor());
}

void GradientSeparator::drawRect(const DwRect&) {
    Ref<DwContext> context = DwContext::current();
    DwSize size = bounds().size;
    if (!context || (size.width == 0 && size.height == 0))
        return;
    double fadeStart = solidShare * size.width;
    context->setFillColor(white(lineAlpha));
    context->fillRect({0, 0, fadeStart, size.height});
    // The gradient fills its clip: keep it to the fading quarter so that it runs on past neither end.
    context->saveState();
    context->clipToRect({fadeStart, 0, size.width - fadeStart, size.height});
    context->drawLinearGradient(fade(), {fadeStart, 0}, {size.width, 0});
    context->restoreState();
}

} // namespace ludora
