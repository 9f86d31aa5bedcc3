/*
 * Takes alerts and action sheets through whole showings: show, let the main queue or the clock run
 * through SysUIDriver, press a button or dismiss from code, then compare what the delegate heard.
 * The delegates turn their callbacks into strings, so one vector comparison covers the order of
 * calls, the button indices and the absence of extra calls. Some callbacks arrive only once the
 * queue has run or a fade has ended, so a test has to move the driver on before it reads the log.
 * Small subclasses stand for alerts that change the layout or the focus.
 */
#include "ludora/host/ui/SysAlertView.h"
#include "ludora/host/base/SysQueue.h"
#include "ludora/host/ui/SysActionSheet.h"
#include "ludora/host/ui/SysButton.h"
#include "ludora/host/ui/SysControl.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/host/ui/SysTabBar.h"
#include "ludora/host/ui/SysTabBarController.h"
#include "ludora/host/ui/SysTextField.h"
#include "ludora/host/ui/SysUIDriver.h"
#include "ludora/host/ui/SysViewController.h"
#include "ludora/host/ui/SysWindow.h"

#include <gtest/gtest.h>

#include <fstream>

namespace ludora {
namespace {

/// Logs every call, noting whether the alert was still on the screen at did-dismiss.
class AlertLog : public SysAlertViewDelegate {
public:
    // An entry is the event, followed by the button index where the callback has one, as in
    // "clicked 1" or plain "didPresent".
    std::vector<std::string> calls;
    // Runs inside did-dismiss, after the entry and goneAtDidDismiss are recorded, so a test can
    // act while the host is still reporting the dismissal.
    std::function<void(const Ref<SysAlertView>&)> onDidDismiss;
    void alertViewClickedButtonAtIndex(const Ref<SysAlertView>&, int i) override { note("clicked", i); }
    void willPresentAlertView(const Ref<SysAlertView>&) override { calls.push_back("willPresent"); }
    void didPresentAlertView(const Ref<SysAlertView>&) override { calls.push_back("didPresent"); }
    void alertViewWillDismissWithButtonIndex(const Ref<SysAlertView>&, int i) override { note("willDismiss", i); }
    void alertViewDidDismissWithButtonIndex(const Ref<SysAlertView>& alert, int i) override {
        note("didDismiss", i);
        // Both must hold: out of its window and no longer visible. Each dismissal overwrites the
        // value, so it speaks for the latest one.
        goneAtDidDismiss = !alert->window() && !alert->isVisible();
        if (onDidDismiss)
            onDidDismiss(alert);
    }
    bool goneAtDidDismiss = false;

private:
    void note(const char* what, int index) { calls.push_back(std::string(what) + " " + std::to_string(index)); }
};

// Ties the control to Counter: the control is told to send this action and Counter registers its
// handler under the same one.
inline const SysAction<> tappedBeneath{"tappedBeneath"};

class Counter : public SysResponder {
public:
    int count = 0;
    void didConstruct() override {
        handleAction(tappedBeneath, std::function<void()>([this] { ++count; }));
    }
};

TEST(SysAlertView, ButtonIndices) {
    struct Case {
        std::optional<std::string> cancel;
        std::vector<std::string> others;
        // An index of -1 means that there is no such button.
        int cancelIndex, firstOther, count;
    };
    // A cancel button takes index 0 and moves the others up by one. "Cancel" with "OK" and "Retry"
    // gives cancel 0, first other 1 and three buttons; "OK" without a cancel button is itself at
    // 0.
    const Case cases[] = {
        {"Cancel", {"OK", "Retry"}, 0, 1, 3},
        {"Cancel", {}, 0, -1, 1},
        {std::nullopt, {"OK"}, -1, 0, 1},
    };
    for (const Case& c : cases) {
        auto alert = make<SysAlertView>("Title", std::nullopt, WeakRef<SysAlertViewDelegate>{}, c.cancel, c.others);
        EXPECT_EQ(alert->cancelButtonIndex(), c.cancelIndex);
        EXPECT_EQ(alert->firstOtherButtonIndex(), c.firstOther);
        EXPECT_EQ(alert->numberOfButtons(), c.count);
        EXPECT_EQ(alert->tag(), 0);
        if (c.cancel) {
            EXPECT_EQ(alert->buttonTitleAtIndex(0), *c.cancel);
        }
    }
}

TEST(SysAlertView, APressTellsTheDelegateInOrderAndDidDismissComesAfterItHasGone) {
    SysUIDriver driver;
    auto log = std::make_shared<AlertLog>();
    // Declared outside the block below, whose end drops the test's only strong reference. Whether
    // the alert is alive afterwards then depends on the host alone.
    WeakRef<SysAlertView> weak;
    {
        auto alert =
            make<SysAlertView>("Sign in failed", "Try again later.", log, "Cancel", std::vector<std::string>{"Retry"});
        weak = alert;
        alert->show();
        EXPECT_EQ(log->calls, (std::vector<std::string>{"willPresent"})) << "did-present waits for show to return";
    }
    driver.runMainQueue();
    ASSERT_FALSE(weak.expired()) << "the host holds a shown alert";
    EXPECT_EQ(log->calls.back(), "didPresent");
    ASSERT_EQ(driver.shownAlerts().size(), 1u);
    EXPECT_TRUE(driver.find("Sign in failed"));
    EXPECT_TRUE(driver.find("Try again later."));
    // The buttons are "Cancel" at 0 and "Retry" at 1, so an unknown title and the index just past
    // the end are both refused. Neither may leave a trace: the full log compared below has one
    // click, from "Retry".
    EXPECT_FALSE(driver.pressAlertButton("Later")) << "no such button";
    EXPECT_FALSE(driver.pressAlertButton(2));
    EXPECT_TRUE(driver.pressAlertButton("Retry"));
    // Gives the fade time to end, since did-dismiss is reported after it.
    driver.advance(0.5);
    EXPECT_EQ(log->calls,
              (std::vector<std::string>{"willPresent", "didPresent", "clicked 1", "willDismiss 1", "didDismiss 1"}));
    EXPECT_TRUE(log->goneAtDidDismiss);
    EXPECT_TRUE(driver.shownAlerts().empty());
    EXPECT_TRUE(weak.expired()) << "let go once did-dismiss has returned";
    EXPECT_FALSE(driver.pressAlertButton(0)) << "nothing on show";
}

TEST(SysAlertView, DismissalFromCodeAndASilencedDelegate) {
    SysUIDriver driver;
    auto log = std::make_shared<AlertLog>();
    auto alert = make<SysAlertView>("Title", std::nullopt, log, "OK");
    alert->setTag(7);
    alert->show();
    driver.runMainQueue();
    alert->dismissWithClickedButtonIndexAnimated(0, false);
    driver.runMainQueue();
    EXPECT_EQ(log->calls, (std::vector<std::string>{"willPresent", "didPresent", "willDismiss 0", "didDismiss 0"}))
        << "no click for a dismissal from code";

    // Emptied so that the second showing of the same object is compared by itself.
    log->calls.clear();
    alert->show();
    EXPECT_TRUE(alert->isVisible()) << "shown again";
    EXPECT_EQ(alert->tag(), 7);
    driver.runMainQueue();
    // Cleared between did-present and the dismissal, so the log has to stay at the two entries of
    // the presentation, with neither will-dismiss nor did-dismiss added.
    alert->setDelegate({});
    alert->dismissWithClickedButtonIndexAnimated(0, true);
    driver.advance(1);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"willPresent", "didPresent"})) << "silent once cleared";
    EXPECT_FALSE(alert->isVisible());
    alert->dismissWithClickedButtonIndexAnimated(0, false); // twice: nothing
}

TEST(SysAlertView, ANewAlertMayBeShownFromDidDismiss) {
    SysUIDriver driver;
    auto log = std::make_shared<AlertLog>();
    Ref<SysAlertView> second;
    // The new alert gets an empty delegate, so its own dismissal could not set off this hook
    // again. It is kept in a variable of the test, which lets the list of shown alerts be compared
    // with it.
    log->onDidDismiss = [&](const Ref<SysAlertView>&) {
        second = make<SysAlertView>("Second", std::nullopt, WeakRef<SysAlertViewDelegate>{}, "OK");
        second->show();
    };
    auto first = make<SysAlertView>("First", std::nullopt, log, "OK");
    first->show();
    driver.runMainQueue();
    driver.pressAlertButton(0);
    driver.advance(0.5);
    ASSERT_TRUE(second);
    // The host is still finishing with the first alert when the second is shown. That clean-up
    // must take away the first one and leave the second, so exactly one remains.
    ASSERT_EQ(driver.shownAlerts().size(), 1u);
    EXPECT_EQ(driver.shownAlerts()[0], second);
    EXPECT_TRUE(second->window());
}

TEST(SysAlertView, ShownAgainWhileItsDismissalFadesItHearsThatDismissalEndFirst) {
    SysUIDriver driver;
    auto log = std::make_shared<AlertLog>();
    auto alert = make<SysAlertView>("Title", std::nullopt, log, "OK");
    alert->show();
    driver.runMainQueue();
    log->calls.clear();
    alert->dismissWithClickedButtonIndexAnimated(0, true);
    // The clock has not moved since the dismissal began. The old showing is closed in the log
    // first, with "didDismiss 0" ahead of the new "willPresent", so the delegate never hears two
    // showings overlap.
    alert->show(); // before the fade is over
    // Long enough for the old fade to have run out, so a late completion from it would show up in
    // the checks that follow.
    driver.advance(1);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"willDismiss 0", "didDismiss 0", "willPresent", "didPresent"}));
    EXPECT_TRUE(alert->isVisible());
    EXPECT_TRUE(alert->window()) << "the old fade's end leaves the new showing in place";
    ASSERT_EQ(driver.shownAlerts().size(), 1u);
    // The new showing must be a full one: it takes a press and goes through a dismissal of its
    // own.
    EXPECT_TRUE(driver.pressAlertButton(0));
    driver.advance(1);
    EXPECT_EQ(log->calls.back(), "didDismiss 0");
    EXPECT_FALSE(alert->window());
}

TEST(SysAlertView, StacksBlocksTouchesBeneathAndEscapeCancelsTheTop) {
    SysUIDriver driver;
    auto beneath = make<SysControl>(DwRect{0, 0, 320, 480});
    driver.window()->addSubview(beneath);
    auto counter = make<Counter>();
    beneath->addTargetActionForControlEvents(counter, tappedBeneath, SysControlEventTouchUpInside);

    // One log for each alert, so the checks can tell which of the two was dismissed.
    auto lowerLog = std::make_shared<AlertLog>(), upperLog = std::make_shared<AlertLog>();
    auto lower = make<SysAlertView>("Lower", std::nullopt, lowerLog, "Cancel", std::vector<std::string>{"OK"});
    auto upper = make<SysAlertView>("Upper", std::nullopt, upperLog, "Close");
    lower->show();
    upper->show();
    driver.advance(0.5);
    // Listed from the bottom up, in the order they were shown.
    EXPECT_EQ(driver.shownAlerts(), (std::vector<Ref<SysButtonPanel>>{lower, upper}));
    // The point lies within the control beneath, near its corner. The tap is still reported as
    // taken, so it is the counter staying at 0 that proves the control did not get it.
    EXPECT_TRUE(driver.tapAt({5, 5})) << "the cover takes the touch";
    EXPECT_EQ(counter->count, 0);

    // Escape acts as the cancel button of the top alert. "Close" is the cancel title of the upper
    // one and has index 0, hence "didDismiss 0"; the lower one is untouched until the next press.
    EXPECT_TRUE(driver.pressKey(SysKeyCode::escape));
    driver.advance(0.5);
    EXPECT_EQ(upperLog->calls.back(), "didDismiss 0");
    EXPECT_EQ(driver.shownAlerts(), (std::vector<Ref<SysButtonPanel>>{lower}));
    EXPECT_TRUE(driver.pressKey(SysKeyCode::escape)) << "the one beneath takes the keys again";
    driver.advance(0.5);
    EXPECT_EQ(lowerLog->calls.back(), "didDismiss 0");
    // The same point as before. The count of 1 also shows that the earlier tap would have been
    // counted had nothing covered the control.
    driver.tapAt({5, 5});
    EXPECT_EQ(counter->count, 1) << "nothing covers the game any more";
}

TEST(SysAlertView, WorksWithoutAnyWindow) {
    auto log = std::make_shared<AlertLog>();
    auto alert = make<SysAlertView>("Alone", std::nullopt, log, "OK");
    // No driver exists in this test, so nothing moves a clock. Even an animated dismissal has to
    // end from the main queue alone, which is drained by hand.
    alert->show();
    EXPECT_TRUE(alert->isVisible());
    alert->dismissWithClickedButtonIndexAnimated(0, true);
    SysMainQueue::drain();
    EXPECT_EQ(log->calls.back(), "didDismiss 0");
}

/// Draws its own box, grows its layout by 75 and lifts itself by 6, as a themed alert does.
class TallAlert : public SysAlertView {
public:
    using SysAlertView::SysAlertView;
    // Adds to the frame the base class has just set, so the result stays the same over repeated
    // layouts only while the base works out its height afresh. The base call has to come first.
    void layout() override {
        SysAlertView::layout();
        DwRect f = frame();
        setFrame({f.origin.x, f.origin.y, f.size.width, f.size.height + 75});
    }
    // The same rule as for layout: the lift is taken from the centre the base has just set, not
    // from an earlier lifted one.
    void _updateFrameForDisplay() override {
        SysAlertView::_updateFrameForDisplay();
        setCenter({center().x, center().y - 6});
    }
    bool _canDrawContent() const override { return false; }
};

TEST(SysAlertView, ASubclassLaysOutAfreshOnEveryShowing) {
    SysUIDriver driver;
    auto alert = make<TallAlert>("Themed", "A message", WeakRef<SysAlertViewDelegate>{}, "OK");
    alert->titleLabel()->removeFromSuperview(); // the subclass may drop the host's subviews
    alert->show();
    driver.advance(0.5);
    DwRect first = alert->frame();
    DwRect firstButton = alert->buttonAtIndex(0)->frame();
    alert->dismissWithClickedButtonIndexAnimated(0, false);
    driver.runMainQueue();
    alert->show();
    driver.advance(0.5);
    // Were the old frame the starting point, the second showing would be 75 taller again, or its
    // centre 12 above the middle instead of 6.
    EXPECT_EQ(alert->frame(), first) << "neither the 75 nor the lift adds up";
    EXPECT_EQ(alert->buttonAtIndex(0)->frame(), firstButton);
    EXPECT_DOUBLE_EQ(first.midX(), 160);
    // The middle of the 480 high window is 240, less the lift of 6 gives 234. Both sides are
    // rounded, so a centre off by a fraction of a point still passes.
    EXPECT_DOUBLE_EQ(std::round(first.midY()), std::round(240 - 6.0));
    // Showing the alert twice must not bring back a label that the subclass took out.
    EXPECT_FALSE(alert->titleLabel()->superview());
}

/// Gives the keys to its second field once it is placed, as a sign-in alert with a known name does.
class PasswordAlert : public SysAlertView {
public:
    using SysAlertView::SysAlertView;
    // Runs after the base has placed the alert. With fewer than two fields textFieldAtIndex(1)
    // gives null and the focus is left alone.
    void _updateFrameForDisplay() override {
        SysAlertView::_updateFrameForDisplay();
        if (Ref<SysTextField> second = textFieldAtIndex(1))
            second->becomeFirstResponder();
    }
};

TEST(SysAlertView, TextFieldsTakeTheKeysAndKeepTheirTextsAcrossShowings) {
    SysUIDriver driver;
    auto log = std::make_shared<AlertLog>();
    auto alert = make<SysAlertView>("Sign In", "Your account", log, "Cancel", std::vector<std::string>{"OK"});
    // The first argument is the starting text and the second the label; nullopt starts the field
    // without text.
    Ref<SysTextField> name = alert->addTextFieldWithValueLabel("ann", "Name");
    Ref<SysTextField> password = alert->addTextFieldWithValueLabel(std::nullopt, "Password");
    EXPECT_EQ(alert->numberOfTextFields(), 2u);
    EXPECT_EQ(alert->textFieldAtIndex(1), password);
    EXPECT_FALSE(alert->textFieldAtIndex(2));
    alert->show();
    driver.advance(0.5);
    EXPECT_TRUE(name->isFirstResponder()) << "the first field has the focus";
    // Typed into a field that already holds "ann", the key is added at the end and gives "anne".
    // The Tab that follows moves to the password field, which then takes "pw".
    driver.type("e");
    driver.pressKey(SysKeyCode::tab);
    driver.type("pw");
    EXPECT_EQ(name->text(), "anne");
    EXPECT_EQ(password->text(), "pw");
    // A picture to look at; no check reads it.
    driver.savePNG("alert-text-fields-apart.png");

    // Between the message and the buttons, the same on every layout.
    EXPECT_GT(name->frame().minY(), alert->messageLabel()->frame().maxY());
    EXPECT_GT(password->frame().minY(), name->frame().maxY());
    EXPECT_LT(password->frame().maxY(), alert->buttonAtIndex(0)->frame().minY());
    DwRect before = alert->frame(), field = password->frame();
    // Nothing has changed since the last layout, so a second one has to give the same frames.
    // Offsets added on top of earlier ones would move the password field or stretch the alert.
    alert->layoutAnimated(false);
    EXPECT_EQ(alert->frame(), before);
    EXPECT_EQ(password->frame(), field);

    auto other = make<SysTextField>(DwRect{0, 0, 100, 30});
    // A field in the window but outside the alert, at the very back. The focus is in the password
    // field, the alert's last one, so the next Tab has to wrap round to the name field instead of
    // moving out to this one.
    driver.window()->insertSubviewAtIndex(other, 0);
    driver.pressKey(SysKeyCode::tab);
    EXPECT_TRUE(name->isFirstResponder()) << "Tab stays among the alert's own fields";

    driver.pressKey(SysKeyCode::escape);
    driver.advance(0.5);
    EXPECT_EQ(log->calls.back(), "didDismiss 0") << "Escape in a field cancels the alert";
    EXPECT_FALSE(name->isFirstResponder());
    // The focus is given up altogether: it does not pass to the other text field that is still in
    // the window.
    EXPECT_FALSE(driver.window()->firstResponder());

    alert->show();
    driver.advance(0.5);
    EXPECT_EQ(password->text(), "pw") << "shown again with its texts";
    // The password field was used before the last Tab, but a new showing starts from the first
    // field again.
    EXPECT_TRUE(name->isFirstResponder());
    alert->dismissWithClickedButtonIndexAnimated(1, false);
    driver.runMainQueue();
}

TEST(SysAlertView, TheDisplayHookMayMoveTheFocusAndGroupedFieldsShareOneBox) {
    SysUIDriver driver;
    auto alert = make<PasswordAlert>("Sign In", std::nullopt, WeakRef<SysAlertViewDelegate>{}, "Cancel",
                                     std::vector<std::string>{"OK"});
    alert->setGroupsTextFields(true);
    Ref<SysTextField> name = alert->addTextFieldWithValueLabel("ann", "Name");
    Ref<SysTextField> password = alert->addTextFieldWithValueLabel(std::nullopt, "Password");
    password->setSecureTextEntry(true);
    alert->show();
    driver.advance(0.5);
    // The hook's choice has to win over the usual focus on the first field.
    EXPECT_TRUE(password->isFirstResponder());
    // Grouped fields have no border of their own, as the shared box goes round them.
    EXPECT_EQ(name->borderStyle(), SysTextBorderStyle::none);
    // The box is found by its place: it is the subview directly before the first field, so with
    // the field at index 3 it is at 2. Inserting another view between the two would break this
    // search. The iterators also have to come from one container, so subviews() must return the
    // same one on each call.
    Ref<SysView> box = alert->subviews().at(
        std::size_t(std::find(alert->subviews().begin(), alert->subviews().end(), name) - alert->subviews().begin()) -
        1);
    // The box starts no lower than the first field and ends no higher than the second, so it
    // encloses both from top to bottom.
    EXPECT_LE(box->frame().minY(), name->frame().minY());
    EXPECT_GE(box->frame().maxY(), password->frame().maxY());
    driver.type("secret");
    driver.savePNG("alert-text-fields.png");
    alert->dismissWithClickedButtonIndexAnimated(0, false);
    driver.runMainQueue();
}

class SheetLog : public SysActionSheetDelegate {
public:
    // Holds clicks and did-dismiss only, so a full log for a sheet is shorter than one for an
    // alert.
    std::vector<std::string> calls;
    void actionSheetClickedButtonAtIndex(const Ref<SysActionSheet>&, int i) override {
        calls.push_back("clicked " + std::to_string(i));
    }
    void actionSheetDidDismissWithButtonIndex(const Ref<SysActionSheet>&, int i) override {
        calls.push_back("didDismiss " + std::to_string(i));
    }
};

TEST(SysActionSheet, IndicesPlacesAndDismissals) {
    SysUIDriver driver;
    auto log = std::make_shared<SheetLog>();
    // A sheet numbers its buttons unlike an alert: destructive first, then the others, cancel
    // last. Here "Mail" is 0, "Message" 1 and "Cancel" 2; below, "Delete" is 0, "Keep" 1 and
    // "Cancel" 2.
    auto sheet =
        make<SysActionSheet>("Share", log, "Cancel", std::nullopt, std::vector<std::string>{"Mail", "Message"});
    sheet->setActionSheetStyle(SysActionSheetStyle::blackTranslucent);
    EXPECT_EQ(sheet->firstOtherButtonIndex(), 0);
    EXPECT_EQ(sheet->cancelButtonIndex(), 2) << "cancel last";
    EXPECT_EQ(sheet->destructiveButtonIndex(), -1);
    auto withDestructive =
        make<SysActionSheet>(std::nullopt, log, "Cancel", "Delete", std::vector<std::string>{"Keep"});
    EXPECT_EQ(withDestructive->destructiveButtonIndex(), 0);
    EXPECT_EQ(withDestructive->firstOtherButtonIndex(), 1);
    EXPECT_EQ(withDestructive->cancelButtonIndex(), 2);

    auto anchor = make<SysView>(DwRect{20, 40, 100, 30});
    driver.window()->addSubview(anchor);
    // The rectangle is in the anchor's own coordinates. The anchor starts at 40 and is 30 high, so
    // in the window the rectangle ends at 70, the highest place where the sheet may begin.
    sheet->showFromRectInViewAnimated({0, 0, 100, 30}, anchor, true);
    driver.advance(0.5);
    EXPECT_GE(sheet->frame().minY(), 70) << "below the rectangle";
    EXPECT_LE(sheet->frame().maxY(), 480);
    EXPECT_TRUE(driver.pressAlertButton("Message"));
    driver.advance(0.5);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"clicked 1", "didDismiss 1"}));

    // The same sheet is shown in another way, so its place and width must be worked out anew and
    // not kept from the box by the anchor.
    sheet->showInView(driver.window());
    driver.advance(0.5);
    EXPECT_DOUBLE_EQ(sheet->frame().maxY(), 480) << "along the bottom";
    EXPECT_DOUBLE_EQ(sheet->frame().width(), 320);
    sheet->dismissWithClickedButtonIndexAnimated(2, false);
    driver.runMainQueue();
    EXPECT_EQ(log->calls.back(), "didDismiss 2");
    EXPECT_TRUE(driver.shownAlerts().empty());
}

TEST(SysActionSheet, FromATabBarItRisesOverTheBarOnAHandsetAndStandsAboveItOnATablet) {
    struct Case {
        SysUIDevice device;
        bool alongTheBottom;
    };
    for (Case c : {Case{SysUIDevice::handset, true}, Case{SysUIDevice::tablet, false}}) {
        // The device is given when the driver is made, so each case builds its own driver, window
        // and sheet.
        SysUIDriver driver(c.device);
        // The bar lives in a window of its own that is not the key one: the sheet goes there.
        auto window = make<SysWindow>();
        auto tabs = make<SysTabBarController>();
        tabs->setViewControllers({make<SysViewController>(), make<SysViewController>()});
        window->setRootViewController(tabs);
        auto log = std::make_shared<SheetLog>();
        auto sheet = make<SysActionSheet>("Photo", log, "Cancel", std::nullopt,
                                          std::vector<std::string>{"Take Photo", "Choose Photo"});
        sheet->showFromTabBar(tabs->tabBar());
        EXPECT_EQ(sheet->window(), window);
        DwRect bar = tabs->tabBar()->frame();
        double bottom = window->bounds().maxY();
        if (c.alongTheBottom) {
            // Very early in the animation. frame() already gives the final place, while
            // presentationFrame() gives what is on the screen, still more than 20 lower.
            driver.advance(0.01);
            EXPECT_GT(sheet->presentationFrame().minY(), sheet->frame().minY() + 20) << "it rises from below";
            driver.advance(0.5);
            EXPECT_DOUBLE_EQ(sheet->frame().maxY(), bottom);
            EXPECT_DOUBLE_EQ(sheet->frame().width(), window->bounds().width());
            EXPECT_LE(sheet->frame().minY(), bar.minY()) << "the bar is covered";
        } else {
            driver.advance(0.5);
            EXPECT_LE(sheet->frame().maxY(), bar.minY()) << "a box above the bar";
            EXPECT_DOUBLE_EQ(sheet->frame().width(), SysActionSheet::boxWidth);
        }
        // The sheet is in this window and not in the driver's, so the picture is rendered and
        // written by hand, under a separate name for each device.
        window->render();
        std::string bytes = window->buffer()->makeImage()->pngData();
        std::ofstream(c.alongTheBottom ? "action-sheet-tab-bar.png" : "action-sheet-tab-bar-tablet.png",
                      std::ios::binary)
            .write(bytes.data(), std::streamsize(bytes.size()));
        // "Take Photo" is 0 and "Choose Photo" 1, so cancel is 2. As the dismissal comes from
        // code, the log holds "didDismiss 2" without a click before it.
        sheet->dismissWithClickedButtonIndexAnimated(sheet->cancelButtonIndex(), true);
        driver.advance(0.5);
        EXPECT_EQ(log->calls, (std::vector<std::string>{"didDismiss 2"}));
        EXPECT_EQ(sheet->window(), nullptr);
    }
}

} // namespace
} // namespace ludora
