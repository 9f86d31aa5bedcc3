#include "ludora/controls/LDInsetCaptiveView.h"

namespace ludora {

LDInsetCaptiveView::LDInsetCaptiveView() {
    setAutoresizingMask(SysViewAutoresizingFlexibleWidth | SysViewAutoresizingFlexibleHeight);
}

LDInsetCaptiveView::LDInsetCaptiveView(const DwRect& frame)
    : SysView(frame) {}

void LDInsetCaptiveView::setContentInsets(const DwEdgeInsets& insets) {
    if (insets == _contentInsets)
        return;
    _contentInsets = insets;
    setNeedsLayout();
}

void LDInsetCaptiveView::setCaptiveSubview(Ref<SysView> view) {
    if (view == _captiveSubview)
        return;
    if (_captiveSubview)
        _captiveSubview->removeFromSuperview();
    _captiveSubview = std::move(view);
    if (_captiveSubview)
        addSubview(_captiveSubview);
    setNeedsLayout();
}

void LDInsetCaptiveView::layoutSubviews() {
    SysView::layoutSubviews();
    if (!_captiveSubview)
        return;
    const DwRect& b = bounds();
    const DwEdgeInsets& i = _contentInsets;
    _captiveSubview->setFrame(
        {b.origin.x + i.left, b.origin.y + i.top, b.size.width - i.left - i.right, b.size.height - i.top - i.bottom});
}

} // namespace ludora
