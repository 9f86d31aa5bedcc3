#pragma once

#include "ludora/host/ui/SysWindow.h"

namespace ludora {

/// A clear window above the game for notices that slide over it: it never becomes the key
/// window, takes no touch (they all go on to what is under it), and is turned and placed by its
/// owner through its transform and frame. It goes away with its last reference.
class SysBannerWindow : public SysWindow {
public:
    using SysWindow::SysWindow;

    /// Shows the window; it stays out of the key window's way.
    void makeKeyAndVisible() override;
    void makeKeyWindow() override {}
    Ref<SysView> hitTestWithEvent(DwPoint point, const Ref<SysEvent>& event) override { return nullptr; }
};

} // namespace ludora
