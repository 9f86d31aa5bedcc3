/*
 * Swaps the button's normal and highlighted art, and its height, when the bar changes size; a size
 * already applied is skipped.
 */
#include "ludora/controls/LDFocusButton.h"

#include "ludora/look/theme/LDUITheme.h"

namespace ludora {

void LDFocusButton::updateForMiniBarState(bool mini) {
    if (mini == _previouslyMini)
        return;
    _previouslyMini = mini;
    SysBarMetrics metrics = mini ? SysBarMetrics::landscapePhone : SysBarMetrics::defaultMetrics;
    Ref<SysImage> normal =
        _theme ? _theme->navbarFocusButtonForControlStateBarMetrics(SysControlStateNormal, metrics) : nullptr;
    Ref<SysImage> highlighted =
        _theme ? _theme->navbarFocusButtonForControlStateBarMetrics(SysControlStateHighlighted, metrics) : nullptr;
    setBackgroundImageForState(normal, SysControlStateNormal);
    setBackgroundImageForState(highlighted, SysControlStateHighlighted);
    // Without normal art, as when no theme is set, there is no height to take, so the frame stays
    // as it was.
    if (!normal)
        return;
    DwRect f = frame();
    f.size.height = normal->size().height;
    setFrame(f);
}

} // namespace ludora
