#include "screens/compose/RecipientFieldFixture.h"

#include "controls/ControlsTestSupport.h"
#include "ludora/controls/LDButton.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/host/ui/SysTableView.h"
#include "ludora/screens/compose/LDComposeSuggestedContactsController.h"
#include "ludora/screens/compose/LDRecipientTableViewCell.h"
#include "ludora/screens/compose/LDRecipientTableViewCellView.h"
#include "ludora/screens/compose/LDServerAddFriendsView.h"
#include "ludora/tables/LDSectionHeader.h"

using namespace ludora;
using namespace ludora::test;

namespace {

class LDRecipientSelectionViewTest : public RecipientFieldFixture {};

/// Whether any pixel of the band of rows [top, bottom) is drawn.
bool bandIsDrawn(const Ref<DwImage>& image, int top, int bottom) {
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < image->pixelWidth(); ++x)
            if (image->pixelAt(x, y).alpha > 0.01)
                return true;
    return false;
}

Ref<DwImage> drawnRow(const Ref<LDComposeRecipient>& recipient) {
    auto cell = LDRecipientTableViewCell::cellForRecipient(recipient);
    cell->recipientView()->setFrame({0, 0, 320, 44});
    cell->recipientView()->setBackgroundColor(nullptr);
    return drawnImage(cell->recipientView());
}

} // namespace

TEST_F(LDRecipientSelectionViewTest, AnAreaWithoutOwnerIsSetUpQuietly) {
    auto alone = make<LDRecipientSelectionView>(DwRect{0, 0, 320, 44}, std::vector<SysContactProperty>{}, nullptr);
    alone->toField()->addAddress("nobody@example.com");
    alone->reset();
    alone->willRotateToInterfaceOrientation(SysInterfaceOrientation::landscapeLeft, 0.3);
    alone->didRotateFromInterfaceOrientation(SysInterfaceOrientation::portrait);
    EXPECT_TRUE(alone->recipients().empty()) << "without an owner no address becomes a recipient";
    EXPECT_EQ(alone->toField()->frame(), (DwRect{0, 1, 320, 44}));
}

TEST_F(LDRecipientSelectionViewTest, AFullFieldDropsTypedTextButStillReportsTheList) {
    field->setMaxRecipients(1);
    add("ada@example.com");
    focus();
    driver.pressKey(SysKeyCode::right); // give the keys back from the selected last atom
    typeKeys("bo@example.com");
    int changes = owner->listChanges;
    driver.pressKey(SysKeyCode::returnKey);
    EXPECT_EQ(recipientAddresses(), (std::vector<std::string>{"ada@example.com"}));
    EXPECT_EQ(textField()->searchText(), "");
    EXPECT_EQ(owner->listChanges, changes + 1);

    owner->valid = false;
    field->setMaxRecipients(0);
    typeKeys("not an address");
    driver.pressKey(SysKeyCode::returnKey);
    EXPECT_EQ(recipientAddresses().size(), 1u) << "the owner refused it";
}

TEST_F(LDRecipientSelectionViewTest, TheAddContactButtonAsksTheOwnerAndKeepsTheAtomsClear) {
    focus();
    const Ref<SysButton>& button = area->addContactButton();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->frame().maxX(), area->bounds().maxX() - 8);
    EXPECT_EQ(field->contentInsetsWhileEditing().right, button->frame().width() + 8);
    driver.advance(0.3); // the fade-in is over
    EXPECT_TRUE(driver.tap(button));
    EXPECT_EQ(owner->pickerRequests, 1);
}

TEST_F(LDRecipientSelectionViewTest, TheImportPanelWithoutTitleStartsWithItsHelp) {
    auto panel = make<LDServerAddFriendsView>(LDUITheme::sharedTheme());
    panel->setFrame({0, 0, 300, 200});
    panel->friendImportHelpLabel()->setText(std::string("Find the friends you already know."));
    panel->friendImportSectionHeader()->setPrimaryText(std::string());
    panel->layoutIfNeeded();
    EXPECT_TRUE(panel->friendImportSectionHeader()->isHidden());
    DwRect help = panel->friendImportHelpLabel()->frame();
    EXPECT_EQ(help.minY(), 0);
    EXPECT_EQ(panel->friendImportButton()->frame(), (DwRect{0, help.maxY() + 4, 300, 46}));

    panel->friendImportSectionHeader()->setPrimaryText(std::string("Find friends"));
    panel->setNeedsLayout();
    panel->layoutIfNeeded();
    EXPECT_FALSE(panel->friendImportSectionHeader()->isHidden());
    EXPECT_EQ(panel->friendImportSectionHeader()->frame(), (DwRect{0, 0, 300, 20}));
    EXPECT_EQ(panel->friendImportHelpLabel()->frame().minY(), 20);
}

TEST_F(LDRecipientSelectionViewTest, ARowWithoutANameOfItsOwnShowsOnlyTheAddressLine) {
    auto typed = LDComposeRecipient::recipientWithPropertyAddress(SysContactProperty::email, "ada@example.com");
    ASSERT_EQ(typed->displayString(), typed->address());
    Ref<DwImage> row = drawnRow(typed);
    EXPECT_FALSE(bandIsDrawn(row, 0, 20)) << "no name line";
    EXPECT_TRUE(bandIsDrawn(row, 21, 40)) << "the address line";
}
