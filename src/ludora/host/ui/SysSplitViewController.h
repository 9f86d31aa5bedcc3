#pragma once

#include "ludora/host/ui/SysViewController.h"

namespace ludora {

/// A master screen on the left, 320 points wide, and a detail screen beside it. Both get the
/// appearance and rotation calls that reach this controller's base steps.
class SysSplitViewController : public SysViewController {
public:
    static constexpr double masterWidth = 320;

    /// In order: master, then detail; more are kept but not shown.
    const std::vector<Ref<SysViewController>>& viewControllers() const { return _controllers; }
    void setViewControllers(std::vector<Ref<SysViewController>> controllers);

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(SysInterfaceOrientation orientation) const override;

protected:
    std::vector<Ref<SysViewController>> rotationChildren() const override;

private:
    std::vector<Ref<SysViewController>> shown() const;
    void placeChildren();

    std::vector<Ref<SysViewController>> _controllers;
};

} // namespace ludora
