/*
 * Follows the on-screen keyboard from its height being set to its leaving, then the caret and the
 * keys of a view that takes them itself. The keyboard shows when it has a height and a text is
 * being edited, and tells of this through notifications, which Notices turns into lines of text. A
 * test makes its driver first, then puts a view in the window and makes it first responder by a
 * tap or a call. The screen used here is 320 by 480.
 */
#include "ludora/host/ui/SysKeyboard.h"
#include "ludora/host/base/SysNotificationCenter.h"
#include "ludora/host/device/SysScreen.h"
#include "ludora/host/ui/SysDefaultKeyboardInput.h"
#include "ludora/host/ui/SysRectValue.h"
#include "ludora/host/ui/SysTextView.h"
#include "ludora/host/ui/SysUIDriver.h"

#include <gtest/gtest.h>

namespace ludora {
namespace {

/// The keyboard notices as "show <frame>" and "hide <frame>", with their duration.
struct Notices {
    // Declared before the subscriptions, so the lists exist before the first notice can arrive and
    // outlast the last one.
    std::vector<std::string> log;
    std::vector<double> durations;
    SysSubscription show = observe(SysKeyboardWillShowNotification, "show");
    SysSubscription hide = observe(SysKeyboardWillHideNotification, "hide");
    // The handler keeps a pointer to this object, so Notices has to stay where it was made while
    // it is subscribed.
    SysSubscription observe(const char* name, std::string what) {
        return SysNotificationCenter::defaultCenter().addObserver(
            name, nullptr, [this, what](const SysNotification& n) {
                auto frame = n.userInfo.at(SysKeyboardFrameEndUserInfoKey).object<SysRectValue>();
                // A notice without a frame is logged as "0,0 0x0" and so fails the comparison
                // instead of stopping the test.
                DwRect r = frame ? frame->rectValue() : DwRect{};
                // Coordinates are cut to whole numbers, which keeps the expected lines short, such
                // as "show 0,264 320x216".
                log.push_back(what + " " + std::to_string(int(r.origin.x)) + "," + std::to_string(int(r.origin.y)) +
                              " " + std::to_string(int(r.width())) + "x" + std::to_string(int(r.height())));
                durations.push_back(n.userInfo.at(SysKeyboardAnimationDurationUserInfoKey).doubleValue());
            });
    }
};

TEST(SysKeyboard, WithoutAHeightItNeverShows) {
    SysUIDriver driver;
    Notices notices;
    auto view = make<SysTextView>(DwRect{0, 0, 100, 100});
    driver.window()->addSubview(view);
    ASSERT_TRUE(view->becomeFirstResponder());
    // Gives a notice that might have been put off the chance to arrive before the log is found
    // empty.
    driver.runMainQueue();
    auto keyboard = SysKeyboard::automaticKeyboard();
    EXPECT_FALSE(keyboard->isVisible());
    EXPECT_EQ(keyboard->height(), 0);
    EXPECT_TRUE(notices.log.empty());
}

TEST(SysKeyboard, AHeightShowsItWhileATextIsEdited) {
    SysUIDriver driver;
    Notices notices;
    auto first = make<SysTextView>(DwRect{0, 0, 100, 100});
    auto second = make<SysTextView>(DwRect{0, 100, 100, 100});
    driver.window()->addSubview(first);
    driver.window()->addSubview(second);
    // A height alone is not enough: the keyboard waits until a text is edited.
    driver.setKeyboardHeight(216);
    auto keyboard = SysKeyboard::automaticKeyboard();
    EXPECT_FALSE(keyboard->isVisible()) << "nothing is being typed into";
    EXPECT_TRUE(notices.log.empty());

    driver.tap(first);
    EXPECT_TRUE(keyboard->isVisible());
    // It stands on the bottom of the screen: 480 - 216 = 264.
    EXPECT_EQ(notices.log, std::vector<std::string>{"show 0,264 320x216"});
    EXPECT_EQ(notices.durations.back(), 0.25);

    driver.tap(second);
    EXPECT_EQ(notices.log.size(), 1u) << "moving from one input to the next keeps the keyboard up";

    driver.setKeyboardHeight(252);
    // The top moves up to 480 - 252 = 228, without a hide in between.
    EXPECT_EQ(notices.log.back(), "show 0,228 320x252") << "a new height shows it again";

    // Putting the keyboard away also ends editing in the view that had it. The result is checked
    // after the main queue has run.
    keyboard->putAway();
    driver.runMainQueue();
    EXPECT_FALSE(second->isEditing());
    EXPECT_FALSE(keyboard->isVisible());
    // The hide notice carries the frame where the keyboard ends up: the same size, with its top at
    // the bottom edge, 480.
    EXPECT_EQ(notices.log.back(), "hide 0,480 320x252") << "it leaves through the bottom of the screen";
}

TEST(SysKeyboard, ItsFrameIsInTheUnturnedScreen) {
    SysUIDriver driver;
    auto keyboard = SysKeyboard::automaticKeyboard();
    driver.setKeyboardHeight(162);
    // The orientation is set for the whole screen and not for this driver, so it is put back at
    // the end. The checks between are EXPECT, which lets a failure still reach that line.
    SysInterfaceOrientation old = SysScreen::statusBarOrientation();
    SysScreen::setStatusBarOrientation(SysInterfaceOrientation::landscapeRight);
    // The frame keeps to the upright 320 by 480, so a keyboard 162 high becomes a strip 162 wide
    // along one long side: from 158 in landscapeRight, from 0 in landscapeLeft.
    EXPECT_EQ(keyboard->frame(), (DwRect{320 - 162, 0, 162, 480})) << "its width is its height in landscape";
    SysScreen::setStatusBarOrientation(SysInterfaceOrientation::landscapeLeft);
    EXPECT_EQ(keyboard->frame(), (DwRect{0, 0, 162, 480}));
    SysScreen::setStatusBarOrientation(old);
}

TEST(SysKeyboard, HidesAndShowsTheCaret) {
    SysUIDriver driver;
    auto view = make<SysTextView>(DwRect{0, 0, 100, 100});
    driver.window()->addSubview(view);
    ASSERT_TRUE(view->becomeFirstResponder());
    // Draws the window anew at each call and reads one pixel where the caret stands in an empty
    // text. The view is at 0,0, so its coordinates are the window's. Nothing else is drawn there,
    // so any alpha means a caret.
    auto caretPixels = [&] {
        Ref<DwImage> picture = driver.snapshot();
        return picture->pixelAt(int(SysTextView::textInset), int(SysTextView::textInset + 5));
    };
    EXPECT_NE(caretPixels().alpha, 0) << "the caret shows at the start";
    SysKeyboard::automaticKeyboard()->setCaretHidden(true);
    EXPECT_EQ(caretPixels().alpha, 0);
    SysKeyboard::automaticKeyboard()->setCaretHidden(false);
    EXPECT_NE(caretPixels().alpha, 0);
}

TEST(SysKeyboard, TheCaretBlinksOnTheClockOnlyWhileEditing) {
    SysUIDriver driver;
    auto view = make<SysTextView>(DwRect{0, 0, 100, 100});
    driver.window()->addSubview(view);
    // Drawn once first, to show that the window has nothing left to draw before editing starts.
    driver.render();
    EXPECT_FALSE(driver.window()->needsRender());
    ASSERT_TRUE(view->becomeFirstResponder());
    auto caretAlpha = [&] {
        return driver.snapshot()->pixelAt(int(SysTextView::textInset), int(SysTextView::textInset + 5)).alpha;
    };
    std::vector<bool> shown;
    for (int i = 0; i < 4; ++i) {
        // Read before the clock moves, so the first entry is the caret as editing begins and each
        // later one is a blink further on.
        shown.push_back(caretAlpha() != 0);
        driver.advance(SysTextEditor::blinkSeconds);
    }
    EXPECT_EQ(shown, (std::vector<bool>{true, false, true, false}));
    view->resignFirstResponder();
    driver.advance(SysTextEditor::blinkSeconds);
    EXPECT_EQ(caretAlpha(), 0);
    driver.advance(SysTextEditor::blinkSeconds);
    // The snapshot above drew the window, so a blink during the last advance would have asked for
    // another drawing.
    EXPECT_FALSE(driver.window()->needsRender()) << "with no caret nothing wakes";
}

/// Records the keys that reach it.
struct KeyInput : SysDefaultKeyboardInput {
    using SysDefaultKeyboardInput::SysDefaultKeyboardInput;
    std::vector<int> moves;
    // Takes the two arrows when no modifier is held and answers true, which ends the key's way.
    // Anything else, an arrow with shift included, goes to the base class.
    bool _handleKeyEvent(const SysInputEvent& event) override {
        if (event.modifiers == SysKeyModifierNone && event.key == SysKeyCode::left) {
            moves.push_back(-1);
            return true;
        }
        if (event.modifiers == SysKeyModifierNone && event.key == SysKeyCode::right) {
            moves.push_back(1);
            return true;
        }
        return SysDefaultKeyboardInput::_handleKeyEvent(event);
    }
};

TEST(SysDefaultKeyboardInput, TakesKeysAsFirstResponder) {
    SysUIDriver driver;
    auto input = make<KeyInput>(DwRect{0, 0, 40, 40});
    driver.window()->addSubview(input);
    EXPECT_FALSE(driver.pressKey(SysKeyCode::left)) << "not yet first responder";
    ASSERT_TRUE(input->becomeFirstResponder());
    EXPECT_TRUE(driver.pressKey(SysKeyCode::left));
    EXPECT_TRUE(driver.pressKey(SysKeyCode::right));
    EXPECT_FALSE(driver.pressKey(SysKeyCode::left, SysKeyModifierShift)) << "a held modifier is no move";
    EXPECT_FALSE(driver.pressKey(SysKeyCode::escape)) << "other keys go up the chain, here to no one";
    // One entry for each plain arrow pressed while the view was first responder. The early press
    // and the one with shift left none.
    EXPECT_EQ(input->moves, (std::vector<int>{-1, 1}));
    // The numbers behind the names are fixed here too, so renumbering the key codes fails this
    // test.
    EXPECT_EQ(static_cast<int>(SysKeyCode::right), 79);
    EXPECT_EQ(static_cast<int>(SysKeyCode::left), 80);
}

} // namespace
} // namespace ludora
