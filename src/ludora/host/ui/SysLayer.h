#pragma once

#include "ludora/host/draw/DwColor.h"
#include "ludora/host/draw/DwGeometry.h"
#include "ludora/host/draw/DwPath.h"
#include "ludora/host/ui/SysViewAnimation.h"

#include <optional>

namespace ludora {

class SysImage;
class SysView;

/// What a view shows besides its own drawing: a picture as its contents, a shadow, and its
/// place in front of or behind its siblings. Every view has one, for its whole life.
class SysLayer {
public:
    explicit SysLayer(SysView& view)
        : _view(view) {}
    SysLayer(const SysLayer&) = delete;
    SysLayer& operator=(const SysLayer&) = delete;

    SysView& view() const { return _view; }

    /// Siblings draw in order of this value, then of their order as subviews: -1000 puts a view
    /// behind all its siblings, 1000 in front. Touches still go by subview order.
    double zPosition() const { return _zPosition; }
    void setZPosition(double z);

    /// A picture drawn over the background and under the view's own drawing, filling the bounds.
    const Ref<SysImage>& contents() const { return _contents; }
    void setContents(Ref<SysImage> image);
    /// The part of the contents, in units of its size, that stretches; the rest keeps its size.
    /// The whole picture, {0, 0, 1, 1}, stretches all of it.
    const DwRect& contentsCenter() const { return _contentsCenter; }
    void setContentsCenter(const DwRect& unitRect);

    /// The shadow of the view and everything it draws, subviews included. None while the opacity is 0.
    const DwColor& shadowColor() const { return _shadowColor; }
    void setShadowColor(const DwColor& color);
    double shadowOpacity() const { return _shadowOpacity; }
    void setShadowOpacity(double opacity);
    double shadowRadius() const { return _shadowRadius; }
    void setShadowRadius(double radius);
    /// Positive height is downwards.
    DwSize shadowOffset() const { return _shadowOffset; }
    void setShadowOffset(DwSize offset);
    /// The shape that casts the shadow, in the view's bounds coordinates; without one, what the view draws casts it.
    const std::optional<DwPath>& shadowPath() const { return _shadowPath; }
    void setShadowPath(std::optional<DwPath> path);
    bool hasShadow() const { return _shadowOpacity > 0 && _shadowColor.alpha > 0; }
    /// How far the shadow reaches beyond the view, on each side.
    double shadowReach() const;

    /// Cross-fades from what the view shows now, subviews included, to what it shows from now on, over
    /// `duration` seconds of `SysClock`: the old picture fades out over the new one. Nothing while the view
    /// is in no window.
    void addFadeTransition(double duration, SysViewAnimationCurve curve = SysViewAnimationCurve::easeInOut);

    /// Whether any change of the bounds' size redraws the view, whatever its content mode.
    bool needsDisplayOnBoundsChange() const { return _needsDisplayOnBoundsChange; }
    void setNeedsDisplayOnBoundsChange(bool value) { _needsDisplayOnBoundsChange = value; }

private:
    void changed();

    SysView& _view;
    double _zPosition = 0;
    Ref<SysImage> _contents;
    DwRect _contentsCenter{0, 0, 1, 1};
    DwColor _shadowColor = DwColor::black();
    double _shadowOpacity = 0;
    double _shadowRadius = 3;
    DwSize _shadowOffset{0, -3};
    std::optional<DwPath> _shadowPath;
    bool _needsDisplayOnBoundsChange = false;
};

} // namespace ludora
