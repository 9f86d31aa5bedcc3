#pragma once

#include "ludora/host/ui/SysNavigationController.h"
#include "ludora/look/theme/LDNavigationAppearance.h"

#include <cstdint>
#include <vector>

namespace ludora {

/// What kind of request waits for the running transition.
enum class LDDeferredTransitionType : std::int32_t { pop = 0, popToViewController = 1, popToRoot = 2, push = 3 };

/// One push or pop that came while a transition ran.
struct LDNavigationControllerDeferredTransitionInfo {
    /// The controller to push or to pop to; none for a plain pop and a pop to the root.
    Ref<SysViewController> viewController;
    LDDeferredTransitionType type = LDDeferredTransitionType::pop;
    bool animated = false;
};

/// A navigation controller that never starts a push or a pop while a transition runs: it writes the
/// request down and, each time a transition ends, carries out one of those waiting, the newest first.
/// Host controllers pushed onto it get the library's bar shadows.
class LDNavigationController : public SysNavigationController {
public:
    using SysNavigationController::SysNavigationController;
    void didConstruct() override;

    void pushViewControllerAnimated(const Ref<SysViewController>& controller, bool animated) override;
    /// None while a transition runs: the pop waits.
    Ref<SysViewController> popViewControllerAnimated(bool animated) override;
    std::vector<Ref<SysViewController>> popToViewControllerAnimated(const Ref<SysViewController>& controller,
                                                                    bool animated) override;
    std::vector<Ref<SysViewController>> popToRootViewControllerAnimated(bool animated) override;
    void didShowViewControllerAnimated(const Ref<SysViewController>& controller, bool animated) override;
    /// The Back button asks for a pop like any caller, so one pressed while the screens slide waits for
    /// the transition instead of being lost.
    bool navigationBarShouldPopItem(SysNavigationBar& bar, const Ref<SysNavigationItem>& item) override;

    /// The theme's class-wide bar looks hold inside this kind of container.
    const SysAppearanceContainer* appearanceContainer() const override { return &LDNavigationControllerAppearance; }

    /// The top controller's shadow below the bar.
    Ref<SysView> topShadowView() const;

    const std::vector<LDNavigationControllerDeferredTransitionInfo>& deferredTransitions() const {
        return _deferredTransitions;
    }
    void setDeferredTransitions(std::vector<LDNavigationControllerDeferredTransitionInfo> transitions) {
        _deferredTransitions = std::move(transitions);
    }

private:
    void _deferTransitionOfTypeWithViewControllerAnimated(LDDeferredTransitionType type,
                                                          Ref<SysViewController> controller, bool animated);
    void _performDeferredTransition();

    std::vector<LDNavigationControllerDeferredTransitionInfo> _deferredTransitions;
};

} // namespace ludora
