#pragma once

#include "ludora/host/ui/SysAppearance.h"
#include "ludora/host/ui/SysNavigationBar.h"
#include "ludora/host/ui/SysViewController.h"

namespace ludora {

/// A stack of screens under a navigation bar: the top one shows, pushes slide in from the right
/// and pops slide back. Each child's view fills the area below the bar with its origin at (0, 0);
/// a covered child's view has no superview. The appearance and rotation calls that reach this
/// controller's base steps pass on to the top child. Main thread only.
class SysNavigationController : public SysViewController, public SysNavigationBarDelegate {
public:
    /// How long a push or pop slides.
    static constexpr double transitionDuration = 0.35;

    /// An empty stack.
    SysNavigationController();
    /// A stack of `root`, whose view is not loaded by this.
    explicit SysNavigationController(Ref<SysViewController> root);
    void didConstruct() override;

    const std::vector<Ref<SysViewController>>& viewControllers() const { return _stack; }
    /// Replaces the stack; a new top slides in when the screen shows.
    void setViewControllersAnimated(std::vector<Ref<SysViewController>> controllers, bool animated);
    Ref<SysViewController> topViewController() const { return _stack.empty() ? nullptr : _stack.back(); }

    /// Pushing a controller that is already on a stack, or none, throws. An exception from the
    /// pushed controller's `viewWillAppear` undoes the push and reaches the caller.
    virtual void pushViewControllerAnimated(const Ref<SysViewController>& controller, bool animated);
    /// The popped controller; none when only the root is left. It leaves the stack at once and its
    /// `navigationController` is none once its view has gone.
    virtual Ref<SysViewController> popViewControllerAnimated(bool animated);
    /// The controllers above `controller`; none when it is not on the stack.
    virtual std::vector<Ref<SysViewController>> popToViewControllerAnimated(const Ref<SysViewController>& controller,
                                                                            bool animated);
    virtual std::vector<Ref<SysViewController>> popToRootViewControllerAnimated(bool animated);

    const Ref<SysNavigationBar>& navigationBar() const { return _bar; }
    bool isNavigationBarHidden() const { return _barHidden; }
    void setNavigationBarHidden(bool hidden) { setNavigationBarHiddenAnimated(hidden, false); }
    void setNavigationBarHiddenAnimated(bool hidden, bool animated);

    /// The kind of container this is for the class-wide looks (`SysAppearance`): its bar, the bar's
    /// buttons and the segmented controls in its screens take the looks set for it. A plain
    /// navigation controller is none.
    virtual const SysAppearanceContainer* appearanceContainer() const { return nullptr; }

    /// True while a push or pop runs; false again before `didShowViewControllerAnimated`.
    bool _isTransitioning() const { return _transitioning; }

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(SysInterfaceOrientation orientation) const override;
    void willAnimateRotationToInterfaceOrientationDuration(SysInterfaceOrientation orientation,
                                                           double duration) override;

    bool navigationBarShouldPopItem(SysNavigationBar& bar, const Ref<SysNavigationItem>& item) override;

    /// Places the bar and the content area in the view; called when the view lays out.
    void layoutContainer();

protected:
    /// At the end of every transition, animated or not, once `_isTransitioning` is false.
    virtual void didShowViewControllerAnimated(const Ref<SysViewController>& controller, bool animated) {}
    std::vector<Ref<SysViewController>> rotationChildren() const override;

private:
    void installTop();
    void place(const Ref<SysViewController>& child);
    void updateBar(bool animated);
    bool isShowing() const;
    void finishRunningTransition();
    void transition(const Ref<SysViewController>& from, const Ref<SysViewController>& to, bool forward, bool animated,
                    std::vector<Ref<SysViewController>> leaving);
    std::vector<Ref<SysViewController>> popTo(std::size_t index, bool animated);

    std::vector<Ref<SysViewController>> _stack;
    /// The child whose view is in the content area.
    Ref<SysViewController> _shown;
    Ref<SysNavigationBar> _bar;
    Ref<SysView> _content;
    bool _barHidden = false;
    bool _transitioning = false;
    bool _installing = false;
    std::function<void()> _finishTransition;
};

} // namespace ludora
