// The invite message screen: the invitees' names in the To field, the message handed back on Send,
// and the default text that goes in when the view is built.

#include "ludora/core/LDLocalization.h"
#include "ludora/core/LDStringAdditions.h"
#include "ludora/core/records/LDPlayerInternal.h"
#include "ludora/host/ui/SysBarButtonItem.h"
#include "ludora/host/ui/SysNavigationController.h"
#include "ludora/host/ui/SysNavigationItem.h"
#include "ludora/host/ui/SysTextView.h"
#include "ludora/host/ui/SysUIDriver.h"
#include "ludora/host/ui/SysWindow.h"
#include "ludora/players/LDPlayer.h"
#include "ludora/screens/compose/LDComposeRecipient.h"
#include "ludora/screens/compose/LDComposeRecipientView.h"
#include "ludora/screens/compose/LDRecipientSelectionView.h"
#include "ludora/screens/matchmaker/LDGameInviteMessageViewController.h"

#include <gtest/gtest.h>

using namespace ludora;

namespace {

/// The To field makes one plain recipient per name, as the compose screens' recipient rules do.
class MessageScreen : public LDGameInviteMessageViewController {
public:
    // Takes the address text as it stands and ties it to no contact property, so the To field can
    // be compared with plain names.
    Ref<LDComposeRecipient> recipientSelectionViewRecipientForAddress(const Ref<LDRecipientSelectionView>&,
                                                                      const std::string& address) override {
        return LDComposeRecipient::recipientWithPropertyAddress(SysContactProperty::none, address);
    }
};

struct Friend : LDGameInviteMessageViewControllerDelegate {
    void gameInviteMessageViewControllerDidFinishWithMessage(const Ref<LDGameInviteMessageViewController>&,
                                                             const std::optional<std::string>& text) override {
        ++calls;
        message = text;
    }
    int calls = 0;
    // Differs from both a real message and an empty optional, so a hand-back without a message can
    // be told from no hand-back.
    std::optional<std::string> message = "unset";
};

// With the name parts left out the record holds only an ID and an alias, which is how the tests
// get an invitee without a real name.
Ref<LDPlayer> player(const std::string& alias, std::optional<std::string> first = std::nullopt,
                     std::optional<std::string> last = std::nullopt) {
    auto record = LDPlayerInternal::internalRepresentation();
    record->playerID = "G:" + alias;
    record->alias = alias;
    record->firstName = std::move(first);
    record->lastName = std::move(last);
    return make<LDPlayer>(record);
}

class LDGameInviteMessageTest : public ::testing::Test {
protected:
    // The default message is set before the screen is ever shown, since it is copied into the text
    // view when the view is built. An empty root controller lies below, so the screen can be
    // pushed and popped.
    void SetUp() override {
        owner = std::make_shared<Friend>();
        screen = make<MessageScreen>();
        screen->setDelegate(owner);
        screen->setDefaultMessage("Let's play!");
        root = make<SysViewController>();
        navigation = make<SysNavigationController>(root);
        driver.window()->setRootViewController(navigation);
        driver.render();
    }
    // The players are set before the push. A second call after a pop pushes the same screen object
    // again, whose view may already exist, so the new names have to replace the old ones.
    void show(std::vector<Ref<LDPlayer>> players) {
        screen->setPlayers(std::move(players));
        navigation->pushViewControllerAnimated(screen, false);
        driver.advance(1);
    }
    std::vector<std::string> toField() const { return screen->recipientSelectionView()->toField()->addresses(); }

    // Declared first and so destroyed last, after the controllers that were shown in its window.
    SysUIDriver driver{SysUIDevice::handset};
    std::shared_ptr<Friend> owner;
    Ref<MessageScreen> screen;
    Ref<SysViewController> root;
    Ref<SysNavigationController> navigation;
};

TEST_F(LDGameInviteMessageTest, ShowsTheInviteesAndOpensTheKeyboardOnTheMessage) {
    show({player("ann", "Ann", "Lee"), player("bob"), player("cat", "Cat")});
    // Three forms of name: first and last joined by a space, the quoted alias when there is
    // neither, and the first name alone without a trailing space.
    EXPECT_EQ(toField(), (std::vector<std::string>{"Ann Lee", _ldQuotedString("bob"), "Cat"}));
    EXPECT_EQ(screen->navigationItem()->title(), LDLocalizedString("INVITATION_TITLE"));
    ASSERT_TRUE(screen->navigationItem()->rightBarButtonItem());
    EXPECT_TRUE(screen->navigationItem()->rightBarButtonItem()->isEnabled());
    EXPECT_EQ(screen->messageEntryView()->text(), "Let's play!");
    EXPECT_TRUE(screen->messageEntryView()->isFirstResponder());
    // The caret stands behind the default text, at 11 for "Let's play!", so typing continues it.
    // The byte count serves as the position because the text is plain ASCII.
    EXPECT_EQ(screen->messageEntryView()->selectedRange().location, std::string("Let's play!").size());
    // Only the writing of the picture is checked; nothing compares its content.
    ASSERT_TRUE(driver.savePNG(std::string(LUDORA_BUILD_BINARY_DIR) + "/invite-message-handset.png"));

    // Going back ends the editing and tells the picker nothing; a new choice replaces the names.
    navigation->popViewControllerAnimated(false);
    driver.advance(1);
    EXPECT_FALSE(screen->messageEntryView()->isEditing());
    // Popping the screen is not a Send, so the delegate must not hear of it.
    EXPECT_EQ(owner->calls, 0);
    show({player("dan")});
    // Only dan is left: the three earlier names are gone rather than added to.
    EXPECT_EQ(toField(), (std::vector<std::string>{_ldQuotedString("dan")}));
}

TEST_F(LDGameInviteMessageTest, SendHandsBackTheMessageOrNoneWhenItIsEmpty) {
    show({player("ann")});
    // The view already has its text by now, so the new default must not replace what the player
    // sees and may have edited.
    screen->setDefaultMessage("A later default");
    screen->done();
    EXPECT_EQ(owner->calls, 1);
    EXPECT_EQ(owner->message, "Let's play!") << "the text built with the view, not the later default";

    // An emptied field is handed back as no message at all, not as an empty string. The screen can
    // finish twice, so the count reaches 2.
    screen->messageEntryView()->setText("");
    screen->done();
    EXPECT_EQ(owner->calls, 2);
    EXPECT_EQ(owner->message, std::nullopt);
}

} // namespace
