#pragma once

#include "ludora/host/draw/SysImage.h"
#include "ludora/look/brushes/LDThemeBrush.h"

namespace ludora {

/// An achievement's progress as a pie: the full pie shown over a wedge that grows counter-clockwise from 12
/// o'clock with the input's "percentComplete", over the empty pie blended as an overlay. No input is 0 %.
/// Its size and scale are the track's.
class LDAchievementProgressBrush : public LDThemeBrush {
public:
    Ref<LDBrush> copy() const override { return copyAs<LDAchievementProgressBrush>(); }

    DwSize sizeForInput(const SysValue& input) const override;
    double scaleForInput(const SysValue& input) const override;
    void drawInRectWithContextInput(const DwRect& rect, DwContext& context, const SysValue& input) const override;

    const Ref<SysImage>& progressTrack() const { return _progressTrack; }
    void setProgressTrack(Ref<SysImage> image) { _progressTrack = std::move(image); }
    const Ref<SysImage>& progressBar() const { return _progressBar; }
    void setProgressBar(Ref<SysImage> image) { _progressBar = std::move(image); }

protected:
    void copyFieldsTo(LDBrush& brush) const override;

private:
    Ref<SysImage> _progressTrack;
    Ref<SysImage> _progressBar;
};

} // namespace ludora
