#pragma once

#include "ludora/host/draw/SysImage.h"
#include "ludora/host/ui/SysView.h"

namespace ludora {

/// One picture drawn as a game's detail icon: tilted inside its frame, as this device's detail header
/// draws it, and mirrored when asked (the icon itself still reads normally). Draws nothing without a picture.
class LDRotatedIconView : public SysView {
public:
    /// Zero-sized, clear and not opaque.
    LDRotatedIconView();

    /// Setting it does not redraw.
    const Ref<SysImage>& image() const { return _image; }
    void setImage(Ref<SysImage> image) { _image = std::move(image); }
    /// Setting it does not redraw.
    bool mirrored() const { return _mirrored; }
    void setMirrored(bool mirrored) { _mirrored = mirrored; }

    void drawRect(const DwRect& rect) override;

private:
    Ref<SysImage> _image;
    bool _mirrored = false;
};

} // namespace ludora
