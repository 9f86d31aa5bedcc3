#include "ludora/host/ui/SysLayer.h"

#include "ludora/host/ui/SysView.h"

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

double SysLayer::shadowReach() const {
    if (!hasShadow())
        return 0;
    return 2 * _shadowRadius + std::max(std::fabs(_shadowOffset.width), std::fabs(_shadowOffset.height)) + 1;
}

} // namespace ludora
