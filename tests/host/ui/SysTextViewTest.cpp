/*
 * Drives a text view in a test window with simulated taps, keys and drags, then checks its text,
 * selection, content height, scroll offset and delegate calls. The fixture sets the delegate and
 * font and adds the view to the window, so a test starts with an unfocused view and an empty log.
 * Keys reach the view only while it is first responder, so typing tests first tap it or call
 * becomeFirstResponder.
 */
#include "ludora/host/ui/SysTextView.h"
#include "ludora/host/text/SysFont.h"
#include "ludora/host/ui/SysPasteboard.h"
#include "ludora/host/ui/SysUIDriver.h"
#include "ludora/host/ui/SysUndoManager.h"

#include <gtest/gtest.h>

namespace ludora {
namespace {

/// Records what the view tells, with the content height it had at each change.
struct Recorder : SysTextViewDelegate {
    std::vector<std::string> log;
    std::vector<double> heights;
    std::function<void(const Ref<SysTextView>&)> onScroll;
    void textViewDidBeginEditing(const Ref<SysTextView>&) override { log.push_back("begin"); }
    void textViewDidEndEditing(const Ref<SysTextView>&) override { log.push_back("end"); }
    void textViewDidChange(const Ref<SysTextView>& view) override {
        log.push_back("change " + view->text());
        heights.push_back(view->contentSize().height);
    }
    void scrollViewDidScroll(const Ref<SysScrollView>& view) override {
        log.push_back("scroll");
        if (onScroll)
            onScroll(std::dynamic_pointer_cast<SysTextView>(view));
    }
};

struct TextViewFixture : ::testing::Test {
    SysUIDriver driver;
    Ref<SysTextView> view = make<SysTextView>(DwRect{10, 10, 200, 120});
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    void SetUp() override {
        view->setDelegate(recorder);
        view->setFont(SysFont::systemFontOfSize(16));
        driver.window()->addSubview(view);
    }
};

TEST_F(TextViewFixture, ATapStartsEditingAndTypingWrapsAtWords) {
    driver.tap(view);
    ASSERT_TRUE(view->isEditing());
    EXPECT_EQ(recorder->log, std::vector<std::string>{"begin"});
    double oneLine = view->contentSize().height;
    EXPECT_EQ(oneLine, std::ceil(view->font()->lineHeight() + 2 * SysTextView::textInset));
    driver.type("the quick brown fox jumps over the lazy dog");
    ASSERT_FALSE(recorder->heights.empty());
    EXPECT_GT(recorder->heights.back(), oneLine) << "the text wrapped";
    EXPECT_EQ(recorder->heights.back(), view->contentSize().height)
        << "the content height is already that of the new text inside textViewDidChange";
    // The first reported change still fits on one line while the last does not, so the typing has
    // to arrive as more than one change.
    EXPECT_EQ(recorder->heights.front(), oneLine);
    EXPECT_EQ(recorder->log.back(), "change the quick brown fox jumps over the lazy dog");
}

TEST_F(TextViewFixture, TextSetByCodeIsReportedToNoOne) {
    view->setText("set by code\nand a second line");
    view->setSelectedRange({0, 3});
    EXPECT_TRUE(recorder->log.empty());
    // Rounding up is done once, on the sum: with a line height of 19.2 and an inset of 8, 38.4 +
    // 16 gives 55, while rounding each line first would give 56.
    EXPECT_EQ(view->contentSize().height, std::ceil(2 * view->font()->lineHeight() + 2 * SysTextView::textInset));
}

TEST_F(TextViewFixture, ANewFrameWrapsTheTextAgainAndDrawsItAfresh) {
    view->setText("the quick brown fox jumps over the lazy dog");
    // Drawing here uses up the request left by setText, so the checks in the loop depend on
    // setFrame alone. The second frame changes just the height: the wrapping stays, yet a redraw
    // is still due.
    driver.render();
    const double wrapped = view->contentSize().height;
    for (DwRect frame : {DwRect{10, 10, 600, 120}, DwRect{10, 10, 600, 60}}) {
        view->setFrame(frame); // as a turn of the device sets it
        EXPECT_TRUE(view->needsDisplay()) << frame.description();
        driver.render();
    }
    EXPECT_LT(view->contentSize().height, wrapped) << "one line at the wider width";
}

TEST_F(TextViewFixture, AWordWiderThanTheViewBreaksBetweenCharacters) {
    view->setFrame({10, 10, 60, 120});
    double lineHeight = view->font()->lineHeight();
    // Works the line count back from the height. With a line height of 19.2 and an inset of 8,
    // three lines give 73.6, rounded up to 74; (74 - 16) / 19.2 is 3.02, which lround turns into
    // 3.
    auto lines = [&](const std::string& text) {
        view->setText(text);
        return std::lround((view->contentSize().height - 2 * SysTextView::textInset) / lineHeight);
    };
    long word = lines("abcdefghijklmnopqrstuvwxyz");
    EXPECT_GT(word, 2);
    EXPECT_EQ(lines("abcdefghijklmnopqrstuvwxyz\nb"), word + 1) << "the line break adds one line, no empty one";
    EXPECT_EQ(lines("abcdefghijklmnopqrstuvwxyz\n"), word + 1) << "a break at the end opens an empty last line";
    EXPECT_EQ(lines(""), 1);
    EXPECT_EQ(lines("a\n\nb"), 3);
}

TEST_F(TextViewFixture, ReturnStartsALineAndUpDownMoveBetweenLines) {
    view->setText("alpha");
    ASSERT_TRUE(view->becomeFirstResponder());
    driver.pressKey(SysKeyCode::returnKey);
    driver.type("alphabet");
    EXPECT_EQ(view->text(), "alpha\nalphabet");
    // The second line starts at offset 6, after "alpha" and its break. Home goes to 6, two steps
    // right to 8, and up keeps column 2, which is offset 2 in the first line.
    driver.pressKey(SysKeyCode::home);
    driver.pressKey(SysKeyCode::right);
    driver.pressKey(SysKeyCode::right);
    driver.pressKey(SysKeyCode::up);
    EXPECT_EQ(view->selectedRange().location, 2u) << "up keeps the place in the line";
    driver.pressKey(SysKeyCode::up);
    EXPECT_EQ(view->selectedRange().location, 0u) << "up from the first line goes to the start";
    driver.pressKey(SysKeyCode::down, SysKeyModifierShift);
    EXPECT_EQ(view->selectedRange(), (SysTextRange{0, 6})) << "shift-down selects to the same place below";
}

TEST_F(TextViewFixture, UndoTakesBackARunOfTypingAtOnce) {
    ASSERT_TRUE(view->becomeFirstResponder());
    driver.type("hello");
    // Moving the caret ends the run of typing, so "hello" and "!" become two undo steps. The first
    // undo removes the "!" and puts the caret back at 4; the second removes all five letters.
    driver.pressKey(SysKeyCode::left);
    driver.type("!");
    EXPECT_EQ(view->text(), "hell!o");
    driver.pressKey(SysKeyCode::z, SysKeyModifierControl);
    EXPECT_EQ(view->text(), "hello");
    EXPECT_EQ(view->selectedRange(), (SysTextRange{4, 0}));
    driver.pressKey(SysKeyCode::z, SysKeyModifierControl);
    EXPECT_EQ(view->text(), "");
    driver.pressKey(SysKeyCode::z, SysKeyModifierControl | SysKeyModifierShift);
    EXPECT_EQ(view->text(), "hello");
    EXPECT_EQ(recorder->log.back(), "change hello") << "undo and redo are the user's changes";
}

TEST_F(TextViewFixture, CopyCutAndPasteGoThroughThePasteboard) {
    auto pasteboard = SysPasteboard::generalPasteboard();
    std::optional<std::string> system;
    // These functions refer to a local variable, so the storage has to be replaced before the test
    // returns, as the pasteboard may outlive that variable.
    pasteboard->setStorage({[&] { return system; },
                            [&](const std::string& t) {
                                system = t;
                            }});
    view->setText("one two");
    ASSERT_TRUE(view->becomeFirstResponder());
    // The caret is at the end, offset 7, so a word step left with shift selects 4 to 7; the space
    // before "two" stays behind after the cut.
    driver.pressKey(SysKeyCode::left, SysKeyModifierShift | SysKeyModifierControl);
    driver.pressKey(SysKeyCode::x, SysKeyModifierControl);
    EXPECT_EQ(system, "two");
    EXPECT_EQ(view->text(), "one ");
    driver.pressKey(SysKeyCode::home);
    driver.pressKey(SysKeyCode::v, SysKeyModifierControl);
    EXPECT_EQ(view->text(), "twoone ");
    // Changes the storage without telling the pasteboard; the paste has to read it afresh, and
    // inserts at offset 3, where the previous paste left the caret.
    system = "a\r\nb";
    driver.pressKey(SysKeyCode::v, SysKeyModifierControl);
    EXPECT_EQ(view->text(), "twoa\nbone ") << "a pasted line break stays one";
    pasteboard->setStorage({});
    EXPECT_FALSE(pasteboard->hasString());
}

TEST_F(TextViewFixture, ScrollingKeepsTheCaretInSightAndTellsTheDelegate) {
    ASSERT_TRUE(view->becomeFirstResponder());
    for (int i = 0; i < 10; ++i)
        driver.pressKey(SysKeyCode::returnKey);
    EXPECT_GT(view->contentOffset().y, 0);
    EXPECT_NE(std::find(recorder->log.begin(), recorder->log.end(), "scroll"), recorder->log.end());
    // A delegate that holds the text still, as a fixed message box does.
    recorder->onScroll = [](const Ref<SysTextView>& v) {
        v->setContentOffset({0, 0});
    };
    // The edit scrolls to the caret and the hook sets the offset to 0 during that callback; the
    // view must not scroll again afterwards, or the delegate's choice would be lost.
    driver.pressKey(SysKeyCode::returnKey);
    EXPECT_EQ(view->contentOffset().y, 0);
    view->setScrollEnabled(false);
    driver.pressKey(SysKeyCode::returnKey);
    EXPECT_EQ(view->contentOffset().y, 0) << "with scrolling off the caret does not move the content";
}

TEST_F(TextViewFixture, EditingIsBeingFirstResponder) {
    view->setText("abc");
    view->setEditing(true);
    EXPECT_TRUE(view->isFirstResponder());
    EXPECT_EQ(view->selectedRange(), (SysTextRange{3, 0}));
    view->setEditing(false);
    EXPECT_FALSE(view->isFirstResponder());
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"begin", "end"}));
}

TEST_F(TextViewFixture, WhileEditingADragSelectsAndOtherwiseScrolls) {
    std::string text;
    for (int i = 0; i < 30; ++i)
        text += "line " + std::to_string(i) + "\n";
    view->setText(text);
    ASSERT_GT(view->contentSize().height, 2 * view->bounds().height());
    // The view is 120 high, so points 40 above and 40 below its centre both lie inside it.
    // Dragging from the lower to the upper one moves the content up, which makes the offset
    // positive.
    DwPoint top = driver.screenCenter(view);
    top.y -= 40;
    driver.drag({top.x, top.y + 80}, top);
    EXPECT_GT(view->contentOffset().y, 0) << "not editing, a drag scrolls";
    EXPECT_FALSE(view->isEditing());
    view->setContentOffset({0, 0});
    ASSERT_TRUE(view->becomeFirstResponder());
    driver.tapAt(top);
    driver.advance(1);
    driver.drag(top, {top.x, top.y + 60});
    EXPECT_GT(view->selectedRange().length, 0u) << "editing, a drag selects";
    EXPECT_EQ(view->contentOffset().y, 0);
}

TEST_F(TextViewFixture, NotEditableTakesNoFocus) {
    view->setEditable(false);
    view->setEditing(true);
    EXPECT_FALSE(view->isEditing());
    driver.tap(view);
    EXPECT_FALSE(view->isEditing());
    EXPECT_FALSE(driver.type("x"));
    EXPECT_EQ(view->text(), "");
}

TEST_F(TextViewFixture, LeavingTheWindowEndsTheEditing) {
    ASSERT_TRUE(view->becomeFirstResponder());
    // Removal itself gives up first responder, so the delegate gets its end call without
    // setEditing(false).
    view->removeFromSuperview();
    EXPECT_FALSE(view->isEditing());
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"begin", "end"}));
    EXPECT_FALSE(driver.type("x")) << "keys no longer reach it";
}

} // namespace
} // namespace ludora
