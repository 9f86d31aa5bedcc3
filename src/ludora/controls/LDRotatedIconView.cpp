#include "ludora/controls/LDRotatedIconView.h"

#include "ludora/host/draw/SysColor.h"
#include "ludora/look/brushes/LDRotatedGameIconBrush.h"

namespace ludora {

LDRotatedIconView::LDRotatedIconView()
    : SysView(DwRect{}) {
    setOpaque(false);
    setBackgroundColor(SysColor::clearColor());
}

void LDRotatedIconView::drawRect(const DwRect&) {
    Ref<DwContext> context = DwContext::current();
    if (!_image || !context)
        return;
    auto brush = make<LDRotatedGameIconBrush>();
    LDRotatedGameDetailIconBrush::applyDetailPreset(*brush);
    brush->setHorizontalFlip(_mirrored);
    brush->drawInRectWithContextInput(bounds(), *context, SysValue(_image));
}

} // namespace ludora
