/*
 * Drives the To-field area with keys, taps and a clock moved by hand, and checks the recipients,
 * the suggestions and what the owner is told. A suggestion search starts from typed text and shows
 * its result only after 0.3 s have passed and the main queue has run. The tests therefore type,
 * advance the clock and run the queue, in that order, before they look. On a handset the
 * suggestions are a table inside the area; on a tablet they are in a popover. A few tests build an
 * import panel or a table row directly.
 */
#include "screens/compose/RecipientFieldFixture.h"

#include "controls/ControlsTestSupport.h"
#include "ludora/controls/LDButton.h"
#include "ludora/core/records/LDPlayerEmailInternal.h"
#include "ludora/core/records/LDPlayerInternal.h"
#include "ludora/host/base/SysDeviceFolder.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/host/ui/SysPopoverController.h"
#include "ludora/host/ui/SysTableView.h"
#include "ludora/players/LDLocalPlayer.h"
#include "ludora/screens/compose/LDComposeSuggestedContactsController.h"
#include "ludora/screens/compose/LDRecipientTableViewCell.h"
#include "ludora/screens/compose/LDRecipientTableViewCellView.h"
#include "ludora/screens/compose/LDServerAddFriendsView.h"
#include "ludora/tables/LDSectionHeader.h"

#include <filesystem>
#include <fstream>

using namespace ludora;
using namespace ludora::test;

namespace {

class LDRecipientSelectionViewTest : public RecipientFieldFixture {};

/// Whether any pixel of the band of rows [top, bottom) is drawn.
bool bandIsDrawn(const Ref<DwImage>& image, int top, int bottom) {
    // The bottom row is left out, so 0 to 20 looks at rows 0 to 19. An alpha of 0.01 or less
    // counts as not drawn.
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < image->pixelWidth(); ++x)
            if (image->pixelAt(x, y).alpha > 0.01)
                return true;
    return false;
}

Ref<DwImage> drawnRow(const Ref<LDComposeRecipient>& recipient) {
    auto cell = LDRecipientTableViewCell::cellForRecipient(recipient);
    cell->recipientView()->setFrame({0, 0, 320, 44});
    // Without a background only the row's content leaves pixels; a filled ground would make every
    // band count as drawn.
    cell->recipientView()->setBackgroundColor(nullptr);
    return drawnImage(cell->recipientView());
}

} // namespace

TEST_F(LDRecipientSelectionViewTest, AnAreaWithoutOwnerIsSetUpQuietly) {
    // The theme is missing as well, and the list of properties is empty. Most calls below have no
    // result to compare; they only have to get through without an owner to ask.
    auto alone = make<LDRecipientSelectionView>(DwRect{0, 0, 320, 44}, std::vector<SysContactProperty>{}, nullptr);
    alone->toField()->addAddress("nobody@example.com");
    alone->reset();
    alone->willRotateToInterfaceOrientation(SysInterfaceOrientation::landscapeLeft, 0.3);
    alone->didRotateFromInterfaceOrientation(SysInterfaceOrientation::portrait);
    EXPECT_TRUE(alone->recipients().empty()) << "without an owner no address becomes a recipient";
    EXPECT_EQ(alone->toField()->frame(), (DwRect{0, 1, 320, 44}));
}

TEST_F(LDRecipientSelectionViewTest, AFullFieldDropsTypedTextButStillReportsTheList) {
    // With a limit of 1 the address added next already fills the field, so the typed one has no
    // place.
    field->setMaxRecipients(1);
    add("ada@example.com");
    focus();
    driver.pressKey(SysKeyCode::right); // give the keys back from the selected last atom
    typeKeys("bo@example.com");
    // Read after typing, so the difference below belongs to the return key alone.
    int changes = owner->listChanges;
    driver.pressKey(SysKeyCode::returnKey);
    EXPECT_EQ(recipientAddresses(), (std::vector<std::string>{"ada@example.com"}));
    EXPECT_EQ(textField()->searchText(), "");
    EXPECT_EQ(owner->listChanges, changes + 1);

    // From here the owner calls every address invalid. The one recipient already in the field has
    // to stay, so the count remains 1.
    owner->valid = false;
    field->setMaxRecipients(0);
    typeKeys("not an address");
    driver.pressKey(SysKeyCode::returnKey);
    EXPECT_EQ(recipientAddresses().size(), 1u) << "the owner refused it";
}

TEST_F(LDRecipientSelectionViewTest, TheAddContactButtonAsksTheOwnerAndKeepsTheAtomsClear) {
    // The button is looked for only once the field has the focus.
    focus();
    const Ref<SysButton>& button = area->addContactButton();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->frame().maxX(), area->bounds().maxX() - 8);
    // The button ends 8 points before the area's right edge, so an inset of its width plus 8 ends
    // the atoms where the button begins.
    EXPECT_EQ(field->contentInsetsWhileEditing().right, button->frame().width() + 8);
    driver.advance(0.3); // the fade-in is over
    EXPECT_TRUE(driver.tap(button));
    EXPECT_EQ(owner->pickerRequests, 1);
}

TEST_F(LDRecipientSelectionViewTest, TheImportPanelWithoutTitleStartsWithItsHelp) {
    auto panel = make<LDServerAddFriendsView>(LDUITheme::sharedTheme());
    panel->setFrame({0, 0, 300, 200});
    panel->friendImportHelpLabel()->setText(std::string("Find the friends you already know."));
    // An empty title, not a missing one, is what hides the header here, and the help text then
    // moves up to 0.
    panel->friendImportSectionHeader()->setPrimaryText(std::string());
    panel->layoutIfNeeded();
    EXPECT_TRUE(panel->friendImportSectionHeader()->isHidden());
    DwRect help = panel->friendImportHelpLabel()->frame();
    EXPECT_EQ(help.minY(), 0);
    EXPECT_EQ(panel->friendImportButton()->frame(), (DwRect{0, help.maxY() + 4, 300, 46}));

    panel->friendImportSectionHeader()->setPrimaryText(std::string("Find friends"));
    // The panel's frame stays the same, so a new layout is asked for explicitly before the
    // positions are read again. The header then takes 20 points and pushes the help down by as
    // much.
    panel->setNeedsLayout();
    panel->layoutIfNeeded();
    EXPECT_FALSE(panel->friendImportSectionHeader()->isHidden());
    EXPECT_EQ(panel->friendImportSectionHeader()->frame(), (DwRect{0, 0, 300, 20}));
    EXPECT_EQ(panel->friendImportHelpLabel()->frame().minY(), 20);
}

TEST_F(LDRecipientSelectionViewTest, ARowWithoutANameOfItsOwnShowsOnlyTheAddressLine) {
    auto typed = LDComposeRecipient::recipientWithPropertyAddress(SysContactProperty::email, "ada@example.com");
    // The rest depends on this: the recipient has no name, so the text it displays is its address.
    ASSERT_EQ(typed->displayString(), typed->address());
    Ref<DwImage> row = drawnRow(typed);
    // Row 20 belongs to neither band, which leaves a gap between the name line and the address
    // line.
    EXPECT_FALSE(bandIsDrawn(row, 0, 20)) << "no name line";
    EXPECT_TRUE(bandIsDrawn(row, 21, 40)) << "the address line";
}

TEST_F(LDRecipientSelectionViewTest, AHighlightedRowShowsItsWhiteTextOnTheSelectionFill) {
    auto person = make<SysContactPerson>();
    person->firstName = "Ada";
    person->emails = SysContactMultiValue(std::vector<std::string>{"ada@example.org"});
    // The recipient points to its address by the entry's identifier, so the identifier is read
    // from the person's own list instead of being made up.
    auto cell = LDRecipientTableViewCell::cellForRecipient(make<LDComposeRecipient>(
        person, 1, SysContactProperty::email, person->emails->entries()[0].identifier, std::string("ada@example.org")));
    cell->setFrame({0, 200, 320, 44});
    driver.window()->addSubview(cell);
    // A point of the row's ground right of its text.
    auto ground = [&] {
        // Each reading draws the window anew, since the highlight changes between readings. The
        // cell starts at y 200, so the point lies 10 points below its top and 10 before its right
        // end.
        driver.render();
        return driver.snapshot()->pixelAt(310, 210);
    };
    const DwColor grey = ground();
    EXPECT_NEAR(grey.red, 236 / 255.0, 0.01);
    cell->setHighlightedAnimated(true, false);
    const DwColor highlighted = ground();
    // A grey has nearly equal red and blue, so a difference above 0.3 can come only from a
    // coloured fill.
    EXPECT_GT(highlighted.blue - highlighted.red, 0.3) << "the selection fill, not the grey that hides white text";
    driver.savePNG("recipient-row-highlighted.png");
    cell->setHighlightedAnimated(false, false);
    EXPECT_NEAR(ground().red, grey.red, 0.01);
}

namespace {

/// The area with a few contacts on the device, one of them the signed-in player's own address.
class LDRecipientSuggestionsTest : public RecipientFieldFixture {
protected:
    // Takes the device so that the tablet suite can use the same contacts and helpers.
    explicit LDRecipientSuggestionsTest(SysUIDevice device = SysUIDevice::handset)
        : RecipientFieldFixture(device) {}

    // Runs after the base constructor has built the area, so these contacts are found only if the
    // area reads them later, when a search needs them.
    void SetUp() override {
        std::filesystem::create_directories(cards.parent_path());
        // Ada has the player's address first and two others after it, Adam has nothing but the
        // player's address, and Bea has one of her own. The temporary stream closes at the end of
        // the statement, so the file is complete before any search.
        std::ofstream(cards) << "BEGIN:VCARD\nN:Lovelace;Ada;;;\nEMAIL:me@example.org\nEMAIL:ada@example.org\n"
                                "EMAIL:countess@example.org\nEND:VCARD\n"
                                "BEGIN:VCARD\nN:Own;Adam;;;\nEMAIL:me@example.org\nEND:VCARD\n"
                                "BEGIN:VCARD\nN:Quill;Bea;;;\nEMAIL:bea@example.org\nEND:VCARD\n";
        auto own = LDPlayerEmailInternal::internalRepresentation();
        own->address = "me@example.org";
        auto record = LDPlayerInternal::internalRepresentation();
        record->emailAddresses = std::vector<Ref<LDPlayerEmailInternal>>{own};
        // Must be read before the new record is set, or there would be nothing to put back in
        // TearDown.
        saved = LDLocalPlayer::localPlayer()->internal();
        LDLocalPlayer::localPlayer()->setInternal(record);
    }
    void TearDown() override {
        // The player as the tests before left it, for the tests after.
        LDLocalPlayer::localPlayer()->setInternal(saved);
        std::filesystem::remove(cards);
    }

    Ref<LDPlayerInternal> saved;

    // Null until the area has a suggestions controller, so tests assert it before use.
    Ref<SysTableView> table() const {
        const auto& controller = area->suggestedContactsController();
        return controller ? controller->searchResultsTable() : nullptr;
    }
    std::vector<std::string> suggestedAddresses() const {
        std::vector<std::string> result;
        for (const auto& item : area->searchResultItems())
            result.push_back(item->address());
        return result;
    }

    std::filesystem::path cards = SysDeviceFolder() / "Contacts" / "suggestions-test.vcf";
};

} // namespace

TEST_F(LDRecipientSuggestionsTest, TypedTextOffersEachMatchingContactOnceWithAnAddressNotThePlayersOwn) {
    focus();
    typeKeys("Ad");
    // The library's clock also runs with the real one: leave room for a slow build.
    driver.advance(0.15);
    EXPECT_FALSE(area->isShowingSearchResults()) << "not before 0.3 s";
    // Together with the 0.15 before, this makes 0.31 s, just past the 0.3 s delay.
    driver.advance(0.16);
    driver.runMainQueue();
    ASSERT_TRUE(area->isShowingSearchResults());
    EXPECT_EQ(suggestedAddresses(), (std::vector<std::string>{"ada@example.org"}))
        << "one row a contact; Adam has only the player's address";
    ASSERT_TRUE(table());
    EXPECT_EQ(table()->superview(), area);
    EXPECT_EQ(table()->numberOfRowsInSection(0), 1u);
    // The table starts one point above the field's lower edge, so the two overlap by that point.
    EXPECT_EQ(table()->frame().minY(), field->frame().maxY() - 1);
    EXPECT_EQ(owner->wantedSizes.back().height, table()->frame().minY() + table()->contentSize().height)
        << "the area wants to reach to the end of the suggestions";
    driver.render();
    driver.savePNG("recipient-field-suggestions.png");

    // Choosing a row has to do several things at once: add the recipient, clear the typed text,
    // end the search and take the table out of the area.
    driver.tap(table()->cellForRowAtIndexPath(SysIndexPath::forRowInSection(0, 0)));
    EXPECT_EQ(recipientAddresses(), (std::vector<std::string>{"ada@example.org"}));
    EXPECT_EQ(textField()->searchText(), "");
    EXPECT_FALSE(area->isShowingSearchResults());
    EXPECT_EQ(table()->superview(), nullptr);
    EXPECT_GE(owner->wantedSizes.back().height, 44);
}

TEST_F(LDRecipientSuggestionsTest, ErasingTheTextHidesTheSuggestionsAndAnEmptyFieldReportsItsList) {
    focus();
    typeKeys("Be");
    driver.advance(0.31);
    driver.runMainQueue();
    ASSERT_TRUE(area->isShowingSearchResults());
    // Read after the first search, so that exactly one report is expected from emptying the field,
    // not one for each backspace.
    int changes = owner->listChanges;
    driver.pressKey(SysKeyCode::backspace);
    driver.pressKey(SysKeyCode::backspace);
    driver.advance(0.31);
    driver.runMainQueue();
    EXPECT_FALSE(area->isShowingSearchResults());
    EXPECT_TRUE(suggestedAddresses().empty());
    EXPECT_EQ(owner->listChanges, changes + 1);

    typeKeys("Zz");
    driver.advance(0.31);
    driver.runMainQueue();
    EXPECT_FALSE(area->isShowingSearchResults()) << "no contact matches";
}

TEST_F(LDRecipientSuggestionsTest, AStoreThatCouldNotBeOpenedIsTriedAgainByTheNextSearch) {
    const std::filesystem::path folder = cards.parent_path();
    // Takes away the file written by SetUp along with its folder, before the first search has had
    // a chance to read it.
    std::filesystem::remove_all(folder);
    focus();
    typeKeys("Be");
    driver.advance(0.31);
    driver.runMainQueue();
    EXPECT_FALSE(area->isShowingSearchResults()) << "no contacts to search";

    // The contacts become readable while the screen is up.
    std::filesystem::create_directories(folder);
    std::ofstream(cards) << "BEGIN:VCARD\nN:Quill;Bea;;;\nEMAIL:bea@example.org\nEND:VCARD\n";
    // The field now holds "Bea". The added key starts a new search, which must not reuse the
    // earlier failure.
    typeKeys("a");
    driver.advance(0.31);
    driver.runMainQueue();
    EXPECT_TRUE(area->isShowingSearchResults());
    EXPECT_EQ(suggestedAddresses(), (std::vector<std::string>{"bea@example.org"}));
}

namespace {

class LDRecipientSuggestionsOnATabletTest : public LDRecipientSuggestionsTest {
protected:
    LDRecipientSuggestionsOnATabletTest()
        : LDRecipientSuggestionsTest(SysUIDevice::tablet) {}
};

} // namespace

TEST_F(LDRecipientSuggestionsOnATabletTest, SuggestionsShowInAPopoverThatARotationPutsBack) {
    // Narrower than the tablet's window, as the area fills only part of the screen here.
    area->setFrame({0, 20, 420, 44});
    focus();
    typeKeys("Bea");
    driver.advance(0.31);
    driver.runMainQueue();
    ASSERT_TRUE(area->isShowingSearchResults());
    const Ref<SysPopoverController>& popover = area->composePopoverController();
    ASSERT_TRUE(popover);
    EXPECT_TRUE(popover->isPopoverVisible());
    EXPECT_EQ(popover->contentViewController(), area->suggestedContactsController());
    EXPECT_EQ(owner->wantedSizes.back().height, 44) << "the popover takes no room in the area";

    // The rotation is played in its two halves, with a reflow between them. The first half hides
    // the popover but keeps the search results, and the second shows the popover again.
    area->willRotateToInterfaceOrientation(SysInterfaceOrientation::landscapeLeft, 0.3);
    EXPECT_TRUE(area->duringRotation());
    EXPECT_FALSE(popover->isPopoverVisible());
    area->reflow();
    EXPECT_TRUE(area->isShowingSearchResults()) << "a reflow during the rotation leaves the suggestions be";
    area->didRotateFromInterfaceOrientation(SysInterfaceOrientation::portrait);
    EXPECT_TRUE(popover->isPopoverVisible());

    // Outside a rotation a reflow puts up a new popover, which comes in animated as the first did.
    driver.advance(0.5);
    // A copy, because popover is a reference and may follow the area to its next controller. The
    // copy also keeps the first one alive for the comparisons below.
    const Ref<SysPopoverController> first = popover;
    area->reflow();
    ASSERT_TRUE(area->composePopoverController());
    EXPECT_NE(area->composePopoverController(), first);
    EXPECT_FALSE(first->isPopoverVisible());
    EXPECT_TRUE(area->composePopoverController()->isPopoverVisible());
    EXPECT_LT(area->composePopoverController()->view()->presentationAlpha(), 1) << "it fades in";
    driver.advance(0.5);
    EXPECT_EQ(area->composePopoverController()->view()->presentationAlpha(), 1);

    // The text becomes "Beax", which matches no contact, so the area gives up its popover as well
    // as its results.
    typeKeys("x");
    driver.advance(0.31);
    driver.runMainQueue();
    EXPECT_FALSE(area->isShowingSearchResults());
    EXPECT_FALSE(area->composePopoverController());
}
