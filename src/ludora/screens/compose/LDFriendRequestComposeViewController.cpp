/*
 * Wraps a compose screen in a navigation controller and connects it to a game: a message and
 * recipients go in, and a finished or cancelled answer comes out. didConstruct makes the inner
 * screen and sets this object as its delegate, so it has to run before messages or recipients are
 * passed on. Recipients given by player identifier or by address first go through
 * prepareForNewRecipients, which keeps their common count. Cancelling, sending and dismissing the
 * restriction alert meet in closeAndTell, which closes the composer and then tells the game.
 */
#include "ludora/screens/compose/LDFriendRequestComposeViewController.h"

#include "ludora/core/LDLocalization.h"
#include "ludora/core/LDLog.h"
#include "ludora/core/LDPreferences.h"
#include "ludora/host/base/SysException.h"
#include "ludora/host/device/SysDeviceFacts.h"
#include "ludora/host/device/SysScreen.h"
#include "ludora/host/ui/SysNavigationItem.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/players/LDExceptions.h"
#include "ludora/players/LDPlayer.h"
#include "ludora/screens/compose/LDComposePlayerRecipient.h"
#include "ludora/screens/compose/LDRecipientGenerator.h"
#include "ludora/tables/LDFormSheetAdditions.h"

namespace ludora {

namespace {

/// Games built against this host version or later must present the composer modally.
constexpr int presentationCheckedFromVersion = 9;

} // namespace

LDFriendRequestComposeViewController::LDFriendRequestComposeViewController() = default;

// The inner screen is made here and not in the constructor, so _composeController is null until
// this has run. On a pad the form sheet's style and size are set here too, ahead of any
// presentation.
void LDFriendRequestComposeViewController::didConstruct() {
    SysNavigationController::didConstruct();
    if (SysScreen::isPad()) {
        setModalPresentationStyle(SysModalPresentationStyle::formSheet);
        setFormSheetSize(LDUITheme::sharedTheme()->formSheetSize());
        setModalPresentationDisallowsMixedOrientations(true);
    }
    _composeController = make<LDComposeController>();
    _composeController->setTheme(LDUITheme::sharedTheme());
    _composeController->setComposeDelegate(std::static_pointer_cast<LDComposeControllerDelegate>(me()));
}

std::optional<std::int64_t> LDFriendRequestComposeViewController::rid() const {
    return _composeController ? _composeController->rid() : std::nullopt;
}

// The compose screen holds the value and there is no copy here: without a screen, setting does
// nothing and rid answers none.
void LDFriendRequestComposeViewController::setRid(std::optional<std::int64_t> rid) {
    if (_composeController)
        _composeController->setRid(rid);
}

void LDFriendRequestComposeViewController::viewDidLoad() {
    SysNavigationController::viewDidLoad();
    // Pushes whichever controller the field holds at this moment, so one given to
    // setComposeController before the view loads is the one shown. It becomes the first screen,
    // hence no animation.
    pushViewControllerAnimated(_composeController, false);
    _composeController->navigationItem()->setTitle(LDLocalizedString("FRIEND_REQUEST"));
}

void LDFriendRequestComposeViewController::viewWillAppear(bool animated) {
    SysNavigationController::viewWillAppear(animated);
    // Paired with the restore in viewWillDisappear; both run at every appearance and
    // disappearance, so the two calls must stay matched.
    _ldSaveStatusBarStyle(self<SysNavigationController>(), animated);
    // Only the first time: coming back from the contact picker or the account page keeps what the
    // player wrote.
    if (!std::exchange(_appearedOnce, true) && _message)
        _composeController->setDefaultMessage(_message);
    // The composer itself must be what its presenter presents. Without a presenter, or when the
    // presenter shows some other controller that contains this one, the pointers differ and the
    // check raises. A game linked against host version 8 is let through, one linked against 9 is
    // not.
    Ref<SysViewController> presenter = presentingViewController();
    Ref<SysViewController> presented = presenter ? presenter->presentedViewController() : nullptr;
    if (presented.get() != this && SysDeviceFacts::current().isLinkedOnOrAfter(presentationCheckedFromVersion))
        throw SysException(LDInvalidPresentationException,
                           "LDFriendRequestComposeViewController must be presented modally.");
}

void LDFriendRequestComposeViewController::viewDidAppear(bool animated) {
    SysNavigationController::viewDidAppear(animated);
    if (!LDPreferences::sharedPreferences()->isAddingFriendsRestricted())
        return;
    // The restriction is handled after the screen has appeared: the fields are hidden and an alert
    // with a cancel button is put over them. Its dismissal comes back to
    // alertViewWillDismissWithButtonIndex, which closes the composer.
    _composeController->setComposeFieldsHidden(true);
    auto alert = make<SysAlertView>(
        LDLocalizedString("ADD_FRIENDS_RESTRICTED_TITLE"), LDLocalizedString("ADD_FRIENDS_RESTRICTED_TEXT"),
        std::static_pointer_cast<SysAlertViewDelegate>(me()), LDLocalizedString("CANCEL_BUTTON"));
    alert->show();
}

void LDFriendRequestComposeViewController::alertViewWillDismissWithButtonIndex(const Ref<SysAlertView>&, int) {
    // Whatever the button index, dismissal counts as a cancellation. Null is accepted because
    // composeControllerCancelled does not read its argument.
    composeControllerCancelled(nullptr);
}

void LDFriendRequestComposeViewController::viewWillDisappear(bool animated) {
    SysNavigationController::viewWillDisappear(animated);
    _ldRestoreStatusBarStyle(self<SysNavigationController>(), animated);
}

bool LDFriendRequestComposeViewController::shouldAutorotateToInterfaceOrientation(SysInterfaceOrientation) const {
    return true;
}

// The text goes to the compose screen at once and is also kept, because viewWillAppear passes it
// on again at the first appearance.
void LDFriendRequestComposeViewController::setMessage(const std::optional<std::string>& message) {
    if (message == _message)
        return;
    _message = message;
    if (_message)
        _composeController->setDefaultMessage(_message);
}

// Checks and reserves in one step, and must run before recipients are made. With 2 already
// counted, 1 more gives 3 and passes; 2 more would give 4, so it raises and the count stays 2.
void LDFriendRequestComposeViewController::prepareForNewRecipients(std::size_t count) {
    if (count + _recipientCount > maxNumberOfRecipients()) {
        const std::string reason = SysFormat("can't add more than %d recipients", int(maxNumberOfRecipients()));
        throw SysException("Ludora Exception",
                           SysFormat("%@\n[%s (%s:%d)]", reason,
                                     "LDFriendRequestComposeViewController::prepareForNewRecipients:",
                                     "LDFriendRequestComposeViewController", __LINE__));
    }
    _recipientCount += static_cast<std::uint32_t>(count);
}

void LDFriendRequestComposeViewController::addRecipientsWithPlayerIDs(
    const std::optional<std::vector<std::string>>& playerIDs) {
    // The places are taken before the load begins, so a second call made while players are still
    // loading already sees them as used. A missing list counts as zero.
    prepareForNewRecipients(playerIDs ? playerIDs->size() : 0);
    if (!playerIDs)
        return;
    // The handler captures the compose screen and not this object, so the screen stays alive until
    // the load answers even if the composer has been closed by then.
    Ref<LDComposeController> screen = _composeController;
    LDPlayer::loadPlayersForIdentifiersWithCompletionHandler(
        *playerIDs, [screen](const std::optional<std::vector<Ref<LDPlayer>>>& players, const Ref<SysError>& error) {
            if (error) {
                LD_LOG(LDLogBitError, "%s player load error: %@", "addRecipientsWithPlayerIDs:", error);
                return;
            }
            // A missing player is logged and skipped, and the others are still added in the order
            // they were delivered.
            std::vector<Ref<LDComposeRecipient>> recipients;
            if (players)
                for (const auto& player : *players) {
                    Ref<LDComposeRecipient> recipient =
                        player ? LDComposePlayerRecipient::recipientWithPlayer(player) : nullptr;
                    if (recipient)
                        recipients.push_back(recipient);
                    else
                        LD_LOG(LDLogBitError, "%@: nil player recipient", player);
                }
            screen->addRecipients(recipients);
        });
}

// E-mail addresses and aliases share this path; the generator decides from the text itself what
// each becomes. Unlike the player path, the recipients are on the compose screen when this
// returns. An entry that yields no recipient is logged and skipped but keeps its counted place.
void LDFriendRequestComposeViewController::addRecipientsNonPlayerIDCommon(
    const std::optional<std::vector<std::string>>& addresses) {
    prepareForNewRecipients(addresses ? addresses->size() : 0);
    if (!addresses)
        return;
    std::vector<Ref<LDComposeRecipient>> recipients;
    for (const auto& address : *addresses) {
        if (Ref<LDComposeRecipient> recipient =
                _composeController->_recipientGenerator()->recipientWithAddress(address))
            recipients.push_back(recipient);
        else
            LD_LOG(LDLogBitError, "%@: nil recipient generated", address);
    }
    if (!recipients.empty())
        _composeController->addRecipients(recipients);
}

void LDFriendRequestComposeViewController::sendFinishedMessageToDelegateCancelled(bool cancelled) {
    Ref<LDFriendRequestComposeViewControllerDelegate> delegate = composeViewDelegate();
    if (!delegate)
        return;
    // A true answer ends the matter. A false one falls through, so a game that does not handle
    // cancellation still hears that the composer is done.
    if (cancelled && delegate->friendRequestComposeViewControllerWasCancelled(me()))
        return;
    delegate->friendRequestComposeViewControllerDidFinish(me());
}

void LDFriendRequestComposeViewController::closeAndTell(bool cancelled) {
    Ref<LDFriendRequestComposeViewController> composer = me(); // the game may let go of it when told
    // No completion handler is passed, so the game is told without waiting for the dismissal to
    // end.
    dismissViewControllerAnimatedCompletion(true, nullptr);
    sendFinishedMessageToDelegateCancelled(cancelled);
}

void LDFriendRequestComposeViewController::composeControllerCancelled(const Ref<LDAbstractComposeController>&) {
    closeAndTell(true);
}

void LDFriendRequestComposeViewController::composeControllerSendStarted(const Ref<LDAbstractComposeController>&) {
    // False skips the cancellation question, so the game is told directly that the composer
    // finished.
    closeAndTell(false);
}

} // namespace ludora
