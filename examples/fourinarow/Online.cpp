// A game online, from the matchmaker to the last disc. The matchmaker invites the friend (or finds a
// player) and hands over a match whose players are connected. Each side then sends its half of a toss;
// with both halves and both identifiers each device works out alone, and alike, who starts. After that
// every disc is one reliable message, sent with the count of discs before it so that the other side can
// tell a move that does not fit its board. A player who leaves says so first; a connection that goes
// ends the game just the same.
//
// An invitation waits on this device for the player's answer. arenad announces it to the game, which
// asks with an alert and passes the answer back to arenad. Once it is accepted, the matchmaker's invite
// handler hands the game the invitation, and the matchmaker made with it joins the inviter's match.

#include "Online.h"

#include "OnlineMessage.h"

#include "ludora/core/daemon/LDSystemComponentSupport.h"
#include "ludora/host/base/SysQueue.h"
#include "ludora/multiplayer/LDMatchRequest.h"
#include "ludora/multiplayer/LDMatchmaker.h"
#include "ludora/players/LDDaemonNotices.h"
#include "ludora/players/LDLocalPlayer.h"
#include "ludora/players/LDPlayer.h"

#include <cstdio>
#include <random>

using namespace ludora;

namespace fourinarow {

namespace {

/// arenad's word that an invitation waits for this device's answer ("received"), or that it was withdrawn.
constexpr const char* InvitationNotice = "LDArenadInvitationNotification";

std::string textIn(const SysDictionary& dictionary, const char* key) {
    auto found = dictionary.find(key);
    return found != dictionary.end() && found->second.string() ? *found->second.string() : std::string();
}

void logError(const char* what, const Ref<SysError>& error) {
    if (error)
        std::fprintf(stderr, "fourinarow: %s: %s\n", what, error->description().c_str());
}

/// Hands the player's answer to an invitation to arenad, which passes it on to the service.
void answerInvitation(const std::string& inviteID, bool accept) {
    SysDictionary answer{{"invite-id", inviteID}, {"accept", accept}};
    if (!accept)
        answer.emplace("reason", 1); // the player said no
    std::optional<SysKernReturn> sent = LDBulletinResponse(answer);
    if (!sent || *sent != SysKernSuccess)
        std::fprintf(stderr, "fourinarow: the answer to the invitation was not sent\n");
}

} // namespace

void Online::listen(const Ref<SysViewController>& presenter) {
    _presenter = presenter;
    WeakRef<Online> weak = self<Online>();
    _announcements = SysNotificationCenter::defaultCenter().addObserver(
        InvitationNotice, LDDaemonNoticeCenter().get(), [weak](const SysNotification& notice) {
            if (auto me = weak.lock())
                me->invitationAnnounced(notice.userInfo);
        });
    LDMatchmaker::sharedMatchmaker()->setInviteHandler(
        [weak](const Ref<LDInvite>& invite, const LDMatchmaker::PlayerIDs& playersToInvite) {
            if (auto me = weak.lock())
                me->inviteAccepted(invite, playersToInvite);
        });
}

void Online::present(const Ref<LDMatchmakerViewController>& screen) {
    Ref<SysViewController> presenter = _presenter.lock();
    if (!presenter)
        return;
    screen->setMatchmakerDelegate(self<Online>());
    // One screen over the game at a time: an invitation accepted now takes the place of what shows.
    if (presenter->presentedViewController())
        presenter->dismissViewControllerAnimatedCompletion(false);
    presenter->presentViewControllerAnimatedCompletion(screen, true);
}

void Online::showMatchmaker() {
    auto request = make<LDMatchRequest>();
    request->setMinPlayers(2);
    request->setMaxPlayers(2);
    auto screen = make<LDMatchmakerViewController>(request);
    screen->setDefaultInvitationMessage("Four in a row, online?");
    present(screen);
}

void Online::invitationAnnounced(const SysDictionary& notice) {
    std::string inviteID = textIn(notice, "invite-id");
    if (inviteID.empty())
        return;
    if (textIn(notice, "state") == "withdrawn") {
        if (_invitationAlert && inviteID == _invitationID) {
            Ref<SysAlertView> alert = std::move(_invitationAlert);
            alert->setDelegate({});
            alert->dismissWithClickedButtonIndexAnimated(alert->cancelButtonIndex(), true);
            changed();
        }
        return;
    }
    auto hosted = notice.find("hosted");
    // One question at a time; this game plays peer to peer only.
    if (textIn(notice, "state") != "received" || (hosted != notice.end() && hosted->second.boolValue()) ||
        _invitationAlert || _answered.count(inviteID))
        return;
    std::string alias = textIn(notice, "alias"), message = textIn(notice, "message");
    _invitationID = inviteID;
    _invitationAlert = make<SysAlertView>("A game online with " + (alias.empty() ? std::string("a player") : alias),
                                          message.empty() ? "Fancy a game?" : message, self<Online>(), "Decline",
                                          std::vector<std::string>{"Accept"});
    _invitationAlert->show();
    changed();
}

void Online::alertViewClickedButtonAtIndex(const Ref<SysAlertView>& alert, int index) {
    if (alert != _invitationAlert)
        return;
    _invitationAlert = nullptr;
    _answered.insert(_invitationID);
    // Accepted, the invitation comes back through the invite handler (`inviteAccepted`).
    answerInvitation(_invitationID, index != alert->cancelButtonIndex());
    changed();
}

void Online::inviteAccepted(const Ref<LDInvite>& invite,
                            const std::optional<std::vector<std::string>>& playersToInvite) {
    if (invite) {
        // Also when the player accepted it outside the game: the question is answered.
        if (_invitationAlert && invite->inviteID() == _invitationID) {
            Ref<SysAlertView> alert = std::move(_invitationAlert);
            alert->setDelegate({});
            alert->dismissWithClickedButtonIndexAnimated(alert->cancelButtonIndex(), false);
        }
        if (invite->inviteID())
            _answered.insert(*invite->inviteID());
        present(make<LDMatchmakerViewController>(invite));
    } else if (playersToInvite) {
        auto request = make<LDMatchRequest>();
        request->setMinPlayers(2);
        request->setMaxPlayers(2);
        request->setPlayersToInvite(playersToInvite);
        present(make<LDMatchmakerViewController>(request));
    }
    changed();
}

void Online::matchmakerViewControllerWasCancelled(const Ref<LDMatchmakerViewController>& screen) {
    screen->dismissViewControllerAnimatedCompletion(true);
}

void Online::matchmakerViewControllerDidFailWithError(const Ref<LDMatchmakerViewController>& screen,
                                                      const Ref<SysError>& error) {
    logError("the matchmaker failed", error);
    screen->dismissViewControllerAnimatedCompletion(true);
}

bool Online::matchmakerViewControllerDidFindMatch(const Ref<LDMatchmakerViewController>& screen,
                                                  const Ref<LDMatch>& match) {
    screen->dismissViewControllerAnimatedCompletion(true);
    leave(false);
    std::vector<std::string> players = match->playerIDs();
    _match = match;
    _opponent = players.empty() ? std::string() : players.front();
    _name = "Your opponent";
    _nameLoaded = false;
    _started = false;
    _opponentToss.reset();
    _toss = static_cast<std::uint8_t>(std::random_device{}());
    // The match holds its delegate weakly; this object lives as long as the game.
    match->setDelegate(self<Online>());
    if (_opponent.empty()) {
        stop("The other player has already gone.");
        return true;
    }
    Ref<SysError> error;
    if (!match->sendDataToAllPlayersWithDataMode(OnlineMessage::hello(_toss), LDMatchDataModeReliable, &error)) {
        logError("the toss was not sent", error);
        stop("The game can't reach the other player.");
        return true;
    }
    auto me = self<Online>();
    LDPlayer::loadPlayersForIdentifiersWithCompletionHandler(
        {_opponent}, [me, match](const std::optional<std::vector<Ref<LDPlayer>>>& players, const Ref<SysError>& error) {
            logError("the other player was not loaded", error);
            if (me->_match != match)
                return;
            if (players && players->size() == 1 && (*players)[0]->alias() && !(*players)[0]->alias()->empty())
                me->_name = *(*players)[0]->alias();
            me->_nameLoaded = true;
            me->maybeStart();
        });
    return true;
}

void Online::maybeStart() {
    if (_started || !_match || !_nameLoaded || !_opponentToss)
        return;
    _started = true;
    std::string local = LDLocalPlayer::localPlayer()->playerID().value_or(std::string());
    if (onStarted)
        onStarted(_name, OnlineMessage::localStarts(_toss, *_opponentToss, local, _opponent));
}

void Online::matchDidReceiveDataFromPlayer(const Ref<LDMatch>& match, const SysData& data,
                                           const std::string& playerID) {
    WeakRef<Online> weak = self<Online>();
    SysQueue::main()->async([weak, match, data, playerID] {
        if (auto me = weak.lock())
            me->received(match, data, playerID);
    });
}

void Online::received(const Ref<LDMatch>& match, const SysData& data, const std::string& playerID) {
    if (match != _match || playerID != _opponent)
        return;
    OnlineMessage::Message message = OnlineMessage::decode(data);
    if (!message.ok())
        return stop(message.problem + " The game has stopped.");
    switch (message.kind) {
    case OnlineMessage::Kind::hello:
        if (_opponentToss)
            return stop("The other game tossed twice. The game has stopped.");
        _opponentToss = static_cast<std::uint8_t>(message.value);
        maybeStart();
        return;
    case OnlineMessage::Kind::move:
        if (!_started || !onMove || !onMove(message.value, message.discsBefore))
            return stop("The other game sent a move that doesn't fit the board. The game has stopped.");
        return;
    case OnlineMessage::Kind::leave:
        return stop(_name + " has left the game.");
    }
}

void Online::matchPlayerDidChangeState(const Ref<LDMatch>& match, const std::string& playerID,
                                       LDMatchPlayerState state) {
    if (state != LDMatchPlayerStateDisconnected)
        return;
    WeakRef<Online> weak = self<Online>();
    SysQueue::main()->async([weak, match, playerID] {
        auto me = weak.lock();
        if (me && match == me->_match && playerID == me->_opponent)
            me->stop("The connection to " + me->_name + " was lost.");
    });
}

void Online::matchDidFailWithError(const Ref<LDMatch>& match, const Ref<SysError>& error) {
    logError("the match failed", error);
    WeakRef<Online> weak = self<Online>();
    SysQueue::main()->async([weak, match] {
        auto me = weak.lock();
        if (me && match == me->_match)
            me->stop("The connection to " + me->_name + " was lost.");
    });
}

bool Online::sendMove(int column, int discsBefore) {
    if (!_match || !_started)
        return false;
    Ref<SysError> error;
    bool sent = _match->sendDataToAllPlayersWithDataMode(OnlineMessage::move(column, discsBefore),
                                                         LDMatchDataModeReliable, &error);
    logError("the move was not sent", error);
    return sent;
}

void Online::setVoice(bool on) {
    _voiceNote.clear();
    if (!_match)
        return;
    if (on && !_voice) {
        _voice = _match->voiceChatWithName("table");
        if (!_voice)
            _voiceNote = "Voice chat is off on this device.";
    }
    if (_voice && on) {
        // With no microphone or speaker the channel stays silent; the game is not held up by it.
        _voice->start();
        _voice->setActive(true);
    } else if (_voice) {
        _voice->setActive(false);
        _voice->stop();
    }
    changed();
}

void Online::leave(bool gameOver) {
    Ref<LDMatch> match = std::move(_match);
    if (!match)
        return;
    if (Ref<LDVoiceChat> voice = std::move(_voice)) {
        voice->setActive(false);
        voice->stop();
    }
    _voiceNote.clear();
    if (!gameOver && _started) {
        Ref<SysError> error;
        match->sendDataToAllPlayersWithDataMode(OnlineMessage::leave(), LDMatchDataModeReliable, &error);
    }
    match->setDelegate({});
    match->disconnect();
    _started = false;
}

void Online::stop(const std::string& why) {
    if (!_match)
        return;
    leave(true);
    if (onEnded)
        onEnded(why);
}

void Online::changed() {
    if (onChanged)
        onChanged();
}

} // namespace fourinarow
