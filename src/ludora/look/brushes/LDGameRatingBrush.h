#pragma once

#include "ludora/host/draw/SysImage.h"
#include "ludora/look/brushes/LDThemeBrush.h"

namespace ludora {

/// A rating of 0 to 5 stars: the row of filled stars up to the rating, the row of empty ones after it,
/// both at their own size from the rectangle's top left, in the context's own orientation. The input is a
/// number or an object with a "rating" (a game record); anything else is 0. Its size and scale are the
/// filled row's.
class LDGameRatingBrush : public LDThemeBrush {
public:
    Ref<LDBrush> copy() const override { return copyAs<LDGameRatingBrush>(); }

    DwSize sizeForInput(const SysValue& input) const override;
    double scaleForInput(const SysValue& input) const override;
    void drawInRectWithContextInput(const DwRect& rect, DwContext& context, const SysValue& input) const override;

    const Ref<SysImage>& foregroundImage() const { return _foregroundImage; }
    void setForegroundImage(Ref<SysImage> image) { _foregroundImage = std::move(image); }
    const Ref<SysImage>& backgroundImage() const { return _backgroundImage; }
    void setBackgroundImage(Ref<SysImage> image) { _backgroundImage = std::move(image); }

protected:
    void copyFieldsTo(LDBrush& brush) const override;

private:
    Ref<SysImage> _foregroundImage;
    Ref<SysImage> _backgroundImage;
};

} // namespace ludora
