// The compose screen's own recipients: how they reach the To field, when Send is enabled, how the
// To-field area is sized, and the tablet's contact picker popover around a rotation.

#include "ludora/core/LDLocalization.h"
#include "ludora/host/contacts/SysContactPerson.h"
#include "ludora/host/ui/SysBarButtonItem.h"
#include "ludora/host/ui/SysNavigationController.h"
#include "ludora/host/ui/SysNavigationItem.h"
#include "ludora/host/ui/SysTextView.h"
#include "ludora/host/ui/SysUIDriver.h"
#include "ludora/host/ui/SysWindow.h"
#include "ludora/screens/compose/LDAbstractComposeController.h"
#include "ludora/screens/compose/LDComposeRecipient.h"
#include "ludora/screens/compose/LDComposeRecipientView.h"
#include "ludora/screens/compose/LDRecipientSelectionView.h"
#include "ludora/screens/compose/LDRecipientTextField.h"

#include <gtest/gtest.h>

namespace ludora {
namespace {

// Builds a recipient from a bare name, filed under the instant message property instead of email
// or phone.
Ref<LDComposeRecipient> nickname(const std::string& name) {
    return LDComposeRecipient::recipientWithPropertyAddress(SysContactProperty::instantMessage, name);
}

// Puts the compose controller into a navigation controller and a window, ready for input. The
// one-second advance lets the screen settle before a test touches it.
struct Screen {
    explicit Screen(SysUIDevice device = SysUIDevice::handset, bool newRecipient = false)
        : driver(device) {
        compose = make<LDAbstractComposeController>();
        // Comes before the view is loaded, so the view is built with the new-recipient state
        // already in place.
        if (newRecipient)
            compose->setupForNewRecipient();
        compose->navigationItem()->setRightBarButtonItem(
            make<SysBarButtonItem>("Send", SysBarButtonItemStyle::plain, nullptr));
        navigation = make<SysNavigationController>(compose);
        // Loads the view hierarchy now, because field() on the next line reaches through the
        // selection view that belongs to it.
        compose->view();
        field()->setEditable(true);
        driver.window()->setRootViewController(navigation);
        driver.advance(1);
    }
    Ref<LDComposeRecipientView> field() const { return compose->recipientSelectionView()->toField(); }
    bool sendEnabled() const { return compose->navigationItem()->rightBarButtonItem()->isEnabled(); }
    std::vector<std::string> addresses() const {
        std::vector<std::string> result;
        for (const auto& recipient : field()->recipients())
            result.push_back(recipient->address());
        return result;
    }

    // Declared first and so destroyed last: the controllers below go away while the driver and its
    // window still exist.
    SysUIDriver driver;
    Ref<LDAbstractComposeController> compose;
    Ref<SysNavigationController> navigation;
};

TEST(LDComposeRecipients, RecipientsAddedBeforeTheViewShowOnceItLoads) {
    auto compose = make<LDAbstractComposeController>();
    // Before anything is added there is no recipient list at all, which differs from an empty one.
    EXPECT_FALSE(compose->recipients());
    compose->updateEnablednessOfSendButton(); // neither the view nor a Send item exists yet
    compose->addRecipients({nickname("bob"), nickname("cid")});
    // An empty addition must leave the two waiting recipients alone.
    compose->addRecipients({});
    compose->view();
    Ref<LDComposeRecipientView> field = compose->recipientSelectionView()->toField();
    ASSERT_EQ(field->recipients().size(), 2u);
    EXPECT_EQ(field->recipients()[0]->address(), "bob");
    EXPECT_EQ(field->recipients()[1]->address(), "cid");
    // The largest 32-bit signed integer, so in practice the field has no limit unless a caller
    // sets one.
    EXPECT_EQ(field->maxRecipients(), 2147483647);
    compose->addRecipientPropertyIdentifierAddressMakingContentEntryViewActive(nullptr, SysContactProperty::email, 0,
                                                                               "", false);
    EXPECT_EQ(compose->recipients()->size(), 2u) << "an empty address adds nobody";
}

// Send follows the field's content through three ways of changing it: typed text, deleted text and
// a picked contact.
TEST(LDComposeRecipients, ANewRecipientsScreenEnablesSendOnlyWithSomebodyToSendTo) {
    Screen screen(SysUIDevice::handset, true);
    EXPECT_FALSE(screen.sendEnabled());
    EXPECT_EQ(screen.field()->textField()->placeholder(), LDLocalizedString("EMAIL_OR_NICKNAME"));
    screen.compose->makeRecipientEntryViewActive();
    screen.driver.type("b");
    screen.driver.advance(1); // the field reports its text after a pause in typing
    // The letter "b" hasn't been finished into a recipient, but unfinished text already counts as
    // somebody to send to.
    EXPECT_TRUE(screen.sendEnabled());
    // The placeholder is optional, and value_or lets a missing one and an empty one both pass.
    EXPECT_EQ(screen.field()->textField()->placeholder().value_or(""), "");
    screen.driver.pressKey(SysKeyCode::backspace);
    screen.driver.advance(1);
    EXPECT_FALSE(screen.sendEnabled());
    auto person = make<SysContactPerson>();
    person->emails = SysContactMultiValue(std::vector<std::string>{"bo@example.org"});
    // The person has one email address, so it is added without a card, and the false result keeps
    // the picker from going further.
    EXPECT_FALSE(screen.compose->peoplePickerNavigationControllerShouldContinueAfterSelectingPerson(nullptr, person));
    EXPECT_EQ(screen.addresses(), std::vector<std::string>{"bo@example.org"});
    EXPECT_TRUE(screen.sendEnabled()) << "a contact picked into the empty field";

    Screen plain;
    EXPECT_TRUE(plain.sendEnabled()) << "a screen that never asked for a new recipient";
}

TEST(LDComposeRecipients, ReturnInTheToFieldMovesToTheMessage) {
    Screen screen;
    screen.compose->makeRecipientEntryViewActive();
    screen.driver.type("bob");
    screen.driver.pressKey(SysKeyCode::returnKey);
    EXPECT_EQ(screen.addresses(), std::vector<std::string>{"bob"});
    // The first Return turned "bob" into a recipient and left the field empty. This one finds
    // nothing to finish and moves the focus to the message.
    screen.driver.pressKey(SysKeyCode::returnKey);
    EXPECT_TRUE(screen.compose->messageEntryView()->isEditing());
}

TEST(LDComposeRecipients, TheToFieldAreaGrowsNoTallerThan96) {
    Screen screen;
    const Ref<LDRecipientSelectionView>& area = screen.compose->recipientSelectionView();
    // Calls the size handler directly with a height that no typing is needed to reach: 250 is cut
    // to 96, while the 60 further down is under the limit and kept as it is.
    screen.compose->recipientSelectionViewContentSizeChanged(area, {320, 250});
    EXPECT_EQ(area->frame().size, (DwSize{320, 96}));
    // The top edge must be at least 96 + 18 = 114, so the message is pushed down by the limited
    // height and not by the 250 asked for.
    EXPECT_GE(screen.compose->beneathMessageView()->frame().minY(), 96 + 18) << "the message moves below it";
    screen.compose->recipientSelectionViewContentSizeChanged(area, {320, 60});
    EXPECT_EQ(area->frame().size, (DwSize{320, 60}));
}

TEST(LDComposeRecipients, TheTabletPickerPopoverHidesForARotationAndComesBack) {
    {
        // A separate screen in its own scope, gone before the main one is built. A rotation
        // without a popover must leave the hidden state balanced.
        Screen bare(SysUIDevice::tablet);
        bare.driver.window()->rotateToInterfaceOrientation(SysInterfaceOrientation::landscapeLeft, 0);
        EXPECT_FALSE(bare.compose->isPopoverHidden()) << "the count returns without a popover too";
    }
    Screen screen(SysUIDevice::tablet);
    screen.compose->makeRecipientEntryViewActive();
    screen.driver.advance(1);
    screen.compose->showPeoplePickerWithDelegate(screen.compose->recipientSelectionView());
    screen.driver.advance(1);
    // Held here so that the same popover object can be checked before, during and after the
    // rotation.
    Ref<SysPopoverController> popover = screen.compose->composePopoverController();
    ASSERT_TRUE(popover);
    EXPECT_TRUE(popover->isPopoverVisible());
    EXPECT_TRUE(screen.compose->recipientSelectionView()->peoplePickerVisible());
    // The two halves of a rotation are called by hand, which allows a look at the state in
    // between: the popover is off the screen but the controller remembers that it has to return.
    screen.compose->willRotateToInterfaceOrientationDuration(SysInterfaceOrientation::landscapeLeft, 0);
    EXPECT_TRUE(screen.compose->isPopoverHidden());
    EXPECT_FALSE(popover->isPopoverVisible());
    screen.compose->didRotateFromInterfaceOrientation(SysInterfaceOrientation::portrait);
    screen.driver.advance(1);
    EXPECT_FALSE(screen.compose->isPopoverHidden());
    EXPECT_TRUE(popover->isPopoverVisible());
    ASSERT_TRUE(screen.driver.savePNG(std::string(LUDORA_BUILD_BINARY_DIR) + "/compose-picker-tablet.png"));
    // Cancelling lets go of the popover and also clears the selection view's own flag; the two
    // have to change together.
    screen.compose->peoplePickerNavigationControllerDidCancel(screen.compose->peoplePickerController());
    EXPECT_FALSE(screen.compose->composePopoverController());
    EXPECT_FALSE(screen.compose->recipientSelectionView()->peoplePickerVisible());
}

} // namespace
} // namespace ludora
