/*
 * Puts an editable invite message on screen and hands the result to the delegate. The invitees and
 * the default message wait in fields until there are views to show them: loadView copies the
 * message into the text view, and viewWillAppear fills the To field. The Send button's action
 * leads to done, which reads the text back from the view, so an edit never reaches
 * _defaultMessage.
 */
#include "ludora/screens/matchmaker/LDGameInviteMessageViewController.h"

#include "ludora/controls/LDFocusedBarButtonItem.h"
#include "ludora/core/LDLocalization.h"
#include "ludora/host/ui/SysNavigationItem.h"
#include "ludora/host/ui/SysTextView.h"
#include "ludora/players/LDPlayer.h"
#include "ludora/screens/compose/LDComposeRecipientView.h"
#include "ludora/screens/compose/LDRecipientSelectionView.h"

namespace ludora {

namespace {

// didConstruct registers the handler under this action and loadView gives its address to the
// button, so both must use the same one.
const SysAction<> doneAction{"done"};

} // namespace

LDGameInviteMessageViewController::LDGameInviteMessageViewController() = default;

void LDGameInviteMessageViewController::didConstruct() {
    LDAbstractComposeController::didConstruct();
    handleAction(doneAction, std::function<void()>([this] { done(); }));
}

void LDGameInviteMessageViewController::loadView() {
    LDAbstractComposeController::loadView();
    Ref<SysNavigationItem> item = navigationItem();
    item->setTitle(LDLocalizedString("INVITATION_TITLE"));
    item->setRightBarButtonItem(make<LDFocusedBarButtonItem>(LDLocalizedString("BUTTON_TO_SEND_GAME_INVITE"), theme(),
                                                             self<SysResponder>(), &doneAction));
    if (const Ref<SysTextView>& message = messageEntryView())
        message->setText(_defaultMessage);
}

void LDGameInviteMessageViewController::viewWillAppear(bool animated) {
    std::vector<std::string> names;
    names.reserve(_players.size());
    // A player without a display name still adds an empty string, so the names match _players in
    // count and order.
    for (const Ref<LDPlayer>& player : _players)
        names.push_back(player->displayNameWithIdentifiableNameQuoteAlias(true, true).value_or(std::string()));
    // Filled at each appearance and not in loadView, because the friend picker keeps this screen
    // and the players may have changed since it was last shown.
    if (const Ref<LDRecipientSelectionView>& area = recipientSelectionView())
        area->toField()->setAddresses(names);
    LDAbstractComposeController::viewWillAppear(animated);
    makeContentEntryViewActive();
}

void LDGameInviteMessageViewController::viewWillDisappear(bool animated) {
    LDAbstractComposeController::viewWillDisappear(animated);
    makeContentEntryViewInactive();
}

bool LDGameInviteMessageViewController::shouldAutorotateToInterfaceOrientation(SysInterfaceOrientation) const {
    return true;
}

void LDGameInviteMessageViewController::done() {
    Ref<LDGameInviteMessageViewControllerDelegate> delegate = _delegate.lock();
    // Send does nothing once the delegate is gone. While it exists, the locked reference keeps it
    // alive through the call below.
    if (!delegate)
        return;
    const Ref<SysTextView>& view = messageEntryView();
    std::optional<std::string> message;
    // Only a text of length zero becomes none; a single space is still passed on as a message.
    if (view && !view->text().empty())
        message = view->text();
    // The delegate may pop and release this screen; it stays alive until the call returns.
    Ref<LDGameInviteMessageViewController> me = self<LDGameInviteMessageViewController>();
    delegate->gameInviteMessageViewControllerDidFinishWithMessage(me, message);
}

} // namespace ludora
