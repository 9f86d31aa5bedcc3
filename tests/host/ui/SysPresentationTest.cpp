/*
 * Checks how screens are presented over one another, dismissed, rotated and hidden along with
 * their window. Scene sets up a driver, a root controller and a log that its controllers share, so
 * the order of calls between presenter and presented can be compared as one list. Hooks on the
 * logging controllers look at state, throw or dismiss in the middle of a transition, and the
 * allows predicate decides which orientations a controller accepts. Animated steps wait for the
 * driver's clock: the "will" calls come during the request, the "did" calls and the completion
 * after an advance.
 */
#include "LoggingViewController.h"

#include "ludora/host/base/SysException.h"
#include "ludora/host/device/SysScreen.h"
#include "ludora/host/ui/SysNavigationController.h"
#include "ludora/host/ui/SysUIDriver.h"
#include "ludora/host/ui/SysWindow.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace ludora {
namespace {

using testing::Log;
using testing::LoggingViewController;
using testing::makeController;
using testing::makeLog;
using Lines = std::vector<std::string>;

struct Scene {
    // The handset is the default because full-screen covering is the common case here. Tests of
    // form sheets ask for a tablet.
    explicit Scene(SysUIDevice device = SysUIDevice::handset)
        : driver(device) {
        root = makeController("root", log);
        driver.window()->setRootViewController(root);
        // Drops the lines of the root's own loading and appearance, so the logs begin with what
        // the test does.
        log->clear();
    }
    SysUIDriver driver;
    Log log = makeLog();
    Ref<LoggingViewController> root;
};

TEST(SysPresentation, LinksAreSetBeforeWillAppearAndAnimatedStepsComeApart) {
    Scene s;
    auto sheet = makeController("sheet", s.log);
    bool linked = false;
    // The links are read inside willAppear, because a check after the call could not tell whether
    // they were set before or after it.
    sheet->onWillAppear = [&] {
        linked = sheet->presentingViewController() == s.root && s.root->presentedViewController() == sheet;
    };
    bool completed = false;
    s.root->presentViewControllerAnimatedCompletion(sheet, true, [&] { completed = true; });
    EXPECT_TRUE(linked);
    // The call returns with the first half done: the sheet is loaded and both screens have had
    // their "will" call. Neither "did" call may be in the log yet.
    EXPECT_EQ(*s.log,
              (Lines{"sheet loadView", "sheet viewDidLoad", "sheet willAppear animated", "root willDisappear"}));
    EXPECT_TRUE(sheet->isBeingPresented());
    // The presentation frame is where the animation currently shows the view, as opposed to the
    // frame it is heading for.
    EXPECT_GT(sheet->view()->presentationFrame().minY(), 0) << "the sheet rises from below";
    // After 0.1 s the animation must still be running and after 0.4 s in all it must be over,
    // which brackets its length without fixing it.
    s.driver.advance(0.1);
    EXPECT_FALSE(completed);
    s.driver.advance(0.3);
    EXPECT_TRUE(completed);
    EXPECT_EQ(s.log->back(), "sheet didAppear");
    EXPECT_TRUE(s.root->view()->isHidden()) << "the covered screen is put away";
    EXPECT_EQ(sheet->view()->frame(), s.driver.window()->bounds());
}

TEST(SysPresentation, DismissalEndsBeforeItsCompletionAndTheCoveredScreenComesBack) {
    Scene s;
    auto sheet = makeController("sheet", s.log);
    s.root->presentViewControllerAnimatedCompletion(sheet, false);
    s.log->clear();
    bool dismissingInDidDisappear = false;
    // The flag has to be caught inside didDisappear: it still holds there and is cleared by the
    // time the dismissal is over.
    sheet->onDidDisappear = [&] {
        dismissingInDidDisappear = sheet->isBeingDismissed();
    };
    // The completion writes to the same log as the screens, which proves that it comes after both
    // "did" calls.
    s.root->dismissViewControllerAnimatedCompletion(true, [&] { s.log->push_back("completion"); });
    s.driver.advance(0.5);
    EXPECT_EQ(*s.log, (Lines{"sheet willDisappear", "root willAppear animated", "sheet didDisappear", "root didAppear",
                             "completion"}));
    EXPECT_TRUE(dismissingInDidDisappear);
    EXPECT_FALSE(sheet->isBeingDismissed());
    EXPECT_FALSE(s.root->view()->isHidden());
    EXPECT_EQ(sheet->view()->superview(), nullptr);
    EXPECT_EQ(sheet->presentingViewController(), nullptr);
    EXPECT_EQ(s.root->presentedViewController(), nullptr);
}

TEST(SysPresentation, WhoMayDismissAndWhatHappensOtherwise) {
    struct Case {
        const char* who;
        bool closes;
    };
    // The presenter, the presented controller and a child inside it can each close the
    // presentation. A controller with no part in it changes nothing, and its completion does not
    // run.
    const Case cases[] = {
        {"presenter", true}, {"presented", true}, {"child of presented", true}, {"unrelated", false}, {"twice", true}};
    for (const Case& c : cases) {
        Scene s;
        auto body = makeController("body", s.log);
        // The navigation controller is what gets presented and body sits inside it, which makes
        // body the child that asks for its container's dismissal.
        auto nav = make<SysNavigationController>(body);
        s.root->presentViewControllerAnimatedCompletion(nav, false);
        auto stranger = makeController("stranger", s.log);
        std::string who = c.who;
        // "twice" falls through to the last branch, so there the presented controller asks two
        // times.
        Ref<SysViewController> caller = who == "presenter"            ? Ref<SysViewController>(s.root)
                                        : who == "presented"          ? Ref<SysViewController>(nav)
                                        : who == "child of presented" ? Ref<SysViewController>(body)
                                        : who == "unrelated"          ? Ref<SysViewController>(stranger)
                                                                      : Ref<SysViewController>(nav);
        int completions = 0;
        caller->dismissViewControllerAnimatedCompletion(true, [&] { ++completions; });
        // The second request arrives while the first is still animating. The screen closes once,
        // and one of the two completions runs, not both.
        if (who == "twice")
            caller->dismissViewControllerAnimatedCompletion(true, [&] { ++completions; });
        s.driver.advance(0.5);
        EXPECT_EQ(s.root->presentedViewController() == nullptr, c.closes) << c.who;
        EXPECT_EQ(completions, c.closes ? 1 : 0) << c.who;
    }
}

TEST(SysPresentation, AnExceptionFromWillAppearReachesThePresenterAndUndoesThePresentation) {
    Scene s;
    auto sheet = makeController("sheet", s.log);
    // Thrown in the middle of the presentation, when the links already exist, so they have to be
    // taken back before the exception reaches the caller.
    sheet->onWillAppear = [] {
        throw SysException("TestPresentationException", "must be presented otherwise");
    };
    EXPECT_THROW(s.root->presentViewControllerAnimatedCompletion(sheet, true), SysException);
    // Both links, the place in the view tree and the visibility of the root must be as they were
    // before the attempt.
    EXPECT_EQ(s.root->presentedViewController(), nullptr);
    EXPECT_EQ(sheet->presentingViewController(), nullptr);
    EXPECT_EQ(sheet->view()->superview(), nullptr);
    EXPECT_FALSE(s.root->view()->isHidden());

    // Without the throwing hook the same sheet goes up normally, so the failed attempt left no
    // state on it that blocks another.
    sheet->onWillAppear = nullptr;
    s.root->presentViewControllerAnimatedCompletion(sheet, false);
    EXPECT_EQ(s.root->presentedViewController(), sheet) << "the same controller can be presented afterwards";
}

TEST(SysPresentation, TheFrameIsSetAfreshBeforeEveryWillAppear) {
    Scene s;
    auto facade = makeController("facade", s.log);
    // A screen that takes an inset off its own frame each time, as screens with a sheet frame do.
    facade->onWillAppear = [&] {
        DwRect f = facade->view()->frame();
        facade->view()->setFrame({f.minX(), f.minY(), f.width(), f.height() - 10});
    };
    s.root->presentViewControllerAnimatedCompletion(facade, false);
    auto over = makeController("over", s.log);
    // Covering the facade and then uncovering it brings a second willAppear. On a window 480 high
    // the result must be 470 both times; a frame kept from the first time would come out at 460.
    facade->presentViewControllerAnimatedCompletion(over, false);
    facade->dismissViewControllerAnimatedCompletion(false);
    EXPECT_EQ(facade->view()->frame().height(), s.driver.window()->bounds().height() - 10);
}

TEST(SysPresentation, FormSheetsAreCentredOnTheTabletAndFullScreenOnTheHandset) {
    struct Case {
        SysUIDevice device;
        DwSize size;
        DwRect expected;
        bool coveredDisappears;
    };
    // Centring gives the origins: (768 - 420) / 2 = 174 and (1024 - 518) / 2 = 253 for the default
    // size, (768 - 540) / 2 = 114 and (1024 - 620) / 2 = 202 for the one set. On the handset the
    // same style fills the window. A size of zero in the table means that none is set.
    const Case cases[] = {
        {SysUIDevice::tablet, {0, 0}, {174, 253, 420, 518}, false},
        {SysUIDevice::tablet, {540, 620}, {114, 202, 540, 620}, false},
        {SysUIDevice::handset, {0, 0}, {0, 0, 320, 480}, true},
    };
    for (const Case& c : cases) {
        Scene s(c.device);
        auto sheet = makeController("sheet", s.log);
        sheet->setModalPresentationStyle(SysModalPresentationStyle::formSheet);
        if (c.size.width > 0)
            sheet->setFormSheetSize(c.size);
        s.root->presentViewControllerAnimatedCompletion(sheet, true);
        s.driver.advance(0.5);
        EXPECT_EQ(sheet->view()->convertRectToView(sheet->view()->bounds(), nullptr), c.expected);
        // A sheet that leaves the root partly in view must not make it disappear; one that covers
        // it must. The log and the hidden state have to agree on this.
        bool disappeared = std::find(s.log->begin(), s.log->end(), "root didDisappear") != s.log->end();
        EXPECT_EQ(disappeared, c.coveredDisappears);
        EXPECT_EQ(s.root->view()->isHidden(), c.coveredDisappears);
    }
}

TEST(SysPresentation, ATabletSheetStaysCentredWhenTheWindowTurns) {
    Scene s(SysUIDevice::tablet);
    auto sheet = makeController("sheet", s.log);
    sheet->setModalPresentationStyle(SysModalPresentationStyle::formSheet);
    s.root->presentViewControllerAnimatedCompletion(sheet, false);
    // A turn with a duration of 0 still needs a step of the clock before the layout is checked.
    ASSERT_TRUE(s.driver.window()->rotateToInterfaceOrientation(SysInterfaceOrientation::landscapeLeft, 0));
    s.driver.advance(0.1);
    EXPECT_EQ(s.driver.window()->bounds().size, (DwSize{1024, 768}));
    // The turned window is 1024 by 768, so the origin moves to (1024 - 420) / 2 = 302 and (768 -
    // 518) / 2 = 125, with the size unchanged.
    EXPECT_EQ(sheet->view()->convertRectToView(sheet->view()->bounds(), nullptr), (DwRect{302, 125, 420, 518}));
}

TEST(SysPresentation, TheGameMayDismissFromInsideDidAppear) {
    Scene s;
    auto sheet = makeController("sheet", s.log);
    bool closed = false;
    // The dismissal is asked for while the presentation is just finishing, so the presenter must
    // already be free to start another transition.
    sheet->onDidAppear = [&] {
        s.root->dismissViewControllerAnimatedCompletion(true, [&] { closed = true; });
    };
    s.root->presentViewControllerAnimatedCompletion(sheet, true);
    // This step ends the presentation and thereby starts the dismissal, which then needs a step of
    // its own.
    s.driver.advance(0.5);
    EXPECT_FALSE(closed) << "the dismissal animates in turn";
    s.driver.advance(0.5);
    EXPECT_TRUE(closed);
    EXPECT_EQ(s.root->presentedViewController(), nullptr);
    EXPECT_EQ(s.log->back(), "root didAppear");
}

TEST(SysPresentation, DismissingDuringThePresentationAnimationIsClean) {
    Scene s;
    auto sheet = makeController("sheet", s.log);
    bool presented = false, dismissed = false;
    s.root->presentViewControllerAnimatedCompletion(sheet, true, [&] { presented = true; });
    // Stops inside the presentation, which is animated and not yet complete.
    s.driver.advance(0.1);
    sheet->dismissViewControllerAnimatedCompletion(true, [&] { dismissed = true; });
    EXPECT_TRUE(presented) << "the presentation ends at once";
    s.driver.advance(0.5);
    EXPECT_TRUE(dismissed);
    // The presentation is brought to its end before the dismissal begins, so both "did" calls come
    // ahead of the sheet's willDisappear. No screen gets a second "will" call without the "did"
    // call of the first.
    EXPECT_EQ(*s.log, (Lines{"sheet loadView", "sheet viewDidLoad", "sheet willAppear animated", "root willDisappear",
                             "root didDisappear", "sheet didAppear", "sheet willDisappear", "root willAppear animated",
                             "sheet didDisappear", "root didAppear"}));
}

TEST(SysPresentation, APresentationThatIsLetGoMidwayIsClean) {
    // Held by pointer so that the root can be released below while the driver lives on to run the
    // animations.
    auto scene = std::make_unique<Scene>();
    {
        auto sheet = makeController("sheet", scene->log);
        scene->root->presentViewControllerAnimatedCompletion(sheet, true);
        // Dismisses at once, with the presentation still under way. When the block ends, the
        // test's own reference to the sheet is gone, and only the transition can still hold it.
        sheet->dismissViewControllerAnimatedCompletion(true);
    }
    WeakRef<SysViewController> root = scene->root;
    // Window and scene both hold the root, so each has to let go before the weak reference can
    // expire.
    scene->driver.window()->setRootViewController(nullptr);
    scene->root = nullptr;
    scene->driver.advance(1);
    EXPECT_TRUE(root.expired()) << "nothing holds the screens once their animations are over";
}

TEST(SysPresentation, PresentingOneAlreadyShownThrowsAndAPresenterPresentsOneAtATime) {
    Scene s;
    auto a = makeController("a", s.log);
    auto b = makeController("b", s.log);
    s.root->presentViewControllerAnimatedCompletion(a, false);
    bool completed = false;
    // The root is already presenting a, so this request is dropped without an exception and
    // without its completion.
    s.root->presentViewControllerAnimatedCompletion(b, false, [&] { completed = true; });
    EXPECT_EQ(s.root->presentedViewController(), a);
    EXPECT_FALSE(completed);
    // Here b is free to present, but a is already presented by the root. That is the case that
    // throws.
    EXPECT_THROW(b->presentViewControllerAnimatedCompletion(a, false), SysException);
    // Builds the chain root, a, b. Dismissing from the root then takes down both levels, the upper
    // one included.
    a->presentViewControllerAnimatedCompletion(b, false);
    EXPECT_EQ(b->presentingViewController(), a);
    s.root->dismissViewControllerAnimatedCompletion(false);
    EXPECT_EQ(a->presentedViewController(), nullptr) << "dismissing closes what is above too";
    EXPECT_EQ(b->view()->window(), nullptr);
}

TEST(SysPresentation, RotationAsksEveryScreenAndAnimatesBetweenItsCalls) {
    Scene s;
    auto sheet = makeController("sheet", s.log);
    s.root->presentViewControllerAnimatedCompletion(sheet, false);
    s.log->clear();
    // One refusal is enough: the root has no predicate and accepts the turn, the sheet does not.
    // The empty log shows that everyone is asked before anyone is told.
    sheet->allows = [](SysInterfaceOrientation o) {
        return o == SysInterfaceOrientation::portrait;
    };
    EXPECT_FALSE(s.driver.window()->rotateToInterfaceOrientation(SysInterfaceOrientation::landscapeRight));
    EXPECT_TRUE(s.log->empty());

    // A controller without a predicate accepts the turn.
    sheet->allows = nullptr;
    EXPECT_TRUE(s.driver.window()->rotateToInterfaceOrientation(SysInterfaceOrientation::landscapeRight, 0.3));
    EXPECT_EQ(sheet->interfaceOrientation(), SysInterfaceOrientation::landscapeRight);
    // When the call returns, the willRotate calls and then the willAnimate calls have been made,
    // the root ahead of the sheet in each round. The didRotate calls wait for the 0.3 s animation.
    EXPECT_EQ(*s.log,
              (Lines{"root willRotate", "sheet willRotate", "root willAnimate moving", "sheet willAnimate moving"}));
    s.driver.advance(0.4);
    EXPECT_EQ(s.log->back(), "sheet didRotate");
    EXPECT_EQ(sheet->view()->bounds().size, (DwSize{480, 320}));
    // After the quarter turn the window's own origin lies at the top right corner of the
    // 320-point-wide portrait screen. The tolerance allows for rounding in the rotation.
    DwPoint corner = s.driver.window()->screenPointForWindowPoint({0, 0});
    EXPECT_NEAR(corner.x, 320, 1e-9);
    EXPECT_NEAR(corner.y, 0, 1e-9);
}

TEST(SysPresentation, HidingAndShowingTheWindowMakesTheScreensOnShowDisappearAndAppear) {
    struct Case {
        SysUIDevice device;
        Lines hiding, showing;
    };
    // A full-screen presentation keeps the covered screen away; a tablet's form sheet does not.
    for (const Case& c : {Case{SysUIDevice::handset,
                               {"sheet willDisappear", "sheet didDisappear"},
                               {"sheet willAppear", "sheet didAppear"}},
                          Case{SysUIDevice::tablet,
                               {"root willDisappear", "sheet willDisappear", "root didDisappear", "sheet didDisappear"},
                               {"root willAppear", "sheet willAppear", "root didAppear", "sheet didAppear"}}}) {
        Scene s(c.device);
        auto sheet = makeController("sheet", s.log);
        sheet->setModalPresentationStyle(SysModalPresentationStyle::formSheet);
        s.root->presentViewControllerAnimatedCompletion(sheet, false);
        s.log->clear();
        s.driver.window()->setHidden(true);
        // Hiding a window that is already hidden must add no calls, so the expected lines appear
        // once.
        s.driver.window()->setHidden(true);
        EXPECT_EQ(*s.log, c.hiding) << "once, for the screens on show";
        EXPECT_FALSE(sheet->isAppearing());
        s.log->clear();
        // On the tablet root and sheet are both on show, and the "will" calls of both come before
        // the first "did" call. On the handset the covered root stays silent, since it had already
        // disappeared.
        s.driver.window()->makeKeyAndVisible();
        EXPECT_EQ(*s.log, c.showing);
        EXPECT_TRUE(sheet->isAppearing());
    }
}

TEST(SysPresentation, ARootSetOnAHiddenWindowAppearsWhenTheWindowShows) {
    SysUIDriver driver;
    Log log = makeLog();
    // A window of the test's own, hidden before it gets a root, because the driver's window is
    // already visible.
    auto window = make<SysWindow>();
    window->setHidden(true);
    auto root = makeController("root", log);
    window->setRootViewController(root);
    // Setting the root loads its view straight away, but the appearance calls wait until the
    // window is shown.
    EXPECT_EQ(*log, (Lines{"root loadView", "root viewDidLoad"}));
    window->setHidden(false);
    EXPECT_EQ(*log, (Lines{"root loadView", "root viewDidLoad", "root willAppear", "root didAppear"}));
}

TEST(SysPresentation, TheTopScreenDecidesATurnUnlessItForbidsMixedOrientations) {
    struct Case {
        const char* name;
        SysUIDevice device;
        bool formSheet, forbidsMixed, turns;
    };
    // The root accepts portrait alone and the sheet accepts anything. The turn succeeds when the
    // sheet decides by itself and fails when mixed orientations are forbidden, because the root is
    // then asked too. The presentation style makes no difference to this.
    for (const Case& c : {Case{"full screen", SysUIDevice::handset, false, false, true},
                          Case{"full screen, unmixed", SysUIDevice::handset, false, true, false},
                          Case{"form sheet", SysUIDevice::tablet, true, false, true},
                          Case{"form sheet, unmixed", SysUIDevice::tablet, true, true, false}}) {
        Scene s(c.device);
        s.root->allows = [](SysInterfaceOrientation o) {
            return o == SysInterfaceOrientation::portrait;
        };
        auto sheet = makeController("sheet", s.log);
        if (c.formSheet)
            sheet->setModalPresentationStyle(SysModalPresentationStyle::formSheet);
        sheet->setModalPresentationDisallowsMixedOrientations(c.forbidsMixed);
        s.root->presentViewControllerAnimatedCompletion(sheet, false);
        EXPECT_EQ(s.driver.window()->rotateToInterfaceOrientation(SysInterfaceOrientation::landscapeLeft, 0), c.turns)
            << c.name;
        s.driver.advance(0.1);
        if (c.turns) {
            // The root hears of the turn even on the handset, where the sheet covers it
            // completely, and although it would have refused the turn itself.
            EXPECT_NE(std::find(s.log->begin(), s.log->end(), "root didRotate"), s.log->end())
                << c.name << ": the presenter turns with the window";
            // Shown again, the presenter takes the window back to what it accepts.
            s.root->dismissViewControllerAnimatedCompletion(false);
            s.driver.advance(0.5);
            // With the sheet gone the root decides again, and landscape is not among what it
            // accepts.
            EXPECT_EQ(SysScreen::statusBarOrientation(), SysInterfaceOrientation::portrait) << c.name;
        } else {
            EXPECT_EQ(SysScreen::statusBarOrientation(), SysInterfaceOrientation::portrait) << c.name;
        }
    }
}

TEST(SysPresentation, APresentedScreenTurnsTheWindowToWhatItAcceptsWhenThePresenterAgrees) {
    Scene s;
    // The turn comes before any predicate is set, so the root still accepts landscape here.
    ASSERT_TRUE(s.driver.window()->rotateToInterfaceOrientation(SysInterfaceOrientation::landscapeRight, 0));
    s.driver.advance(0.1);
    auto sheet = makeController("sheet", s.log);
    // The sheet takes either portrait orientation and the root anything but upright portrait.
    // Since the sheet forbids mixing, both must agree, which leaves upside down. The window starts
    // in landscape, which the sheet refuses, so presenting it has to turn the window.
    sheet->allows = [](SysInterfaceOrientation o) {
        return o == SysInterfaceOrientation::portrait || o == SysInterfaceOrientation::portraitUpsideDown;
    };
    sheet->setModalPresentationDisallowsMixedOrientations(true);
    s.root->allows = [](SysInterfaceOrientation o) {
        return o != SysInterfaceOrientation::portrait;
    };
    s.root->presentViewControllerAnimatedCompletion(sheet, false);
    s.driver.advance(0.5);
    EXPECT_EQ(SysScreen::statusBarOrientation(), SysInterfaceOrientation::portraitUpsideDown)
        << "the one orientation both accept";
    EXPECT_EQ(s.driver.window()->bounds().size, (DwSize{320, 480}));
}

} // namespace
} // namespace ludora
