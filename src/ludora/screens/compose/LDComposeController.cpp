#include "ludora/screens/compose/LDComposeController.h"

#include "ludora/controls/LDButton.h"
#include "ludora/controls/LDFocusedBarButtonItem.h"
#include "ludora/controls/LDNavigationBarAdditions.h"
#include "ludora/core/LDErrors.h"
#include "ludora/core/LDLocalization.h"
#include "ludora/core/LDLog.h"
#include "ludora/core/LDPreferences.h"
#include "ludora/core/daemon/LDGetStoreBagValuesRequest.h"
#include "ludora/core/records/LDStoreBagResponse.h"
#include "ludora/host/base/SysString.h"
#include "ludora/host/contacts/SysContactPerson.h"
#include "ludora/host/device/SysScreen.h"
#include "ludora/host/ui/SysBarButtonItem.h"
#include "ludora/host/ui/SysKeyboard.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/host/ui/SysNavigationBar.h"
#include "ludora/host/ui/SysNavigationController.h"
#include "ludora/host/ui/SysNavigationItem.h"
#include "ludora/host/ui/SysTextView.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/players/LDLocalPlayer.h"
#include "ludora/players/requests/LDGetFindFriendsMetadataRequest.h"
#include "ludora/players/requests/LDSendFriendRequestDataRequest.h"
#include "ludora/screens/account/LDAccountViewController.h"
#include "ludora/screens/account/LDImportFriendsViewController.h"
#include "ludora/screens/account/LDSignInAlerts.h"
#include "ludora/screens/compose/LDComposePlayerRecipient.h"
#include "ludora/screens/compose/LDComposeRecipientView.h"
#include "ludora/screens/compose/LDRecipientSelectionView.h"
#include "ludora/screens/compose/LDServerAddFriendsView.h"
#include "ludora/tables/LDBackgroundView.h"
#include "ludora/tables/LDFormSheetAdditions.h"
#include "ludora/tables/LDSectionHeader.h"

#include <algorithm>

namespace ludora {

namespace {

const SysAction<> kSendAction{"send:"};
const SysAction<> kCancelAction{"cancelButtonClicked:"};
const SysAction<> kImportAction{"serverAddFriendsButtonWasTouched"};

/// The alert whose second button opens the account page.
constexpr int kVerifiedAddressAlertTag = 5050;

/// The status of one per-recipient answer; an absent status reads as success.
std::int64_t statusOf(const SysValue& entry) {
    const SysValue* status = entry[LDErrorCodeKey];
    return status ? status->int64Value() : 0;
}

const SysArray* resultsUnder(const SysValue& results, const char* key) {
    const SysValue* list = results[key];
    return list ? list->array() : nullptr;
}

} // namespace

LDComposeController::LDComposeController() = default;

void LDComposeController::didConstruct() {
    LDAbstractComposeController::didConstruct();
    handleAction(kSendAction, std::function<void()>([this] { send(); }));
    handleAction(kCancelAction, std::function<void()>([this] { cancelButtonClicked(); }));
    handleAction(kImportAction, std::function<void()>([this] { serverAddFriendsButtonWasTouched(); }));
}

void LDComposeController::setDefaultMessage(const std::optional<std::string>& message) {
    _messageWasSetExternally = true;
    _defaultMessage = message;
    if (messageEntryView())
        setMessageText(message.value_or(""));
}

void LDComposeController::setDefaultMessageWithRealName() {
    Ref<LDLocalPlayer> player = LDLocalPlayer::localPlayer();
    const std::string first = player->firstName().value_or("");
    const std::string last = player->lastName().value_or("");
    if (!first.empty() && !last.empty())
        setMessageText(
            SysFormat(LDLocalizedString("FRIEND_INVITATION_TEXT_FIRSTNAME_1_LASTNAME_2_FORMAT"), first, last));
    else if (!first.empty() || !last.empty())
        setMessageText(SysFormat(LDLocalizedString("FRIEND_INVITATION_TEXT_FIRST_OR_LAST_NAME_FORMAT"),
                                 first.empty() ? last : first));
}

void LDComposeController::addPlayerRecipients(const std::vector<Ref<LDPlayer>>& players) {
    std::vector<Ref<LDComposeRecipient>> recipients;
    for (const auto& player : players)
        if (player)
            recipients.push_back(LDComposePlayerRecipient::recipientWithPlayer(player));
    addRecipients(recipients);
}

void LDComposeController::loadView() {
    LDAbstractComposeController::loadView();
    if (!SysScreen::isPad())
        return;
    Ref<SysNavigationController> navigation = navigationController();
    const DwEdgeInsets insets = navigation ? _ldAddFormSheetFrameImages(navigation) : DwEdgeInsets{};
    if (Ref<LDBackgroundView> background = ldBackgroundView()) {
        background->setContentInsets(insets);
        background->setBackgroundInsets({0, 0, insets.bottom, 0});
    }
}

void LDComposeController::viewWillAppear(bool animated) {
    _dismissed = false;
    if (_alreadySetUp) {
        LDAbstractComposeController::viewWillAppear(animated);
        return;
    }
    Ref<LDLocalPlayer> player = LDLocalPlayer::localPlayer();
    const bool underage = player->isUnderage();
    if (!accessoryView())
        setMightHaveAccessoryView(!underage && !LDPreferences::sharedPreferences()->isAddingFriendsRestricted());
    if (const Ref<LDRecipientSelectionView>& area = recipientSelectionView()) {
        area->toField()->setEditable(true);
        area->reset();
    }
    setupForNewRecipient();
    setMessageText(_messageWasSetExternally ? _defaultMessage.value_or("")
                                            : LDLocalizedString("DEFAULT_FRIEND_INVITATION_TEXT"));
    if (messageEntryView())
        messageEntryView()->setEditable(!underage);
    if (Ref<SysNavigationController> navigation = navigationController())
        if (navigation->navigationBar())
            _ldApplyThemeNavbarStyle(*navigation->navigationBar(), theme(), int(LDNavbarStyle::formSheet));
    LDAbstractComposeController::viewWillAppear(animated);
    _alreadySetUp = true;
    if (!underage)
        startSetUpLoads();
}

void LDComposeController::startSetUpLoads() {
    setComposeFieldsHidden(true);
    if (Ref<LDBackgroundView> background = ldBackgroundView())
        background->setLoading(true);
    _pendingLoads = 0;
    Ref<LDComposeController> screen = me(); // each answer holds the screen until it has run
    if (mightHaveAccessoryView()) {
        ++_pendingLoads;
        auto metadata = make<LDGetFindFriendsMetadataRequest>();
        metadata->setCompletionBlock([screen, metadata](const Ref<LDResponse>& answer) {
            if (answer && answer->error)
                LD_LOG(LDLogBitDefault, "%@", answer->error);
            if (!metadata->friendFinderVisible) {
                screen->setAccessoryView(nullptr);
                if (screen->recipients() && !screen->recipients()->empty())
                    screen->makeContentEntryViewActive();
                else
                    screen->makeRecipientEntryViewActive();
            } else {
                auto panel = make<LDServerAddFriendsView>(screen->theme());
                panel->friendImportButton()->addTargetActionForControlEvents(screen, kImportAction,
                                                                             SysControlEventTouchUpInside);
                panel->friendImportButton()->setTitleForState(metadata->buttonTitle, SysControlStateNormal);
                panel->friendImportHelpLabel()->setText(metadata->buttonUsageHelp);
                panel->friendImportSectionHeader()->setPrimaryText(metadata->sectionTitle);
                panel->setNeedsLayout();
                panel->setAlpha(1);
                screen->setAccessoryView(panel);
            }
            screen->loadAnswered();
        });
        ++_pendingLoads;
        auto bag = make<LDGetStoreBagValuesRequest>();
        bag->keys = SysArray{SysValue(std::string(LDImportFriendsKey))};
        bag->setCompletionBlock([screen](const Ref<LDResponse>& answer) {
            if (answer && answer->error)
                LD_LOG(LDLogBitDefault, "%@", answer->error);
            if (auto values = std::dynamic_pointer_cast<LDStoreBagResponse>(answer))
                if (const SysDictionary* result = values->result.dictionary()) {
                    auto found = result->find(LDImportFriendsKey);
                    if (found != result->end() && found->second.string())
                        screen->_serverAddFriendsURL =
                            SysURL::parse(SysStringByAddingPercentEscapes(*found->second.string()));
                }
            screen->loadAnswered();
        });
        metadata->send();
        bag->send();
    }
    if (!_messageWasSetExternally) {
        ++_pendingLoads;
        LDLocalPlayer::localPlayer()->loadProfilePiecesWithCompletionHandler(6, [screen](const Ref<SysError>&) {
            if (!screen->_messageWasSetExternally)
                screen->setDefaultMessageWithRealName();
            screen->loadAnswered();
        });
    }
    if (_pendingLoads == 0) {
        ++_pendingLoads;
        loadAnswered();
    }
}

void LDComposeController::loadAnswered() {
    if (--_pendingLoads != 0)
        return;
    if (Ref<LDBackgroundView> background = ldBackgroundView())
        background->setLoading(false);
    Ref<LDComposeController> screen = me();
    SysView::animateWithDurationAnimationsCompletion(0.2, [screen] { screen->setComposeFieldsHidden(false); });
}

void LDComposeController::viewDidAppear(bool animated) {
    LDAbstractComposeController::viewDidAppear(animated);
    if (auto delegate = composeDelegate().lock())
        delegate->composeControllerAppeared(me());
}

void LDComposeController::serverAddFriendsButtonWasTouched() {
    auto page = make<LDImportFriendsViewController>();
    if (SysScreen::isPad()) {
        page->setAddedSheetFrame(true);
        if (Ref<LDBackgroundView> background = ldBackgroundView())
            page->setBackgroundInsets(background->contentInsets());
    }
    // Its end is the composer's Cancel, so that the game hears that the composer closed.
    WeakRef<LDComposeController> weak = me();
    page->setCompletionHandler([weak] {
        if (Ref<LDComposeController> screen = weak.lock())
            screen->cancelButtonClicked();
    });
    if (Ref<SysNavigationController> navigation = navigationController())
        navigation->pushViewControllerAnimated(page, true);
}

void LDComposeController::cancelButtonClicked() {
    Ref<LDComposeController> screen = me();
    if (auto delegate = composeDelegate().lock())
        delegate->composeControllerCancelled(screen);
}

void LDComposeController::send() {
    if (sending())
        return;
    setSending(true);
    SysKeyboard::automaticKeyboard()->acceptAutocorrection();
    _sentEmails.clear();
    _sentAliases.clear();
    _sentPlayers.clear();
    _sentAliasTexts.clear();
    std::vector<std::string> emails, playerIDs;
    const std::string message = messageEntryView() ? messageEntryView()->text() : std::string();

    if (isNewRecipient()) {
        const Ref<LDRecipientSelectionView>& area = recipientSelectionView();
        Ref<LDComposeRecipientView> field = area ? area->toField() : nullptr;
        // Text still being typed is a recipient too, whatever is in the field already.
        if (field && field->isEditing() && area->hasText())
            area->composeRecipientViewDidFinishEnteringRecipient(field);
        if (!area || area->recipients().empty()) {
            setSending(false);
            return;
        }
        if (_recipients)
            _recipients->clear();
        for (const auto& recipient : area->recipients()) {
            auto player = std::dynamic_pointer_cast<LDComposePlayerRecipient>(recipient);
            if (player && player->player()) {
                playerIDs.push_back(player->player()->playerID().value_or(""));
                _sentPlayers.push_back(recipient);
            } else if (!recipient->record()) {
                const std::string address = recipient->address();
                if (address.find('@') != std::string::npos) {
                    emails.push_back(address);
                    _sentEmails.push_back(recipient);
                } else {
                    _sentAliasTexts.push_back(address);
                    _sentAliases.push_back(recipient);
                }
            } else if (recipient->property() == SysContactProperty::email) {
                if (const auto& values = recipient->record()->valuesForProperty(SysContactProperty::email))
                    if (const SysContactValue* value = values->entryWithIdentifier(recipient->identifier())) {
                        emails.push_back(value->value);
                        _sentEmails.push_back(recipient);
                    }
            } else {
                LD_LOG(LDLogBitError, "unknown contact property type encountered: %d for %@ (%@)",
                       int(recipient->property()), recipient->address(), recipient);
            }
        }
    }
    SysKeyboard::automaticKeyboard()->removeAutocorrection();
    updateNavigationButtons();
    _successCount = 0;
    _failCount = 0;
    _alertShown = false;
    if (_sentAliasTexts.empty() && playerIDs.empty() && emails.empty()) {
        setSending(false);
        updateNavigationButtons();
        return;
    }
    Ref<LDComposeController> screen = me(); // the answer may come after the player cancelled
    LDLocalPlayer::localPlayer()->sendFriendRequestToAliasesPlayersEmailAddressesRidBlock(
        message, _sentAliasTexts, playerIDs, emails, rid(),
        [screen](const SysValue& results, const Ref<SysError>& error) { screen->sendAnswered(results, error); });
}

void LDComposeController::endSend() {
    setSending(false);
    updateNavigationButtons();
}

void LDComposeController::sendAnswered(const SysValue& results, const Ref<SysError>& error) {
    LD_LOG(LDLogBitError, "error from friend request:%@", error);
    if (error && error->domain() == SysURLErrorDomain && error->code() == SysURLErrorNotConnectedToInternet) {
        showAlertForError(error);
        endSend();
        return;
    }
    if (error && error->domain() == LDErrorDomain && error->code() == int(LDErrorCode::NotAuthenticated)) {
        Ref<LDComposeController> screen = me();
        LDLocalPlayer::localPlayer()->authenticateCurrentAccountWithCompletionHandler(
            [screen](const Ref<SysError>& signInError) {
                // Only a sign-in that ended well sends again: a cancelled one leaves the old flag set.
                if (!signInError && LDLocalPlayer::localPlayer()->isAuthenticated()) {
                    screen->setSending(false);
                    screen->send();
                    return;
                }
                screen->showAlertForError(signInError ? signInError
                                                      : userErrorForCodeUnderlyingError(LDErrorCode::NotAuthenticated));
                screen->endSend();
            });
        return;
    }
    if (!_playerFriendRequestsSent)
        _playerFriendRequestsSent.emplace();
    std::vector<Ref<LDComposeRecipient>> failures;
    // Answers are index-aligned with what was sent; any beyond that name nobody and are ignored.
    auto read = [&](const char* key, const std::vector<Ref<LDComposeRecipient>>& sent, auto&& succeeded) {
        const SysArray* list = resultsUnder(results, key);
        if (!list)
            return;
        for (std::size_t i = 0; i < list->size() && i < sent.size(); ++i) {
            if (statusOf((*list)[i]) == 0) {
                ++_successCount;
                succeeded(i);
            } else {
                ++_failCount;
                failures.push_back(sent[i]);
            }
        }
    };
    read(LDFriendRequestEmailAddressResults, _sentEmails, [](std::size_t) {});
    read(LDFriendRequestAliasResults, _sentAliases, [&](std::size_t i) {
        if (_sentAliases[i]->address() != _sentAliasTexts[i])
            LD_LOG(LDLogBitError, "warning inconsistency detected: alias sent %@ does not match alias returned %@",
                   _sentAliasTexts[i], _sentAliases[i]->address());
    });
    read(LDFriendRequestPlayerIDResults, _sentPlayers, [&](std::size_t i) {
        auto recipient = std::dynamic_pointer_cast<LDComposePlayerRecipient>(_sentPlayers[i]);
        if (!recipient || !recipient->player())
            return;
        auto& sentTo = *_playerFriendRequestsSent;
        if (std::find(sentTo.begin(), sentTo.end(), recipient->player()) == sentTo.end())
            sentTo.push_back(recipient->player());
    });

    if (failures.empty() && error) {
        // A whole-request failure without per-recipient answers is no success.
        showAlertForError(error);
        endSend();
        return;
    }
    if (failures.empty()) {
        Ref<LDComposeController> screen = me(); // the owner may let go of the screen while it closes
        dismiss();
    } else {
        LD_LOG(LDLogBitError, "error = %@", error);
        Ref<SysError> underlying = error ? error->underlyingError() : nullptr;
        if (underlying && underlying->domain() == LDServerErrorDomain && underlying->code() == 5050) {
            if (!LDLocalPlayer::localPlayer()->isUnderage())
                showAlert("FRIEND_REQUEST_NOT_SENT", "NO_VERIFIED_RETURN_EMAIL_ADDRESS_ALERT_MESSAGE",
                          {"VIEW_ACCOUNT_BUTTON"}, kVerifiedAddressAlertTag);
            else
                showAlert("FRIEND_REQUEST_NOT_SENT",
                          failures.size() == 1
                              ? "NO_VERIFIED_RETURN_EMAIL_ADDRESS_ALERT_MESSAGE_UNDERAGE_VARIANT_SINGULAR"
                              : "EMAILS_UNKNOWN",
                          {}, 0);
        } else {
            showAlertForFailures(failures, _successCount == 0);
        }
        std::vector<std::string> addresses;
        for (const auto& failed : failures) {
            const std::string address = failed->address();
            if (!address.empty()) // a player the service did not know has no address
                addresses.push_back(address);
        }
        if (const Ref<LDRecipientSelectionView>& area = recipientSelectionView())
            area->toField()->setAddresses(addresses);
    }
    LD_LOG(LDLogBitError, "%d/%d friend requests sent; failures: %@", _successCount, _successCount + _failCount,
           SysDescribe(SysArray(failures.begin(), failures.end())));
    endSend();
}

void LDComposeController::dismiss() {
    if (_recipients)
        _recipients->clear();
    SysArray players;
    if (_playerFriendRequestsSent)
        for (const auto& player : *_playerFriendRequestsSent)
            players.emplace_back(player);
    SysNotificationCenter::defaultCenter().post(LDSentFriendRequestNotificationName, nullptr,
                                                SysDictionary{{LDSentFriendRequestPlayerListKey, players}});
    _dismissed = true;
    if (auto delegate = composeDelegate().lock())
        delegate->composeControllerSendStarted(me());
}

void LDComposeController::showAlert(const std::string& title, const std::string& message,
                                    const std::vector<std::string>& others, int tag) {
    std::vector<std::string> localized;
    for (const auto& other : others)
        localized.push_back(LDLocalizedString(other));
    auto alert = make<SysAlertView>(LDLocalizedString(title), LDLocalizedString(message),
                                    std::static_pointer_cast<SysAlertViewDelegate>(me()),
                                    LDLocalizedString("OK_BUTTON"), localized);
    alert->setTag(tag);
    _alertShown = true;
    _shownAlert = alert;
    alert->show();
}

void LDComposeController::showAlertForFailures(const std::vector<Ref<LDComposeRecipient>>& failures, bool allFailed) {
    if (failures.size() == 1)
        showAlert("UNABLE_TO_SEND_FRIEND_REQUEST", "PLEASE_VERIFY_NAME_TRY_AGAIN", {}, 0);
    else
        showAlert("UNABLE_TO_SEND_FRIEND_REQUESTS",
                  allFailed ? "PLEASE_VERIFY_NAMES_TRY_AGAIN" : "PLEASE_VERIFY_REMAINING_NAMES_TRY_AGAIN", {}, 0);
}

void LDComposeController::showAlertForError(const Ref<SysError>& error) {
    if (error && error->domain() == SysURLErrorDomain && error->code() == SysURLErrorNotConnectedToInternet) {
        showAlert("NO_NETWORK_ALERT_TITLE", "NO_NETWORK_ALERT_MESSAGE", {}, 0);
        return;
    }
    LD_LOG(LDLogBitError, "error = %@", error);
    showAlert("FRIEND_REQUEST_FAILED", "UNABLE_TO_SEND_FRIEND_REQUEST_MESSAGE", {}, 0);
}

void LDComposeController::alertViewDidDismissWithButtonIndex(const Ref<SysAlertView>& alert, int buttonIndex) {
    if (buttonIndex == 1 && alert && alert->tag() == kVerifiedAddressAlertTag)
        showAccountPage();
}

void LDComposeController::showAccountPage() {
    Ref<LDComposeController> screen = me();
    LDSignInAlerts::shared()->accountViewControllerForModeCompletionHandler(
        LDAccountScreenMode::edit, [screen](const Ref<LDAccountViewController>& page, const Ref<SysError>& error) {
            if (error || !page) {
                LD_LOG(LDLogBitError, "error fetching account page URL: %@", error);
                screen->showAlert("UNABLE_TO_CONNECT_TO_SERVER", "CANNOT_CONNECT_TO_SERVER_FOR_REASONS_UNKNOWN", {}, 0);
                return;
            }
            auto navigation = make<SysNavigationController>(page);
            if (SysScreen::isPad()) {
                navigation->setModalPresentationStyle(SysModalPresentationStyle::formSheet);
                navigation->setFormSheetSize(screen->theme()->formSheetSize());
            }
            screen->presentViewControllerAnimatedCompletion(navigation, true, nullptr);
        });
}

void LDComposeController::updateTitle() {
    navigationItem()->setBackBarButtonItem(
        make<SysBarButtonItem>(LDLocalizedString("FRIEND_REQUEST"), SysBarButtonItemStyle::plain, nullptr));
}

void LDComposeController::updateNavigationButtons() {
    Ref<SysNavigationItem> item = navigationItem();
    auto cancel = make<SysBarButtonItem>(SysBarButtonSystemItem::cancel, nullptr);
    cancel->setTarget(me());
    cancel->setTargetAction(&kCancelAction);
    item->setLeftBarButtonItem(cancel);
    auto sendItem = make<LDFocusedBarButtonItem>(LDLocalizedString("SEND_BUTTON"), theme(), me(), &kSendAction);
    item->setRightBarButtonItem(sendItem);
    updateEnablednessOfSendButton();
}

void LDComposeController::updateEnablednessOfSendButton() {
    // While a request is out, Send stays off whatever the field holds.
    LDAbstractComposeController::updateEnablednessOfSendButton();
    if (sending())
        if (Ref<SysBarButtonItem> sendItem = navigationItem()->rightBarButtonItem())
            sendItem->setEnabled(false);
}

} // namespace ludora
