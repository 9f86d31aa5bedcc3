/*
 * Holds the looks a view has besides its own drawing and tells the view when they change. Setters
 * store the value, some after clamping it, and then invalidate the view's area. A fade is handed
 * to the view's animator, and the window is told that an animation has begun.
 */
#include "ludora/host/ui/SysLayer.h"

#include "ludora/host/device/SysScreen.h"
#include "ludora/host/ui/SysView.h"
#include "ludora/host/ui/SysViewAnimator.h"
#include "ludora/host/ui/SysViewRenderer.h"
#include "ludora/host/ui/SysWindow.h"

#include <cmath>

namespace ludora {

void SysLayer::changed() {
    _view.invalidateArea();
}

void SysLayer::setZPosition(double z) {
    _zPosition = z;
    changed();
}

void SysLayer::setContents(Ref<SysImage> image) {
    _contents = std::move(image);
    changed();
}

void SysLayer::setContentsCenter(const DwRect& unitRect) {
    _contentsCenter = unitRect;
    changed();
}

void SysLayer::setShadowColor(const DwColor& color) {
    _shadowColor = color;
    changed();
}

void SysLayer::setShadowOpacity(double opacity) {
    _shadowOpacity = std::clamp(opacity, 0.0, 1.0);
    changed();
}

void SysLayer::setShadowRadius(double radius) {
    _shadowRadius = std::max(0.0, radius);
    changed();
}

void SysLayer::setShadowOffset(DwSize offset) {
    _shadowOffset = offset;
    changed();
}

void SysLayer::setShadowPath(std::optional<DwPath> path) {
    _shadowPath = std::move(path);
    changed();
}

void SysLayer::addFadeTransition(double duration, SysViewAnimationCurve curve) {
    Ref<SysWindow> window = _view.window();
    // Written this way round, the test also turns away a NaN duration.
    if (!window || !(duration > 0))
        return;
    // The picture is taken at once, so this must be called before the view is changed.
    Ref<DwImage> before = SysViewRenderer::snapshot(_view, SysScreen::mainScreenScale());
    if (!before)
        return;
    if (!_view._animator)
        _view._animator = std::make_unique<SysViewAnimator>();
    // Replaces a fade that is still running.
    _view._animator->fade = SysViewAnimator::Fade{std::move(before), SysClock::now(), duration, curve};
    window->animationStarted(_view.self<SysView>());
}

double SysLayer::shadowReach() const {
    if (!hasShadow())
        return 0;
    // Radius 3 and offset (0, -3) give 2 * 3 + 3 + 1 = 10. The larger offset counts for all sides,
    // whichever way the shadow falls.
    return 2 * _shadowRadius + std::max(std::fabs(_shadowOffset.width), std::fabs(_shadowOffset.height)) + 1;
}

} // namespace ludora
