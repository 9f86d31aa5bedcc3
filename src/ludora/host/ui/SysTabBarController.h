#pragma once

#include "ludora/host/ui/SysTabBar.h"
#include "ludora/host/ui/SysViewController.h"

namespace ludora {

/// Screens side by side behind a tab bar along the bottom; the selected one shows above it and
/// gets the appearance and rotation calls that reach this controller's base steps.
class SysTabBarController : public SysViewController {
public:
    /// The height of the tab bar.
    static constexpr double tabBarHeight = 49;

    const std::vector<Ref<SysViewController>>& viewControllers() const { return _controllers; }
    void setViewControllers(std::vector<Ref<SysViewController>> controllers);
    /// The selected index; none selected (an empty bar) is `npos`.
    std::size_t selectedIndex() const { return _selected; }
    /// An index past the end is ignored.
    void setSelectedIndex(std::size_t index);
    Ref<SysViewController> selectedViewController() const;
    void setSelectedViewController(const Ref<SysViewController>& controller);
    /// The bar along the bottom, an item a screen titled after it; made with the view.
    const Ref<SysTabBar>& tabBar() const { return _tabBar; }

    static constexpr std::size_t npos = std::size_t(-1);

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(SysInterfaceOrientation orientation) const override;

protected:
    std::vector<Ref<SysViewController>> rotationChildren() const override;

private:
    void show(const Ref<SysViewController>& controller);
    void updateTabBar();

    std::vector<Ref<SysViewController>> _controllers;
    std::size_t _selected = npos;
    Ref<SysViewController> _shown;
    Ref<SysView> _content;
    Ref<SysTabBar> _tabBar;
};

} // namespace ludora
