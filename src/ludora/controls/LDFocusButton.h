#pragma once

#include "ludora/host/ui/SysButton.h"

namespace ludora {

class LDUITheme;

/// The one prominent button of a screen's bar (Done, Play, Send), drawn on the theme's light bar
/// button art. It takes the mini bar's art and height when its screen turns to a landscape handset.
class LDFocusButton : public SysButton {
public:
    using SysButton::SysButton;

    /// Takes the art of the mini bar (`mini`) or the default bar, and its height, keeping the
    /// origin and width; nothing happens when the bar size is the one last applied. A new button
    /// counts as on the default bar, whatever its height.
    void updateForMiniBarState(bool mini);

    const Ref<LDUITheme>& theme() const { return _theme; }
    void setTheme(Ref<LDUITheme> theme) { _theme = std::move(theme); }

private:
    bool _previouslyMini = false;
    Ref<LDUITheme> _theme;
};

} // namespace ludora
