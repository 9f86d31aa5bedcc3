#pragma once

// The machinery of presenting controllers over others and of the window's controllers: what
// goes into the window, in which order the appearance calls come, and rotation.

#include "ludora/host/ui/SysViewController.h"

namespace ludora {

class SysPresentation {
public:
    /// How long a sheet takes to rise or sink.
    static constexpr double duration = 0.3;
    /// The backdrop behind a tablet form sheet, as a black of this alpha.
    static constexpr double backdropAlpha = 0.4;

    static void present(const Ref<SysViewController>& presenter, const Ref<SysViewController>& presented, bool animated,
                        SysViewControllerCompletion completion);
    static void dismiss(const Ref<SysViewController>& presented, bool animated, SysViewControllerCompletion completion);

    /// The frame of a presented controller's view within window bounds `area`.
    static DwRect presentedFrame(const SysViewController& presented, const DwRect& area);
    /// The root and what it presents, in order.
    static std::vector<Ref<SysViewController>> chain(const Ref<SysViewController>& root);
    /// The part of the chain that shows: what a full-screen presentation covers stays away.
    static std::vector<Ref<SysViewController>> shownChain(const Ref<SysViewController>& root);
    /// Takes the root's view and its presentations out of their window, or puts them back.
    static void detach(const Ref<SysViewController>& root);
    static void attach(const Ref<SysViewController>& root, const Ref<SysWindow>& window);

    /// The screens whose consent a turn needs: the top one, and below it the presenter of each
    /// that forbids mixed orientations. The others turn with the window when they show again.
    static std::vector<Ref<SysViewController>> orientationDeciders(const Ref<SysViewController>& root);
    /// Asks the deciding screens whether they may turn, and turns the window when all agree. Every
    /// screen of the window hears the rotation calls.
    static bool rotate(const Ref<SysWindow>& window, SysInterfaceOrientation orientation, double duration);
    /// The rotation calls, passed from a controller to the children it shows.
    static void sendWillRotate(const Ref<SysViewController>& controller, SysInterfaceOrientation to, double duration);
    static void sendWillAnimateRotation(const Ref<SysViewController>& controller, SysInterfaceOrientation to,
                                        double duration);
    static void sendDidRotate(const Ref<SysViewController>& controller, SysInterfaceOrientation from);
    static bool allowsRotation(const Ref<SysViewController>& controller, SysInterfaceOrientation to);

    /// Turns the window to an orientation the deciding screens accept when they refuse the
    /// current one (after a presentation or a dismissal); stays when none is common to them.
    static void settleOrientation(const Ref<SysWindow>& window);

    /// The view that stands for a controller's screen in the window: its presentation's
    /// container, or its own view.
    static Ref<SysView> screenView(const Ref<SysViewController>& controller);

    /// Ends a running presentation or dismissal of the controller at once.
    static void finishTransition(const Ref<SysViewController>& controller);

private:
    /// What moves when a presentation rises or sinks: the sheet, or the whole view.
    static Ref<SysView> movingView(const Ref<SysViewController>& presented);
};

} // namespace ludora
