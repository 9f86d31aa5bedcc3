/*
 * Drives the recipient field through a simulated window, with real key presses and a stepped
 * clock, and checks the resulting atoms, text, frames and owner callbacks. A test usually takes
 * focus, types or adds addresses, and then compares the field's recipients with the atoms on show.
 * Focus matters to the order of calls: atoms exist while the field is edited, and a collapsed
 * field shows its recipients as plain text instead. Time has to be advanced by hand before fades
 * and the delayed text report can be checked.
 */
#include "screens/compose/RecipientFieldFixture.h"

#include "ludora/core/LDLocalization.h"
#include "ludora/host/ui/SysButton.h"
#include "ludora/host/ui/SysKeyboard.h"
#include "ludora/host/ui/SysUndoManager.h"
#include "ludora/host/ui/SysWindow.h"

#include <cmath>

using namespace ludora;
using namespace ludora::test;

namespace {

class LDComposeRecipientViewTest : public RecipientFieldFixture {
protected:
    /// The atom area's rectangle while editing, as the field computes it.
    DwRect contentRect() const {
        // The left inset grows by the label's right edge, so atoms start beside the label. With a
        // left inset of 5 and a label that ends at 40, the content begins at x = 45.
        DwEdgeInsets insets = field->contentInsetsWhileEditing();
        insets.left += field->maxLabelX();
        return DwRect{0, 0, field->bounds().width(), field->bounds().height()}.insetBy(insets);
    }
};

} // namespace

// One long session whose steps build on each other: the recipient count goes 4, 3, 2, 3, and each
// stage relies on the selection and text that the stage before left behind.
TEST_F(LDComposeRecipientViewTest, ScenePlayerWrapsCollapsesAndEditsAtomsWithTheKeyboard) {
    focus();
    EXPECT_TRUE(field->isEditing());
    ASSERT_TRUE(area->addContactButton());
    EXPECT_EQ(area->addContactButton()->alpha(), 1);

    // Each string ends in its own comma, which is the key that turns the typed text into an atom.
    for (const char* address :
         {"ada.quill@example.com,", "bartholomew.quincy@example.org,", "cy@example.net,", "dora.vale@example.com,"})
        typeKeys(address);
    EXPECT_EQ(recipientAddresses(), (std::vector<std::string>{"ada.quill@example.com", "bartholomew.quincy@example.org",
                                                              "cy@example.net", "dora.vale@example.com"}));
    EXPECT_EQ(textField()->searchText(), "") << "each comma finished its address and went nowhere";
    // These references keep the atoms alive after the field drops them, so a removed atom can
    // still be asked for its superview further down.
    std::vector<Ref<LDComposeRecipientAtom>> shown = atoms();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_GT(shown.back()->frame().minY(), shown.front()->frame().minY()) << "the atoms wrapped";
    EXPECT_GT(area->frame().height(), 44) << "the area grew with the rows";
    driver.advance(1); // past the cross-fade and the scroll indicator's fade
    driver.render();
    driver.savePNG("recipient-field-expanded.png");

    // Backspace selects the last atom, the arrows move the selection, and Backspace removes it.
    driver.pressKey(SysKeyCode::backspace);
    EXPECT_EQ(selectedAtom(), shown[3]);
    EXPECT_TRUE(shown[3]->selected());
    EXPECT_FALSE(textField()->isCaretShown()) << "the atom stands for the caret";
    // Two steps left from index 3 pass over index 2 and stop at index 1.
    driver.pressKey(SysKeyCode::left);
    driver.pressKey(SysKeyCode::left);
    EXPECT_EQ(selectedAtom(), shown[1]);
    EXPECT_FALSE(shown[3]->selected());
    driver.advance(0.3);
    driver.render();
    driver.savePNG("recipient-field-selected.png");
    driver.pressKey(SysKeyCode::right);
    driver.pressKey(SysKeyCode::right);
    EXPECT_EQ(selectedAtom(), shown[3]);
    // Index 3 is already the last atom, so this third press has no neighbour to move to and ends
    // the selection.
    driver.pressKey(SysKeyCode::right);
    EXPECT_FALSE(selectedAtom()) << "right from the last atom gives the keys back to the text";
    EXPECT_TRUE(textField()->isFirstResponder());

    // With no text typed, the first Backspace selects the last atom and the second removes it,
    // which takes the count from 4 to 3.
    driver.pressKey(SysKeyCode::backspace);
    driver.pressKey(SysKeyCode::backspace);
    EXPECT_EQ(recipientAddresses().size(), 3u);
    EXPECT_FALSE(selectedAtom());
    EXPECT_TRUE(shown[3]->superview() == nullptr);

    // Typing over a selected atom replaces it.
    driver.pressKey(SysKeyCode::backspace);
    // The Backspace above selected the last of three atoms. The letter removes that atom and then
    // lands in the text field as ordinary text, so two recipients and "e" remain.
    typeKeys("e");
    EXPECT_EQ(recipientAddresses().size(), 2u);
    EXPECT_EQ(textField()->searchText(), "e");

    // Losing the focus finishes the typed text and collapses the field to a list of names.
    textField()->resignFirstResponder();
    EXPECT_FALSE(field->isEditing());
    // The leftover "e" has become the third recipient, although no comma or Return was typed. That
    // is why three atoms appear when the field is focused again.
    EXPECT_EQ(recipientAddresses().back(), "e");
    EXPECT_TRUE(atoms().empty());
    EXPECT_EQ(field->contentSize().height, 35);
    std::string list = textField()->searchText();
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // list begins with the first address.
    EXPECT_EQ(list.rfind("ada.quill@example.com", 0), 0u) << list;
    driver.advance(0.5);
    EXPECT_EQ(area->addContactButton()->alpha(), 0) << "the button fades out with the editing";
    driver.render();
    driver.savePNG("recipient-field-collapsed.png");

    // Back in, the list of names goes and the atoms come again.
    focus();
    EXPECT_EQ(textField()->searchText(), "");
    EXPECT_EQ(atoms().size(), 3u);
}

TEST_F(LDComposeRecipientViewTest, CommaAndReturnFinishOnlyTypedText) {
    focus();
    typeKeys(",");
    // Without an address before it, the comma has nothing to finish, so it isn't swallowed as it
    // is after typed text.
    EXPECT_EQ(textField()->searchText(), ",") << "a comma in an empty field is text";
    textField()->setText(std::string());
    typeKeys("  ada@example.com ");
    driver.pressKey(SysKeyCode::returnKey);
    EXPECT_EQ(recipientAddresses(), (std::vector<std::string>{"ada@example.com"})) << "trimmed";
    // The count is taken after the first Return has added the address, so only a report caused by
    // the second Return could change it.
    int changes = owner->listChanges;
    driver.pressKey(SysKeyCode::returnKey);
    EXPECT_EQ(recipientAddresses().size(), 1u);
    EXPECT_EQ(owner->listChanges, changes) << "Return in an empty field finishes nothing";
}

// Recomputes the expected layout from the frames on screen, so it holds for any font or field
// width as long as the gaps and row heights stay the same.
TEST_F(LDComposeRecipientViewTest, AtomsFillRowsAndTheTextFieldWrapsWhenLittleRoomIsLeft) {
    for (const char* address : {"a@example.com", "bb@example.com", "ccc@example.com", "dddd@example.com",
                                "eeeee@example.com", "ffffff@example.com", "ggggggg@example.com"})
        add(address);
    focus();
    const DwRect content = contentRect();
    std::vector<Ref<LDComposeRecipientAtom>> shown = atoms();
    ASSERT_EQ(shown.size(), 7u);
    EXPECT_EQ(shown[0]->frame().origin, (DwPoint{content.minX() + 6, 9})) << "the first row starts 6 points in";
    int rows = 1;
    for (std::size_t i = 1; i < shown.size(); ++i) {
        DwRect previous = shown[i - 1]->frame(), here = shown[i]->frame();
        // An equal top edge means the same row, where neighbours stand 6 points apart. A different
        // one means that this atom began a new row.
        if (here.minY() == previous.minY()) {
            EXPECT_EQ(here.minX(), previous.maxX() + 6) << i;
        } else {
            ++rows;
            EXPECT_EQ(here.minX(), content.minX()) << "later rows start at the content's left edge";
            // One row step is the atom height of 25 plus a gap of 9, so rows lie 34 apart: a first
            // row at y = 9 puts the second at 43.
            EXPECT_EQ(here.minY(), previous.minY() + 25 + 9);
            // Checks that no row was broken too early: the atom wrapped because it really did not
            // fit behind the previous one.
            EXPECT_GT(previous.maxX() + 6 + here.width(), content.maxX()) << "it would have crossed the edge";
        }
    }
    EXPECT_GE(rows, 2);

    DwRect last = shown.back()->frame();
    DwRect text = textField()->frame();
    double x = last.maxX() + 6, y = last.minY();
    // The text field wants at least 50 points. For a content width of 300, an x of 250 still stays
    // on the row, while 251 moves it to the left edge one row step of 34 lower.
    if (x + 50 > content.width()) {
        x = content.minX();
        y += 34;
    }
    EXPECT_EQ(text, (DwRect{x, y + 1, content.width() - (x - content.minX()), 25}));
    // For one row with y = 9 the sum is 9 + 1 + 25 + 4.5 = 39.5, which rounds down to the 39 that
    // the one-row test expects.
    EXPECT_EQ(field->contentSize(), (DwSize{field->bounds().width(), std::floor(y + 1 + 25 + 4.5)}));
}

TEST_F(LDComposeRecipientViewTest, OneRowIsThirtyNineHighAndTheCollapsedLineThirtyFive) {
    EXPECT_EQ(field->contentSize().height, 35);
    // The area keeps a minimum of its own: the field needs 35 here, yet the area around it stays
    // at 44.
    EXPECT_EQ(area->frame().height(), 44) << "never below 44";
    add("al@x.io");
    focus();
    EXPECT_EQ(field->contentSize().height, 39)
        << "atom " << atoms()[0]->frame().description() << " in " << contentRect().description() << ", text at "
        << textField()->frame().description();
}

TEST_F(LDComposeRecipientViewTest, TextChangesAreReportedOnceAfterTheLastKeystroke) {
    focus();
    // The pauses of 0.1 seconds are shorter than the reporting delay of 0.3, so each new key puts
    // the report off again and the three letters share one.
    typeKeys("a");
    driver.advance(0.1);
    typeKeys("b");
    driver.advance(0.1);
    typeKeys("c");
    // The library's clock also follows real time, so a loaded machine may add to each step: the report is
    // checked by the clock's time at which it came, which can be late but never early.
    SysClock::TimePoint lastKey = SysClock::now();
    driver.advance(1);
    EXPECT_EQ(owner->textChanges, 1);
    EXPECT_GE(owner->lastTextChange - lastKey, SysSeconds(0.3));
}

TEST_F(LDComposeRecipientViewTest, AFullFieldSelectsItsLastAtomWhenFocused) {
    // The limit equals the number of addresses added, so there is no room for more text and focus
    // goes to an atom instead.
    field->setMaxRecipients(3);
    for (const char* address : {"a@example.com", "b@example.com", "c@example.com"})
        add(address);
    focus();
    ASSERT_TRUE(selectedAtom());
    EXPECT_EQ(selectedAtom()->recipient()->address(), "c@example.com");
}

TEST_F(LDComposeRecipientViewTest, LaterLayoutsKeepHalfTypedText) {
    add("ada@example.com");
    focus();
    typeKeys("bo@exa");
    // Adding a recipient during editing forces a new layout, and the two explicit reflows repeat
    // it. None of them may treat the text as the collapsed list of names and clear it.
    add("player-from-the-game");
    area->reflow();
    field->reflow();
    EXPECT_EQ(textField()->searchText(), "bo@exa") << "only the change out of the collapsed form empties the text";
    EXPECT_EQ(atoms().size(), 2u);
}

TEST_F(LDComposeRecipientViewTest, BackspaceInAnEmptyFieldWithoutRecipientsDoesNothing) {
    focus();
    driver.pressKey(SysKeyCode::backspace);
    EXPECT_FALSE(selectedAtom());
    EXPECT_TRUE(field->recipients().empty());
    EXPECT_EQ(textField()->searchText(), "");
}

TEST_F(LDComposeRecipientViewTest, SettingFewerAddressesFadesOutTheOnesThatGo) {
    for (const char* address : {"a@example.com", "b@example.com", "c@example.com"})
        add(address);
    focus();
    std::vector<Ref<LDComposeRecipientAtom>> before = atoms();
    ASSERT_EQ(before.size(), 3u);
    // The new list leaves out "b" and names "a" twice. The repeated address yields one recipient,
    // and the atoms for "a" and "c" are kept rather than made anew.
    field->setAddresses({"a@example.com", "c@example.com", "a@example.com"});
    EXPECT_EQ(recipientAddresses(), (std::vector<std::string>{"a@example.com", "c@example.com"}));
    EXPECT_EQ(before[1]->alpha(), 0);
    EXPECT_TRUE(before[0]->invalidAddress());
    EXPECT_TRUE(before[2]->invalidAddress());
    // The recipient list has already changed, but the atom stays in the view tree until its fade
    // ends. Code that walks the subviews during that time still meets it.
    EXPECT_EQ(before[1]->superview(), field) << "it fades out before it goes";
    driver.advance(0.25);
    EXPECT_EQ(before[1]->superview(), nullptr);
    EXPECT_EQ(before[0]->superview(), field);
    EXPECT_EQ(atoms().size(), 2u);
}

TEST_F(LDComposeRecipientViewTest, AdditionsAndRemovalsCanBeUndone) {
    focus();
    typeKeys("ada@example.com,");
    Ref<SysUndoManager> undo = driver.window()->undoManager();
    ASSERT_TRUE(undo->canUndo());
    EXPECT_EQ(undo->undoActionName(), LDLocalizedString("ADDRESS_ADDITION"));
    // Both directions go through the window's undo manager, so the recipient must leave and return
    // without the field being typed into again.
    undo->undo();
    EXPECT_TRUE(field->recipients().empty()) << "undoing the addition asks the owner to remove it";
    undo->redo();
    EXPECT_EQ(recipientAddresses(), (std::vector<std::string>{"ada@example.com"}));
}

TEST_F(LDComposeRecipientViewTest, APickedPersonWithOneValueIsAddedAtOnceAndOthersShowTheirCard) {
    auto person = [](std::vector<std::string> emails, std::vector<std::string> phones) {
        auto p = make<SysContactPerson>();
        p->firstName = "Ada";
        if (!emails.empty())
            p->emails = SysContactMultiValue(emails);
        if (!phones.empty())
            p->phones = SysContactMultiValue(phones);
        return p;
    };
    struct Case {
        Ref<SysContactPerson> person;
        std::vector<SysContactProperty> properties;
        bool showsCard;
    };
    const std::vector<SysContactProperty> email{SysContactProperty::email};
    const std::vector<SysContactProperty> both{SysContactProperty::email, SysContactProperty::phone};
    // A person is added at once when exactly one value matches the allowed properties. One email
    // and one phone number make two values when both kinds are allowed, so the card shows. An
    // empty property list shows the card even for a single email.
    for (const Case& c : {
             Case{person({"ada@example.org"}, {}), email, false},
             Case{person({"ada@example.org", "countess@example.org"}, {}), email, true},
             Case{person({}, {"555 0100"}), email, true},
             Case{person({"ada@example.org"}, {"555 0100"}), both, true},
             Case{person({}, {"555 0100"}), both, false},
             Case{person({"ada@example.org"}, {}), {}, true},
         }) {
        // The field is shared by all the cases, so it is emptied each time; otherwise the size
        // check below would count the previous case's recipient.
        field->removeAddresses();
        field->setProperties(c.properties);
        int finishes = owner->pickerFinishes;
        EXPECT_EQ(field->shouldShowCardForPerson(c.person), c.showsCard) << c.person->description();
        EXPECT_EQ(field->recipients().size(), c.showsCard ? 0u : 1u);
        EXPECT_EQ(owner->pickerFinishes, finishes + (c.showsCard ? 0 : 1));
    }

    // A value chosen on the card is added and the picker is done with.
    field->removeAddresses();
    field->setProperty(SysContactProperty::email);
    auto two = person({"ada@example.org", "countess@example.org"}, {});
    auto picker = make<SysPeoplePickerNavigationController>();
    // Entry 1 is the second email. The identifier decides which value is added, and false tells
    // the picker not to go on by itself.
    EXPECT_FALSE(field->peoplePickerNavigationControllerShouldContinueAfterSelectingPersonPropertyIdentifier(
        picker, two, SysContactProperty::email, two->emails->entries()[1].identifier));
    ASSERT_EQ(recipientAddresses(), (std::vector<std::string>{"countess@example.org"}));
    EXPECT_TRUE(picker->savesState());
}
