#pragma once

#include "ludora/host/ui/SysView.h"

namespace ludora {

/// Holds one subview framed to its own bounds less a set of insets, at every layout pass.
class LDInsetCaptiveView : public SysView {
public:
    /// Stretches with its superview in width and height.
    LDInsetCaptiveView();
    /// Sets no autoresizing.
    explicit LDInsetCaptiveView(const DwRect& frame);

    const DwEdgeInsets& contentInsets() const { return _contentInsets; }
    void setContentInsets(const DwEdgeInsets& insets);
    const Ref<SysView>& captiveSubview() const { return _captiveSubview; }
    /// Takes the old subview out of this view.
    void setCaptiveSubview(Ref<SysView> view);

    void layoutSubviews() override;

private:
    DwEdgeInsets _contentInsets;
    Ref<SysView> _captiveSubview;
};

} // namespace ludora
