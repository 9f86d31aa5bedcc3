/*
 * Drives a text field as a user would, with taps and keys sent through a simulated window, and
 * checks both its text and what its delegate is told. A recording delegate logs questions and
 * reports in order and answers from flags that a test can flip midway, while the fixture counts
 * text change notices separately. Tests empty the log with `takeLog` between steps, so an expected
 * list holds only what came since. Typed edits are asked about and counted; changes by code are
 * neither. Some tests read pixels from a snapshot to check the caret, shadows, pictures and
 * highlights.
 */
#include "ludora/host/ui/SysTextField.h"
#include "ludora/host/base/SysNotificationCenter.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/host/draw/SysImage.h"
#include "ludora/host/text/SysFont.h"
#include "ludora/host/ui/SysButton.h"
#include "ludora/host/ui/SysDefaultKeyboardInput.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/host/ui/SysPasteboard.h"
#include "ludora/host/ui/SysUIDriver.h"

#include <gtest/gtest.h>

namespace ludora {
namespace {

/// Logs every question and report, and answers as told.
struct Recorder : SysTextFieldDelegate {
    std::vector<std::string> log;
    bool allowBecome = true, allowInsert = true, allowDelete = true, shouldReturn = true;
    // Compared with the whole text of a question, so "," refuses a comma typed alone but not a
    // longer paste that contains one.
    std::string refuseText;
    bool textFieldShouldBecomeFirstResponder(const Ref<SysTextField>&) override {
        log.push_back("should-become");
        return allowBecome;
    }
    void textFieldDidBecomeFirstResponder(const Ref<SysTextField>&) override { log.push_back("did-become"); }
    void textFieldDidResignFirstResponder(const Ref<SysTextField>&) override { log.push_back("did-resign"); }
    bool textFieldShouldReturn(const Ref<SysTextField>&) override {
        log.push_back("return");
        return shouldReturn;
    }
    bool keyboardInputShouldInsertTextIsMarkedText(const Ref<SysKeyboard>& keyboard, const std::string& text,
                                                   bool marked) override {
        EXPECT_NE(keyboard, nullptr);
        // Logged before the answer is given, so a refused text appears in the log too.
        log.push_back((marked ? "mark " : "insert ") + text);
        return allowInsert && text != refuseText;
    }
    bool keyboardInputShouldDelete(const Ref<SysKeyboard>&) override {
        log.push_back("delete");
        return allowDelete;
    }
    void keyboardInputChangedSelection(const Ref<SysKeyboard>&) override { log.push_back("selection"); }
};

struct TextFieldFixture : ::testing::Test {
    SysUIDriver driver;
    Ref<SysTextField> field = make<SysTextField>(DwRect{20, 40, 200, 31});
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    int changeNotices = 0;
    // Declared last, so it is destroyed before the count and the field that its callback uses. A
    // notice from any other field that reaches the callback fails the test.
    SysSubscription notices = SysNotificationCenter::defaultCenter().addObserver(
        SysTextFieldTextDidChangeNotification, nullptr, [this](const SysNotification& n) {
            EXPECT_EQ(n.object, field);
            ++changeNotices;
        });
    void SetUp() override {
        field->setDelegate(recorder);
        field->setBorderStyle(SysTextBorderStyle::roundedRect);
        driver.window()->addSubview(field);
    }
    std::vector<std::string> takeLog() { return std::exchange(recorder->log, {}); }
};

TEST_F(TextFieldFixture, TheDelegateHearsEachStepInOrder) {
    ASSERT_TRUE(driver.tap(field));
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"should-become", "did-become"}));
    driver.type("ab,");
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"insert a", "insert b", "insert ,"}))
        << "one question before each typed character";
    EXPECT_EQ(changeNotices, 3);
    driver.pressKey(SysKeyCode::returnKey);
    EXPECT_EQ(takeLog(), std::vector<std::string>{"return"});
    EXPECT_EQ(field->text(), "ab,") << "Return inserts nothing into a field";
    // Four presses for three characters: the fourth is asked about but removes nothing, so the
    // notices go from 3 to 6 and not to 7.
    for (int i = 0; i < 4; ++i)
        driver.pressKey(SysKeyCode::backspace);
    EXPECT_EQ(takeLog(), std::vector<std::string>(4, "delete")) << "asked also once the field is empty";
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(changeNotices, 6);

    auto other = make<SysDefaultKeyboardInput>(DwRect{0, 0, 10, 10});
    driver.window()->addSubview(other);
    ASSERT_TRUE(other->becomeFirstResponder());
    EXPECT_EQ(takeLog(), std::vector<std::string>{"did-resign"}) << "another responder took over";
    EXPECT_FALSE(field->isEditing());
}

TEST_F(TextFieldFixture, ChangesByCodeAreReportedToNoOne) {
    ASSERT_TRUE(field->becomeFirstResponder());
    // Drops the entries made by taking focus, so that whatever the log holds next comes from the
    // two changes by code.
    takeLog();
    field->setText("set by code");
    field->setSelectedRange({0, 3});
    EXPECT_TRUE(recorder->log.empty());
    EXPECT_EQ(changeNotices, 0);
    // The selection {0, 3} collapses to its end at 3. The first End then goes to 11 and the second
    // finds the caret already there, so two presses log one entry.
    driver.pressKey(SysKeyCode::right);
    EXPECT_EQ(takeLog(), std::vector<std::string>{"selection"}) << "the user's move is reported";
    driver.pressKey(SysKeyCode::end);
    driver.pressKey(SysKeyCode::end);
    EXPECT_EQ(takeLog(), std::vector<std::string>{"selection"}) << "a move that changes nothing is not";
}

TEST_F(TextFieldFixture, TheDelegateMayRefuse) {
    recorder->allowBecome = false;
    driver.tap(field);
    EXPECT_FALSE(field->isFirstResponder());
    // The refused field never became first responder, so the text finds no taker and `type`
    // returns false.
    EXPECT_FALSE(driver.type("x"));
    recorder->allowBecome = true;
    ASSERT_TRUE(field->becomeFirstResponder());
    recorder->refuseText = ",";
    // The characters are asked about one by one: "a" and "b" go in and the comma stays out. That
    // makes the two notices expected below, as the refused deletion adds none.
    driver.type("a,b");
    EXPECT_EQ(field->text(), "ab");
    recorder->allowDelete = false;
    driver.pressKey(SysKeyCode::backspace);
    EXPECT_EQ(field->text(), "ab");
    EXPECT_EQ(changeNotices, 2);
}

/// Finishes an address on a comma, as a recipient field does: it empties the field from inside
/// the question and keeps the comma out.
struct AddressTaker : Recorder {
    Ref<SysTextField> field;
    std::vector<std::string> addresses;
    bool keyboardInputShouldInsertTextIsMarkedText(const Ref<SysKeyboard>& k, const std::string& text,
                                                   bool marked) override {
        // Called for its log entry alone. Its answer is dropped, so `allowInsert` and `refuseText`
        // have no effect with this delegate.
        Recorder::keyboardInputShouldInsertTextIsMarkedText(k, text, marked);
        // A comma with nothing before it has no address to finish and is let in as text.
        if (text != "," || field->searchText().empty())
            return true;
        // The text must be read before the next line empties the field.
        addresses.push_back(field->searchText());
        field->setText("");
        return false;
    }
};

TEST_F(TextFieldFixture, TheDelegateMayChangeTheTextFromInsideAQuestion) {
    auto taker = std::make_shared<AddressTaker>();
    taker->field = field;
    field->setDelegate(taker);
    ASSERT_TRUE(field->becomeFirstResponder());
    // "ann" and "bob" give three notices each, and the lone comma typed later gives the seventh.
    // The field must go on from the text as it stands after the question: had it kept "ann", the
    // second address would come out as "annbob".
    driver.type("ann,bob,");
    EXPECT_EQ(taker->addresses, (std::vector<std::string>{"ann", "bob"}));
    EXPECT_EQ(field->text(), "");
    driver.type(",");
    EXPECT_EQ(field->text(), ",") << "a comma in an empty field is text";
    EXPECT_EQ(changeNotices, 7) << "one notice for each character inserted, none for the code's change";
}

TEST_F(TextFieldFixture, AnInputMethodsCompositionIsAskedAsMarkedAndReplacedByWhatItCommits) {
    ASSERT_TRUE(field->becomeFirstResponder());
    driver.type("a");
    takeLog();
    // Plays the input method. Each call hands over the whole composition so far, not the part
    // added: "ka" and then "kan" after the typed "a" give "akan".
    auto compose = [&](const std::string& text) {
        return driver.window()->sendInputEvent(SysInputEvent::markedTextEvent(text));
    };
    EXPECT_TRUE(compose("ka"));
    EXPECT_TRUE(compose("kan"));
    EXPECT_EQ(field->text(), "akan");
    // The range starts behind the typed "a" and covers the three bytes of "kan".
    EXPECT_EQ(field->markedTextRange(), (SysTextRange{1, 3}));
    // The question carries the full composition, so the refusal has to name all of "kanx" and not
    // the added "x".
    recorder->refuseText = "kanx";
    compose("kanx");
    EXPECT_EQ(field->text(), "akan") << "a refused composition leaves the last one";
    // The delegate is not asked either: the log checked below has no "delete" in it.
    driver.pressKey(SysKeyCode::backspace);
    EXPECT_EQ(field->text(), "akan") << "the input method has the keys meanwhile";
    driver.savePNG("text-field-composing.png");
    // The first committed character takes the place of "kan" and the second follows it. The
    // delegate is asked about each, yet a single undo takes both back.
    driver.type("漢字");
    EXPECT_EQ(field->text(), "a漢字");
    EXPECT_FALSE(field->markedTextRange());
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"mark ka", "mark kan", "mark kanx", "insert 漢", "insert 字"}));
    driver.pressKey(SysKeyCode::z, SysKeyModifierControl);
    EXPECT_EQ(field->text(), "a") << "the committed text is one step to undo";

    compose("x");
    compose("");
    EXPECT_EQ(field->text(), "a") << "an emptied composition leaves nothing behind";
    EXPECT_FALSE(field->markedTextRange());
    // With no composition open, Backspace reaches the field again and removes the "a".
    driver.pressKey(SysKeyCode::backspace);
    EXPECT_EQ(field->text(), "");
}

TEST_F(TextFieldFixture, TextMayBeNoneUntilTheUserTypes) {
    // No text and an empty text are different answers of `text`, while `searchText` gives an empty
    // string for no text.
    EXPECT_EQ(field->text(), std::nullopt);
    EXPECT_EQ(field->searchText(), "");
    field->setText("x");
    field->setText(std::nullopt);
    EXPECT_EQ(field->text(), std::nullopt);
    ASSERT_TRUE(field->becomeFirstResponder());
    driver.type("q");
    driver.pressKey(SysKeyCode::backspace);
    EXPECT_EQ(field->text(), "") << "an edit leaves a text, if empty";
}

TEST_F(TextFieldFixture, TabMovesThroughTheFieldsOfTheWindow) {
    auto second = make<SysTextField>(DwRect{20, 80, 200, 31});
    auto disabled = make<SysTextField>(DwRect{20, 120, 200, 31});
    auto third = make<SysTextField>(DwRect{20, 160, 200, 31});
    // It stands between the second and the third field, so skipping it shows as focus going
    // straight from one to the other.
    disabled->setEnabled(false);
    for (const auto& f : {second, disabled, third})
        driver.window()->addSubview(f);
    ASSERT_TRUE(field->becomeFirstResponder());
    driver.pressKey(SysKeyCode::tab);
    EXPECT_TRUE(second->isFirstResponder());
    driver.pressKey(SysKeyCode::tab);
    EXPECT_TRUE(third->isFirstResponder()) << "a disabled field is passed over";
    driver.pressKey(SysKeyCode::tab);
    EXPECT_TRUE(field->isFirstResponder()) << "after the last comes the first";
    driver.pressKey(SysKeyCode::tab, SysKeyModifierShift);
    EXPECT_TRUE(third->isFirstResponder());
    // Only `field` has the recorder, so the log tells its side alone: it takes focus, loses it to
    // the second field, gets it back when Tab wraps round, and loses it to the third when
    // Shift+Tab wraps the other way.
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"should-become", "did-become", "did-resign", "should-become",
                                                   "did-become", "did-resign"}));
}

TEST_F(TextFieldFixture, PointerPlacesTheCaretAndSelects) {
    field->setFont(SysFont::systemFontOfSize(17));
    field->setText("alpha beta");
    ASSERT_TRUE(driver.tap(field));
    DwPoint centre = driver.screenCenter(field);
    DwRect text = field->textRectForBounds(field->bounds());
    // One point inside the left edge of the text is nearer to the front of the "a" than to its
    // back, so the caret belongs at 0. Passing nullptr converts to the window coordinates that the
    // driver's taps take.
    DwPoint start = field->convertPointToView({text.minX() + 1, text.midY()}, nullptr);
    driver.tapAt(start);
    EXPECT_EQ(field->selectedRange(), (SysTextRange{0, 0}));
    // The pause keeps the tap just made from counting towards the double tap that follows.
    driver.advance(1);
    // Measured in the field's own font, so the point falls right behind the "b", at offset 7. The
    // word around it starts at 6 and has 4 bytes.
    DwPoint inBeta = field->convertPointToView(
        {text.minX() + SysStringSizeWithFont("alpha b", field->font()).width, text.midY()}, nullptr);
    driver.tapAt(inBeta);
    driver.tapAt(inBeta);
    EXPECT_EQ(field->selectedRange(), (SysTextRange{6, 4})) << "a double tap selects the word";
    driver.advance(1);
    // The field is 200 wide, so 150 right of its centre is 50 past its right edge, and the
    // selection runs to the end of the text at 10.
    driver.drag(start, {centre.x + 150, centre.y});
    EXPECT_EQ(field->selectedRange(), (SysTextRange{0, 10})) << "a drag selects from where it started";
}

TEST_F(TextFieldFixture, PasteAndUndoThroughTheDriver) {
    SysPasteboard::generalPasteboard()->setString("pasted\ntext");
    ASSERT_TRUE(field->becomeFirstResponder());
    driver.type("x");
    // The line break is already a space when the delegate is asked, and the whole paste is one
    // question, as the log below shows.
    driver.pressKey(SysKeyCode::v, SysKeyModifierControl);
    EXPECT_EQ(field->text(), "xpasted text") << "a field takes a pasted line break as a space";
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"should-become", "did-become", "insert x", "insert pasted text"}));
    driver.pressKey(SysKeyCode::a, SysKeyModifierControl);
    driver.pressKey(SysKeyCode::c, SysKeyModifierControl);
    EXPECT_EQ(SysPasteboard::generalPasteboard()->string(), "xpasted text");
    // Takes back the paste as a whole and leaves the typed "x". Typing, paste, undo and redo give
    // one notice each, which makes the four below; selecting all and copying give none.
    driver.pressKey(SysKeyCode::z, SysKeyModifierControl);
    EXPECT_EQ(field->text(), "x");
    driver.pressKey(SysKeyCode::y, SysKeyModifierControl);
    EXPECT_EQ(field->text(), "xpasted text");
    EXPECT_EQ(changeNotices, 4);
}

TEST_F(TextFieldFixture, SecureTextShowsDotsAndCannotBeCopied) {
    field->setSecureTextEntry(true);
    field->setAccessibilityLabel("");
    ASSERT_TRUE(field->becomeFirstResponder());
    driver.type("s3cret");
    // A marker put there after the typing: a copy or cut that got through would replace it. Cut
    // must also leave the field's text as it was.
    SysPasteboard::generalPasteboard()->setString("before");
    driver.pressKey(SysKeyCode::a, SysKeyModifierControl);
    driver.pressKey(SysKeyCode::c, SysKeyModifierControl);
    driver.pressKey(SysKeyCode::x, SysKeyModifierControl);
    EXPECT_EQ(SysPasteboard::generalPasteboard()->string(), "before");
    EXPECT_EQ(field->text(), "s3cret");
    EXPECT_EQ(driver.find("s3cret"), nullptr) << "its text is not its label";
}

TEST_F(TextFieldFixture, TheClearButtonEmptiesTheField) {
    field->setClearButtonMode(SysTextFieldViewMode::whileEditing);
    field->setText("some text");
    // The button's mode is `whileEditing`, so the field has to be edited before the button can be
    // tapped.
    ASSERT_TRUE(field->becomeFirstResponder());
    DwRect button = field->clearButtonRectForBounds(field->bounds());
    driver.tapAt(field->convertPointToView({button.midX(), button.midY()}, nullptr));
    EXPECT_EQ(field->text(), "");
    // The one notice is the button's, since `setText` above sends none. It is checked before the
    // undo, which would add to the count.
    EXPECT_EQ(changeNotices, 1);
    driver.pressKey(SysKeyCode::z, SysKeyModifierControl);
    EXPECT_EQ(field->text(), "some text");
}

TEST_F(TextFieldFixture, ALongTextScrollsToKeepTheCaretInSight) {
    // A pure red caret can be told from the text by its colour, which is what `caretColumn` looks
    // for.
    field->setInsertionPointColor(SysColor::colorWithRGBA(1, 0, 0, 1));
    ASSERT_TRUE(field->becomeFirstResponder());
    driver.type("a text much longer than the field is wide, typed to its end");
    DwRect text = field->convertRectToView(field->textRectForBounds(field->bounds()), nullptr);
    // Scans the middle row of the text from right to left and returns the first red column, or -1
    // if there is none. Two extra columns on each side catch a caret standing on the edge.
    auto caretColumn = [&] {
        Ref<DwImage> picture = driver.snapshot();
        for (int x = int(text.maxX()) + 2; x >= int(text.minX()) - 2; --x) {
            DwColor c = picture->pixelAt(x, int(text.midY()));
            if (c.red > 0.8 && c.green < 0.3 && c.blue < 0.3)
                return x;
        }
        return -1;
    };
    EXPECT_GT(caretColumn(), int(text.maxX()) - 8) << "the caret stands at the right edge";
    driver.pressKey(SysKeyCode::home);
    int home = caretColumn();
    // This bound also catches the -1 of a caret that was not found, which the upper bound alone
    // would let pass.
    EXPECT_GE(home, int(text.minX()) - 1);
    EXPECT_LT(home, int(text.minX()) + 4) << "Home scrolls back to the start";
}

/// A field whose placeholder has a colour and a shadow of its own, through the hooks.
struct StyledField : SysTextField {
    using SysTextField::SysTextField;
    // Red, so that `hasReddish` can tell a drawn placeholder from typed text.
    Ref<SysColor> _placeholderColor() const override { return SysColor::colorWithRGBA(1, 0, 0, 1); }
    void drawPlaceholderInRect(const DwRect& rect) override {
        // The shadow is set before the base call, which does the drawing, so that it is in place
        // when the text is drawn.
        _placeholderLabel()->setShadowColor(SysColor::whiteColor());
        _placeholderLabel()->setShadowOffset({0, 1});
        SysTextField::drawPlaceholderInRect(rect);
    }
};

// One matching pixel is enough. The area is in window points, used directly as pixel positions,
// with the right and bottom edges left out. The limits let through red that is somewhat blended
// with its surroundings, but white and grey fail because their green and blue are as high as their
// red.
bool hasReddish(const Ref<DwImage>& picture, const DwRect& area) {
    for (int y = int(area.minY()); y < int(area.maxY()); ++y)
        for (int x = int(area.minX()); x < int(area.maxX()); ++x) {
            DwColor c = picture->pixelAt(x, y);
            if (c.alpha > 0.5 && c.red > 0.6 && c.green < 0.4 && c.blue < 0.4)
                return true;
        }
    return false;
}

TEST_F(TextFieldFixture, TheTextLabelShadowsTheTextAndTheClearButtonMayHaveAPicture) {
    field->setBorderStyle(SysTextBorderStyle::none);
    field->setTextColor(SysColor::whiteColor());
    field->setText("IIII");
    DwRect text = field->convertRectToView(field->textRectForBounds(field->bounds()), nullptr);
    // Taken before there is a shadow, so that red found later can only come from it.
    EXPECT_FALSE(hasReddish(driver.snapshot(), text));
    field->_textLabel()->setShadowColor(SysColor::colorWithRGBA(1, 0, 0, 1));
    // Three points down moves the shadow out from under the glyphs, where it can be seen.
    field->_textLabel()->setShadowOffset({0, 3});
    field->setNeedsDisplay();
    EXPECT_TRUE(hasReddish(driver.snapshot(), text)) << "the glyphs' shadow";

    // The field is not being edited in this test, so the button must show at all times.
    field->setClearButtonMode(SysTextFieldViewMode::always);
    auto picture = DwContext::createBitmap({19, 19}, 1);
    picture->setFillColor(DwColor::rgba(1, 0, 0));
    picture->fillRect({0, 0, 19, 19});
    field->clearButton()->setImageForState(SysImage::imageWithDwImage(picture->makeImage()), SysControlStateNormal);
    field->setNeedsDisplay();
    DwRect button = field->convertRectToView(field->clearButtonRectForBounds(field->bounds()), nullptr);
    // Only the pixel at the button's centre is compared, so the picture has to cover the middle of
    // the button's area.
    DwColor shown = driver.snapshot()->pixelAt(int(button.midX()), int(button.midY()));
    EXPECT_GT(shown.red, 0.9);
    EXPECT_LT(shown.green, 0.1) << "the picture instead of the grey disc";
}

TEST(SysTextFieldLooks, FieldsInEachState) {
    SysUIDriver driver;
    driver.window()->setBackgroundColor(SysColor::colorWithWhiteAlpha(0.85, 1));
    auto make_field = [&](double y, const char* placeholder) {
        auto f = make<StyledField>(DwRect{20, y, 280, 31});
        f->setBorderStyle(SysTextBorderStyle::roundedRect);
        f->setPlaceholder(placeholder);
        driver.window()->addSubview(f);
        return f;
    };
    auto empty = make_field(20, "Placeholder");
    auto typed = make_field(70, "Name");
    auto selected = make_field(120, "Selected");
    auto secure = make_field(170, "Password");
    secure->setSecureTextEntry(true);
    secure->setText("hunter2");
    selected->setText("Selected words");
    ASSERT_TRUE(selected->becomeFirstResponder());
    // This field then loses focus to `typed`, so the first picture is taken while another field is
    // edited.
    selected->setSelectedRange({0, 8});
    ASSERT_TRUE(typed->becomeFirstResponder());
    driver.type("Typed text");
    EXPECT_TRUE(typed->isCaretShown());
    Ref<DwImage> picture = driver.snapshot();
    // The fields are direct subviews of the window, so their frames serve as window coordinates
    // without conversion.
    EXPECT_TRUE(hasReddish(picture, empty->frame())) << "the placeholder takes the hook's colour";
    EXPECT_FALSE(hasReddish(picture, typed->frame())) << "typed text hides the placeholder";
    EXPECT_TRUE(driver.savePNG("text-fields.png"));

    // A selection shows while its field is edited.
    ASSERT_TRUE(selected->becomeFirstResponder());
    // Set again, so that the check does not depend on the selection having outlived the change of
    // focus. The 8 bytes are the word "Selected".
    selected->setSelectedRange({0, 8});
    DwRect row = selected->convertRectToView(selected->textRectForBounds(selected->bounds()), nullptr);
    // Counts the pixels of one row, six above the middle of the text, whose blue leads their red
    // by more than 0.1. White, grey and black have equal red and blue and add nothing, so the
    // count follows the highlight.
    auto bluish = [&](const Ref<DwImage>& image) {
        int count = 0;
        for (int x = int(row.minX()); x < int(row.maxX()); ++x) {
            DwColor c = image->pixelAt(x, int(row.midY()) - 6);
            count += c.blue > c.red + 0.1 ? 1 : 0;
        }
        return count;
    };
    EXPECT_GT(bluish(driver.snapshot()), 20) << "the selected word has a highlight";
    EXPECT_TRUE(driver.savePNG("text-fields-selection.png"));
    selected->setSelectedRange({0, 0});
    // The same row with an empty selection shows that the blue came from the highlight; the limit
    // leaves room for a few stray pixels.
    EXPECT_LT(bluish(driver.snapshot()), 4);
}

} // namespace
} // namespace ludora
