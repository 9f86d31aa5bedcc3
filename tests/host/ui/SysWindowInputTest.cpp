/*
 * Sends touches, keys, text, wheel turns and actions into a window and checks who gets them. The
 * return value of a send tells whether the toolkit took the event or left it for the game, so most
 * tests check both that answer and what the receiving view recorded. A touch is bound to a view
 * when it goes down and stays so until it lifts, while keys follow the first responder and actions
 * climb the responder chain. Further tests cover finding and tapping views through the driver, and
 * the notices sent when the key window changes.
 */
#include "ludora/host/base/SysApplication.h"
#include "ludora/host/base/SysNotificationCenter.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/host/ui/SysEvent.h"
#include "ludora/host/ui/SysTouch.h"
#include "ludora/host/ui/SysUIDriver.h"

#include <gtest/gtest.h>

namespace ludora {
namespace {

/// Records the touches it gets, with the location in its own coordinates.
class TouchView : public SysView {
public:
    using SysView::SysView;
    // One line for each call, such as "began 10,20". A complete tap therefore adds two lines,
    // which the size checks below count on.
    std::vector<std::string> log;
    // Runs after the line has been written, so a handler that removes the view does not lose the
    // record.
    std::function<void()> onEnded;
    void touchesBeganWithEvent(const SysTouchSet& touches, const Ref<SysEvent>&) override { note("began", touches); }
    void touchesMovedWithEvent(const SysTouchSet& touches, const Ref<SysEvent>&) override { note("moved", touches); }
    void touchesEndedWithEvent(const SysTouchSet& touches, const Ref<SysEvent>&) override {
        note("ended", touches);
        if (onEnded)
            onEnded();
    }
    void touchesCancelledWithEvent(const SysTouchSet& touches, const Ref<SysEvent>&) override {
        note("cancelled", touches);
    }

private:
    void note(const char* what, const SysTouchSet& touches) {
        // Uses the first touch of the set alone, and cuts the coordinates down to whole numbers.
        DwPoint p = touches.front()->locationInView(self<SysView>());
        log.push_back(std::string(what) + " " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
    }
};

TEST(SysWindowInput, TouchesGoToTheViewThatWasHitUntilTheyLift) {
    SysUIDriver driver;
    auto parent = make<SysView>(DwRect{100, 100, 100, 100});
    auto child = make<TouchView>(DwRect{10, 10, 50, 50});
    driver.window()->addSubview(parent);
    parent->addSubview(child);
    auto w = driver.window();
    // The child's corner is at 100 + 10 = 110 in the window, so (120, 130) arrives as (10, 20).
    EXPECT_TRUE(w->sendInputEvent(SysInputEvent::touch(SysInputEvent::Kind::touchDown, {120, 130})));
    // This point is far outside the child, which ends at 160. It still goes there, as 300 - 110 =
    // 190 and 400 - 110 = 290, because the touch belongs to the view it began on.
    EXPECT_TRUE(w->sendInputEvent(SysInputEvent::touch(SysInputEvent::Kind::touchMove, {300, 400})));
    EXPECT_TRUE(w->sendInputEvent(SysInputEvent::touch(SysInputEvent::Kind::touchUp, {300, 400})));
    EXPECT_EQ(child->log, (std::vector<std::string>{"began 10,20", "moved 190,290", "ended 190,290"}));
    EXPECT_FALSE(w->sendInputEvent(SysInputEvent::touch(SysInputEvent::Kind::touchMove, {120, 130})))
        << "a pointer moving with no button down is the game's";
}

TEST(SysWindowInput, WhileTouchesAreIgnoredNobodyGetsThemToTheirEnd) {
    SysUIDriver driver;
    auto view = make<TouchView>(DwRect{0, 0, 100, 100});
    driver.window()->addSubview(view);
    auto w = driver.window();
    // A touch already down goes on to its view.
    EXPECT_TRUE(w->sendInputEvent(SysInputEvent::touch(SysInputEvent::Kind::touchDown, {10, 10}, 1)));
    // Begins are counted, so two of them need two ends. The calls name no window: the state is
    // shared, and a test that left it on would disturb the ones after it.
    SysApplication::beginIgnoringInteractionEvents();
    SysApplication::beginIgnoringInteractionEvents();
    // Touch 1 went down before the ignoring began, so its end is still delivered and appears in
    // the log.
    EXPECT_TRUE(w->sendInputEvent(SysInputEvent::touch(SysInputEvent::Kind::touchUp, {10, 10}, 1)));
    // New ones, on a view or on the game's glass, are swallowed, with their moves and ends.
    EXPECT_TRUE(driver.tapAt({50, 50}));
    // On the clear window this would normally be false. True here means that the game does not get
    // the touch either.
    EXPECT_TRUE(w->sendInputEvent(SysInputEvent::touch(SysInputEvent::Kind::touchDown, {200, 200}, 2)));
    SysApplication::endIgnoringInteractionEvents();
    EXPECT_TRUE(SysApplication::isIgnoringInteractionEvents()) << "each begin needs its end";
    SysApplication::endIgnoringInteractionEvents();
    // Ignoring is over, but touch 2 went down while it lasted. What was decided at the start holds
    // until the finger lifts, so neither a view nor the game sees a move or an end without its
    // beginning.
    EXPECT_TRUE(w->sendInputEvent(SysInputEvent::touch(SysInputEvent::Kind::touchMove, {210, 200}, 2)));
    EXPECT_TRUE(w->sendInputEvent(SysInputEvent::touch(SysInputEvent::Kind::touchUp, {210, 200}, 2)));
    EXPECT_EQ(view->log, (std::vector<std::string>{"began 10,10", "ended 10,10"}));
    // An end with no open begin does no harm: touches flow as usual afterwards.
    SysApplication::endIgnoringInteractionEvents();
    EXPECT_FALSE(SysApplication::isIgnoringInteractionEvents());
    EXPECT_FALSE(driver.tapAt({200, 200}));
    EXPECT_TRUE(driver.tapAt({50, 50}));
    // The two lines from before plus began and ended of the last tap.
    EXPECT_EQ(view->log.size(), 4u);
}

TEST(SysWindowInput, AnExclusiveViewIsTouchedAlone) {
    using Kind = SysInputEvent::Kind;
    struct Case {
        const char* what;
        // The exclusive flag works from both sides: an exclusive view that is held blocks others,
        // and an exclusive view is not touched while another is held.
        bool firstExclusive, secondExclusive;
        bool secondGetsIt;
    } cases[] = {
        {"neither is exclusive: two fingers, two views", false, false, true},
        {"the touched one is exclusive", true, false, false},
        {"the one touched next is exclusive", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SysUIDriver driver;
        auto first = make<TouchView>(DwRect{0, 0, 100, 100});
        auto second = make<TouchView>(DwRect{0, 200, 100, 100});
        first->setExclusiveTouch(c.firstExclusive);
        second->setExclusiveTouch(c.secondExclusive);
        driver.window()->addSubview(first);
        driver.window()->addSubview(second);
        auto w = driver.window();
        // The first finger stays down for the whole of the second touch; the numbers 1 and 2 keep
        // the two apart.
        EXPECT_TRUE(w->sendInputEvent(SysInputEvent::touch(Kind::touchDown, {50, 50}, 1)));
        EXPECT_TRUE(w->sendInputEvent(SysInputEvent::touch(Kind::touchDown, {50, 250}, 2)))
            << "a blocked touch is still the toolkit's, not the game's";
        EXPECT_TRUE(w->sendInputEvent(SysInputEvent::touch(Kind::touchUp, {50, 250}, 2)));
        EXPECT_TRUE(w->sendInputEvent(SysInputEvent::touch(Kind::touchUp, {50, 50}, 1)));
        EXPECT_EQ(first->log, (std::vector<std::string>{"began 50,50", "ended 50,50"}));
        EXPECT_EQ(second->log.size(), c.secondGetsIt ? 2u : 0u);
        EXPECT_TRUE(driver.tapAt({50, 250})) << "once the first has lifted, the second is touched again";
        // The last tap adds two lines whatever the case, so a second view that was blocked before
        // has 2 and one that was not has 4.
        EXPECT_EQ(second->log.size(), c.secondGetsIt ? 4u : 2u);
    }
}

TEST(SysWindowInput, WhatNoViewTakesIsTheGames) {
    SysUIDriver driver;
    auto view = make<TouchView>(DwRect{0, 0, 100, 100});
    driver.window()->addSubview(view);
    EXPECT_FALSE(driver.tapAt({200, 200})) << "the clear window itself takes nothing";
    EXPECT_TRUE(driver.tapAt({50, 50}));

    struct Case {
        const char* what;
        // Switches off one property of the upper view, so each case shows that this property alone
        // is enough to let touches through.
        std::function<void(SysView&)> change;
    };
    const Case cases[] = {
        {"hidden",
         [](SysView& v) {
             v.setHidden(true);
         }},
        {"transparent",
         [](SysView& v) {
             v.setAlpha(0);
         }},
        {"interaction off",
         [](SysView& v) {
             v.setUserInteractionEnabled(false);
         }},
    };
    for (const Case& c : cases) {
        // Added last and with the same frame, this view lies over the first and would take the tap
        // if it were left as it is. It is removed at the end of each round so that the next starts
        // with one view.
        auto other = make<TouchView>(DwRect{0, 0, 100, 100});
        driver.window()->addSubview(other);
        c.change(*other);
        view->log.clear();
        EXPECT_TRUE(driver.tapAt({50, 50})) << c.what;
        EXPECT_EQ(view->log.size(), 2u) << c.what << ": the view beneath gets the tap";
        EXPECT_TRUE(other->log.empty()) << c.what;
        other->removeFromSuperview();
    }
    driver.window()->setBackgroundColor(SysColor::blackColor());
    EXPECT_TRUE(driver.tapAt({200, 200})) << "a window with a background covers the game";
}

TEST(SysWindowInput, AViewRemovedInItsOwnTouchHandlerStaysAliveForTheCall) {
    SysUIDriver driver;
    WeakRef<SysView> weak;
    {
        auto view = make<TouchView>(DwRect{0, 0, 50, 50});
        // The closure is stored in the view itself, so it captures a plain pointer: a counted
        // reference would make the view keep itself alive, and the weak reference could not
        // expire.
        view->onEnded = [raw = view.get()] {
            raw->removeFromSuperview();
            // Writes to a member after the view has left its window, when the tree no longer holds
            // it. The delivery of the touch must hold it until this returns.
            raw->log.push_back("still here");
        };
        driver.window()->addSubview(view);
        weak = view;
    }
    EXPECT_TRUE(driver.tapAt({10, 10}));
    EXPECT_TRUE(weak.expired()) << "released once the touch is over";
}

TEST(SysWindowInput, HitTestOverrideMayRouteTheTouchElsewhere) {
    SysUIDriver driver;
    auto target = make<TouchView>(DwRect{0, 0, 10, 10});
    struct Router : SysView {
        using SysView::SysView;
        Ref<SysView> to;
        Ref<SysView> hitTestWithEvent(DwPoint p, const Ref<SysEvent>& e) override {
            // The normal hit test still decides whether the point is on the router; only a hit is
            // replaced by the target, and a miss stays a miss.
            return SysView::hitTestWithEvent(p, e) ? to : nullptr;
        }
    };
    auto router = make<Router>(DwRect{100, 100, 50, 50});
    router->to = target; // in no window at all
    driver.window()->addSubview(router);
    EXPECT_TRUE(driver.tapAt({110, 110}));
    ASSERT_EQ(target->log.size(), 2u);
    // The target is in no window, so the check covers the word and leaves the coordinates out.
    EXPECT_EQ(target->log[0].substr(0, 5), "began");
}

// The type argument is what the action carries: this one brings an int to its handler, the next
// brings nothing.
inline const SysAction<int> setScope{"setScope:"};
inline const SysAction<> refresh{"refresh"};

TEST(SysWindowInput, ActionsGoUpTheChainToTheFirstThatTakesThem) {
    SysUIDriver driver;
    auto outer = make<SysView>(), inner = make<SysView>();
    struct Controller : SysResponder {
        WeakRef<SysView> view;
        // Continues with the view's superview and skips the view itself. The view leads to its
        // controller, so leading back to the view would make the chain go round for ever. Here it
        // runs from inner to outer, to the controller, to the window.
        Ref<SysResponder> nextResponder() const override {
            Ref<SysView> v = view.lock();
            return v ? v->superview() : nullptr;
        }
    };
    auto controller = make<Controller>();
    controller->view = outer;
    outer->setViewController(controller);
    driver.window()->addSubview(outer);
    outer->addSubview(inner);
    EXPECT_EQ(inner->nextResponder(), outer);
    EXPECT_EQ(outer->nextResponder(), controller);

    int scope = 0;
    bool refreshed = false;
    // The two handlers sit at different heights of the chain, one on the controller and one on the
    // window, so the sends below have to stop at different places.
    controller->handleAction(setScope, std::function<void(int)>([&](int s) { scope = s; }));
    driver.window()->handleAction(refresh, std::function<void()>([&] { refreshed = true; }));
    EXPECT_EQ(inner->targetForActionWithSender(setScope, nullptr), controller);
    EXPECT_TRUE(inner->sendAction(setScope, inner, 3));
    EXPECT_EQ(scope, 3);
    // The controller has no handler for this action, so it is passed over and the window takes it.
    EXPECT_TRUE(inner->sendAction(refresh, nullptr));
    EXPECT_TRUE(refreshed);
    // Asks this responder alone, which is why the answer is no although the window further up
    // would take the action.
    EXPECT_FALSE(controller->canPerformActionWithSender(refresh, nullptr));
    outer->removeFromSuperview();
    EXPECT_FALSE(inner->sendAction(refresh, nullptr)) << "out of the window, the chain ends at the controller";
}

/// Takes keys and text while it is the first responder.
class Field : public SysView {
public:
    using SysView::SysView;
    std::string text;
    // A plain view refuses to become first responder; this answer is what makes a field differ.
    bool canBecomeFirstResponder() const override { return true; }
    bool handleText(const std::string& typed) override {
        text += typed;
        return true;
    }
    bool handleKeyDown(const SysInputEvent& e) override {
        // Other keys go to the base class, so they can end up unhandled and be left to the game,
        // as the escape key below is.
        if (e.key != SysKeyCode::backspace)
            return SysView::handleKeyDown(e);
        // Taking a character from an empty string is undefined, and the key counts as handled even
        // when there is nothing to remove.
        if (!text.empty())
            text.pop_back();
        return true;
    }
};

TEST(SysWindowInput, KeysAndTextGoToTheFirstResponder) {
    SysUIDriver driver;
    auto a = make<Field>(DwRect{0, 0, 10, 10}), b = make<Field>(DwRect{0, 20, 10, 10});
    auto plain = make<SysView>();
    EXPECT_FALSE(a->becomeFirstResponder()) << "in no window";
    driver.window()->addSubview(a);
    driver.window()->addSubview(b);
    driver.window()->addSubview(plain);
    EXPECT_FALSE(driver.type("x")) << "no first responder";
    // This view is in the window, so the refusal comes from the view itself and not from a missing
    // window as above.
    EXPECT_FALSE(plain->becomeFirstResponder());
    ASSERT_TRUE(a->becomeFirstResponder());
    EXPECT_TRUE(driver.type("hi"));
    EXPECT_TRUE(driver.pressKey(SysKeyCode::backspace));
    EXPECT_FALSE(driver.pressKey(SysKeyCode::escape)) << "a key nobody handles is the game's";
    EXPECT_EQ(a->text, "h");
    // There is one first responder at a time: when the second field takes over, the first loses
    // its place without being asked to resign here.
    ASSERT_TRUE(b->becomeFirstResponder());
    EXPECT_FALSE(a->isFirstResponder());
    driver.type("y");
    EXPECT_EQ(b->text, "y");
    b->removeFromSuperview();
    EXPECT_EQ(driver.window()->firstResponder(), nullptr) << "a view leaving the window resigns";
}

TEST(SysWindowInput, TheWheelGoesUpFromTheViewUnderThePointer) {
    SysUIDriver driver;
    struct Scroller : SysView {
        using SysView::SysView;
        double moved = 0;
        bool handleWheel(const SysInputEvent& e) override {
            // Adds up the movement, so the final 12 also shows that the wheel turn outside the
            // view did not reach it.
            moved += e.wheelDelta.y;
            return true;
        }
    };
    auto scroller = make<Scroller>(DwRect{0, 0, 100, 100});
    // The pointer at (10, 10) is over this plain subview, which does not handle the wheel, so the
    // event has to climb to the scroller.
    scroller->addSubview(make<SysView>(DwRect{0, 0, 50, 50}));
    driver.window()->addSubview(scroller);
    EXPECT_TRUE(driver.window()->sendInputEvent(SysInputEvent::wheelAt({10, 10}, {0, 12})));
    EXPECT_FALSE(driver.window()->sendInputEvent(SysInputEvent::wheelAt({200, 200}, {0, 12})));
    EXPECT_EQ(scroller->moved, 12);
}

} // namespace
} // namespace ludora

namespace ludora {
namespace {

TEST(SysUIDriver, FindsByLabelAndTapsWhereTheViewIs) {
    SysUIDriver driver(SysUIDevice::tablet, 2);
    EXPECT_EQ(driver.window()->frame(), (DwRect{0, 0, 768, 1024}));
    struct Counter : SysView {
        using SysView::SysView;
        std::vector<int> taps;
        void touchesEndedWithEvent(const SysTouchSet& touches, const Ref<SysEvent>&) override {
            // Notes the tap count when the finger lifts, which makes a series of taps readable
            // from one list.
            taps.push_back(touches.front()->tapCount());
        }
    };
    auto box = make<SysView>(DwRect{300, 400, 200, 200});
    // The box is scrolled by 100, so the button at y = 110 shows 10 points below the top of the
    // box. Its centre on the screen is 300 + 10 + 20 = 330 across and 400 + 10 + 20 = 430 down.
    box->setBounds({0, 100, 200, 200});
    auto button = make<Counter>(DwRect{10, 110, 40, 40});
    button->setAccessibilityLabel("Play Now");
    auto hidden = make<SysView>();
    hidden->setAccessibilityLabel("Gone");
    hidden->setHidden(true);
    box->addSubview(button);
    box->addSubview(hidden);
    driver.window()->addSubview(box);
    EXPECT_EQ(driver.find("Play Now"), button);
    // A hidden view is not found by its label, so a test cannot tap what a player could not see.
    EXPECT_EQ(driver.find("Gone"), nullptr);
    EXPECT_EQ(driver.screenCenter(button), (DwPoint{330, 430}));
    EXPECT_TRUE(driver.tap(driver.find("Play Now")));
    // A pause of 0.1 is short enough for the next tap to count as the second of a pair; after the
    // pause of 1 below, counting starts again at 1.
    driver.advance(0.1);
    EXPECT_TRUE(driver.tap(button));
    driver.advance(1);
    EXPECT_TRUE(driver.tap(button));
    EXPECT_EQ(button->taps, (std::vector<int>{1, 2, 1}));
}

TEST(SysWindowInput, AWindowThatStopsBeingKeyIsTold) {
    SysUIDriver driver;
    std::vector<std::string> heard;
    auto other = make<SysWindow>(DwRect{0, 0, 100, 100});
    // Builds a handler for one kind of notice. The list and the driver are captured by reference,
    // so both must outlive the subscriptions, which are declared after them.
    auto note = [&](const char* what) {
        return [&heard, &driver, other, what](const SysNotification& n) {
            heard.push_back(std::string(what) + (n.object == driver.window() ? " game"
                                                 : n.object == other         ? " other"
                                                                             : " ?"));
        };
    };
    // No object is named, so notices about either window arrive, and the handler tells them apart
    // by the sender.
    SysSubscription resigned = SysNotificationCenter::defaultCenter().addObserver(SysWindowDidResignKeyNotification,
                                                                                  nullptr, note("resigned"));
    SysSubscription became =
        SysNotificationCenter::defaultCenter().addObserver(SysWindowDidBecomeKeyNotification, nullptr, note("became"));
    // The driver's window is key from the start, so it is the first to be told that it resigned,
    // before the other hears that it became key.
    other->makeKeyWindow();
    other->makeKeyAndVisible();
    driver.window()->makeKeyWindow();
    EXPECT_EQ(heard, (std::vector<std::string>{"resigned game", "became other", "resigned other", "became game"}))
        << "making the key window key again tells no one";
}

} // namespace
} // namespace ludora
