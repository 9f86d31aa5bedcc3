#pragma once

#include "ludora/host/draw/SysImage.h"
#include "ludora/host/ui/SysView.h"

namespace ludora {

/// Turns a stretchable mask picture into its layer's contents: white where the mask is set,
/// transparent elsewhere, with only the middle between the caps stretching, so that the layer can
/// mask another at any size. The contents are made once, at the first layout pass; a new mask takes
/// effect only after `setMaskFinalImage(nullptr)`.
class LDMaskView : public SysView {
public:
    using SysView::SysView;

    const Ref<SysImage>& maskImage() const { return _maskImage; }
    /// Asks for drawing; the contents already made stay.
    void setMaskImage(Ref<SysImage> image);
    const Ref<SysImage>& maskFinalImage() const { return _maskFinalImage; }
    void setMaskFinalImage(Ref<SysImage> image) { _maskFinalImage = std::move(image); }

    /// The mask in one grey byte a pixel, in pixels. A mask of a scale above 1 is replaced first by
    /// the same pixels at scale 1, its caps scaled along.
    Ref<SysImage> maskImageForDwContext();
    /// That grey picture as white on transparent.
    Ref<SysImage> maskImageForLayerContents();

    void layoutSubviews() override;

private:
    Ref<SysImage> _maskImage;
    Ref<SysImage> _maskFinalImage;
};

} // namespace ludora
