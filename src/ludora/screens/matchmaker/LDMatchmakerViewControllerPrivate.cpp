// The real-time matchmaker screen's model and lifecycle: its two constructions, the match that a game
// hands in, the view's set-up and appearance, the sign-in and foreground notices, and hosted mode.

#include "ludora/screens/matchmaker/LDMatchmakerViewControllerPrivate.h"

#include "ludora/controls/LDGameDetailHeaderView.h"
#include "ludora/core/LDBundleAdditions.h"
#include "ludora/core/LDErrors.h"
#include "ludora/core/LDLocalization.h"
#include "ludora/core/LDLog.h"
#include "ludora/host/audio/SysAudioPlayer.h"
#include "ludora/host/base/SysFormat.h"
#include "ludora/host/base/SysURL.h"
#include "ludora/host/draw/SysColor.h"
#include "ludora/host/text/SysFont.h"
#include "ludora/host/ui/SysBarButtonItem.h"
#include "ludora/host/ui/SysLabel.h"
#include "ludora/host/ui/SysNavigationController.h"
#include "ludora/host/ui/SysNavigationItem.h"
#include "ludora/look/theme/LDUITheme.h"
#include "ludora/multiplayer/LDInvite.h"
#include "ludora/multiplayer/LDMatch.h"
#include "ludora/multiplayer/LDMatchRequest.h"
#include "ludora/multiplayer/LDMatchmaker.h"
#include "ludora/multiplayer/requests/LDAcceptGameInviteDataRequest.h"
#include "ludora/multiplayer/requests/LDGetInviteSessionTokenDataRequest.h"
#include "ludora/players/LDLocalPlayer.h"
#include "ludora/players/LDPlayer.h"
#include "ludora/screens/matchmaker/LDFriendPickerViewController.h"
#include "ludora/screens/matchmaker/LDInviteStatus.h"
#include "ludora/tables/LDBackgroundView.h"
#include "ludora/tables/LDTableView.h"

#include <algorithm>

namespace ludora {

namespace {

// Slot states are kept on the players as plain 32-bit integers, so each state passes through here
// before it is stored on a player or put in the slot rules.
constexpr std::int32_t statusOf(LDInviteStatus status) {
    return static_cast<std::int32_t>(status);
}

/// A real player of a load's answer: the service stands in the shared placeholder for one it does not know.
bool isRealPlayer(const Ref<LDPlayer>& player) {
    // The order matters: the pointer is tested before it is used, and the identifier must be
    // present before its emptiness can be asked. Callers rely on a true answer to dereference
    // `playerID()` without a further test.
    return player && !player->isUnknownPlayer() && player->playerID() && !player->playerID()->empty();
}

/// The game's own invite sound, else the library's; none when neither is found.
Ref<SysAudioPlayer> inviteSoundPlayer() {
    std::optional<std::filesystem::path> path = _ldPathForInviteSound(SysBundle::mainBundle());
    // The library's bundle is looked up only when the game brings no sound of its own. Either step
    // may leave `path` empty, and the screen then has no audio player.
    if (!path)
        if (Ref<SysBundle> library = LDLudoraBundle())
            path = library->pathForResource("LDInvite", "aif");
    if (!path)
        return nullptr;
    std::optional<SysURL> url = SysURL::fileURLWithPath(*path, false);
    return url ? SysAudioPlayer::playerWithContentsOfURL(*url) : nullptr;
}

} // namespace

// The shared part of both public constructions. The two arguments decide the kind of screen for
// its whole life: `isInviting()` asks whether there is a match request, so the invited
// construction passes a null one. No player is seated here; the delegating constructors do that
// once the members stand.
LDMatchmakerViewControllerPrivate::LDMatchmakerViewControllerPrivate(Ref<LDMatchRequest> request, Ref<LDInvite> invite)
    : LDSlotScreen(std::move(request),
                   LDSlotRules{.sectionHeaderHeight = 10,
                               .emptySlotAlwaysRemovable = true,
                               .unlimitedWithoutRequest = true,
                               .friendsChangeDropsPlayersToInvite = false,
                               .keptOnReset = {statusOf(LDInviteStatus::invited), statusOf(LDInviteStatus::connecting),
                                               statusOf(LDInviteStatus::ready)}})
    , _acceptedInvite(std::move(invite))
    , _audioPlayer(inviteSoundPlayer()) {}

LDMatchmakerViewControllerPrivate::LDMatchmakerViewControllerPrivate(Ref<LDMatchRequest> request)
    : LDMatchmakerViewControllerPrivate(std::move(request), nullptr) {
    startWithLocalPlayer();
}

// Rows are seated in a fixed order, the inviter first and the local player after it. The inviter
// starts as connecting because no link to it exists yet, while the local player is ready at once.
// With a null invitation the local player is the sole row and `_hosted` stays false.
LDMatchmakerViewControllerPrivate::LDMatchmakerViewControllerPrivate(Ref<LDInvite> invite)
    : LDMatchmakerViewControllerPrivate(nullptr, std::move(invite)) {
    if (_acceptedInvite) {
        if (Ref<LDPlayer> inviter = _acceptedInvite->invitingPlayer()) {
            inviter->setInviteStatus(statusOf(LDInviteStatus::connecting));
            _invitedFriends.push_back(inviter);
        }
        // Read from the invitation here because `setHosted` ignores the game's value on a screen
        // that has an accepted invitation.
        _hosted = _acceptedInvite->isHosted();
    }
    Ref<LDLocalPlayer> local = LDLocalPlayer::localPlayer();
    local->setInviteStatus(statusOf(LDInviteStatus::ready));
    _invitedFriends.push_back(local);
}

LDMatchmakerViewControllerPrivate::~LDMatchmakerViewControllerPrivate() {
    // Nothing is armed from here on: the delayed calls go first, and an ending that runs below finds
    // the screen ended.
    _ended = true;
    // Delayed calls and notices are cut off before the search and the invitations are withdrawn,
    // so neither can bring control back into a half-destroyed screen.
    cancelDelayedCalls();
    stopObserving();
    // Only an inviting screen searches: an invited one that shows its inviter's search has none of
    // its own, and must not stop a search that the game runs now.
    if (_velmixMatching && isInviting())
        LDMatchmaker::sharedMatchmaker()->cancel();
    _velmixMatching = false;
    // Passing true also ends the invitation as a whole, since no screen is left to seat an invitee
    // that answers later.
    if (isInviting())
        cancelPendingInvitesAndMarkInviteComplete(true);
    stopWaitingToShowFriendPicker();
    // Nothing is left on screen for a screen that is gone.
    removeAlertAnimated(false);
    // The match may outlive the screen: it must not keep calling a screen that is gone.
    if (_match)
        _match->setInviteDelegate({});
}

// An invited screen answers null, because its player waits for the inviter to start. Callers must
// test the result before they enable or disable the button.
Ref<SysBarButtonItem> LDMatchmakerViewControllerPrivate::playButton() {
    return isInviting() ? LDSlotScreen::playButton() : nullptr;
}

void LDMatchmakerViewControllerPrivate::setHosted(bool hosted) {
    if (!_acceptedInvite)
        _hosted = hosted;
}

// The hosted flag is part of the check, so the same request can be judged differently after
// `setHosted`. An invited screen has no request and answers false.
bool LDMatchmakerViewControllerPrivate::isValidRequest() const {
    return _matchRequest && _matchRequest->isValidForHosted(_hosted);
}

// Returns before the players are known: the match is kept at once and the seating happens in the
// load's completion. A second match is ignored while one is held, and an invited screen takes
// none.
void LDMatchmakerViewControllerPrivate::addPlayersToMatch(const Ref<LDMatch>& match) {
    if (!match || _match || !_matchRequest)
        return;
    std::vector<std::string> identifiers = match->playerIDs();
    std::optional<std::string> localID = LDLocalPlayer::localPlayer()->playerID();
    // The local player already has a row of its own, so its identifier is taken out before the
    // load. If the local player has no identifier, nothing is removed.
    std::erase_if(identifiers, [&](const std::string& identifier) { return localID && identifier == *localID; });
    // Nobody else is in the match, so it is not kept. Since `_match` is still null, a later call
    // can hand in a match again.
    if (identifiers.empty())
        return;
    _match = match;
    // The match's ordinary delegate is cleared and this screen becomes its invite delegate, so the
    // match's invite messages and connection changes come here while the screen is up.
    _match->setDelegate({});
    _match->setInviteDelegate(self<LDMatchmakerViewControllerPrivate>());
    // Set before the load starts and cleared first thing in its completion, so that the loading
    // state ends on success and on failure alike.
    _loadingExistingPlayers = true;
    // The completion holds the screen weakly. The load may finish after the game has let go of the
    // screen, and it must not keep the screen alive until then.
    WeakRef<LDMatchmakerViewControllerPrivate> weak = self<LDMatchmakerViewControllerPrivate>();
    LDPlayer::loadPlayersForIdentifiersWithPiecesWithCompletionHandler(
        identifiers, 6, [weak](const std::optional<std::vector<Ref<LDPlayer>>>& players, const Ref<SysError>& error) {
            Ref<LDMatchmakerViewControllerPrivate> me = weak.lock();
            // A screen that has ended (the player cancelled meanwhile) seats nobody and turns nothing on.
            if (!me || me->_ended)
                return;
            me->_loadingExistingPlayers = false;
            if (Ref<LDTableView> table = me->ldTableView())
                if (auto status = std::dynamic_pointer_cast<LDBackgroundView>(table->backgroundView()))
                    status->setLoading(false);
            if (Ref<SysBarButtonItem> play = me->playButton())
                play->setEnabled(true);
            // The load stands the placeholder in for every player it could not get: then the
            // match's players are not known, whatever the error says.
            bool failed = !players || players->empty() ||
                          std::any_of(players->begin(), players->end(),
                                      [](const Ref<LDPlayer>& player) { return !isRealPlayer(player); });
            // One missing player fails the whole load. With three identifiers and two real players
            // plus one placeholder, nobody is seated and the screen finishes with an error. When
            // the load gave no error of its own, an invalid-player error takes its place.
            if (failed) {
                Ref<SysError> reason = error ? error : userErrorForCodeUnderlyingError(LDErrorCode::InvalidPlayer);
                LDLog(LDLogBitDefault, "addPlayersToMatch", [&](const char*) {
                    return "failed to load players in existing match with error " +
                           (reason ? reason->description() : std::string("(null)"));
                });
                me->reloadTableData();
                me->finishWithError(reason);
                return;
            }
            // Open slots are removed before the match's players are appended, so the players
            // follow the rows already taken and any open slots come after them.
            // `fillEmptySlotsToMinimum` puts back as many as are needed.
            std::erase_if(me->_invitedFriends, [&](const Ref<LDPlayer>& slot) { return me->isEmptySlot(slot); });
            for (const Ref<LDPlayer>& player : *players) {
                player->setInviteStatus(statusOf(LDInviteStatus::ready));
                me->_invitedFriends.push_back(player);
            }
            me->_numberAccepted = static_cast<std::int32_t>(players->size());
            // One place is the local player's. With a maximum of 4 and two loaded players, 4 - 1 -
            // 2 leaves 1 invitation. The sum is done in 64 bits and clamped, so an extreme maximum
            // cannot wrap when it is stored in 32 bits. A match larger than the request gives a
            // negative number.
            me->_numberOfInvitesRemaining = static_cast<std::int32_t>(std::clamp<std::int64_t>(
                static_cast<std::int64_t>(me->_matchRequest->maxPlayers()) - 1 - me->_numberAccepted, INT32_MIN,
                INT32_MAX));
            me->fillEmptySlotsToMinimum();
            // Players who are already in the match must not be offered as friends to invite. The
            // friends may not have been loaded yet, in which case there is nothing to filter here.
            if (me->_friendPlayers)
                std::erase_if(*me->_friendPlayers, [&](const Ref<LDPlayer>& known) {
                    return std::any_of(players->begin(), players->end(), [&](const Ref<LDPlayer>& loaded) {
                        return loaded->playerID() == known->playerID();
                    });
                });
            me->updateAddRemovePlayerButtons();
            me->reloadTableData();
        });
    // Runs alongside the player load rather than after it, and uses the list without the local
    // player.
    loadRanksForPlayerIDs(identifiers);
}

void LDMatchmakerViewControllerPrivate::loadView() {
    LDTableViewController::loadView();
    setUpTableBarAndTitle();
    WeakRef<LDMatchmakerViewControllerPrivate> weakSelf = self<LDMatchmakerViewControllerPrivate>();
    // Both kinds of screen get Cancel. The button's action holds the screen weakly, since the
    // screen owns the navigation item's button and a strong reference would form a cycle.
    navigationItem()->setLeftBarButtonItem(
        make<SysBarButtonItem>(SysBarButtonSystemItem::cancel, [weakSelf](const auto&) {
            if (auto me = weakSelf.lock())
                me->cancelButtonPressed();
        }));
    if (isInviting())
        addPlayButton();
    showRequest();
    applyFormSheet();
    _headerView = make<LDGameDetailHeaderView>();

    _footerLabel = make<SysLabel>(DwRect(0, 0, 0, 64));
    _footerLabel->setOpaque(false);
    _footerLabel->setBackgroundColor(SysColor::clearColor());
    _footerLabel->setFont(SysFont::systemFontOfSize(16));
    _footerLabel->setTextColor(_theme->color(LDThemeColor::darkerInfoTextColor));
    _footerLabel->setShadowColor(_theme->color(LDThemeColor::embossColor));
    _footerLabel->setShadowOffset(DwSize{0, 1});
    _footerLabel->setTextAlignment(SysTextAlignment::center);
    _footerLabel->setNumberOfLines(0);

    if (isInviting()) {
        _footerLabel->setHidden(true);
        // Slot buttons make sense only when the number of players can vary. A request for 2 to 4
        // players gets them; a request for exactly 2 does not.
        if (_matchRequest->maxPlayers() > _matchRequest->minPlayers()) {
            makeSlotButtons();
            updateAddRemovePlayerButtons();
        }
        // `addPlayersToMatch` may have been called before the view existed, so a load still under
        // way has to be shown now.
        showLoadingExistingPlayers();
    } else {
        _footerLabel->setTextColor(_theme->color(LDThemeColor::labelColor));
        _footerLabel->setShadowColor(_theme->color(LDThemeColor::shadowColor));
        Ref<LDPlayer> inviter = _acceptedInvite ? _acceptedInvite->invitingPlayer() : nullptr;
        // A missing inviter or alias is replaced by an empty string, so the format still receives
        // its argument.
        _footerLabel->setText(SysFormat(LDLocalizedString("WAITING_FOR_HOST_FORMAT"),
                                        inviter && inviter->alias() ? *inviter->alias() : std::string()));
    }
    // The present sign-in state is applied before the notices are observed, because a notice
    // reports later changes and not the state at this moment.
    applySignInState();
    observeSignInAndForeground();
}

void LDMatchmakerViewControllerPrivate::viewWillAppear(bool animated) {
    LDTableViewController::viewWillAppear(animated);
    prepareToAppear();
    // The view can appear several times, for instance when a screen that covered it goes away. The
    // flag lets the notices, the push check and the loads be set up on the first appearance only.
    if (!_setupNotifications) {
        observeInvitationNotices();
        if (isInviting()) {
            if (!_hosted)
                SysApplication::showNetworkPromptsIfNecessary(false);
            // Zero means that the push state has not been found out. `authenticatedStatusChanged`
            // sets it back to zero to force a new check after a sign-in.
            if (_pushStatus == 0)
                checkIfPushEnabled();
            if (!_loadingFriends)
                loadFriends();
            queryGroupActivity();
        } else if (_hosted) {
            loadRanks();
        }
        _setupNotifications = true;
    }
}

void LDMatchmakerViewControllerPrivate::viewDidAppear(bool animated) {
    LDTableViewController::viewDidAppear(animated);
    // When this answers true the screen is already finishing, so it must neither accept an
    // invitation nor open the picker.
    if (finishIfUnableToStart())
        return;
    if (_acceptedInvite) {
        // The view may appear again after the acceptance was sent. An invited screen returns in
        // either case, as offering players to invite is the inviter's part.
        if (!_sentAccept)
            acceptInvite();
        return;
    }
    offerPlayersToInvite();
}

void LDMatchmakerViewControllerPrivate::viewDidDisappear(bool animated) {
    LDTableViewController::viewDidDisappear(animated);
    // Being covered by another screen also makes the view disappear. The notices must survive
    // that, because an answer to an invitation can arrive meanwhile.
    if (isLeavingForGood())
        stopObserving();
}

// Called when the screen leaves for good and again from the destructor, so it has to bear repeated
// calls and subscriptions that were never started.
void LDMatchmakerViewControllerPrivate::stopObserving() {
    stopObservingSignInAndForeground();
    _localAcceptedSubscription.cancel();
    _playersToInviteSubscription.cancel();
    _inviteeAcceptedSubscription.cancel();
    _inviteeDeclinedSubscription.cancel();
    _inviterCancelledSubscription.cancel();
}

void LDMatchmakerViewControllerPrivate::authenticatedStatusChanged() {
    Ref<LDLocalPlayer> local = LDLocalPlayer::localPlayer();
    // A sign-out changes nothing here; the work below needs a signed-in player.
    if (!local->isAuthenticated())
        return;
    local->setInviteStatus(statusOf(LDInviteStatus::ready));
    if (isInviting()) {
        _pushStatus = 0;
        checkIfPushEnabled();
        // The places not accounted for are invitations still waiting for an answer. With a maximum
        // of 4, one invitation left and one player accepted, 4 - 1 - 1 - 1 gives 1 pending. The
        // service is asked about the invitation session only when the result is not zero.
        std::int64_t pending =
            static_cast<std::int64_t>(_matchRequest->maxPlayers()) - 1 - _numberOfInvitesRemaining - _numberAccepted;
        if (pending != 0) {
            auto request = make<LDGetInviteSessionTokenDataRequest>();
            WeakRef<LDMatchmakerViewControllerPrivate> weak = self<LDMatchmakerViewControllerPrivate>();
            request->setCompletionBlock([weak](const Ref<LDResponse>& response) {
                Ref<LDMatchmakerViewControllerPrivate> me = weak.lock();
                if (!me || me->_ended || !response)
                    return;
                // Neither a token nor an error: the service holds no invitation of this player any more.
                if (response->result.isNull() && !response->error) {
                    // False withdraws the unanswered invitations without ending the invitation as
                    // a whole, so the screen can go on inviting. The status update follows so that
                    // the joined screens learn of the changed slots.
                    me->cancelPendingInvitesAndMarkInviteComplete(false);
                    me->sendStatusUpdate();
                }
            });
            request->send();
        }
        if (!_loadingFriends)
            loadFriends();
        fillDefaultMessage();
        // During an auto-match Play stays off: a second press would start a second search.
        if (Ref<SysBarButtonItem> play = playButton())
            play->setEnabled(!haveConnectingPlayers() && !_velmixMatching);
    } else if (_acceptedInvite && !_sentAccept) {
        // `acceptInvite` returns without setting `_sentAccept` while the player is signed out.
        // This call takes up the acceptance that was put off.
        acceptInvite();
    }
    reloadTableData();
}

void LDMatchmakerViewControllerPrivate::setHostedPlayerConnected(const std::string& playerID, bool connected) {
    if (!_hosted)
        return;
    std::string identifier = playerID;
    // On an invited screen the game's report about the local player describes its link to the
    // inviter, so the inviter's row is the one to change. If the inviter has no identifier, the
    // local player's own is kept.
    if (_acceptedInvite && identifier == LDLocalPlayer::localPlayer()->playerID()) {
        Ref<LDPlayer> inviter = _acceptedInvite->invitingPlayer();
        if (inviter && inviter->playerID())
            identifier = *inviter->playerID();
    }
    if (Ref<LDPlayer> slot = identifier.empty() ? nullptr : invitedPlayerWithID(identifier)) {
        if (connected)
            playerConnected(slot);
        else
            playerDisconnected(slot);
        return;
    }
    // An unknown identifier adds a row only on an invited screen and only for a connection. A
    // disconnection of somebody without a row has nothing to update, and an inviting screen seats
    // its players by invitation.
    if (!_acceptedInvite || !connected || identifier.empty())
        return;
    WeakRef<LDMatchmakerViewControllerPrivate> weak = self<LDMatchmakerViewControllerPrivate>();
    LDPlayer::loadPlayersForIdentifiersWithCompletionHandler(
        {identifier}, [weak](const std::optional<std::vector<Ref<LDPlayer>>>& players, const Ref<SysError>&) {
            Ref<LDMatchmakerViewControllerPrivate> me = weak.lock();
            if (!me || me->_ended || !players || players->empty())
                return;
            // The placeholder stands for a player that could not be loaded: it takes no slot.
            Ref<LDPlayer> player = players->back();
            // The rows are searched again because the load took time: a second report for the same
            // player may have seated it meanwhile, and it must not get two rows.
            if (!isRealPlayer(player) || me->invitedPlayerWithID(*player->playerID()))
                return;
            player->setInviteStatus(statusOf(LDInviteStatus::connecting));
            me->_invitedFriends.push_back(player);
            // The player is already in the list, so its row is the last index: with three players
            // now listed, row 2 is inserted. Before the view is loaded there is no table to
            // animate, and the list alone is enough.
            if (Ref<SysTableView> table = me->tableView(); table && me->isViewLoaded())
                table->insertRowsAtIndexPathsWithRowAnimation(
                    {SysIndexPath::forRowInSection(me->_invitedFriends.size() - 1, slotSection)},
                    SysTableViewRowAnimation::fade);
            me->playerConnected(player);
            me->loadRanks();
        });
}

// The hosted counterpart of the acceptance in `acceptInvite`, which marks it as sent before
// calling here. It makes no match and sends no connection data, because the game connects the
// players itself.
void LDMatchmakerViewControllerPrivate::acceptHostedInvite() {
    if (!_acceptedInvite)
        return;
    auto request = make<LDAcceptGameInviteDataRequest>();
    // The dictionary and its version entry are both optional; without them the request keeps its
    // own default. The cast keeps the low 8 bits, so 258 would become 2.
    if (const std::optional<SysDictionary>& dictionary = _acceptedInvite->inviteDictionary())
        if (auto version = dictionary->find("invite-version"); version != dictionary->end())
            request->inviteVersion = static_cast<std::uint8_t>(version->second.int64Value());
    request->invite = _acceptedInvite;
    WeakRef<LDMatchmakerViewControllerPrivate> weak = self<LDMatchmakerViewControllerPrivate>();
    request->setCompletionBlock([weak](const Ref<LDResponse>& response) {
        // The local player's accepted invitation is cleared whatever became of the screen.
        Ref<LDLocalPlayer> local = LDLocalPlayer::localPlayer();
        Ref<LDMatchmakerViewControllerPrivate> me = weak.lock();
        if (!me || me->_ended) {
            local->setAcceptedInvite(nullptr);
            return;
        }
        // A missing response counts as a failure with the unknown error, so it cannot pass for an
        // acceptance.
        Ref<SysError> error = response ? response->error : userErrorForCodeUnderlyingError(LDErrorCode::Unknown);
        if (error) {
            me->failedToAcceptInviteWithError(error);
            return;
        }
        // The inviter may have withdrawn while the request was on its way. Then the screen is
        // cancelled at once; otherwise it starts to listen for a later withdrawal.
        if (me->_acceptedInvite->isCancelled())
            me->cancel();
        else
            me->observeInviterCancelled();
        local->setAcceptedInvite(nullptr);
    });
    request->send();
}

// Shared by the hosted and the match path. The screen stays up with the inviter's row marked as
// failed, and the local player's accepted invitation is cleared. The error may be null, which the
// log line allows for.
void LDMatchmakerViewControllerPrivate::failedToAcceptInviteWithError(const Ref<SysError>& error) {
    LDLog(LDLogBitMatch, "failedToAcceptInviteWithError",
          [&](const char*) { return "error = " + (error ? error->description() : std::string("(null)")); });
    if (_acceptedInvite)
        if (Ref<LDPlayer> inviter = _acceptedInvite->invitingPlayer()) {
            inviter->setInviteStatus(statusOf(LDInviteStatus::failed));
            updateCellForPlayer(inviter);
        }
    LDLocalPlayer::localPlayer()->setAcceptedInvite(nullptr);
}

} // namespace ludora
