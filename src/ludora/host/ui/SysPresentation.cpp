/*
 * Puts view controllers on screen over one another, takes them down again, and turns the window
 * with them. `present` and `dismiss` set the links and flags, begin the appearance calls, and
 * leave the rest to a closure kept in `_finishTransition`, which runs when the animation ends or
 * earlier through `finishTransition`. The `_presented` links form a chain from the root, which the
 * window and rotation code walks. A full-screen presentation uses its own view as container and
 * hides the presenter once it has arrived; a form sheet lies in a container over a backdrop, and
 * the presenter stays visible. A finished transition also settles the orientation.
 */
#include "ludora/host/ui/SysPresentation.h"

#include "ludora/host/base/SysNotificationCenter.h"

#include "ludora/host/base/SysException.h"
#include "ludora/host/base/SysLog.h"
#include "ludora/host/draw/DwPath.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/host/ui/SysWindow.h"

#include <algorithm>
#include <cmath>

namespace ludora {

namespace {

// A presenter whose view is not loaded, or not in a window, falls back on the key window;
// `present` still allows for null.
Ref<SysWindow> windowFor(const Ref<SysViewController>& presenter) {
    if (Ref<SysView> view = SysPresentation::screenView(presenter))
        if (Ref<SysWindow> window = view->window())
            return window;
    return SysWindow::keyWindow();
}

// The form sheet style counts on a tablet alone; on other devices the same style fills the screen.
bool isFullScreen(const SysViewController& presented) {
    return !(SysScreen::isPad() && presented.modalPresentationStyle() == SysModalPresentationStyle::formSheet);
}

DwRect belowScreen(DwRect frame, const DwRect& area) {
    frame.origin.y = area.maxY();
    return frame;
}

/// Runs `finish` once, now or when the animation ends, whichever comes first.
std::function<void()> once(std::function<void()> finish) {
    // Copies of a std::function copy its captures, so the flag is shared through a pointer. The
    // copy in `_finishTransition` and the one held by the animation then see the same flag, and
    // whichever runs second does nothing.
    auto done = std::make_shared<bool>(false);
    return [done, finish = std::move(finish)] {
        if (*done)
            return;
        *done = true;
        finish();
    };
}

// Fits a controller's view to the window as it is now, which may have turned since the view was
// covered. A presented controller gets its presentation frame, and a root view, known by a
// superview that has no superview itself, gets the whole area. A view nested deeper keeps the
// frame its parent gave it.
void frameAfresh(const Ref<SysViewController>& controller, const DwRect& area) {
    if (controller->presentingViewController() && controller->parentViewController() == nullptr) {
        DwRect frame = SysPresentation::presentedFrame(*controller, area);
        if (!isFullScreen(*controller))
            frame.origin = {0, 0}; // within its sheet
        controller->view()->setFrame(frame);
    } else if (controller->isViewLoaded() && controller->view()->superview() &&
               !controller->view()->superview()->superview())
        controller->view()->setFrame(area); // the window's root
}

} // namespace

// Does nothing when no transition is running. The animation's own end comes later and finds the
// work done.
void SysPresentation::finishTransition(const Ref<SysViewController>& controller) {
    if (auto finish = controller->_finishTransition) // a copy: finishing clears the member
        finish();
}

// The container is tested first because a sheet's own view is just a part of its screen. A view
// that is not loaded gives null instead of being loaded by the question.
Ref<SysView> SysPresentation::screenView(const Ref<SysViewController>& controller) {
    if (controller->_presentationContainer)
        return controller->_presentationContainer;
    return controller->isViewLoaded() ? controller->view() : nullptr;
}

// A full-screen view is its own container and moves whole. Otherwise the view's superview is the
// sheet, which moves while the container and its backdrop stay in place.
Ref<SysView> SysPresentation::movingView(const Ref<SysViewController>& presented) {
    Ref<SysView> container = presented->_presentationContainer;
    return container == presented->view() ? container : presented->view()->superview();
}

// A sheet is centred, with its origin rounded to whole units. For a 541 by 620 sheet in a 1024 by
// 768 area, x is 512 - 270.5 = 241.5, rounded to 242, and y is 384 - 310 = 74.
DwRect SysPresentation::presentedFrame(const SysViewController& presented, const DwRect& area) {
    if (isFullScreen(presented))
        return area;
    DwSize size = presented.formSheetSize();
    return {std::round(area.midX() - size.width / 2), std::round(area.midY() - size.height / 2), size.width,
            size.height};
}

void SysPresentation::present(const Ref<SysViewController>& presenter, const Ref<SysViewController>& presented,
                              bool animated, SysViewControllerCompletion completion) {
    if (!presented)
        return;
    // Thrown before any link or flag changes, so a refused call leaves both controllers as they
    // were.
    if (presented == presenter || presented->_presenting.lock() || presented->parentViewController())
        throw SysException("SysInvalidArgumentException",
                           "A controller that is already shown elsewhere cannot be presented: " +
                               presented->description());
    // A dismissal still sinking occupies the presenter's slot. Ending it now frees the slot, but
    // its completion may present something else, so the slot is tested again below.
    if (presenter->_presented && presenter->_presented->_beingDismissed)
        finishTransition(presenter->_presented);
    if (presenter->_presented) {
        // The presentation already up stays, and the completion of this call does not run.
        SysLog::write("Not presenting " + presented->description() + ": " + presenter->description() +
                      " already presents " + presenter->_presented->description());
        return;
    }
    finishTransition(presenter); // its own presentation may still be rising

    // Without a window the screen's bounds stand in and nothing is inserted, but the links and
    // appearance calls go on as usual.
    Ref<SysWindow> window = windowFor(presenter);
    DwRect area = window ? window->bounds() : SysScreen::mainScreenBounds();
    bool full = isFullScreen(*presented);
    presenter->_presented = presented;
    presented->_presenting = presenter;
    presented->_beingPresented = true;
    // Puts the links, flags and views back when loading the view or an appearance call throws; the
    // exception then passes on to the caller. For a sheet the view is taken out of the sheet as
    // well as the container out of the window.
    auto undo = [&] {
        if (presented->_presentationContainer)
            presented->_presentationContainer->removeFromSuperview();
        if (presented->isViewLoaded())
            presented->view()->removeFromSuperview();
        presented->_presentationContainer = nullptr;
        presented->_beingPresented = false;
        presented->_presenting.reset();
        presenter->_presented = nullptr;
    };
    try {
        Ref<SysView> view = presented->view();
        view->removeFromSuperview();
        view->setFrame(presentedFrame(*presented, area));
        if (full) {
            view->setAutoresizingMask(SysViewAutoresizingFlexibleWidth | SysViewAutoresizingFlexibleHeight);
            presented->_presentationContainer = view;
        } else {
            // The container covers the whole window but is not opaque, so the presenter shows
            // through around the sheet.
            auto container = make<SysView>(area);
            container->setAutoresizingMask(SysViewAutoresizingFlexibleWidth | SysViewAutoresizingFlexibleHeight);
            container->setOpaque(false);
            // The backdrop must stay the container's first subview: both animations find it with
            // `subviews().front()`.
            auto backdrop = make<SysView>(DwRect{0, 0, area.width(), area.height()});
            backdrop->setAutoresizingMask(SysViewAutoresizingFlexibleWidth | SysViewAutoresizingFlexibleHeight);
            backdrop->setBackgroundColor(SysColor::blackColor());
            backdrop->setAlpha(backdropAlpha);
            container->addSubview(backdrop);
            // The sheet floats on a shadow of its own, over the dimmed screen.
            DwRect sheetFrame = presentedFrame(*presented, area);
            auto sheet = make<SysView>(sheetFrame);
            // With all four margins flexible and a fixed size, the sheet stays centred when the
            // container changes size in a turn.
            sheet->setAutoresizingMask(SysViewAutoresizingFlexibleLeftMargin | SysViewAutoresizingFlexibleRightMargin |
                                       SysViewAutoresizingFlexibleTopMargin | SysViewAutoresizingFlexibleBottomMargin);
            DwPath outline;
            outline.addRect({0, 0, sheetFrame.width(), sheetFrame.height()});
            sheet->layer().setShadowPath(outline);
            sheet->layer().setShadowOpacity(0.6);
            sheet->layer().setShadowRadius(12);
            sheet->layer().setShadowOffset({0, 4});
            container->addSubview(sheet);
            // Replaces the frame set above, which was in window coordinates; inside the sheet the
            // view starts at the origin.
            view->setFrame({0, 0, sheetFrame.width(), sheetFrame.height()});
            view->setAutoresizingMask(SysViewAutoresizingFlexibleWidth | SysViewAutoresizingFlexibleHeight);
            sheet->addSubview(view);
            presented->_presentationContainer = container;
        }
        presented->beginAppearanceTransition(true, animated);
    } catch (...) {
        undo();
        throw;
    }
    // A presenter under a sheet is still visible and gets no disappearance calls. This comes after
    // the try block, so a failed presentation has not begun a disappearance that nobody would end.
    if (full)
        presenter->beginAppearanceTransition(false, animated);

    Ref<SysView> container = presented->_presentationContainer;
    if (window)
        window->addSubview(container);

    // The closure is stored in a controller, so it holds the window weakly and does not keep it
    // alive.
    WeakRef<SysWindow> weakWindow = window;
    auto finish = once([presenter, presented, full, completion = std::move(completion), weakWindow] {
        // The closure holds `presented` and is stored in it; clearing the member breaks that
        // cycle.
        presented->_finishTransition = nullptr;
        presented->_beingPresented = false;
        // Hidden at the end and not before, because the presenter is seen until the new view has
        // covered it. `shownChain` goes by this flag.
        if (full)
            if (Ref<SysView> covered = screenView(presenter))
                covered->setHidden(true);
        if (full)
            presenter->endAppearanceTransition();
        presented->endAppearanceTransition();
        settleOrientation(weakWindow.lock());
        // Runs last, when flags, appearance calls and orientation are settled, so it can present
        // or dismiss in turn.
        if (completion)
            completion();
    });
    // Stored before the animation starts, so that a `dismiss` or a further `present` can end this
    // transition early.
    presented->_finishTransition = finish;
    if (!animated) {
        finish();
        return;
    }
    Ref<SysView> moving = movingView(presented);
    DwRect target = moving->frame();
    Ref<SysView> backdrop = full ? nullptr : container->subviews().front();
    // The starting state must not animate itself: the view jumps below the window and the backdrop
    // to clear, and the block below then animates both to their final values.
    SysView::performWithoutAnimation([&] {
        moving->setFrame(belowScreen(target, area));
        if (backdrop)
            backdrop->setAlpha(0);
    });
    SysViewAnimationOptions options;
    options.duration = duration;
    options.curve = SysViewAnimationCurve::easeOut;
    SysView::animateWithOptions(
        options,
        [&] {
            moving->setFrame(target);
            if (backdrop)
                backdrop->setAlpha(backdropAlpha);
        },
        [finish](bool) { finish(); });
}

// Does nothing, and does not call the completion, when the controller is not presented or is
// already going.
void SysPresentation::dismiss(const Ref<SysViewController>& presented, bool animated,
                              SysViewControllerCompletion completion) {
    Ref<SysViewController> presenter = presented->_presenting.lock();
    if (!presenter || presented->_beingDismissed)
        return;
    finishTransition(presented); // still rising: it arrives at once, then goes
    // What lies on top goes first and at once. With A presenting B and B presenting C, dismissing
    // B takes C down without animation, then animates B.
    if (presented->_presented)
        dismiss(presented->_presented, false, nullptr);
    if (presented->_presenting.lock() != presenter)
        return; // the completion of the presentation took it down already

    Ref<SysView> container = presented->_presentationContainer;
    // Read from how the view was put up, not from the style, so it matches what `present` built.
    bool full = container == presented->view();
    Ref<SysWindow> window = container ? container->window() : nullptr;
    DwRect area = window ? window->bounds() : SysScreen::mainScreenBounds();
    presented->_beingDismissed = true;
    presented->beginAppearanceTransition(false, animated);
    // The presenter is uncovered and fitted before the animation, because it comes into sight as
    // the view above it sinks.
    if (full) {
        if (Ref<SysView> covered = screenView(presenter)) {
            covered->setHidden(false);
            frameAfresh(presenter, area);
        }
        presenter->beginAppearanceTransition(true, animated);
    }

    WeakRef<SysWindow> weakWindow = window;
    // The local `container` is captured because the member is cleared here. The links go after the
    // appearance calls, so a controller can still find its presenter while it disappears.
    auto finish = once([presenter, presented, container, full, completion = std::move(completion), weakWindow] {
        presented->_finishTransition = nullptr;
        if (container)
            container->removeFromSuperview();
        if (presented->isViewLoaded())
            presented->view()->removeFromSuperview();
        presented->_presentationContainer = nullptr;
        presented->endAppearanceTransition();
        if (full)
            presenter->endAppearanceTransition();
        presented->_beingDismissed = false;
        presented->_presenting.reset();
        // The slot is emptied if it still holds this controller; another one there is left alone.
        if (presenter->_presented == presented)
            presenter->_presented = nullptr;
        settleOrientation(weakWindow.lock());
        if (completion)
            completion();
    });
    presented->_finishTransition = finish;
    // With no container there is nothing to move, so an animated dismissal also ends at once.
    if (!animated || !container) {
        finish();
        return;
    }
    Ref<SysView> moving = movingView(presented);
    Ref<SysView> backdrop = full ? nullptr : container->subviews().front();
    SysViewAnimationOptions options;
    options.duration = duration;
    options.curve = SysViewAnimationCurve::easeIn;
    SysView::animateWithOptions(
        options,
        [&] {
            moving->setFrame(belowScreen(moving->frame(), area));
            if (backdrop)
                backdrop->setAlpha(0);
        },
        [finish](bool) { finish(); });
}

// The root comes first and the topmost controller last; a null root gives an empty list.
std::vector<Ref<SysViewController>> SysPresentation::chain(const Ref<SysViewController>& root) {
    std::vector<Ref<SysViewController>> result;
    for (Ref<SysViewController> c = root; c; c = c->_presented)
        result.push_back(c);
    return result;
}

std::vector<Ref<SysViewController>> SysPresentation::shownChain(const Ref<SysViewController>& root) {
    std::vector<Ref<SysViewController>> result;
    for (const Ref<SysViewController>& c : chain(root))
        if (Ref<SysView> view = screenView(c); view && !view->isHidden())
            result.push_back(c);
    return result;
}

// Removes views from the top down. The links and containers stay, which lets `attach` rebuild the
// same stack.
void SysPresentation::detach(const Ref<SysViewController>& root) {
    std::vector<Ref<SysViewController>> controllers = chain(root);
    for (auto c = controllers.rbegin(); c != controllers.rend(); ++c)
        if (Ref<SysView> view = screenView(*c))
            view->removeFromSuperview();
}

// Only the root's view is loaded on demand; a presented controller without a view is skipped. The
// root goes in at index 0, beneath whatever else the window holds, and the others directly above
// their presenter.
void SysPresentation::attach(const Ref<SysViewController>& root, const Ref<SysWindow>& window) {
    std::vector<Ref<SysViewController>> controllers = chain(root);
    for (std::size_t i = 0; i < controllers.size(); ++i) {
        Ref<SysView> view = i == 0 ? controllers[i]->view() : screenView(controllers[i]);
        if (!view)
            continue;
        if (i == 0) {
            view->setFrame(window->bounds());
            view->setAutoresizingMask(SysViewAutoresizingFlexibleWidth | SysViewAutoresizingFlexibleHeight);
            window->insertSubviewAtIndex(view, 0);
        } else {
            window->insertSubviewAboveSubview(view, screenView(controllers[i - 1]));
        }
    }
}

// Rotation

bool SysPresentation::allowsRotation(const Ref<SysViewController>& controller, SysInterfaceOrientation to) {
    // One refusal anywhere among the controller and its rotation children, at any depth, is enough
    // to forbid the turn.
    if (!controller->shouldAutorotateToInterfaceOrientation(to))
        return false;
    for (const Ref<SysViewController>& child : controller->rotationChildren())
        if (!allowsRotation(child, to))
            return false;
    return true;
}

// A parent hears the call before its children, as in the two methods that follow.
void SysPresentation::sendWillRotate(const Ref<SysViewController>& controller, SysInterfaceOrientation to,
                                     double duration) {
    controller->willRotateToInterfaceOrientationDuration(to, duration);
    for (const Ref<SysViewController>& child : controller->rotationChildren())
        sendWillRotate(child, to, duration);
}

void SysPresentation::sendWillAnimateRotation(const Ref<SysViewController>& controller, SysInterfaceOrientation to,
                                              double duration) {
    controller->willAnimateRotationToInterfaceOrientationDuration(to, duration);
    for (const Ref<SysViewController>& child : controller->rotationChildren())
        sendWillAnimateRotation(child, to, duration);
}

void SysPresentation::sendDidRotate(const Ref<SysViewController>& controller, SysInterfaceOrientation from) {
    controller->didRotateFromInterfaceOrientation(from);
    for (const Ref<SysViewController>& child : controller->rotationChildren())
        sendDidRotate(child, from);
}

namespace {

/// The window's transform and bounds for an orientation of the portrait screen.
DwTransform transformFor(SysInterfaceOrientation orientation) {
    // Portrait leaves the switch and takes the default transform. No case carries an offset, since
    // `rotate` sets the window's centre itself.
    switch (orientation) {
    case SysInterfaceOrientation::landscapeLeft:
        return {0, -1, 1, 0, 0, 0}; // a quarter turn anticlockwise
    case SysInterfaceOrientation::landscapeRight:
        return {0, 1, -1, 0, 0, 0};
    case SysInterfaceOrientation::portraitUpsideDown:
        return {-1, 0, 0, -1, 0, 0};
    case SysInterfaceOrientation::portrait:
        break;
    }
    return {};
}

} // namespace

// Walks from the top down and stops after the first controller that permits mixed orientations. If
// A presents B, B presents C and just C forbids them, C and B decide and A is not asked.
std::vector<Ref<SysViewController>> SysPresentation::orientationDeciders(const Ref<SysViewController>& root) {
    std::vector<Ref<SysViewController>> all = chain(root);
    std::vector<Ref<SysViewController>> deciders;
    for (auto c = all.rbegin(); c != all.rend(); ++c) {
        deciders.push_back(*c);
        if (!(*c)->modalPresentationDisallowsMixedOrientations())
            break;
    }
    return deciders;
}

namespace {

// An empty list agrees to everything, so a window without a root controller can turn freely.
bool decidersAllow(const std::vector<Ref<SysViewController>>& deciders, SysInterfaceOrientation orientation) {
    return std::all_of(deciders.begin(), deciders.end(), [&](const Ref<SysViewController>& c) {
        return SysPresentation::allowsRotation(c, orientation);
    });
}

} // namespace

// The window is null when the presentation had none or it has gone since.
void SysPresentation::settleOrientation(const Ref<SysWindow>& window) {
    if (!window)
        return;
    std::vector<Ref<SysViewController>> deciders = orientationDeciders(window->rootViewController());
    if (deciders.empty() || decidersAllow(deciders, SysScreen::statusBarOrientation()))
        return;
    // The first orientation that suits all deciders wins, so the order is a preference: if they
    // accept just the two landscapes, the window turns to landscapeRight.
    for (SysInterfaceOrientation o :
         {SysInterfaceOrientation::portrait, SysInterfaceOrientation::landscapeRight,
          SysInterfaceOrientation::landscapeLeft, SysInterfaceOrientation::portraitUpsideDown})
        if (decidersAllow(deciders, o)) {
            rotate(window, o, duration);
            return;
        }
}

// True means the window has, or is turning to, the orientation asked for. A refusal returns before
// any controller hears of a turn.
bool SysPresentation::rotate(const Ref<SysWindow>& window, SysInterfaceOrientation orientation, double seconds) {
    SysInterfaceOrientation from = SysScreen::statusBarOrientation();
    if (orientation == from)
        return true;
    if (!decidersAllow(orientationDeciders(window->rootViewController()), orientation))
        return false;
    // The list is taken once, so the same controllers get the will, animate and did calls even if
    // one of them changes the chain meanwhile.
    std::vector<Ref<SysViewController>> controllers = chain(window->rootViewController());
    for (const Ref<SysViewController>& c : controllers)
        sendWillRotate(c, orientation, seconds);
    DwSize screen = SysScreen::mainScreenBounds().size;
    bool landscape =
        orientation == SysInterfaceOrientation::landscapeLeft || orientation == SysInterfaceOrientation::landscapeRight;
    SysViewAnimationOptions options;
    options.duration = seconds;
    SysView::animateWithOptions(
        options,
        [&] {
            // Orientation and window geometry change before the controllers are called, so they
            // can lay out against the new bounds. For a 768 by 1024 screen, landscape bounds are
            // 1024 by 768, while the centre stays at (384, 512).
            SysScreen::setStatusBarOrientation(orientation);
            window->setTransform(transformFor(orientation));
            window->setBounds(
                {0, 0, landscape ? screen.height : screen.width, landscape ? screen.width : screen.height});
            window->setCenter({screen.width / 2, screen.height / 2});
            for (const Ref<SysViewController>& c : controllers)
                sendWillAnimateRotation(c, orientation, seconds);
        },
        [controllers, from](bool) {
            for (const Ref<SysViewController>& c : controllers)
                sendDidRotate(c, from);
        });
    SysNotificationCenter::defaultCenter().post(SysApplicationDidChangeStatusBarOrientationNotification);
    return true;
}

} // namespace ludora
