#pragma once

#include "ludora/host/base/SysNotificationCenter.h"
#include "ludora/host/device/SysScreen.h"
#include "ludora/host/ui/SysResponder.h"

#include "ludora/host/draw/DwGeometry.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ludora {

class SysView;
class SysWindow;
class SysNavigationController;
class SysNavigationItem;
class SysTabBarController;
class SysSplitViewController;

/// How a presented controller covers the screen. A form sheet is a centred sheet of
/// `formSheetSize` on the tablet and the whole screen on the handset.
enum class SysModalPresentationStyle { fullScreen = 0, formSheet = 16 };

/// Runs once a presentation or dismissal is over.
using SysViewControllerCompletion = std::function<void()>;

/// Manages one screen's view: makes it lazily, hears when it comes and goes, rotates with the
/// window and presents other controllers over it. Containers (navigation, tab, split, popover)
/// are controllers whose children fill part of their view. Main thread only.
class SysViewController : public SysResponder {
public:
    SysViewController();
    ~SysViewController() override;
    /// Starts hearing the application's memory warnings. A subclass that overrides it calls it.
    void didConstruct() override;

    // The view.
    /// The controller's view, made on first use by `loadView` and then `viewDidLoad`.
    const Ref<SysView>& view();
    bool isViewLoaded() const { return _view != nullptr; }
    /// Replaces the view; none unloads it without calling `viewDidUnload`.
    void setView(Ref<SysView> view);
    /// Makes the view with `setView`. The default is a plain view the size of the screen that
    /// stretches with its superview.
    virtual void loadView();
    virtual void viewDidLoad() {}
    /// After the view was let go under memory pressure.
    virtual void viewDidUnload() {}
    /// Lets go of the view when it is in no superview, then calls `viewDidUnload`. Every
    /// controller gets it on the main queue when the application's memory runs low.
    virtual void didReceiveMemoryWarning();

    // Appearance. Containers send these to the children they show; animated, a will and its did
    // are apart in time.
    virtual void viewWillAppear(bool animated) {}
    virtual void viewDidAppear(bool animated) {}
    virtual void viewWillDisappear(bool animated) {}
    virtual void viewDidDisappear(bool animated) {}
    /// After the view has laid out its subviews.
    virtual void viewDidLayoutSubviews() {}
    /// Whether the view is on screen as far as the appearance calls go.
    bool isAppearing() const { return _appearance == Appearance::willAppear || _appearance == Appearance::appeared; }
    /// For containers: the will-step of a child's appearance or disappearance. It is sent only
    /// when the state changes, and it may throw; the state is then as before.
    void beginAppearanceTransition(bool appearing, bool animated);
    /// The did-step that matches the last `beginAppearanceTransition`.
    void endAppearanceTransition();

    // Rotation. The window asks every controller on screen; containers ask the children they show.
    virtual bool shouldAutorotateToInterfaceOrientation(SysInterfaceOrientation orientation) const;
    virtual void willRotateToInterfaceOrientationDuration(SysInterfaceOrientation orientation, double duration) {}
    /// Called inside the rotation's animation: frames set here move with it.
    virtual void willAnimateRotationToInterfaceOrientationDuration(SysInterfaceOrientation orientation,
                                                                   double duration) {}
    virtual void didRotateFromInterfaceOrientation(SysInterfaceOrientation from) {}
    /// The orientation of the interface, as the status bar stands.
    SysInterfaceOrientation interfaceOrientation() const { return SysScreen::statusBarOrientation(); }

    // Title, bar item, editing.
    virtual std::string title() const { return _title; }
    /// Also the navigation item's title.
    virtual void setTitle(std::string title);
    /// What a navigation bar shows for this controller; made on first use with the title.
    virtual Ref<SysNavigationItem> navigationItem();
    bool isEditing() const { return _editing; }
    virtual void setEditingAnimated(bool editing, bool animated) { _editing = editing; }

    // Containment.
    Ref<SysViewController> parentViewController() const { return _parent.lock(); }
    const std::vector<Ref<SysViewController>>& childViewControllers() const { return _children; }
    /// Makes `child` a child of this one, taking it from its old parent. The view is the caller's to place.
    void addChildViewController(const Ref<SysViewController>& child);
    void removeFromParentViewController();
    /// The nearest container of that kind among the ancestors; none when there is none.
    Ref<SysNavigationController> navigationController() const;
    Ref<SysTabBarController> tabBarController() const;
    Ref<SysSplitViewController> splitViewController() const;

    // Presentation.
    SysModalPresentationStyle modalPresentationStyle() const { return _modalPresentationStyle; }
    void setModalPresentationStyle(SysModalPresentationStyle style) { _modalPresentationStyle = style; }
    /// The sheet's size on the tablet.
    DwSize formSheetSize() const { return _formSheetSize; }
    void setFormSheetSize(DwSize size) { _formSheetSize = size; }
    /// Asks that a presentation of this controller keep the orientation of what it covers: the
    /// interface then turns only when the presenter agrees too, where otherwise the screen on
    /// top decides alone.
    bool modalPresentationDisallowsMixedOrientations() const { return _disallowsMixedOrientations; }
    void setModalPresentationDisallowsMixedOrientations(bool value) { _disallowsMixedOrientations = value; }
    /// What this controller (or its outermost container) presents, and who presents this one.
    Ref<SysViewController> presentedViewController() const;
    Ref<SysViewController> presentingViewController() const;
    /// Presents `controller` over this screen: sheets rise when animated. Both links are set
    /// before the controller's `viewWillAppear`; an exception thrown there undoes the
    /// presentation and reaches the caller. A controller that already presents one presents nothing.
    void presentViewControllerAnimatedCompletion(const Ref<SysViewController>& controller, bool animated,
                                                 SysViewControllerCompletion completion = nullptr);
    /// On a presenter, closes what it presents; on a presented controller or a child of one,
    /// closes that presentation; otherwise, or while that presentation is already closing, does
    /// nothing. The completion runs after the dismissal.
    virtual void dismissViewControllerAnimatedCompletion(bool animated,
                                                         SysViewControllerCompletion completion = nullptr);
    /// True while this controller, or a container that holds it, is being dismissed.
    bool isBeingDismissed() const;
    bool isBeingPresented() const { return _beingPresented; }

    Ref<SysResponder> nextResponder() const override;

protected:
    // Hooks of the containers.
    /// The controller the presentation machinery works on: the outermost container.
    Ref<SysViewController> presentationContext();
    /// The controllers whose rotation calls this one passes on: containers answer the children they show.
    virtual std::vector<Ref<SysViewController>> rotationChildren() const { return {}; }

private:
    friend class SysWindow;
    friend class SysPresentation;

    enum class Appearance { disappeared, willAppear, appeared, willDisappear };

    Ref<SysView> _view;
    SysSubscription _memoryWarnings;
    std::string _title;
    Ref<SysNavigationItem> _navigationItem;
    bool _editing = false;
    WeakRef<SysViewController> _parent;
    std::vector<Ref<SysViewController>> _children;
    Appearance _appearance = Appearance::disappeared;
    bool _appearanceAnimated = false;

    SysModalPresentationStyle _modalPresentationStyle = SysModalPresentationStyle::fullScreen;
    DwSize _formSheetSize{420, 518};
    bool _disallowsMixedOrientations = false;
    Ref<SysViewController> _presented;
    WeakRef<SysViewController> _presenting;
    /// What the window holds of a presented controller: its view, or the dimmed backdrop with
    /// the sheet.
    Ref<SysView> _presentationContainer;
    bool _beingPresented = false;
    bool _beingDismissed = false;
    /// Ends the running presentation or dismissal at once; empty when none runs.
    std::function<void()> _finishTransition;
};

} // namespace ludora
