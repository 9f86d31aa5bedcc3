// The cell's texts and picture, and how highlighting reaches them.

#include "ludora/host/ui/SysTableViewCell.h"

namespace ludora {

void SysTableViewCell::layoutTexts(const DwRect&) {}

void SysTableViewCell::_updateHighlightColorsForViewHighlighted(const Ref<SysView>& view, bool highlighted) {
    if (!view)
        return;
    for (const Ref<SysView>& child : view->subviews())
        _updateHighlightColorsForViewHighlighted(child, highlighted);
}

} // namespace ludora
