// The invited side of the real-time matchmaker: accepting the invitation the screen was made with,
// joining a match and connecting it to the inviter's device, and the notices that end the screen
// because the inviter withdrew or because the local player took another invitation.

#include "ludora/screens/matchmaker/LDMatchmakerViewControllerPrivate.h"

#include "ludora/core/LDErrors.h"
#include "ludora/core/LDLog.h"
#include "ludora/core/LDPreferences.h"
#include "ludora/multiplayer/LDInvite.h"
#include "ludora/multiplayer/LDMatch.h"
#include "ludora/multiplayer/LDMatchKeys.h"
#include "ludora/multiplayer/LDMatchmaker.h"
#include "ludora/multiplayer/requests/LDAcceptGameInviteDataRequest.h"
#include "ludora/players/LDDaemonNotices.h"
#include "ludora/players/LDLocalPlayer.h"

namespace ludora {

namespace {

/// The invitation's dictionary, or an empty one.
const SysDictionary& inviteDictionaryOf(const Ref<LDInvite>& invite) {
    // The function returns a reference, so the empty dictionary must outlive the call; a local one
    // would leave the caller with a dangling reference.
    static const SysDictionary none;
    return invite && invite->inviteDictionary() ? *invite->inviteDictionary() : none;
}

// A missing key and a value that is not data give the same answer, none. The bytes found are
// returned as a copy, so the result does not depend on the dictionary's lifetime.
std::optional<SysData> dataIn(const SysDictionary& dictionary, const char* key) {
    auto found = dictionary.find(key);
    if (found == dictionary.end() || !found->second.data())
        return std::nullopt;
    return *found->second.data();
}

} // namespace

// Runs as a chain of asynchronous steps: connectivity settings, a new match, its local connection
// data, the accept request, then the connection to the inviter. Each step looks the screen up
// again through a weak reference, since it can end or vanish between any two of them.
void LDMatchmakerViewControllerPrivate::acceptInvite() {
    if (!_acceptedInvite || _sentAccept || _ended)
        return;
    // Signed out, nothing is sent; the sign-in notice comes back here.
    if (!LDLocalPlayer::localPlayer()->isAuthenticated())
        return;
    // Set before the first asynchronous step. The view's appearance and the sign-in notice both
    // lead here, and the second must find the acceptance already under way.
    _sentAccept = true;
    if (_hosted) {
        acceptHostedInvite();
        return;
    }
    WeakRef<LDMatchmakerViewControllerPrivate> weak = self<LDMatchmakerViewControllerPrivate>();
    LDMatchmaker::sharedMatchmaker()->loadConnectivitySettingsWithCompletionHandler([weak](const Ref<SysError>& error) {
        Ref<LDMatchmakerViewControllerPrivate> me = weak.lock();
        if (!me)
            return;
        // The screen ended while the settings were loading. No match is made, but the local
        // player's accepted invitation still has to be cleared.
        if (me->_ended) {
            LDLocalPlayer::localPlayer()->setAcceptedInvite(nullptr);
            return;
        }
        if (error) {
            me->failedToAcceptInviteWithError(error);
            return;
        }
        me->_match = make<LDMatch>();
        me->_match->setInviteDelegate(me);
        me->_match->getLocalConnectionDataWithCompletionHandler([weak](std::optional<SysData> data,
                                                                       Ref<SysError> error) {
            // The match answers on the main queue.
            Ref<LDMatchmakerViewControllerPrivate> me = weak.lock();
            if (!me)
                return;
            if (me->_ended) {
                LDLocalPlayer::localPlayer()->setAcceptedInvite(nullptr);
                return;
            }
            if (!data || error) {
                me->failedToAcceptInviteWithError(error);
                return;
            }
            const SysDictionary& invitation = inviteDictionaryOf(me->_acceptedInvite);
            // Taken out once and captured by value, because it is needed both before the request
            // is sent and in its completion.
            std::optional<SysData> sessionToken = dataIn(invitation, LDMatchSessionTokenKey);
            auto request = make<LDAcceptGameInviteDataRequest>();
            if (auto version = invitation.find(LDMatchInviteVersionKey); version != invitation.end())
                request->inviteVersion = static_cast<std::uint8_t>(version->second.uint64Value());
            request->invite = me->_acceptedInvite;
            request->connectionData = data;
            // Copied after the invitation's version was applied, so the connection below uses the
            // same version as the request even if the request object is gone by then.
            std::uint8_t version = request->inviteVersion;
            // The request holds this completion block, so a strong reference to the request inside
            // it would keep both alive forever.
            WeakRef<LDAcceptGameInviteDataRequest> sent = request;
            request->setCompletionBlock([weak, sent, sessionToken, version](const Ref<LDResponse>& response) {
                // The local player's accepted invitation is cleared however the acceptance ends.
                Ref<LDLocalPlayer> local = LDLocalPlayer::localPlayer();
                Ref<LDMatchmakerViewControllerPrivate> me = weak.lock();
                // The match can be dropped while the request is under way, so its presence is
                // tested along with the screen's.
                if (!me || me->_ended || !me->_match) {
                    local->setAcceptedInvite(nullptr);
                    return;
                }
                Ref<SysError> error =
                    response ? response->error : userErrorForCodeUnderlyingError(LDErrorCode::Unknown);
                if (error) {
                    me->failedToAcceptInviteWithError(error);
                    return;
                }
                // The inviter withdrew before the answer came: the screen is cancelled and no
                // connection is tried. Listening for a withdrawal starts only after this test.
                if (me->_acceptedInvite->isCancelled()) {
                    me->cancel();
                    local->setAcceptedInvite(nullptr);
                    return;
                }
                me->observeInviterCancelled();
                const SysDictionary& invitation = inviteDictionaryOf(me->_acceptedInvite);
                const std::string inviter = me->_acceptedInvite->inviter().value_or(std::string());
                SysDictionary peer;
                peer[LDMatchPeerIDKey] = inviter;
                // The inviter's connection details come from the invitation itself. Keys that it
                // lacks are left out of the peer entry rather than stored empty.
                for (const char* key :
                     {LDMatchPeerBlobKey, LDMatchPeerPushTokenKey, LDMatchPeerNatTypeKey, LDMatchPeerNatIPKey})
                    if (auto found = invitation.find(key); found != invitation.end())
                        peer[key] = found->second;
                if (sessionToken)
                    peer[LDMatchSessionTokenKey] = *sessionToken;
                if (std::optional<SysData> pushToken = dataIn(invitation, LDMatchPeerPushTokenKey))
                    me->_match->setPushTokenForPlayer(inviter, *pushToken);
                // If the request is gone or brought no answer, an empty dictionary stands in. The
                // connection is then made without a ticket, and the relay step below is skipped.
                Ref<LDAcceptGameInviteDataRequest> request = sent.lock();
                const SysDictionary answer =
                    request && request->acceptGameInviteResponse ? *request->acceptGameInviteResponse : SysDictionary{};
                me->_match->connectToPeersWithDictionariesVersionSessionTokenRvxTicket({peer}, version, sessionToken,
                                                                                       dataIn(answer, "self-ticket"));
                // The relay answer is used right away only when the preference allows it and the
                // service sent a relay type. It comes after the connect call, which introduces the
                // inviter to the match.
                if (LDPreferences::sharedPreferences()->preemptiveRelay() && answer.count("relay-type")) {
                    LD_LOG(LDLogBitMatch, "preemtive relay accept response");
                    me->_match->acceptRelayResponsePlayerID(answer, inviter);
                }
                local->setAcceptedInvite(nullptr);
            });
            // Done before the request is sent, so the match has the inviter's session token before
            // any answer can arrive.
            if (me->_acceptedInvite->inviter())
                me->_match->preLoadInviterSessionToken(*me->_acceptedInvite->inviter(), sessionToken);
            request->send();
        });
    });
}

void LDMatchmakerViewControllerPrivate::observeInviterCancelled() {
    // Keeps a single subscription however often this is called. A second one would show the
    // cancellation alert twice for one notice.
    if (_inviterCancelledSubscription.isActive())
        return;
    WeakRef<LDMatchmakerViewControllerPrivate> weak = self<LDMatchmakerViewControllerPrivate>();
    _inviterCancelledSubscription = SysNotificationCenter::defaultCenter().addObserver(
        LDCancelledGameInviteNotification, LDLocalPlayer::localPlayer().get(), [weak](const SysNotification& notice) {
            if (Ref<LDMatchmakerViewControllerPrivate> me = weak.lock())
                me->inviterCancelledNotification(notice);
        });
}

void LDMatchmakerViewControllerPrivate::inviterCancelledNotification(const SysNotification& notice) {
    // Without an identifier of its own the invitation cannot be told from others, so the notice is
    // ignored.
    if (_ended || !_acceptedInvite || !_acceptedInvite->inviteID())
        return;
    auto found = notice.userInfo.find(LDInviteIDKey);
    const std::string* inviteID = found == notice.userInfo.end() ? nullptr : found->second.string();
    // The notice is posted for the local player and may concern another invitation. One without a
    // readable identifier is dropped as well.
    if (!inviteID || *inviteID != *_acceptedInvite->inviteID())
        return;
    showAlertForTag(inviteCancelledAlert);
}

void LDMatchmakerViewControllerPrivate::localPlayerAcceptedGameInvite(const SysNotification&) {
    if (_ended)
        return;
    // Goes away without telling the game: the new invitation reaches it through the matchmaker.
    Ref<LDMatchmakerViewControllerPrivate> keep = self<LDMatchmakerViewControllerPrivate>();
    WeakRef<LDMatchmakerViewControllerDelegate> game = _delegate;
    // The delegate is emptied just for the length of `cancel`, so the cancellation finds nobody to
    // tell, and is restored afterwards.
    _delegate = {};
    cancel();
    _delegate = game;
}

// Players to invite from outside also replace this screen, so it goes away in the same silent
// manner.
void LDMatchmakerViewControllerPrivate::playersToInviteNotification(const SysNotification& notice) {
    localPlayerAcceptedGameInvite(notice);
}

} // namespace ludora
