// The real-time matchmaker's invitations: the friend picker's choice turned into invited slots and one
// request to the service, the devices that got it, the invitees' answers as arenad reports them, the
// alert that stands in for the picker while push notices are off, the withdrawal of what is still unanswered, and the
// invite sound.

#include "ludora/screens/matchmaker/LDMatchmakerViewControllerPrivate.h"

#include "ludora/core/LDErrors.h"
#include "ludora/core/LDLocalization.h"
#include "ludora/core/LDLog.h"
#include "ludora/core/LDPreferences.h"
#include "ludora/host/audio/SysAudioPlayer.h"
#include "ludora/host/base/SysBase64.h"
#include "ludora/host/base/SysLog.h"
#include "ludora/host/ui/SysBarButtonItem.h"
#include "ludora/host/ui/SysNavigationController.h"
#include "ludora/host/ui/SysNavigationItem.h"
#include "ludora/multiplayer/LDMatch.h"
#include "ludora/multiplayer/LDMatchKeys.h"
#include "ludora/multiplayer/LDMatchmaker.h"
#include "ludora/multiplayer/requests/LDCancelGameInviteDataRequest.h"
#include "ludora/multiplayer/requests/LDClearInvitationSendRequest.h"
#include "ludora/multiplayer/requests/LDRemovePlayersFromGameInviteDataRequest.h"
#include "ludora/multiplayer/requests/LDSendGameInviteDataRequest.h"
#include "ludora/multiplayer/requests/LDTargetCancelInviteRequest.h"
#include "ludora/players/LDDaemonNotices.h"
#include "ludora/players/LDLocalPlayer.h"
#include "ludora/players/LDPlayer.h"
#include "ludora/screens/matchmaker/LDFriendPickerViewController.h"
#include "ludora/screens/matchmaker/LDInviteStatus.h"
#include "ludora/tables/LDTableView.h"

#include <algorithm>

namespace ludora {

namespace {

/// The service's code for an invitation that reached only some of its devices.
constexpr std::int64_t partialInvitationFailure = 5020;

// Players store their invite status as a plain 32-bit number, so the enum is converted here for
// both setting and comparing.
constexpr std::int32_t statusOf(LDInviteStatus status) {
    return static_cast<std::int32_t>(status);
}

// Null when the key is missing. The result points into the dictionary's entry, so a caller that
// needs the text beyond the dictionary's life has to copy it.
const std::string* textIn(const SysDictionary& info, const char* key) {
    auto found = info.find(key);
    return found == info.end() ? nullptr : found->second.string();
}

// Unlike textIn this returns a copy, which may outlive the notice or response it came from. A
// missing key and an entry without data both give nullopt.
std::optional<SysData> dataIn(const SysDictionary& info, const char* key) {
    auto found = info.find(key);
    if (found == info.end() || !found->second.data())
        return std::nullopt;
    return *found->second.data();
}

/// The answering device's push token: Base64 text under "P".
std::optional<SysData> answeringDevice(const SysDictionary& info) {
    const std::string* text = textIn(info, "P");
    // Without the entry there is no device to name, and the callers then leave the list of waiting
    // devices as it is.
    return text ? SysBase64::decode(*text) : std::nullopt;
}

// One order for the lists shown to the user. Code that appends to _friendPlayers sorts it again
// afterwards.
void sortPlayers(std::vector<Ref<LDPlayer>>& players) {
    std::sort(players.begin(), players.end(),
              [](const Ref<LDPlayer>& a, const Ref<LDPlayer>& b) { return compareMatchmakerPlayers(a, b); });
}

// For the log: two players give "(a, b)", none give "()".
std::string describe(const std::vector<Ref<LDPlayer>>& players) {
    std::string text = "(";
    for (std::size_t i = 0; i < players.size(); ++i) {
        if (i)
            text += ", ";
        text += players[i]->description();
    }
    return text + ")";
}

} // namespace

// Works in a fixed order: close the picker, fill the slots, take the places, update what is shown,
// and send last. The slots have to stand as invited before the request goes out, because
// failedToInvitePlayers ignores a player whose slot does not.
void LDMatchmakerViewControllerPrivate::friendPickerViewControllerDidFinishWithPlayersInviteMessage(
    const Ref<LDFriendPickerViewController>&, const std::vector<Ref<LDPlayer>>& players,
    const std::optional<std::string>& message) {
    layoutSubviewsForInterfaceOrientation(interfaceOrientation());
    // Done before the test for an ended screen, so the picker is closed in that case too.
    if (Ref<SysNavigationController> navigation = navigationController();
        navigation && navigation->topViewController().get() != this)
        navigation->popToViewControllerAnimated(self<SysViewController>(), true);
    // An ended screen invites nobody.
    if (_ended)
        return;
    // Finishing with nobody chosen is allowed. It takes no places and sends no request.
    if (players.empty()) {
        reloadTableData();
        return;
    }
    for (const Ref<LDPlayer>& player : players) {
        // A slot that still shows how the last invitation ended must not be emptied under the new one.
        cancelPendingRevert(player);
        player->setInviteStatus(statusOf(LDInviteStatus::invited));
        // A player who still has a row, say after a failed invitation, is invited again in that
        // row instead of taking a second one. The row may hold another object for the same player,
        // so its own timer and status are handled separately.
        int held = indexOfPlayer(player);
        if (held >= 0) {
            Ref<LDPlayer> slot = _invitedFriends[static_cast<std::size_t>(held)];
            cancelPendingRevert(slot);
            slot->setInviteStatus(statusOf(LDInviteStatus::invited));
            updateCellForPlayer(slot);
        } else {
            placeInFirstEmptySlot(player);
        }
        // One place is taken for each invitation and given back when it fails, is declined or is
        // withdrawn. With 3 remaining and two players chosen, 1 is left.
        --_numberOfInvitesRemaining;
    }
    updateAddRemovePlayerButtons();
    sendStatusUpdate();
    reloadTableData();
    scrollLastSlotToTop();
    // Those just invited leave the list of friends to choose from. They are matched by player ID,
    // as the list may hold other objects for them; if no list exists yet, there is nothing to
    // remove.
    if (_friendPlayers)
        std::erase_if(*_friendPlayers, [&](const Ref<LDPlayer>& known) {
            return std::any_of(players.begin(), players.end(),
                               [&](const Ref<LDPlayer>& chosen) { return chosen->playerID() == known->playerID(); });
        });
    invitePlayersWithMessage(players, message);
}

// Invitations to a match carry this device's connection data, which takes two asynchronous steps:
// load the connectivity settings, then ask the match. A hosted game connects its players itself
// and goes straight to the request.
void LDMatchmakerViewControllerPrivate::invitePlayersWithMessage(const std::vector<Ref<LDPlayer>>& players,
                                                                 const std::optional<std::string>& message) {
    if (_ended)
        return;
    if (_hosted) {
        invitePlayersWithMessageConnectionData(players, message, std::nullopt);
        return;
    }
    WeakRef<LDMatchmakerViewControllerPrivate> weak = self<LDMatchmakerViewControllerPrivate>();
    LDMatchmaker::sharedMatchmaker()->loadConnectivitySettingsWithCompletionHandler(
        [weak, players, message](const Ref<SysError>& error) {
            Ref<LDMatchmakerViewControllerPrivate> me = weak.lock();
            // The screen may end during either step, so both answers test for it again. An error
            // in either one fails the whole group that was being invited.
            if (!me || me->_ended)
                return;
            if (error) {
                me->failedToInvitePlayers(players);
                return;
            }
            // The match is made with the first invitation that needs it. Later invitations use the
            // same one, so that those who accept meet in one match.
            if (!me->_match) {
                me->_match = make<LDMatch>();
                me->_match->setInviteDelegate(me);
            }
            me->_match->getLocalConnectionDataWithCompletionHandler(
                [weak, players, message](std::optional<SysData> data, Ref<SysError> error) {
                    // The match answers on the main queue.
                    Ref<LDMatchmakerViewControllerPrivate> me = weak.lock();
                    if (!me || me->_ended)
                        return;
                    if (data && !error)
                        me->invitePlayersWithMessageConnectionData(players, message, data);
                    else
                        me->failedToInvitePlayers(players);
                });
        });
}

// Sends one request for the whole group. Its answer lists devices and not players, so a player
// with two devices can appear twice; the handler collects the push tokens by player and then sorts
// out the failures.
void LDMatchmakerViewControllerPrivate::invitePlayersWithMessageConnectionData(
    const std::vector<Ref<LDPlayer>>& players, const std::optional<std::string>& message,
    const std::optional<SysData>& connectionData) {
    if (_ended)
        return;
    auto request = make<LDSendGameInviteDataRequest>();
    request->players = players;
    request->message = message.value_or(std::string());
    request->hosted = _hosted;
    if (!_hosted)
        request->connectionData = connectionData;
    WeakRef<LDMatchmakerViewControllerPrivate> weak = self<LDMatchmakerViewControllerPrivate>();
    request->setCompletionBlock([weak, players](const Ref<LDResponse>& response) {
        Ref<LDMatchmakerViewControllerPrivate> me = weak.lock();
        if (!me || me->_ended)
            return;
        // No response at all is treated as an unknown error, which has no partial detail and so
        // fails everyone in the group.
        Ref<SysError> error = response ? response->error : userErrorForCodeUnderlyingError(LDErrorCode::Unknown);
        const SysValue* peersValue = response ? response->result["peers"] : nullptr;
        const SysArray* peers = peersValue ? peersValue->array() : nullptr;
        // Calls back for each entry that is a dictionary, and does nothing when the answer has no
        // peer list. An entry without a status counts as -1: not 0, and therefore not a device
        // that was reached.
        auto entries = [&](auto each) {
            if (!peers)
                return;
            for (const SysValue& entry : *peers)
                if (const SysDictionary* peer = entry.dictionary()) {
                    auto status = peer->find("status");
                    const std::string* player = textIn(*peer, "raw-id");
                    each(status != peer->end() ? status->second.int64Value() : -1, player, *peer);
                }
        };
        // This answer names every device that holds the new invitation: what an earlier invitation of
        // the same player left behind is no device to wait for.
        for (const Ref<LDPlayer>& invited : players)
            if (invited->playerID())
                me->_pushTokens.erase(*invited->playerID());
        entries([&](std::int64_t status, const std::string* player, const SysDictionary& peer) {
            if (status != 0 || !player)
                return;
            if (std::optional<SysData> token = dataIn(peer, "push-token")) {
                // A token is kept once even if the answer repeats it. A duplicate would remain
                // after the device had answered: the list would look as if another device were
                // still waiting.
                std::vector<SysData>& devices = me->_pushTokens[*player];
                if (std::find(devices.begin(), devices.end(), *token) == devices.end())
                    devices.push_back(*token);
            }
        });
        Ref<SysError> underlying = error ? error->underlyingError() : nullptr;
        // In a partial failure just the players named with a non-zero status lose their
        // invitation; the others stay invited. The code sits in the underlying error, not in the
        // error itself.
        if (underlying && underlying->code() == partialInvitationFailure) {
            std::vector<Ref<LDPlayer>> failed;
            entries([&](std::int64_t status, const std::string* player, const SysDictionary&) {
                if (status == 0 || !player)
                    return;
                Ref<LDPlayer> slot = me->invitedPlayerWithID(*player);
                if (!slot)
                    return;
                LD_LOG(LDLogBitError, "invite to %@ failed with status %d", slot->description(), status);
                // Two failed devices of one player fail that player once.
                if (std::find(failed.begin(), failed.end(), slot) == failed.end())
                    failed.push_back(slot);
            });
            me->failedToInvitePlayers(failed);
        } else if (error) {
            // With an error of another kind, nobody in the group is taken to have been reached.
            LD_LOG(LDLogBitMatch, "error inviting players = %@", error->description());
            me->failedToInvitePlayers(players);
        }
    });
    request->send();
}

// Takes back invitations that did not get out: the slot shows the failure, the place becomes free
// again and the player returns to the list of friends. The slot is looked up by ID, so a player
// without one is skipped.
void LDMatchmakerViewControllerPrivate::failedToInvitePlayers(const std::vector<Ref<LDPlayer>>& players) {
    if (_ended)
        return;
    bool changed = false;
    for (auto player = players.rbegin(); player != players.rend(); ++player) {
        // Only an invitation still open can fail: one withdrawn or answered meanwhile was given back already.
        Ref<LDPlayer> slot = (*player)->playerID() ? invitedPlayerWithID(*(*player)->playerID()) : nullptr;
        if (!slot || slot->inviteStatus() != statusOf(LDInviteStatus::invited))
            continue;
        changed = true;
        slot->setInviteStatus(statusOf(LDInviteStatus::failed));
        // Undoes the step taken when the player was chosen. If two invitations took remaining from
        // 3 to 1, two failures bring it back to 3.
        ++_numberOfInvitesRemaining;
        if (!_friendPlayers)
            _friendPlayers = std::vector<Ref<LDPlayer>>{};
        _friendPlayers->push_back(slot);
        updateCellForPlayer(slot);
        // The failed status stays visible for a while before the slot is emptied. Inviting the
        // same player again cancels this timer.
        scheduleRevertToEmptyPlayer(slot);
    }
    // Besides saving an update, this protects the next line: _friendPlayers is sure to exist only
    // if the loop has changed a slot.
    if (!changed)
        return;
    sortPlayers(*_friendPlayers);
    updateAddRemovePlayerButtons();
    sendStatusUpdate();
}

void LDMatchmakerViewControllerPrivate::showNoPushAlert() {
    showAlertForTag(noPushAlertTag);
}

// Takes an invitee from invited to connecting. Then the invitee's other devices are told to drop
// the invitation, and either the match connects to the peer or the game is told to do so itself.
void LDMatchmakerViewControllerPrivate::inviteeAcceptedNotification(const SysNotification& notice) {
    if (_ended)
        return;
    const SysDictionary& info = notice.userInfo;
    const std::string* invitee = textIn(info, LDMatchNoticePlayerKey);
    // Without a player ID the accept can be tied to no slot, and no device could be told to
    // withdraw it.
    if (!invitee || invitee->empty())
        return;
    Ref<LDPlayer> slot = invitedPlayerWithID(*invitee);
    std::optional<SysData> device = answeringDevice(info);
    std::optional<SysData> sessionToken = dataIn(info, LDMatchSessionTokenKey);
    // An accept that no open invitation stands for (already accepted elsewhere, withdrawn, or never
    // sent from here) is withdrawn from that device and goes no further.
    if (!slot || slot->inviteStatus() != statusOf(LDInviteStatus::invited)) {
        auto request = make<LDTargetCancelInviteRequest>();
        request->sessionToken = sessionToken;
        request->playerID = *invitee;
        request->pushToken = device;
        // Captures nothing of the screen, so the answer can arrive after the screen is gone. A
        // failure is just logged.
        request->setCompletionBlock([](const Ref<LDResponse>& response) {
            if (response && response->error)
                LD_LOG(LDLogBitMatch, "error cancelling extraneous accept");
        });
        request->send();
        return;
    }
    // From here on the slot no longer counts as an open invitation. A second accept from another
    // device is withdrawn by the branch above, a late decline is ignored, and
    // cancelPendingInvitesAndMarkInviteComplete leaves the player alone.
    slot->setInviteStatus(statusOf(LDInviteStatus::connecting));
    auto devices = _pushTokens.find(*invitee);
    if (devices != _pushTokens.end()) {
        // The device that accepted must keep its invitation, so it leaves the list first. With
        // devices A and B waiting and A accepting, just B is sent the clear request.
        if (device)
            std::erase(devices->second, *device);
        if (!devices->second.empty()) {
            // The invitee's other devices still show the invitation.
            auto request = make<LDClearInvitationSendRequest>();
            request->sessionToken = sessionToken;
            request->playerID = *invitee;
            request->pushTokens = devices->second;
            request->setCompletionBlock([](const Ref<LDResponse>& response) {
                if (response && response->error)
                    LD_LOG(LDLogBitMatch, "error clearing invites = %@", response->error->description());
            });
            request->send();
        }
    }
    updateCellForPlayer(slot);
    // Accepting does not yet mean being connected. Play is switched off here, and this method does
    // not switch it on again.
    if (Ref<SysBarButtonItem> play = playButton())
        play->setEnabled(false);
    if (!_hosted) {
        // With no match there is nobody to connect the peer to; the slot stays at connecting and
        // no sound is played.
        if (!_match)
            return;
        // The peer is described to the match by a dictionary of its own. Entries missing from the
        // notice are left out instead of being passed on empty.
        SysDictionary peer;
        peer[LDMatchPeerIDKey] = *invitee;
        for (const char* key : {LDMatchPeerBlobKey, LDMatchPeerPushTokenKey, LDMatchPeerNatTypeKey, LDMatchPeerNatIPKey,
                                LDMatchSessionTokenKey})
            if (auto found = info.find(key); found != info.end())
                peer[key] = found->second;
        // Given to the match before the connection starts, so the token is already on record while
        // connecting.
        if (std::optional<SysData> pushToken = dataIn(info, LDMatchPeerPushTokenKey))
            _match->setPushTokenForPlayer(*invitee, *pushToken);
        // A notice without a version is treated as version 0.
        auto version = info.find(LDMatchInviteVersionKey);
        _match->connectToPeersWithDictionariesVersionSessionTokenRvxTicket(
            {peer}, static_cast<std::uint8_t>(version == info.end() ? 0 : version->second.uint64Value()), sessionToken,
            dataIn(info, LDMatchRvxTicketKey));
        // Relaying early takes both the preference and a notice that names a relay type. It comes
        // after the connect call, so the match has been given this peer by then.
        if (LDPreferences::sharedPreferences()->preemptiveRelay() && info.count(LDPushRelayTypeKey))
            _match->relayPush(info);
    } else {
        const std::string player = *invitee;
        tellDelegate([&](LDMatchmakerViewControllerDelegate& game, const Ref<LDMatchmakerViewController>& screen) {
            game.matchmakerViewControllerDidReceiveAcceptFromHostedPlayer(screen, player);
        });
        // The game may end the screen from inside the callback, and then no sound is played for
        // it.
        if (_ended)
            return;
    }
    playInviteSound();
}

// Closes an open invitation once the invitee has refused it or no device is left that could still
// answer. The place is then given back and the slot empties after a delay.
void LDMatchmakerViewControllerPrivate::inviteeDeclinedNotification(const SysNotification& notice) {
    if (_ended)
        return;
    const SysDictionary& info = notice.userInfo;
    const std::string* invitee = textIn(info, LDMatchNoticePlayerKey);
    Ref<LDPlayer> slot = invitee ? invitedPlayerWithID(*invitee) : nullptr;
    // Only an open invitation can be declined: a ready player's other device does not empty its slot.
    if (!slot || slot->inviteStatus() != statusOf(LDInviteStatus::invited))
        return;
    auto reasonValue = info.find(LDDeclineReasonKey);
    // A notice without a reason reads as 0, which ends up as a plain decline like the other values
    // the switch does not name.
    std::int64_t reason = reasonValue == info.end() ? 0 : reasonValue->second.int64Value();
    std::int32_t status = statusOf(LDInviteStatus::declined);
    // Reason 1 settles the matter for the whole player at once. The other reasons speak for one
    // device, so the slot waits while others may still accept: with A and B invited, A's reason 3
    // changes nothing yet, and B's answer then decides the status.
    if (reason != 1) {
        auto devices = _pushTokens.find(*invitee);
        // If no devices are on record for the player, there is nobody left to wait for and the
        // first answer counts.
        if (devices != _pushTokens.end()) {
            if (std::optional<SysData> device = answeringDevice(info))
                std::erase(devices->second, *device);
            if (!devices->second.empty())
                return;
        }
        switch (reason) {
        case 2:
            status = statusOf(LDInviteStatus::incompatible);
            break;
        case 3:
            status = statusOf(LDInviteStatus::noAnswer);
            break;
        case 4:
            status = statusOf(LDInviteStatus::cannotConnect);
            break;
        default:
            break;
        }
    }
    slot->setInviteStatus(status);
    updateCellForPlayer(slot);
    // The other half of the decrement made when the player was chosen. It is reached once for an
    // invitation, since the slot no longer stands as invited after this.
    ++_numberOfInvitesRemaining;
    updateAddRemovePlayerButtons();
    sendStatusUpdate();
    // A player who could not connect or did not answer has not refused and goes back among the
    // friends to choose from. Those who declined or have an incompatible game are kept apart in
    // _declinedPlayers.
    if (status == statusOf(LDInviteStatus::cannotConnect) || status == statusOf(LDInviteStatus::noAnswer)) {
        if (!_friendPlayers)
            _friendPlayers = std::vector<Ref<LDPlayer>>{};
        _friendPlayers->push_back(slot);
        sortPlayers(*_friendPlayers);
    } else {
        _declinedPlayers.push_back(slot);
    }
    scheduleRevertToEmptyPlayer(slot);
    playInviteSound();
}

// Withdraws the invitations nobody has answered yet, and with true ends the invite as a whole.
// Calling it twice is harmless: the first call leaves no slot at invited, so the second sends
// nothing.
void LDMatchmakerViewControllerPrivate::cancelPendingInvitesAndMarkInviteComplete(bool complete) {
    std::vector<Ref<LDPlayer>> withdrawn;
    for (const Ref<LDPlayer>& slot : _invitedFriends) {
        // Slots that are connecting, ready, failed or declined are left as they are. Of those,
        // failed and declined ones have already given their place back, and counting them again
        // would make remaining too large.
        if (isEmptySlot(slot) || slot->inviteStatus() != statusOf(LDInviteStatus::invited))
            continue;
        withdrawn.push_back(slot);
        slot->setInviteStatus(statusOf(LDInviteStatus::cancelled));
        // With maxPlayers 4 and two invitations open, remaining goes from 1 to 3, which leaves no
        // places used.
        ++_numberOfInvitesRemaining;
        updateCellForPlayer(slot);
        if (!_friendPlayers)
            _friendPlayers = std::vector<Ref<LDPlayer>>{};
        _friendPlayers->push_back(slot);
        // Arms nothing once the screen has ended, in its destructor too.
        scheduleRevertToEmptyPlayer(slot);
    }
    if (_friendPlayers)
        sortPlayers(*_friendPlayers);
    // No open invitation means no request, even when the invite is to be marked complete.
    if (withdrawn.empty())
        return;
    SysLog::write("cancelPendingInvitesAndMarkInviteComplete - players: " + describe(withdrawn));
    // The cancel request is a kind of remove request, so both are filled and sent the same way and
    // differ just in what they ask of the service.
    Ref<LDRemovePlayersFromGameInviteDataRequest> request;
    if (complete)
        request = make<LDCancelGameInviteDataRequest>();
    else
        request = make<LDRemovePlayersFromGameInviteDataRequest>();
    // The list is moved into the request, so the log line above has to read it first.
    request->players = std::move(withdrawn);
    request->send();
}

// The handlers hold the screen weakly, so being subscribed does not keep it alive. The
// subscriptions are kept in members, one for each notice.
void LDMatchmakerViewControllerPrivate::observeInvitationNotices() {
    WeakRef<LDMatchmakerViewControllerPrivate> weak = self<LDMatchmakerViewControllerPrivate>();
    SysNotificationCenter& center = SysNotificationCenter::defaultCenter();
    // Used as the sender to listen for: just notices posted for the player who is local at the
    // time of this call get through.
    const SysObject* local = LDLocalPlayer::localPlayer().get();
    // Ties a notice name to a member function. The screen is locked before the call and so stays
    // alive while its handler runs.
    auto observe = [&](const char* name, void (LDMatchmakerViewControllerPrivate::*handler)(const SysNotification&)) {
        return center.addObserver(name, local, [weak, handler](const SysNotification& notice) {
            if (Ref<LDMatchmakerViewControllerPrivate> me = weak.lock())
                ((*me).*handler)(notice);
        });
    };
    _localAcceptedSubscription =
        observe(LDAcceptedGameInviteNotification, &LDMatchmakerViewControllerPrivate::localPlayerAcceptedGameInvite);
    _playersToInviteSubscription =
        observe(LDPlayersToInviteNotification, &LDMatchmakerViewControllerPrivate::playersToInviteNotification);
    // Answers from invitees concern just the screen that sent the invitations; one that was opened
    // by an invitation does not listen for them.
    if (isInviting()) {
        _inviteeAcceptedSubscription =
            observe(LDAcceptGameInviteNotification, &LDMatchmakerViewControllerPrivate::inviteeAcceptedNotification);
        _inviteeDeclinedSubscription =
            observe(LDDeclineGameInviteNotification, &LDMatchmakerViewControllerPrivate::inviteeDeclinedNotification);
    }
}

void LDMatchmakerViewControllerPrivate::playInviteSound() {
    // Without an audio player the screen works the same, but silently.
    if (_audioPlayer)
        _audioPlayer->play();
}

} // namespace ludora
