#pragma once

#include "ludora/host/ui/SysView.h"

namespace ludora {

class SysImage;

/// Shows a picture, placed by the view's content mode (stretched to the bounds by default, its
/// caps kept for a stretchable one). It takes no touches unless they are switched on, and may hold
/// subviews like any view.
class SysImageView : public SysView {
public:
    SysImageView();
    explicit SysImageView(const DwRect& frame);
    /// Sized to the picture, at the origin.
    explicit SysImageView(Ref<SysImage> image);

    const Ref<SysImage>& image() const { return _image; }
    void setImage(Ref<SysImage> image);
    /// Shown instead of `image` while highlighted, when set.
    const Ref<SysImage>& highlightedImage() const { return _highlightedImage; }
    void setHighlightedImage(Ref<SysImage> image);
    bool isHighlighted() const { return _highlighted; }
    void setHighlighted(bool highlighted);

    /// The picture's size; the current size without one.
    DwSize sizeThatFits(DwSize size) const override;

private:
    void show();

    Ref<SysImage> _image, _highlightedImage;
    bool _highlighted = false;
};

} // namespace ludora
